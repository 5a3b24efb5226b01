// A hook for the tests of pelmor-cli's signals and output. Only the tests'
// build of the program (pelmor-cli-pausing, cli_test_pause.cpp) pauses; the
// installed program links cli_no_pause.cpp, which does nothing. There, with
// PELMOR_CLI_TEST_PAUSE set to "files:N:PATH" the run pauses once N files
// have been counted, with "lines:N:PATH" once N output lines have been
// printed. Pausing creates the file PATH (the test waits for it) and then
// waits for a stop signal, so that the test can look at the output so far
// and stop the run at a known point. Unset, the hook does nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class CTestPause {
public:
    // Reads the environment.
    CTestPause();

    // Called at each event check of the run; `beforePause` runs when the
    // run is about to pause (the output written so far goes out).
    void Check(std::uint32_t filesSearched, std::uint64_t linesPrinted, const std::function<void()>& beforePause);

private:
    enum class EWhen { kNever, kFiles, kLines };

    EWhen m_when = EWhen::kNever;
    std::uint64_t m_count = 0;
    std::string m_marker;
};
