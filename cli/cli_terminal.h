// Terminal side of pelmor-cli: CP932 text made safe for a terminal and
// converted to the chosen encoding, messages on stderr, and the shell
// hooks (message boxes become stderr lines, a stop signal a stop request).
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "cli_options.h"
#include "search/search_shell.h"

// CR LF line ends become LF and other control bytes (but tab and line
// feed) become '?', so that a file or member name holding escape sequences
// cannot drive the terminal. Control bytes are never trail bytes in CP932.
std::string SafeTerminalText(std::string_view cp932);

// CP932 bytes in the output encoding: converted to UTF-8 (bytes without a
// Unicode form become U+FFFD) or as they are.
std::string TerminalBytes(std::string_view cp932, CliOptions::Encoding encoding);

// Writes CP932 `text` to `out`, made safe and converted.
void WriteTerminalText(std::FILE* out, std::string_view text, CliOptions::Encoding encoding);

// Writes "pelmor-cli: " and `utf8` as one line to stderr.
void PrintCliError(const std::string& utf8);

class CCliShellUi : public IShellUi {
public:
    explicit CCliShellUi(CliOptions::Encoding encoding) : m_encoding(encoding) {}
    void SetShell(CSearchShell& shell) { m_shell = &shell; }
    // Called at every event check of the run (the test hook).
    void SetEventHook(std::function<void()> hook) { m_eventHook = std::move(hook); }
    // Called when the run shows something in the status bar: it has moved
    // on from the file it read.
    void SetStatusHook(std::function<void()> hook) { m_statusHook = std::move(hook); }
    // Called before a message is written to stderr (standard output writes
    // what it holds first, so that the two keep their order).
    void SetMessageHook(std::function<void()> hook) { m_messageHook = std::move(hook); }

    // A message that the search log does not receive is written to stderr
    // at once; logged ones reach stderr with the log. No one can answer a
    // box here: Abort/Retry/Ignore boxes answer Ignore (skip the file).
    int MessageBox(const CDString& text, unsigned style, bool logged) override;
    void MessageBeep() override {}
    void SetStatusText(const char* text, int pane) override;
    bool ShowsStatus() const override { return false; }
    // A stop signal stops the search.
    void ProcessEvents() override;

private:
    CliOptions::Encoding m_encoding;
    CSearchShell* m_shell = nullptr;
    std::function<void()> m_eventHook;
    std::function<void()> m_statusHook;
    std::function<void()> m_messageHook;
};
