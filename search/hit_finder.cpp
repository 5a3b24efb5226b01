#include "search/hit_finder.h"

#include "engine/hit_spans.h"
#include "engine/search_method.h"

std::unique_ptr<CHitSpanFinder> MakeHitFinder(const CMethodAttributes& method, bool expression,
                                              const CDString& keyword, const CMetaCharTable& meta,
                                              const CKeywordRegistry& registry) {
    if (keyword.IsEmpty()) return nullptr;
    return std::make_unique<CHitSpanFinder>(MatchOptionsFrom(method), keyword.View(), expression ? &meta : nullptr,
                                            &registry);
}
