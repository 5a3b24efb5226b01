// Tag files (".tax"): a whole search kept on disk - the result counters,
// every result entry, the search log and the search condition - so that
// the results can be browsed and opened again exactly as they were listed.
//
// Layout (little-endian; "string" is the CDString archive form):
//
//   u16    version, written 170 (bytes AA 00), read 151 to 170
//   u32 x4 files searched, paths, files, lines
//   u32    entry count N, then N entries: string name, u32 attributes,
//          u32 last-write time, u32 size high, u32 size low, string text,
//          u32 open flag or line number, u32 rank or byte offset
//   string search log (CR LF line ends)
//   string keyword, string file types, string area
//   u16 x3 subdirectories, no keyword, archives
//
// The file ends there. The sort state is not stored; ranks are, and are
// ignored until the next sort.
//
// Reading is all or nothing: a wrong version, a file that ends early, a
// length or count larger than the rest of the file, a negative time or
// entries out of the path-file-line order are refused, and the caller's
// results stay as they were. Writing goes to a temporary file in the same
// folder that is then renamed over the target, so a failed save never
// destroys the previous file (platform/atomic_save.h: links are saved
// through, a target that is not a regular file is refused).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "results/list_entry_array.h"
#include "settings/find_condition.h"
#include "text/dstring.h"

class CListEntryStore;
class CSerialReader;
class CSerialWriter;

inline constexpr uint16_t kTagFileVersion = 170;
inline constexpr uint16_t kTagFileOldestVersion = 151;
inline constexpr const char* kAutoTagFileName = "_auto_.tax";
inline constexpr const char* kTagFileExtension = "tax";

// Messages of reading a tag file.
enum : unsigned {
    kMsgTagVersion = 660,          // "TAXファイルのバージョンが違います。..."
    kMsgUnexpectedFormat = 61728,  // "予期しないﾌｧｲﾙ形式です。"
};

// Everything a tag file holds.
struct CTagContents {
    uint32_t m_nFilesSearched = 0;
    uint32_t m_nPaths = 0;
    uint32_t m_nFiles = 0;
    uint32_t m_nLines = 0;
    std::unique_ptr<CListEntryArray> m_pEntries = std::make_unique<CListEntryArray>();
    CDString m_strLog;
    CFindCondition m_condition;
};

// How a read ended. Version: message 660 and then 61728; Format: 61728;
// Unreadable: the file could not be opened or read.
enum class ETagRead { Ok, Version, Format, Unreadable };

// Makes the live search condition take a loaded one, as opening a tag file
// does: keyword, file type list, area and the three flags, then the
// histories are pushed.
void ApplyTagCondition(const CFindCondition& loaded, CFindCondition& live);

// Puts what a tag file held into the live results and condition, as
// opening the file does: the store takes entries, counters and log (the
// contents' entries are moved out), the condition as ApplyTagCondition.
void ApplyTagContents(CTagContents& loaded, CListEntryStore& store, CFindCondition& live);

// The string ids to report for a read that ended with `result`, in order:
// a wrong version gives 660 and then 61728, a damaged file 61728; none for
// Ok and for a file that could not be read (the caller reports that in
// its own words).
std::vector<unsigned> TagReadMessages(ETagRead result);

// The tag file of a store's results and a condition, or of loaded
// contents.
void StoreTagFile(CSerialWriter& out, const CListEntryStore& store, const CFindCondition& condition);
void StoreTagFile(CSerialWriter& out, const CTagContents& contents);

// Parses a whole tag file. `out` is replaced only when the result is Ok.
ETagRead LoadTagFile(std::string_view bytes, CTagContents& out);

// File forms of the two. WriteTagFile returns false when the file could not
// be written; the previous file at `path` is then unchanged, and `reason`
// (when given) says why in ASCII: the system's wording, or "Not a regular
// file (a FIFO)" for a target that is refused.
bool WriteTagFile(const std::string& path, const CListEntryStore& store, const CFindCondition& condition,
                  std::string* reason = nullptr);
bool WriteTagFile(const std::string& path, const CTagContents& contents, std::string* reason = nullptr);
ETagRead ReadTagFile(const std::string& path, CTagContents& out);

// The automatic tag file in the profile folder `profileDir`.
std::string AutoTagPath(const std::string& profileDir);

// Save needs a new name (Save as) when the document has no path or is the
// automatic tag file.
bool SaveNeedsNewName(const std::string& documentPath, const std::string& autoTagPath);

// The file name Save as proposes: the keyword with characters unfit for
// file names made "_", the extension ".tax", in `dir`, numbered when the
// name exists. False when no unique name can be made.
bool ProposeTagFileName(const CDString& keyword, const CDString& dir, CDString& proposal);
