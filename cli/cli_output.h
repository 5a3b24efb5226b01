// Standard output of pelmor-cli, buffered. Lines are collected and written
// with one system call when the caller flushes, when the buffer is large,
// or at once after every line when the output is a terminal. Each line is
// converted once, as a whole.
//
// The rows of a finished file are written once they have waited kHoldMax
// (the caller asks at each file's end and while it reads the next), so
// that the many files with a few hits share a write instead of one each.
// Before a message on stderr, and before the tests' pause, the finished
// rows go out: what a reader sees at such a point is what a write after
// every file would have shown.
//
// A failed write is kept and everything after it dropped; the caller stops
// the run and reports it. A closed pipe (EPIPE) is told apart: it ends the
// program quietly.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli_options.h"

// A terminal escape sequence put into an output line before byte `at` of
// its text.
struct OutputEscape {
    std::size_t at;
    std::string_view sequence;
};

// The control bytes of CP932 `text` made '?', as WriteLine writes them.
void MakeOutputControlsVisible(std::string& text);

class COutputStream {
public:
    enum class EState {
        kOk,
        kBrokenPipe,  // the reader went away
        kFailed,      // another write error (Error() holds errno)
        kAbandoned,   // a write blocked and a stop signal came
    };

    COutputStream(int fd, CliOptions::Encoding encoding);

    bool IsTerminal() const { return m_terminal; }

    // One output line from CP932 bytes; control bytes (line breaks of a
    // file or member name included) become '?'.
    void WriteLine(std::string_view cp932);
    // One output line of three pieces, as WriteLine of them joined (a row:
    // the path, the position, the text), without joining them first.
    void WriteLine(std::string_view head, std::string_view middle, std::string_view tail);
    // The same, `head` already as MakeOutputControlsVisible leaves it.
    void WriteLineAfterCleanHead(std::string_view head, std::string_view middle, std::string_view tail);
    // The same with escape sequences (colours) put in, ascending by `at`;
    // they are written as they are.
    void WriteLine(std::string_view cp932, const std::vector<OutputEscape>& escapes);
    // Whole lines of CP932 text (a log): CR LF becomes LF, other control
    // bytes but tab become '?'.
    void WriteText(std::string_view cp932);
    // Writes what is buffered.
    void Flush();
    // What is buffered belongs to finished files: written now on a
    // terminal or when the oldest of it has waited kHoldMax, else later.
    void FileFinished();
    // Writes the finished files' rows when the oldest has waited kHoldMax
    // (looked at every 64th call).
    void FlushIfDue();
    // Writes the finished files' rows now; the rows of the file being read
    // stay buffered.
    void FlushFinished();

    EState State() const { return m_state; }
    bool Ok() const { return m_state == EState::kOk; }
    int Error() const { return m_error; }
    std::uint64_t Lines() const { return m_lines; }

    static constexpr std::chrono::milliseconds kHoldMax{50};

private:
    using Clock = std::chrono::steady_clock;

    void Append(const std::string& bytes);
    // A row whose first `clean` bytes need no cleaning.
    void WriteRow(std::string_view head, std::string_view middle, std::string_view tail, std::size_t clean);
    // Writes the first `count` bytes of the buffer and drops them.
    void WriteOut(std::size_t count);
    // Appends the UTF-8 form of CP932 text to the buffer.
    void AppendUtf8(std::string_view cp932);
    // Appends CP932 text with control bytes made '?', in the output encoding.
    void AppendCleaned(std::string_view cp932);

    int m_fd;
    CliOptions::Encoding m_encoding;
    bool m_terminal;
    std::string m_buffer;
    std::size_t m_finished = 0;         // bytes of m_buffer that finished files wrote
    Clock::time_point m_finishedSince;  // when the first of them was finished
    static constexpr unsigned kChecksPerClockRead = 64;
    unsigned m_dueChecks = 0;
    std::string m_line;       // reused for each line (UTF-8 output)
    std::string m_converted;  // reused for each line's UTF-8 form
    EState m_state = EState::kOk;
    int m_error = 0;
    std::uint64_t m_lines = 0;
};
