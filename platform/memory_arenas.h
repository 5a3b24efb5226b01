// The C library's memory arenas for a program whose threads hand memory to
// one another.
#pragma once

namespace platform {

// Limits the allocator to a few arenas. With one arena per thread, the
// memory that scanning threads allocate and the window's thread frees stays
// parked in each thread's arena; a few shared arenas give it back for reuse,
// and are still enough for many threads to allocate at once.
// Call before the first thread starts.
void ShareMemoryArenas();

}  // namespace platform
