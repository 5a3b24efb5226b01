// An initialisation file with private-profile semantics, held in memory.
//
// Load() reads the whole file; the getters answer from memory; the setters
// change memory only; Save() writes the whole text back as atomic_save.h
// says (a crash never leaves a half-written file; a symbolic link is saved
// through; a target that is not a regular file is refused).
//
// Rules kept from the private-profile functions that the settings rely on:
//  - section and key names are compared without regard to ASCII case;
//  - the first of duplicate keys wins (a section written twice in the file
//    counts as one, in file order);
//  - a missing key gives the caller's default;
//  - names and values are read with blanks (space, tab) trimmed at both ends;
//  - string values come back through a buffer of a given size (4096 unless
//    told), so at most size - 1 bytes return; a double-byte character that
//    the limit would split is left out whole;
//  - integers are read as optional sign plus leading decimal digits.
// Every line the setters do not touch (other sections, other keys, comments,
// blank lines) is written back unchanged.
//
// All names and values are byte strings (CP932); the path is a file system
// path.
//
// Loading, saving and every getter and setter cost time in proportion to
// the bytes they touch, not to the size of the file: the lines are held per
// copy of a section, and sections and keys are found through indexes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ini_line.h"

namespace platform {

class CIniFile {
public:
    static constexpr std::size_t kDefaultBufferSize = 4096;

    explicit CIniFile(std::filesystem::path path);

    const std::filesystem::path& Path() const { return m_path; }

    // Reads the file. A missing file is an empty profile (returns true);
    // false when the file exists but cannot be read (memory is then empty).
    bool Load();

    // Writes memory to the file atomically. false when any step fails; the
    // old file is then left as it was. A file that already holds exactly
    // these bytes (as this object last loaded or saved it) is not written
    // again: saving unchanged settings costs no write and no flush to disk.
    bool Save() const;

    std::string GetString(std::string_view section, std::string_view key, std::string_view defaultValue,
                          std::size_t bufferSize = kDefaultBufferSize) const;

    // Like the private-profile integer reader: a missing key or an empty
    // value gives the default; otherwise an optional sign and the leading
    // decimal digits (none gives 0). Values beyond the int range saturate.
    int GetInt(std::string_view section, std::string_view key, int defaultValue) const;

    bool HasSection(std::string_view section) const;

    // Key names of a section in file order, duplicates included, as they fit
    // in a buffer of bufferSize bytes holding each name NUL-terminated plus a
    // final NUL (the last name that does not fit is cut).
    std::vector<std::string> GetKeyNames(std::string_view section, std::size_t bufferSize = kDefaultBufferSize) const;

    struct Entry {
        std::string key;
        std::string value;
    };
    // Every key of a section in file order with its own value (duplicates
    // included, each with its value), values cut as by GetString.
    std::vector<Entry> GetEntries(std::string_view section, std::size_t valueBufferSize = kDefaultBufferSize) const;

    // Replaces the value of the first key of that name, or adds the key at
    // the end of the section (the section at the end of the file when
    // missing). Returns false, changing nothing, when a name or the value
    // holds a line break or a NUL, the key is empty, starts with '[' or ';'
    // or holds '=', or the section name holds ']'.
    bool SetString(std::string_view section, std::string_view key, std::string_view value);
    bool SetInt(std::string_view section, std::string_view key, int value);
    // Adds a key at the end of the section even when one of that name (in
    // any case) exists; the same checks as SetString.
    bool AppendEntry(std::string_view section, std::string_view key, std::string_view value);

    // Removes every key of that name from the section.
    void DeleteKey(std::string_view section, std::string_view key);

    // Removes the section header and all its lines (every copy of it).
    void DeleteSection(std::string_view section);

private:
    // One copy of a section in file order: its header (none for the lines
    // before the first header), its lines up to the last non-blank one, and
    // the blank lines after that, last first (a line joins them at their
    // front by a push_back). New keys go at the end of `body`, so a blank
    // line that separates two sections stays where it was.
    struct Block {
        IniLine header;
        bool hasHeader = false;
        bool removed = false;
        std::vector<IniLine> body;
        std::vector<IniLine> blankTailReversed;
    };
    // Where an entry line lies: block, then index in its body.
    struct LineRef {
        uint32_t block;
        uint32_t line;
        auto operator<=>(const LineRef&) const = default;
    };

    void StartBlock(IniLine header);
    // Moves the blank lines at the end of a block's body to its blank tail.
    static void SettleBlankTail(Block& block);
    void IndexEntry(uint32_t block, uint32_t line);
    static std::string KeyLookup(std::string_view section, std::string_view key);
    const IniLine* FindEntry(std::string_view section, std::string_view key) const;
    IniLine* FindEntry(std::string_view section, std::string_view key);
    // The blocks of a section in file order; null when it has none.
    const std::vector<uint32_t>* SectionBlocks(std::string_view section) const;
    // Each entry line of every copy of the section, in file order.
    template <typename Visit>
    void ForEachEntry(std::string_view section, Visit visit) const;
    static bool IsStorable(std::string_view section, std::string_view key, std::string_view value);
    void AddToSection(std::string_view section, std::string text);

    std::filesystem::path m_path;
    // A deque: adding a section never moves the others.
    std::deque<Block> m_blocks;
    // Lookup section name -> its blocks in file order.
    std::unordered_map<std::string, std::vector<uint32_t>> m_sections;
    // Lookup section name, '\n', lookup key name -> its lines in file order.
    std::unordered_map<std::string, std::vector<LineRef>> m_keys;
    // The file's bytes as last loaded or saved; none when it was missing,
    // unread or never loaded.
    mutable std::optional<std::string> m_onDisk;
};

}  // namespace platform
