#include "app/list_hit_finder.h"

#include "app/find_list.h"
#include "engine/hit_spans.h"
#include "search/hit_finder.h"
#include "settings/program_settings.h"

void GiveListHitFinder(CFindList& list, CProgramSettings& settings) {
    CFindCondition& condition = settings.m_condition;
    list.SetHitFinder(condition.m_fNoKeyword ? nullptr
                                             : MakeHitFinder(condition.m_methodEnt.GetAttributes(),
                                                             condition.fMetaChars != 0, condition.m_strKeyword,
                                                             settings.m_options.metaChars, settings.m_registry));
}
