/*
 * Parses the setting once, then compares the chosen counter with the threshold at each check and
 * pauses at most once per object.
 */
#include "cli_test_pause.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "cli_signals.h"

CTestPause::CTestPause() {
    const char* setting = std::getenv("PELMOR_CLI_TEST_PAUSE");
    if (setting == nullptr) {
        return;
    }
    const std::string_view text(setting);
    const size_t first = text.find(':');
    const size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
    if (second == std::string_view::npos) {
        return;
    }
    const std::string_view kind = text.substr(0, first);
    const std::string_view count = text.substr(first + 1, second - first - 1);
    // A count that does not parse leaves m_when at kNever, which turns the pause off.
    if (std::from_chars(count.data(), count.data() + count.size(), m_count).ec != std::errc()) {
        return;
    }
    // Everything after the second colon is the path, so "lines:20:/tmp/a:b" gives 20 and
    // "/tmp/a:b".
    m_marker = text.substr(second + 1);
    m_when = kind == "files" ? EWhen::kFiles : kind == "lines" ? EWhen::kLines : EWhen::kNever;
}

void CTestPause::Check(std::uint32_t filesSearched, std::uint64_t linesPrinted,
                       const std::function<void()>& beforePause) {
    const std::uint64_t reached = m_when == EWhen::kFiles ? filesSearched : linesPrinted;
    if (m_when == EWhen::kNever || reached < m_count) {
        return;
    }
    m_when = EWhen::kNever;
    beforePause();
    // Created after beforePause, so whoever sees the marker can already read the output.
    std::ofstream(m_marker).put('\n');
    WaitForStopSignal();
}
