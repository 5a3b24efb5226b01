#include "platform/memory_arenas.h"

#include <malloc.h>

namespace platform {

namespace {

// Few enough that memory freed by another thread is reused (the peak
// streaming a million hit lines stays near 30 MB), enough that a dozen
// threads listing folders and scanning files seldom wait for an arena's
// lock (with 2 they slept on it thousands of times a run).
constexpr int kArenas = 8;

}  // namespace

void ShareMemoryArenas() { mallopt(M_ARENA_MAX, kArenas); }

}  // namespace platform
