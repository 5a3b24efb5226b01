#include "cli_terminal.h"

#include "platform/cp932.h"

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

extern "C" void OnInterrupt(int) { g_interrupted = 1; }

// CR LF becomes LF; every other control byte but tab and line feed becomes
// '?', so that a file or member name holding escape sequences or line
// breaks cannot drive the terminal or forge output lines. Control bytes are
// never trail bytes in CP932, so this cannot split a character.
std::string TerminalSafeLines(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        const bool control = (b < 0x20 && b != '\t' && b != '\n') || b == 0x7F;
        out += control ? '?' : text[i];
    }
    return out;
}

}  // namespace

void WriteTerminalText(std::FILE* out, std::string_view text, CliOptions::Encoding encoding) {
    const std::string lf = TerminalSafeLines(text);
    const std::string bytes =
        encoding == CliOptions::Encoding::Utf8 ? platform::Cp932ToUtf8Lossy(lf) : lf;
    std::fwrite(bytes.data(), 1, bytes.size(), out);
}

void WriteTerminalLine(std::FILE* out, std::string_view line, CliOptions::Encoding encoding) {
    std::string oneLine(line);
    for (char& c : oneLine) {
        if (c == '\n' || c == '\r') c = '?';
    }
    oneLine += '\n';
    WriteTerminalText(out, oneLine, encoding);
}

void PrintCliError(const std::string& utf8) { std::fprintf(stderr, "pelmor-cli: %s\n", utf8.c_str()); }

void InstallInterruptHandler() {
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    // A parent may have started us with SIGINT blocked; Ctrl-C must still
    // reach the handler (and one already pending arrives now).
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    sigprocmask(SIG_UNBLOCK, &interrupt, nullptr);
}

bool InterruptRequested() { return g_interrupted != 0; }

int CCliShellUi::MessageBox(const CDString& text, unsigned style, bool logged) {
    if (!logged) {
        WriteTerminalText(stderr, "pelmor-cli: ", m_encoding);
        WriteTerminalText(stderr, text.View(), m_encoding);
        WriteTerminalText(stderr, "\n", m_encoding);
    }
    return (style & 0x0F) == kMbAbortRetryIgnore ? kIdIgnore : kIdOk;
}

void CCliShellUi::ProcessEvents() {
    if (g_interrupted && m_shell) {
        m_shell->StopSearch();
    }
}
