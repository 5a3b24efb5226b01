// What the result store reads from the search run while it appends: the
// current directory and file, its directory-entry record, and the message
// pump. The search run implements it; tests use
// a small fake.
#pragma once

#include <cstdint>

#include "fileaccess/dstring.h"
#include "fileaccess/find_data.h"

class IListEntrySource {
public:
    virtual ~IListEntrySource() = default;

    // Set when the run enters a directory (or an archive) whose path entry
    // is not listed yet; the store clears it once the path entry counts.
    virtual bool IsPathPending() const = 0;
    virtual void ClearPathPending() = 0;

    // The file being listed, as a full path, and its directory record
    // (attributes, last-write time, size).
    virtual const CDString& CurrentPath() const = 0;
    virtual const CDFindData& CurrentFindData() const = 0;

    // Archive members. A member is listed under the directory of its
    // outermost archive, named by its display chain, and carries its
    // extracted chain as the file entry's text; its record is the one of
    // the outermost archive's current member.
    virtual bool IsInArchive() const { return false; }
    virtual CDString ArchiveDir() const { return {}; }
    virtual CDString ArchiveDisplayChain() const { return {}; }
    virtual CDString ArchiveExtractedChain() const { return {}; }
    virtual const CDFindData& ArchiveMemberFindData() const { return CurrentFindData(); }

    // The search lists files without reading them (empty keyword).
    virtual bool NoKeyword() const = 0;

    // Lets the user interface take pending events; true when the run must
    // stop.
    virtual bool PumpMessages() = 0;
};
