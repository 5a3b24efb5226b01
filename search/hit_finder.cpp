/*
 * Builds a hit finder from a confirmed search; the keyword text and compiled expression it points
 * into belong to a copy of that search, which the finder is given to hold.
 */
#include "search/hit_finder.h"

#include "engine/hit_spans.h"
#include "search/search_request.h"

std::unique_ptr<CHitSpanFinder> MakeHitFinder(const CConfirmedSearch& search) {
    const CSearchPlan& plan = search.Plan();
    if (plan.condition.NoKeyword()) return nullptr;
    // A copy of the search holds the shared compiled keyword alive.
    auto owner = std::make_shared<const CConfirmedSearch>(search);
    // Without an expression the finder gets null pointers here and has the keyword text alone.
    const CCompiledKeyword* keyword = plan.expression ? owner->Keyword() : nullptr;
    return std::make_unique<CHitSpanFinder>(MatchOptionsFrom(plan.method), owner->Plan().condition.m_strKeyword.View(),
                                            keyword ? &keyword->expression : nullptr,
                                            keyword ? &keyword->meta : nullptr, owner);
}
