#include "results/tag_file.h"

#include <limits>
#include <new>
#include <utility>

#include "fileaccess/dfile.h"
#include "platform/atomic_save.h"
#include "platform/file_io.h"
#include "results/list_entry_store.h"
#include "text/serial_archive.h"

namespace {

// What a written file always holds: no negative time; a line follows its
// file or another line and has a line number from 1; a file has a path
// before it; a path or file is open (1) or closed (0) and ranked from 0 or
// unranked (-1); every name is a path, a file or a line. The result list
// and its readers rely on the order when they relate entries by position,
// and a field read out of place (a damaged length) rarely passes these.
bool EntrySound(const CListEntry& entry, bool& pathSeen, bool& fileOrLineBefore) {
    const CDFileExp& file = entry.m_file;
    const auto time = file.GetTime();
    if (time < 0 || time > std::numeric_limits<int32_t>::max()) {
        return false;
    }
    if (file.GetPath().IsEmpty()) {
        return fileOrLineBefore && entry.m_nOpenOrLine >= 1;
    }
    if (entry.m_nOpenOrLine > 1 || entry.m_nRankOrPos < -1) {
        return false;
    }
    if (file.HasFileName()) {
        fileOrLineBefore = true;
        return pathSeen;
    }
    pathSeen = true;
    fileOrLineBefore = false;
    return file.GetNameStart() > 0;
}

bool EntriesSound(const CListEntryArray& entries) {
    bool pathSeen = false;
    bool fileOrLineBefore = false;
    for (uint32_t i = 0; i < entries.GetCount(); ++i) {
        if (!EntrySound(entries[i], pathSeen, fileOrLineBefore)) {
            return false;
        }
    }
    return true;
}

void ReadContents(CSerialReader& in, CTagContents& out) {
    out.m_nFilesSearched = in.ReadU32();
    out.m_nPaths = in.ReadU32();
    out.m_nFiles = in.ReadU32();
    out.m_nLines = in.ReadU32();
    out.m_pEntries->Load(in);
    if (!EntriesSound(*out.m_pEntries)) {
        throw CSerialFormatError("entries out of order or out of range");
    }
    out.m_strLog.Load(in);
    out.m_condition.Load(in);
    // The file ends with the condition: anything after it (a second file
    // joined on, or a field read out of place) means the file is damaged.
    if (!in.AtEnd()) {
        throw CSerialFormatError("bytes after the end of the file");
    }
}

// Reads a whole file into `bytes`; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes) {
    platform::File file;
    if (!file.OpenRead(path)) {
        return false;
    }
    bytes.clear();
    char block[65536];
    for (;;) {
        const int64_t n = file.Read(block, sizeof block);
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            return true;
        }
        bytes.append(block, static_cast<size_t>(n));
    }
}

// Saves the whole file (platform/atomic_save.h: the previous file survives
// any failure; a link is saved through; what is not a file is refused).
bool SaveBytes(const std::string& path, const std::string& bytes, std::string* reason) {
    platform::SaveResult result = platform::SaveWholeFile(path, bytes);
    if (reason != nullptr) {
        *reason = std::move(result.reason);
    }
    return result.Saved();
}

// The entry part of the file, as the entry array stores it, except that a
// last-write time outside the 32-bit field (before 1970 or after 2038) is
// written at the field's nearest end: readers refuse negative times as
// damage, so a file we write must never hold one.
void StoreEntries(CSerialWriter& out, const CListEntryArray& entries) {
    out.WriteU32(entries.GetCount());
    for (uint32_t i = 0; i < entries.GetCount(); ++i) {
        const CListEntry& entry = entries[i];
        const CDFileExp& file = entry.m_file;
        const std::time_t time = file.GetTime();
        if (time >= 0 && time <= std::numeric_limits<int32_t>::max()) {
            file.Store(out);
        } else {
            CDFileExp inRange(file);
            CDFindData data;
            data.attributes = file.GetAttributes();
            data.lastWriteTime = time < 0 ? 0 : std::numeric_limits<int32_t>::max();
            data.sizeHigh = file.GetSizeHigh();
            data.sizeLow = file.GetSizeLow();
            inRange.SetFromFindData(data);
            inRange.Store(out);
        }
        entry.m_text.Store(out);
        out.WriteU32(entry.m_nOpenOrLine);
        out.WriteI32(entry.m_nRankOrPos);
    }
}

void StoreFields(CSerialWriter& out, const uint32_t (&counters)[4], const CListEntryArray& entries, const CDString& log,
                 const CFindCondition& condition) {
    out.WriteU16(kTagFileVersion);
    for (uint32_t counter : counters) {
        out.WriteU32(counter);
    }
    StoreEntries(out, entries);
    log.Store(out);
    condition.Store(out);
}

}  // namespace

void StoreTagFile(CSerialWriter& out, const CListEntryStore& store, const CFindCondition& condition) {
    const uint32_t counters[] = {store.FilesSearched(), store.Paths(), store.Files(), store.Lines()};
    StoreFields(out, counters, store.Entries(), store.Log().Text(), condition);
}

void StoreTagFile(CSerialWriter& out, const CTagContents& contents) {
    const uint32_t counters[] = {contents.m_nFilesSearched, contents.m_nPaths, contents.m_nFiles, contents.m_nLines};
    StoreFields(out, counters, *contents.m_pEntries, contents.m_strLog, contents.m_condition);
}

std::vector<unsigned> TagReadMessages(ETagRead result) {
    switch (result) {
    case ETagRead::Version:
        return {kMsgTagVersion, kMsgUnexpectedFormat};
    case ETagRead::Format:
        return {kMsgUnexpectedFormat};
    case ETagRead::Ok:
    case ETagRead::Unreadable:
        break;
    }
    return {};
}

void ApplyTagContents(CTagContents& loaded, CListEntryStore& store, CFindCondition& live) {
    store.ReplaceResults(std::move(loaded.m_pEntries), loaded.m_nFilesSearched, loaded.m_nPaths, loaded.m_nFiles,
                         loaded.m_nLines, loaded.m_strLog);
    loaded.m_pEntries = std::make_unique<CListEntryArray>();
    ApplyTagCondition(loaded.m_condition, live);
}

void ApplyTagCondition(const CFindCondition& loaded, CFindCondition& live) {
    live.m_strKeyword = loaded.m_strKeyword;
    live.m_typeList = loaded.m_typeList.Text().c_str();
    live.m_area.SetPath(loaded.m_area.GetPath());
    live.fSubDir = loaded.fSubDir;
    live.m_fNoKeyword = loaded.m_fNoKeyword;
    live.fArc = loaded.fArc;
    live.PushHistories();
}

ETagRead LoadTagFile(std::string_view bytes, CTagContents& out) {
    CSerialReader in(bytes);
    CTagContents read;
    try {
        const uint16_t version = in.ReadU16();
        if (version < kTagFileOldestVersion || version > kTagFileVersion) {
            return ETagRead::Version;
        }
        ReadContents(in, read);
    } catch (const CSerialFormatError&) {
        return ETagRead::Format;
    } catch (const CDStringException&) {
        return ETagRead::Format;
    } catch (const std::bad_alloc&) {
        // The count fits the file, yet its storage cannot be had: the file
        // cannot be taken in, like any other unusable file.
        return ETagRead::Format;
    }
    out = std::move(read);
    return ETagRead::Ok;
}

bool WriteTagFile(const std::string& path, const CListEntryStore& store, const CFindCondition& condition,
                  std::string* reason) {
    CSerialWriter bytes;
    StoreTagFile(bytes, store, condition);
    return SaveBytes(path, bytes.Bytes(), reason);
}

bool WriteTagFile(const std::string& path, const CTagContents& contents, std::string* reason) {
    CSerialWriter bytes;
    StoreTagFile(bytes, contents);
    return SaveBytes(path, bytes.Bytes(), reason);
}

ETagRead ReadTagFile(const std::string& path, CTagContents& out) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
        return ETagRead::Unreadable;
    }
    return LoadTagFile(bytes, out);
}

std::string AutoTagPath(const std::string& profileDir) {
    std::string path = profileDir;
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    return path + kAutoTagFileName;
}

bool SaveNeedsNewName(const std::string& documentPath, const std::string& autoTagPath) {
    return documentPath.empty() || documentPath == autoTagPath;
}

bool ProposeTagFileName(const CDString& keyword, const CDString& dir, CDString& proposal) {
    CDFile file;
    if (!file.MakeUniqueName(keyword, kTagFileExtension, dir)) {
        return false;
    }
    proposal = file.GetPath();
    return true;
}
