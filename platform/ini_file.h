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
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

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
    // old file is then left as it was.
    bool Save() const;

    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view defaultValue,
                          std::size_t bufferSize = kDefaultBufferSize) const;

    // Like the private-profile integer reader: a missing key or an empty
    // value gives the default; otherwise an optional sign and the leading
    // decimal digits (none gives 0). Values beyond the int range saturate.
    int GetInt(std::string_view section, std::string_view key,
               int defaultValue) const;

    bool HasSection(std::string_view section) const;

    // Key names of a section in file order, duplicates included, as they fit
    // in a buffer of bufferSize bytes holding each name NUL-terminated plus a
    // final NUL (the last name that does not fit is cut).
    std::vector<std::string> GetKeyNames(
        std::string_view section,
        std::size_t bufferSize = kDefaultBufferSize) const;

    struct Entry {
        std::string key;
        std::string value;
    };
    // Every key of a section in file order with its own value (duplicates
    // included, each with its value), values cut as by GetString.
    std::vector<Entry> GetEntries(std::string_view section,
                                  std::size_t valueBufferSize = kDefaultBufferSize) const;

    // Replaces the value of the first key of that name, or adds the key at
    // the end of the section (the section at the end of the file when
    // missing). Returns false, changing nothing, when a name or the value
    // holds a line break or a NUL, the key is empty, starts with '[' or ';'
    // or holds '=', or the section name holds ']'.
    bool SetString(std::string_view section, std::string_view key,
                   std::string_view value);
    bool SetInt(std::string_view section, std::string_view key, int value);
    // Adds a key at the end of the section even when one of that name (in
    // any case) exists; the same checks as SetString.
    bool AppendEntry(std::string_view section, std::string_view key,
                     std::string_view value);

    // Removes every key of that name from the section.
    void DeleteKey(std::string_view section, std::string_view key);

    // Removes the section header and all its lines (every copy of it).
    void DeleteSection(std::string_view section);

private:
    struct Line {
        std::string text;     // the line as stored, without its line break
        bool header = false;  // a "[name]" line
        bool entry = false;   // a "key=value" line
        std::string name;     // section name (header) or key (entry), trimmed
        std::string value;    // value of an entry, trimmed
    };

    static Line ParseLine(std::string text);
    const Line* FindEntry(std::string_view section, std::string_view key) const;
    Line* FindEntry(std::string_view section, std::string_view key);
    std::size_t EndOfSection(std::size_t headerIndex) const;
    static bool IsStorable(std::string_view section, std::string_view key,
                           std::string_view value);
    void AddToSection(std::string_view section, std::string text);
    // Drops every line for which remove(line, inSection) holds, where
    // inSection tells whether the line lies in a copy of `section`.
    template <typename Predicate>
    void RemoveLines(Predicate remove, std::string_view section);

    std::filesystem::path m_path;
    std::vector<Line> m_lines;
};

}  // namespace platform
