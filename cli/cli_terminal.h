// Terminal side of pelmor-cli: writing CP932 text to stdout or stderr in
// the chosen encoding, and the shell hooks (message boxes become stderr
// lines, SIGINT becomes a stop request).
#pragma once

#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>

#include "cli_options.h"
#include "search/search_shell.h"

// Writes CP932 `text` to `out`: converted to UTF-8 (bytes without a
// Unicode form become U+FFFD) or as it is. CR LF line ends become LF and
// other control bytes (but tab) become '?'.
void WriteTerminalText(std::FILE* out, std::string_view text, CliOptions::Encoding encoding);

// Writes `line` as exactly one output line: line breaks inside it (from a
// file or member name) become '?' like the other control bytes.
void WriteTerminalLine(std::FILE* out, std::string_view line, CliOptions::Encoding encoding);

// Writes "pelmor-cli: " and `utf8` as one line to stderr.
void PrintCliError(const std::string& utf8);

// Installs the SIGINT handler that sets the interrupt flag.
void InstallInterruptHandler();
bool InterruptRequested();

class CCliShellUi : public IShellUi {
public:
    explicit CCliShellUi(CliOptions::Encoding encoding) : m_encoding(encoding) {}
    void SetShell(CSearchShell& shell) { m_shell = &shell; }

    // A message that the search log does not receive is written to stderr
    // at once; logged ones reach stderr with the log. No one can answer a
    // box here: Abort/Retry/Ignore boxes answer Ignore (skip the file).
    int MessageBox(const CDString& text, unsigned style, bool logged) override;
    void MessageBeep() override {}
    void SetStatusText(const char*, int) override {}
    void ProcessEvents() override;

private:
    CliOptions::Encoding m_encoding;
    CSearchShell* m_shell = nullptr;
};
