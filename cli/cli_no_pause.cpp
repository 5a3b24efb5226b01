// The installed pelmor-cli's test pause: it never pauses, and reads no
// environment. The tests' build of the program links cli_test_pause.cpp
// instead.
#include "cli_test_pause.h"

CTestPause::CTestPause() = default;

void CTestPause::Check(std::uint32_t, std::uint64_t, const std::function<void()>&) {}
