/*
 * Makes CP932 text fit for a terminal and stands in for a user interface during a search: messages
 * go to stderr, and the run's callbacks fire whichever hooks were set.
 */
#include "cli_terminal.h"

#include "cli_signals.h"
#include "platform/cp932.h"

std::string SafeTerminalText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        // Only a CR directly before LF is dropped; a lone one becomes '?', so "a\r\nb\rc" comes
        // out as "a\nb?c".
        if (b == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        const bool control = (b < 0x20 && b != '\t' && b != '\n') || b == 0x7F;
        out += control ? '?' : text[i];
    }
    return out;
}

std::string TerminalBytes(std::string_view cp932, CliOptions::Encoding encoding) {
    return encoding == CliOptions::Encoding::Utf8 ? platform::Cp932ToUtf8Lossy(cp932) : std::string(cp932);
}

void WriteTerminalText(std::FILE* out, std::string_view text, CliOptions::Encoding encoding) {
    const std::string bytes = TerminalBytes(SafeTerminalText(text), encoding);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
}

void PrintCliError(const std::string& utf8) { std::fprintf(stderr, "pelmor-cli: %s\n", utf8.c_str()); }

int CCliShellUi::MessageBox(const CDString& text, unsigned style, bool logged) {
    if (!logged) {
        if (m_messageHook) {
            m_messageHook();
        }
        WriteTerminalText(stderr, "pelmor-cli: ", m_encoding);
        WriteTerminalText(stderr, text.View(), m_encoding);
        WriteTerminalText(stderr, "\n", m_encoding);
    }
    // The low four bits of the style select the buttons, so icon bits above them do not change the
    // answer.
    return (style & 0x0F) == kMbAbortRetryIgnore ? kIdIgnore : kIdOk;
}

void CCliShellUi::SetStatusText(const char* text, int pane) {
    if (text != nullptr && (pane == kPaneText || pane == kPaneSearched) && m_statusHook) {
        m_statusHook();
    }
}

void CCliShellUi::ProcessEvents() {
    if (m_eventHook) {
        m_eventHook();
    }
    // Tested after the hook, so a signal that arrives while the hook waits stops the search in
    // this same call.
    if (StopRequested() && m_shell) {
        m_shell->StopSearch();
    }
}
