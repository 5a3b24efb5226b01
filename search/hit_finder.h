// The hit span finder of a search: the same keyword, method and
// metacharacters as the run's matcher (engine/hit_spans.h), for the
// window's rows, the preview and the command line's colour.
#pragma once

#include <memory>

#include "text/dstring.h"

class CHitSpanFinder;
class CKeywordRegistry;
class CMetaCharTable;
struct CMethodAttributes;

// `keyword` is the search's keyword (CP932); `expression` its
// metacharacter flag. Null when there is no keyword.
std::unique_ptr<CHitSpanFinder> MakeHitFinder(const CMethodAttributes& method, bool expression,
                                              const CDString& keyword, const CMetaCharTable& meta,
                                              const CKeywordRegistry& registry);
