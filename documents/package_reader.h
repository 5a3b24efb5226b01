// The parts of a document package (a ZIP file: office documents, EPUB),
// read with libarchive in one pass from a file or from bytes in memory.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

// Where a document comes from: a file on disk (its system path), or its
// bytes when it is an archive member held in memory.
struct CDocumentSource {
    std::string diskPath;
    std::string_view bytes;  // used when diskPath is empty
};

class CPackage {
public:
    // The parts wanted (by their name in the package), read into memory.
    // Parts together are limited to `limit` bytes, so that a crafted
    // package cannot fill the memory. False with the reason in `error`
    // when the file is no ZIP package, is damaged or encrypted, or goes
    // over the limit.
    bool Read(const CDocumentSource& source, const std::function<bool(std::string_view)>& wanted, std::string& error,
              std::uint64_t limit = std::uint64_t{1} << 30);

    // The part's bytes; null when the package has no such part.
    const std::string* Part(const std::string& name) const;
    const std::map<std::string, std::string>& Parts() const { return m_parts; }

private:
    std::map<std::string, std::string> m_parts;
};

// The folder part of a part name with its '/' ("OEBPS/content.opf" ->
// "OEBPS/"), and a relative reference resolved against such a folder:
// "../" steps up, "%20" and the like are decoded, a "#fragment" dropped.
std::string PartFolder(std::string_view name);
std::string ResolvePartName(std::string_view folder, std::string_view reference);
