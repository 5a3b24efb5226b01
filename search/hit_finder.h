// The hit span finder of a confirmed search: the same keyword, method and
// compiled expression as its run's matcher (engine/hit_spans.h), for the
// window's rows, the preview and the command line's colour.
#pragma once

#include <memory>

class CConfirmedSearch;
class CHitSpanFinder;

// Null when the search has no keyword. The finder keeps the compiled
// keyword it shares with the search.
std::unique_ptr<CHitSpanFinder> MakeHitFinder(const CConfirmedSearch& search);
