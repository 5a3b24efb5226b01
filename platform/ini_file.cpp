/*
 * Holds an INI file in memory as blocks of lines, one block per header plus one for the lines
 * before the first header, so that comments and order survive a rewrite. Load splits the file and
 * fills two indexes: section name to blocks, and section plus key to line positions. Lookups go
 * through these indexes, changes update lines and indexes together, and nothing reaches the disk
 * until Save. Positions are plain numbers, so a deleted line or block is only marked and the
 * others keep their places.
 */
#include "platform/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// The length 3 is given because the literal holds a NUL, which would otherwise end it after two
// characters.
bool HasLineBreakOrNul(std::string_view s) {
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// At most `limit` bytes of `s`, without a double-byte character cut in two.
std::string_view CutAtCharBoundary(std::string_view s, std::size_t limit) {
    if (s.size() <= limit) return s;
    std::size_t pos = 0;
    // Steps by whole characters from the start, since a trail byte alone cannot be told from a
    // single byte. With limit 2, one ASCII byte followed by a double-byte character stops at 1, as
    // the next step would reach 3.
    while (pos < limit) {
        const std::size_t step = IsLeadByte(static_cast<unsigned char>(s[pos])) ? 2 : 1;
        if (pos + step > limit) break;
        pos += step;
    }
    return s.substr(0, pos);
}

// Reads an optional sign and the digits after it, and stops at the first other character: "12abc"
// gives 12, "abc" gives 0. Leading blanks are not skipped.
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
        // Capped on every digit so that a long number cannot overflow; the cap is one above
        // INT_MAX so that INT_MIN can still be reached after negation.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

CIniFile::CIniFile(std::filesystem::path path) : m_path(std::move(path)) {}

void CIniFile::StartBlock(IniLine header) {
    const uint32_t index = static_cast<uint32_t>(m_blocks.size());
    Block& block = m_blocks.emplace_back();
    block.hasHeader = true;
    block.header = std::move(header);
    // Repeated headers of one section share a list in file order, so its front is the first copy.
    m_sections[IniLookupName(block.header.Name())].push_back(index);
}

// Moves blank lines off the end of the body, last one first, so that new entries can simply be
// pushed. Save walks them backwards to restore the order. Removed lines met on the way are dropped
// for good, which leaves the key index intact because DeleteKey has already taken out their
// positions.
void CIniFile::SettleBlankTail(Block& block) {
    while (!block.body.empty() && (block.body.back().removed || block.body.back().IsBlank())) {
        if (!block.body.back().removed) block.blankTailReversed.push_back(std::move(block.body.back()));
        block.body.pop_back();
    }
}

std::string CIniFile::KeyLookup(std::string_view section, std::string_view key) {
    std::string lookup = IniLookupName(section);
    // The separator keeps "ab" + "c" apart from "a" + "bc".
    lookup += '\n';  // never part of a name read from the file
    lookup += IniLookupName(key);
    return lookup;
}

void CIniFile::IndexEntry(uint32_t block, uint32_t line) {
    const Block& owner = m_blocks[block];
    std::vector<LineRef>& refs = m_keys[KeyLookup(owner.header.Name(), owner.body[line].Name())];
    const LineRef ref{block, line};
    // Kept in file order; an append lands at the end except when the key
    // is already in a later copy of the section.
    refs.insert(std::upper_bound(refs.begin(), refs.end(), ref), ref);
}

bool CIniFile::Load() {
    m_blocks.clear();
    m_sections.clear();
    m_keys.clear();
    m_onDisk.reset();
    m_blocks.emplace_back();  // the lines before the first header
    std::error_code ec;
    // A missing file loads as empty and counts as success; only a failed check is an error.
    // m_onDisk then stays unset, so the next Save writes even when there are no lines.
    if (!std::filesystem::exists(m_path, ec)) return !ec;
    if (std::filesystem::is_directory(m_path, ec)) return false;
    std::ifstream in(m_path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    if (in.bad()) return false;
    const std::string content = all.str();
    // Kept as raw bytes, while Save ends lines with a bare '\n': a file with "\r\n" line ends
    // therefore differs and is rewritten by the next Save even if nothing was changed.
    m_onDisk = content;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        std::string text = content.substr(start, end - start);
        if (!text.empty() && text.back() == '\r') text.pop_back();
        IniLine line = IniLine::Parse(std::move(text));
        if (line.IsHeader()) {
            SettleBlankTail(m_blocks.back());
            StartBlock(std::move(line));
        } else {
            Block& block = m_blocks.back();
            block.body.push_back(std::move(line));
            // Entries before the first header are not indexed, so no lookup finds them, but Save
            // still writes them back.
            if (block.hasHeader && block.body.back().IsEntry()) {
                IndexEntry(static_cast<uint32_t>(m_blocks.size() - 1), static_cast<uint32_t>(block.body.size() - 1));
            }
        }
        start = end + 1;
    }
    SettleBlankTail(m_blocks.back());
    return true;
}

bool CIniFile::Save() const {
    std::string content;
    const auto add = [&content](const IniLine& line) {
        content += line.text;
        content += '\n';
    };
    for (const Block& block : m_blocks) {
        if (block.removed) continue;
        if (block.hasHeader) add(block.header);
        for (const IniLine& line : block.body) {
            if (!line.removed) add(line);
        }
        for (auto line = block.blankTailReversed.rbegin(); line != block.blankTailReversed.rend(); ++line) {
            add(*line);
        }
    }
    // Compares with what this object last read or wrote, not with the file as it is now. m_onDisk
    // changes only after a successful write, so a failed Save is tried in full next time.
    if (m_onDisk == content) {
        return true;
    }
    if (!SaveWholeDiskFile(m_path.string(), content).Saved()) {
        return false;
    }
    m_onDisk = std::move(content);
    return true;
}

const IniLine* CIniFile::FindEntry(std::string_view section, std::string_view key) const {
    const auto found = m_keys.find(KeyLookup(section, key));
    if (found == m_keys.end() || found->second.empty()) return nullptr;
    // When a key occurs more than once, the first in file order answers. The pointer returned
    // holds only until lines or blocks are added or removed.
    const LineRef first = found->second.front();
    return &m_blocks[first.block].body[first.line];
}

IniLine* CIniFile::FindEntry(std::string_view section, std::string_view key) {
    return const_cast<IniLine*>(std::as_const(*this).FindEntry(section, key));
}

const std::vector<uint32_t>* CIniFile::SectionBlocks(std::string_view section) const {
    const auto found = m_sections.find(IniLookupName(section));
    return found == m_sections.end() ? nullptr : &found->second;
}

// Goes through all copies of the section in file order; a false from `visit` ends the whole walk,
// not just the current block. Repeated keys are visited each time, unlike in FindEntry.
template <typename Visit>
void CIniFile::ForEachEntry(std::string_view section, Visit visit) const {
    const std::vector<uint32_t>* blocks = SectionBlocks(section);
    if (blocks == nullptr) return;
    for (uint32_t index : *blocks) {
        for (const IniLine& line : m_blocks[index].body) {
            if (line.IsEntry() && !visit(line)) return;
        }
    }
}

std::string CIniFile::GetString(std::string_view section, std::string_view key, std::string_view defaultValue,
                                std::size_t bufferSize) const {
    const IniLine* line = FindEntry(section, key);
    const std::string_view value = line ? line->Value() : defaultValue;
    // The size counts a terminator, as for a C buffer: 4 allows 3 bytes, while 0 and 1 give an
    // empty string. The default value is cut too.
    return std::string(CutAtCharBoundary(value, bufferSize == 0 ? 0 : bufferSize - 1));
}

int CIniFile::GetInt(std::string_view section, std::string_view key, int defaultValue) const {
    const IniLine* line = FindEntry(section, key);
    // Only a missing or empty value gives the default; one without leading digits gives 0.
    if (line == nullptr || line->Value().empty()) return defaultValue;
    return ParseLeadingInt(line->Value());
}

bool CIniFile::HasSection(std::string_view section) const { return SectionBlocks(section) != nullptr; }

std::vector<std::string> CIniFile::GetKeyNames(std::string_view section, std::size_t bufferSize) const {
    std::vector<std::string> names;
    // Room for the names with their terminators; one byte is kept for the
    // terminator of the whole list.
    std::size_t room = bufferSize == 0 ? 0 : bufferSize - 1;
    ForEachEntry(section, [&](const IniLine& line) {
        const std::string_view name = line.Name();
        if (name.size() + 1 <= room) {
            names.emplace_back(name);
            room -= name.size() + 1;
            return true;
        }
        // The first name that does not fit is cut and ends the list. With size 8, room is 7: "abc"
        // takes 4 and leaves 3, so "defg" becomes "de".
        if (room > 1) names.emplace_back(CutAtCharBoundary(name, room - 1));
        return false;
    });
    return names;
}

std::vector<CIniFile::Entry> CIniFile::GetEntries(std::string_view section, std::size_t valueBufferSize) const {
    std::vector<Entry> entries;
    const std::size_t limit = valueBufferSize == 0 ? 0 : valueBufferSize - 1;
    ForEachEntry(section, [&](const IniLine& line) {
        entries.push_back({std::string(line.Name()), std::string(CutAtCharBoundary(line.Value(), limit))});
        return true;
    });
    return entries;
}

// Refuses text that would not read back as the same section, key and value once written as a line.
// The key's first character is tested after trimming because the key is stored trimmed. A value
// may be empty or contain '='.
bool CIniFile::IsStorable(std::string_view section, std::string_view key, std::string_view value) {
    const std::string_view trimmedKey = TrimBlanks(key);
    return !HasLineBreakOrNul(section) && !HasLineBreakOrNul(key) && !HasLineBreakOrNul(value) &&
           section.find(']') == std::string_view::npos && !trimmedKey.empty() && trimmedKey.front() != '[' &&
           trimmedKey.front() != ';' && key.find('=') == std::string_view::npos;
}

bool CIniFile::SetString(std::string_view section, std::string_view key, std::string_view value) {
    if (!IsStorable(section, key, value)) return false;
    std::string text = std::string(TrimBlanks(key)) + "=" + std::string(value);
    if (IniLine* line = FindEntry(section, TrimBlanks(key))) {
        // The same name (but for case), so the line keeps its place in the
        // key index.
        *line = IniLine::Parse(std::move(text));
    } else {
        AddToSection(section, std::move(text));
    }
    return true;
}

// Adds a line even when the key exists, so GetEntries lists both while FindEntry still answers
// with the earlier one.
bool CIniFile::AppendEntry(std::string_view section, std::string_view key, std::string_view value) {
    if (!IsStorable(section, key, value)) return false;
    AddToSection(section, std::string(TrimBlanks(key)) + "=" + std::string(value));
    return true;
}

void CIniFile::AddToSection(std::string_view section, std::string text) {
    const std::vector<uint32_t>* blocks = SectionBlocks(section);
    if (blocks == nullptr) {
        std::string header = "[";
        header += TrimBlanks(section);
        header += ']';
        StartBlock(IniLine::Parse(std::move(header)));
    }
    // `blocks` was looked up before StartBlock and is still null for a new section, whose block is
    // the last one. The reference to the block is taken only now, since StartBlock may move all
    // blocks in memory.
    const uint32_t index = blocks ? blocks->front() : static_cast<uint32_t>(m_blocks.size() - 1);
    Block& block = m_blocks[index];
    // After the last non-blank line of the first copy of the section.
    SettleBlankTail(block);
    block.body.push_back(IniLine::Parse(std::move(text)));
    // Must follow the push: IndexEntry reads the key's name from the stored line.
    IndexEntry(index, static_cast<uint32_t>(block.body.size() - 1));
}

bool CIniFile::SetInt(std::string_view section, std::string_view key, int value) {
    return SetString(section, key, std::to_string(value));
}

void CIniFile::DeleteKey(std::string_view section, std::string_view key) {
    const auto found = m_keys.find(KeyLookup(section, key));
    if (found == m_keys.end()) return;
    for (const LineRef& ref : found->second) {
        // Marks every copy, so that no later duplicate comes to light as the key's value.
        m_blocks[ref.block].body[ref.line].removed = true;
    }
    m_keys.erase(found);
}

void CIniFile::DeleteSection(std::string_view section) {
    const auto found = m_sections.find(IniLookupName(section));
    if (found == m_sections.end()) return;
    for (uint32_t index : found->second) {
        Block& block = m_blocks[index];
        for (const IniLine& line : block.body) {
            // Drops the positions of all copies of the key at once, which is right because every
            // block of the section goes; erasing a repeated key again does nothing.
            if (line.IsEntry()) m_keys.erase(KeyLookup(block.header.Name(), line.Name()));
        }
        // The block stays in the list, as other blocks are indexed by number. Its comments and
        // blank lines vanish from the file with it, and adding to the section later starts a new
        // block at the end.
        block.removed = true;
    }
    m_sections.erase(found);
}

}  // namespace platform
