#include "cli_output.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "cli_signals.h"
#include "cli_terminal.h"
#include "platform/cp932.h"

namespace {

// Written out without waiting for the end of a file beyond this size.
constexpr size_t kBufferLimit = 64 * 1024;

}  // namespace

COutputStream::COutputStream(int fd, CliOptions::Encoding encoding)
    : m_fd(fd), m_encoding(encoding), m_terminal(isatty(fd) == 1) {}

void COutputStream::WriteLine(std::string_view cp932) {
    ++m_lines;
    if (m_state != EState::kOk) {
        return;
    }
    // CP932 goes into the buffer as it is; UTF-8 needs the line apart first.
    std::string& line = m_encoding == CliOptions::Encoding::Cp932 ? m_buffer : m_line;
    if (&line == &m_line) {
        line.clear();
    }
    const size_t first = line.size();
    line += cp932;
    for (size_t i = first; i < line.size(); ++i) {
        const auto b = static_cast<unsigned char>(line[i]);
        if ((b < 0x20 && b != '\t') || b == 0x7F) {
            line[i] = '?';  // never a trail byte in CP932
        }
    }
    line += '\n';
    if (&line == &m_line) {
        AppendUtf8(m_line);
    }
    if (m_terminal || m_buffer.size() >= kBufferLimit) {
        Flush();
    }
}

void COutputStream::WriteLine(std::string_view cp932, const std::vector<OutputEscape>& escapes) {
    ++m_lines;
    if (m_state != EState::kOk) {
        return;
    }
    std::size_t from = 0;
    for (const OutputEscape& escape : escapes) {
        const std::size_t at = std::min(escape.at, cp932.size());
        AppendCleaned(cp932.substr(from, at - from));
        m_buffer += escape.sequence;
        from = std::max(from, at);
    }
    AppendCleaned(cp932.substr(from));
    m_buffer += '\n';
    if (m_terminal || m_buffer.size() >= kBufferLimit) {
        Flush();
    }
}

void COutputStream::AppendCleaned(std::string_view cp932) {
    m_line.assign(cp932);
    for (char& c : m_line) {
        const auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && b != '\t') || b == 0x7F) {
            c = '?';
        }
    }
    if (m_encoding == CliOptions::Encoding::Cp932) {
        m_buffer += m_line;
    } else {
        AppendUtf8(m_line);
    }
}

void COutputStream::WriteText(std::string_view cp932) { Append(TerminalBytes(SafeTerminalText(cp932), m_encoding)); }

void COutputStream::AppendUtf8(std::string_view cp932) {
    // The converted text's storage is reused from line to line.
    if (platform::Cp932ToUtf8(cp932, m_converted)) {
        m_buffer += m_converted;
    } else {
        m_buffer += platform::Cp932ToUtf8Lossy(cp932);
    }
}

void COutputStream::Append(const std::string& bytes) {
    if (m_state != EState::kOk) {
        return;
    }
    m_buffer += bytes;
    if (m_buffer.size() >= kBufferLimit) {
        Flush();
    }
}

void COutputStream::Flush() {
    size_t done = 0;
    while (done < m_buffer.size() && m_state == EState::kOk) {
        const ssize_t written = write(m_fd, m_buffer.data() + done, m_buffer.size() - done);
        if (written > 0) {
            done += static_cast<size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            if (StopRequested()) {
                m_state = EState::kAbandoned;
            }
        } else {
            m_error = written < 0 ? errno : EIO;
            m_state = m_error == EPIPE ? EState::kBrokenPipe : EState::kFailed;
        }
    }
    m_buffer.clear();
}
