/*
 * Loads the wanted files of a ZIP package into a map in one forward pass, and resolves the
 * references parts make to each other into names that fit that map. Read opens the source from
 * disk or memory, walks the entries and appends each accepted one's data block by block; the first
 * failure sets the error and ends the walk. The map may then still hold what was read so far, so
 * its contents count only after Read has returned true.
 */
#include "documents/package_reader.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cstdio>

namespace {

// libarchive gives null when it has recorded no message, and a std::string must not be built from
// null.
std::string ArchiveError(struct archive* a, const char* fallback) {
    const char* text = archive_error_string(a);
    return text != nullptr ? text : fallback;
}

// The bytes an office program writes at the start of an encrypted file: it
// is then an OLE compound file holding the encrypted package.
bool IsCompoundFile(std::string_view head) { return head.substr(0, 4) == "\xD0\xCF\x11\xE0"; }

// The first bytes of the document.
std::string Head(const CDocumentSource& source) {
    // Gives fewer than eight bytes for a short document and none when the file cannot be opened;
    // IsCompoundFile then simply finds no match.
    if (source.diskPath.empty()) return std::string(source.bytes.substr(0, 8));
    std::string head(8, '\0');
    std::FILE* file = std::fopen(source.diskPath.c_str(), "rb");
    if (file == nullptr) return {};
    head.resize(std::fread(head.data(), 1, head.size(), file));
    std::fclose(file);
    return head;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool CPackage::Read(const CDocumentSource& source, const std::function<bool(std::string_view)>& wanted,
                    std::string& error, std::uint64_t limit) {
    m_parts.clear();
    struct archive* a = archive_read_new();
    if (a == nullptr) {
        error = "out of memory";
        return false;
    }
    // ZIP is the only format enabled, so other archive types are not recognized.
    archive_read_support_format_zip(a);
    // libarchive reads the memory in place, so source.bytes must stay valid until the archive is
    // freed.
    const int opened = source.diskPath.empty() ? archive_read_open_memory(a, source.bytes.data(), source.bytes.size())
                                               : archive_read_open_filename(a, source.diskPath.c_str(), 64 * 1024);
    if (opened != ARCHIVE_OK) {
        error = IsCompoundFile(Head(source)) ? "encrypted document" : ArchiveError(a, "not a document package");
        archive_read_free(a);
        return false;
    }
    std::uint64_t total = 0;
    struct archive_entry* entry = nullptr;
    bool ok = true;
    for (;;) {
        const int next = archive_read_next_header(a, &entry);
        if (next == ARCHIVE_EOF) break;
        // libarchive's codes fall with severity: a warning still delivers a usable entry, and only
        // codes below it end the read.
        if (next < ARCHIVE_WARN) {
            error = ArchiveError(a, "damaged document package");
            ok = false;
            break;
        }
        const char* name = archive_entry_pathname(entry);
        // Data of a passed-over entry is skipped by the next header call. Testing this before
        // encryption means an encrypted part nobody wants does not fail the package.
        if (name == nullptr || archive_entry_filetype(entry) != AE_IFREG || !wanted(name)) continue;
        if (archive_entry_is_encrypted(entry)) {
            error = std::string("encrypted part ") + name;
            ok = false;
            break;
        }
        std::string& part = m_parts[name];
        // Read straight into the part, which grows as the data comes.
        const bool sized = archive_entry_size_is_set(entry) && archive_entry_size(entry) > 0;
        // With a stated size the first read takes it all and the next only
        // meets the end.
        std::size_t chunk =
            sized ? static_cast<std::size_t>(std::min<la_int64_t>(archive_entry_size(entry) + 1, 1 << 24)) : 64 * 1024;
        // A part stated as 1000 bytes gets a first chunk of 1001, then one of 4096 that returns 0.
        // The stated size is only a hint: the first chunk is capped at 16 MiB, and reading goes on
        // until the data ends.
        for (;;) {
            const std::size_t used = part.size();
            part.resize(used + chunk);
            const la_ssize_t got = archive_read_data(a, part.data() + used, chunk);
            // Trims the part to what really arrived, so no zero filling stays behind; a negative
            // result counts as nothing.
            part.resize(used + static_cast<std::size_t>(std::max<la_ssize_t>(got, 0)));
            chunk = sized ? 4096 : 64 * 1024;
            if (got < 0) {
                error = std::string(name) + ": " + ArchiveError(a, "damaged part");
                ok = false;
                break;
            }
            if (got == 0) break;
            total += static_cast<std::uint64_t>(got);
            // The total runs across all parts and is checked after each chunk, so memory use can
            // pass the limit by about one chunk before the read stops. Exactly the limit is still
            // accepted.
            if (total > limit) {
                error = "document parts larger than the limit";
                ok = false;
                break;
            }
        }
        // The breaks above leave only the inner loop; this one carries the failure out of the
        // walk.
        if (!ok) break;
    }
    archive_read_free(a);
    return ok;
}

// The pointer leads into the map and is good only until the next Read or the end of the package.
const std::string* CPackage::Part(const std::string& name) const {
    auto it = m_parts.find(name);
    return it == m_parts.end() ? nullptr : &it->second;
}

std::string PartFolder(std::string_view name) {
    const std::size_t slash = name.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(name.substr(0, slash + 1));
}

std::string ResolvePartName(std::string_view folder, std::string_view reference) {
    // The fragment is cut before decoding, so an encoded "%23" survives as a '#' in the name.
    reference = reference.substr(0, reference.find('#'));
    std::string decoded;
    for (std::size_t i = 0; i < reference.size(); ++i) {
        // A '%' without two hex digits after it is kept as it stands; "%20" gives 2 * 16 + 0 = 32,
        // a space.
        if (reference[i] == '%' && i + 2 < reference.size() && HexValue(reference[i + 1]) >= 0 &&
            HexValue(reference[i + 2]) >= 0) {
            decoded += static_cast<char>(HexValue(reference[i + 1]) * 16 + HexValue(reference[i + 2]));
            i += 2;
        } else {
            decoded += reference[i];
        }
    }
    // A leading slash starts from the package root and ignores the folder.
    std::string path = decoded.starts_with('/') ? std::string() : std::string(folder);
    std::vector<std::string> parts;
    std::string piece;
    // Each slash closes a piece, and the last piece, the file name, is left over for the end.
    // "OEBPS/text/" with "../images/a.png" drops "text" and gives "OEBPS/images/a.png"; a ".." at
    // the root has nothing to drop and is ignored.
    for (char c : path + decoded) {
        if (c != '/') {
            piece += c;
            continue;
        }
        if (piece == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!piece.empty() && piece != ".") {
            parts.push_back(piece);
        }
        piece.clear();
    }
    std::string result;
    for (const std::string& p : parts) result += p + "/";
    return result + piece;
}
