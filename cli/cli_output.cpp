#include "cli_output.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "cli_signals.h"
#include "cli_terminal.h"
#include "engine/avx2_gate.h"
#include "platform/cp932.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Written out without waiting for the end of a file beyond this size.
constexpr size_t kBufferLimit = 64 * 1024;

// Control bytes but tab, and DEL, are never trail bytes in CP932.
bool IsOutputControl(char byte) {
    const auto b = static_cast<unsigned char>(byte);
    return (b < 0x20 && b != '\t') || b == 0x7F;
}

#if defined(PELMOR_AVX2_LOOPS)
// The control bytes of 32 bytes at `at` made '?'.
__attribute__((target("avx2"))) void ReplaceControls32(char* at) {
    auto* place = reinterpret_cast<__m256i*>(at);
    const __m256i bytes = _mm256_loadu_si256(place);
    const __m256i low = _mm256_cmpeq_epi8(_mm256_min_epu8(bytes, _mm256_set1_epi8(0x1F)), bytes);  // 0x00..0x1F
    const __m256i control = _mm256_or_si256(_mm256_andnot_si256(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\t')), low),
                                            _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(0x7F)));
    if (_mm256_movemask_epi8(control) != 0) {
        _mm256_storeu_si256(place, _mm256_blendv_epi8(bytes, _mm256_set1_epi8('?'), control));
    }
}

// The n bytes (at least 32) at `text`, 32 at a time, the last 32 taken
// again where they overlap.
__attribute__((target("avx2"))) void ReplaceControlsWide(char* text, std::size_t n) {
    for (std::size_t i = 0;; i += 32) {
        i = std::min(i, n - 32);
        ReplaceControls32(text + i);
        if (i + 32 == n) {
            return;
        }
    }
}
#endif

// Makes the control bytes of the n bytes at `text` '?': 32 or sixteen
// bytes at a time where AVX2 or SSE2 is available (the last ones taken
// again, as making a byte '?' twice changes nothing), as lines rarely hold
// any.
void ReplaceControls(char* text, std::size_t n) {
    std::size_t i = 0;
#if defined(PELMOR_AVX2_LOOPS)
    if (n >= 32 && ProcessorHasAvx2()) {
        ReplaceControlsWide(text, n);
        return;
    }
#endif
#if defined(__SSE2__)
    if (n >= 16) {
        const __m128i lastControl = _mm_set1_epi8(0x1F);
        const __m128i tab = _mm_set1_epi8('\t');
        const __m128i del = _mm_set1_epi8(0x7F);
        const __m128i mark = _mm_set1_epi8('?');
        for (;; i += 16) {
            i = std::min(i, n - 16);
            auto* at = reinterpret_cast<__m128i*>(text + i);
            const __m128i bytes = _mm_loadu_si128(at);
            const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(bytes, lastControl), bytes);  // 0x00..0x1F
            const __m128i control =
                _mm_or_si128(_mm_andnot_si128(_mm_cmpeq_epi8(bytes, tab), low), _mm_cmpeq_epi8(bytes, del));
            if (_mm_movemask_epi8(control) != 0) {
                _mm_storeu_si128(at, _mm_or_si128(_mm_andnot_si128(control, bytes), _mm_and_si128(control, mark)));
            }
            if (i + 16 == n) {
                return;
            }
        }
    }
#endif
    for (; i < n; ++i) {
        if (IsOutputControl(text[i])) {
            text[i] = '?';
        }
    }
}

// Appends `cp932` to `out` with its control bytes made '?'.
void AppendControlsReplaced(std::string& out, std::string_view cp932) {
    const std::size_t at = out.size();
    out += cp932;
    ReplaceControls(out.data() + at, cp932.size());
}

}  // namespace

COutputStream::COutputStream(int fd, CliOptions::Encoding encoding)
    : m_fd(fd), m_encoding(encoding), m_terminal(isatty(fd) == 1) {}

void COutputStream::WriteLine(std::string_view cp932) { WriteLine(cp932, {}, {}); }

void COutputStream::WriteLine(std::string_view head, std::string_view middle, std::string_view tail) {
    WriteRow(head, middle, tail, 0);
}

void COutputStream::WriteLineAfterCleanHead(std::string_view head, std::string_view middle, std::string_view tail) {
    WriteRow(head, middle, tail, head.size());
}

void COutputStream::WriteRow(std::string_view head, std::string_view middle, std::string_view tail, std::size_t clean) {
    ++m_lines;
    if (m_state != EState::kOk) {
        return;
    }
    // CP932 goes into the buffer as it is; UTF-8 needs the line apart first.
    std::string& line = m_encoding == CliOptions::Encoding::Cp932 ? m_buffer : m_line;
    if (&line == &m_line) {
        line.clear();
    }
    const std::size_t at = line.size();
    line.append(head).append(middle).append(tail);
    ReplaceControls(line.data() + at + clean, line.size() - at - clean);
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
    if (m_encoding == CliOptions::Encoding::Cp932) {
        AppendControlsReplaced(m_buffer, cp932);
    } else {
        m_line.clear();
        AppendControlsReplaced(m_line, cp932);
        AppendUtf8(m_line);
    }
}

void MakeOutputControlsVisible(std::string& text) { ReplaceControls(text.data(), text.size()); }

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

void COutputStream::Flush() { WriteOut(m_buffer.size()); }

void COutputStream::FileFinished() {
    if (m_buffer.empty()) {
        return;
    }
    const Clock::time_point now = Clock::now();
    if (m_finished == 0) {
        m_finishedSince = now;
    }
    m_finished = m_buffer.size();
    if (m_terminal || now - m_finishedSince >= kHoldMax) {
        Flush();
    }
}

void COutputStream::FlushIfDue() {
    // Asked at every block and hit: the clock is read at every 64th.
    if (m_finished == 0 || ++m_dueChecks % kChecksPerClockRead != 0) {
        return;
    }
    if (Clock::now() - m_finishedSince >= kHoldMax) {
        FlushFinished();
    }
}

void COutputStream::FlushFinished() { WriteOut(m_finished); }

void COutputStream::WriteOut(std::size_t count) {
    size_t done = 0;
    while (done < count && m_state == EState::kOk) {
        const ssize_t written = write(m_fd, m_buffer.data() + done, count - done);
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
    // After a failed write nothing more goes out.
    m_buffer.erase(0, m_state == EState::kOk ? count : m_buffer.size());
    m_finished = 0;
}
