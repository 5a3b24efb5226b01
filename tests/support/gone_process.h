// The id of a process that has ended (its own child, started and reaped),
// for names of leftovers whose owner no longer runs.
#pragma once

#include <sys/types.h>

pid_t GoneProcessId();
