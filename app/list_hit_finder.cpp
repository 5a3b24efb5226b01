/*
 * Builds a hit finder from a confirmed search, either passed in or confirmed here from the current
 * settings, and hands it to the list.
 */
#include "app/list_hit_finder.h"

#include "app/find_list.h"
#include "engine/hit_spans.h"
#include "search/condition_request.h"
#include "search/hit_finder.h"
#include "search/search_session.h"
#include "settings/program_settings.h"

void GiveListHitFinder(CFindList& list, const CConfirmedSearch& search) { list.SetHitFinder(MakeHitFinder(search)); }

void GiveListHitFinder(CFindList& list, const CProgramSettings& settings) {
    const CConfirmResult confirmed = ConfirmSearch(SearchRequestFrom(settings.m_condition, settings.m_kinds),
                                                   settings.m_options, settings.m_registry);
    // A condition that fails confirmation has no search to read, so the list gets a null finder.
    list.SetHitFinder(confirmed.Ok() ? MakeHitFinder(confirmed.Search()) : nullptr);
}
