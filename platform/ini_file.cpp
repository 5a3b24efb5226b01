#include "platform/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/atomic_save.h"
#include "platform/cp932.h"

namespace platform {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

bool HasLineBreakOrNul(std::string_view s) {
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// At most `limit` bytes of `s`, without a double-byte character cut in two.
std::string_view CutAtCharBoundary(std::string_view s, std::size_t limit) {
    if (s.size() <= limit) return s;
    std::size_t pos = 0;
    while (pos < limit) {
        const std::size_t step = IsLeadByte(static_cast<unsigned char>(s[pos])) ? 2 : 1;
        if (pos + step > limit) break;
        pos += step;
    }
    return s.substr(0, pos);
}

int ParseLeadingInt(std::string_view s) {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        value = value * 10 + (s[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

CIniFile::CIniFile(std::filesystem::path path) : m_path(std::move(path)) {}

CIniFile::Line CIniFile::ParseLine(std::string text) {
    Line line;
    const std::string_view trimmed = Trim(text);
    if (!trimmed.empty() && trimmed.front() == '[') {
        const std::size_t close = trimmed.find(']');
        line.header = true;
        line.name = std::string(Trim(trimmed.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
    } else if (!trimmed.empty() && trimmed.front() != ';') {
        const std::size_t eq = trimmed.find('=');
        if (eq != std::string_view::npos) {
            line.entry = true;
            line.name = std::string(Trim(trimmed.substr(0, eq)));
            line.value = std::string(Trim(trimmed.substr(eq + 1)));
        }
    }
    line.text = std::move(text);
    return line;
}

bool CIniFile::Load() {
    m_lines.clear();
    std::error_code ec;
    if (!std::filesystem::exists(m_path, ec)) return !ec;
    if (std::filesystem::is_directory(m_path, ec)) return false;
    std::ifstream in(m_path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    if (in.bad()) return false;
    const std::string content = all.str();
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        std::string text = content.substr(start, end - start);
        if (!text.empty() && text.back() == '\r') text.pop_back();
        m_lines.push_back(ParseLine(std::move(text)));
        start = end + 1;
    }
    return true;
}

bool CIniFile::Save() const {
    std::string content;
    for (const Line& line : m_lines) {
        content += line.text;
        content += '\n';
    }
    return SaveWholeDiskFile(m_path.string(), content).Saved();
}

const CIniFile::Line* CIniFile::FindEntry(std::string_view section, std::string_view key) const {
    bool inSection = false;
    for (const Line& line : m_lines) {
        if (line.header) {
            inSection = SameName(line.name, section);
        } else if (inSection && line.entry && SameName(line.name, key)) {
            return &line;
        }
    }
    return nullptr;
}

CIniFile::Line* CIniFile::FindEntry(std::string_view section, std::string_view key) {
    return const_cast<Line*>(std::as_const(*this).FindEntry(section, key));
}

std::string CIniFile::GetString(std::string_view section, std::string_view key,
                                std::string_view defaultValue, std::size_t bufferSize) const {
    const Line* line = FindEntry(section, key);
    const std::string_view value = line ? std::string_view(line->value) : defaultValue;
    return std::string(CutAtCharBoundary(value, bufferSize == 0 ? 0 : bufferSize - 1));
}

int CIniFile::GetInt(std::string_view section, std::string_view key, int defaultValue) const {
    const Line* line = FindEntry(section, key);
    if (line == nullptr || line->value.empty()) return defaultValue;
    return ParseLeadingInt(line->value);
}

bool CIniFile::HasSection(std::string_view section) const {
    for (const Line& line : m_lines) {
        if (line.header && SameName(line.name, section)) return true;
    }
    return false;
}

std::vector<std::string> CIniFile::GetKeyNames(std::string_view section,
                                               std::size_t bufferSize) const {
    std::vector<std::string> names;
    // Room for the names with their terminators; one byte is kept for the
    // terminator of the whole list.
    std::size_t room = bufferSize == 0 ? 0 : bufferSize - 1;
    bool inSection = false;
    for (const Line& line : m_lines) {
        if (line.header) {
            inSection = SameName(line.name, section);
            continue;
        }
        if (!inSection || !line.entry) continue;
        if (line.name.size() + 1 <= room) {
            names.push_back(line.name);
            room -= line.name.size() + 1;
            continue;
        }
        if (room > 1) names.emplace_back(CutAtCharBoundary(line.name, room - 1));
        break;
    }
    return names;
}

std::vector<CIniFile::Entry> CIniFile::GetEntries(std::string_view section,
                                                  std::size_t valueBufferSize) const {
    std::vector<Entry> entries;
    const std::size_t limit = valueBufferSize == 0 ? 0 : valueBufferSize - 1;
    bool inSection = false;
    for (const Line& line : m_lines) {
        if (line.header) {
            inSection = SameName(line.name, section);
        } else if (inSection && line.entry) {
            entries.push_back({line.name, std::string(CutAtCharBoundary(line.value, limit))});
        }
    }
    return entries;
}

std::size_t CIniFile::EndOfSection(std::size_t headerIndex) const {
    std::size_t end = headerIndex + 1;
    while (end < m_lines.size() && !m_lines[end].header) ++end;
    return end;
}

bool CIniFile::IsStorable(std::string_view section, std::string_view key, std::string_view value) {
    const std::string_view trimmedKey = Trim(key);
    return !HasLineBreakOrNul(section) && !HasLineBreakOrNul(key) && !HasLineBreakOrNul(value) &&
           section.find(']') == std::string_view::npos && !trimmedKey.empty() &&
           trimmedKey.front() != '[' && trimmedKey.front() != ';' &&
           key.find('=') == std::string_view::npos;
}

bool CIniFile::SetString(std::string_view section, std::string_view key, std::string_view value) {
    if (!IsStorable(section, key, value)) return false;
    std::string text = std::string(Trim(key)) + "=" + std::string(value);
    if (Line* line = FindEntry(section, Trim(key))) {
        *line = ParseLine(std::move(text));
    } else {
        AddToSection(section, std::move(text));
    }
    return true;
}

bool CIniFile::AppendEntry(std::string_view section, std::string_view key, std::string_view value) {
    if (!IsStorable(section, key, value)) return false;
    AddToSection(section, std::string(Trim(key)) + "=" + std::string(value));
    return true;
}

void CIniFile::AddToSection(std::string_view section, std::string text) {
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (!m_lines[i].header || !SameName(m_lines[i].name, section)) continue;
        // After the last non-blank line of the section, so that a blank line
        // separating it from the next section stays where it was.
        std::size_t at = EndOfSection(i);
        while (at > i + 1 && Trim(m_lines[at - 1].text).empty()) --at;
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), ParseLine(std::move(text)));
        return;
    }
    std::string header = "[";
    header += Trim(section);
    header += ']';
    m_lines.push_back(ParseLine(std::move(header)));
    m_lines.push_back(ParseLine(std::move(text)));
}

bool CIniFile::SetInt(std::string_view section, std::string_view key, int value) {
    return SetString(section, key, std::to_string(value));
}

template <typename Predicate>
void CIniFile::RemoveLines(Predicate remove, std::string_view section) {
    std::vector<Line> kept;
    kept.reserve(m_lines.size());
    bool inSection = false;
    for (Line& line : m_lines) {
        if (line.header) inSection = SameName(line.name, section);
        if (!remove(line, inSection)) kept.push_back(std::move(line));
    }
    m_lines = std::move(kept);
}

void CIniFile::DeleteKey(std::string_view section, std::string_view key) {
    RemoveLines([&](const Line& line, bool inSection) {
        return inSection && line.entry && SameName(line.name, key);
    }, section);
}

void CIniFile::DeleteSection(std::string_view section) {
    RemoveLines([](const Line&, bool inSection) { return inSection; }, section);
}

}  // namespace platform
