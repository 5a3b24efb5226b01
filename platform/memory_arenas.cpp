#include "platform/memory_arenas.h"

#include <malloc.h>

namespace platform {

namespace {

constexpr int kArenas = 2;

}  // namespace

void ShareMemoryArenas() { mallopt(M_ARENA_MAX, kArenas); }

}  // namespace platform
