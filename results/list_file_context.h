// CListFileContext: the file the search run is listing, handed to the
// result store as a value with every append. The run keeps one, updates it
// for each directory and each file, and passes it along; the store reads
// it and clears `pathPending` once the directory's path entry counts.
#pragma once

#include "fileaccess/find_data.h"
#include "text/dstring.h"
#include "text/japanese_encoding.h"

struct CListFileContext {
    // The file as a full path; for an archive member, its extracted file.
    CDString path;
    // Set when the run enters a directory (or an archive) whose path entry
    // is not listed yet; the store clears it once the path entry counts.
    bool pathPending = false;
    // The search lists files without reading them (empty keyword).
    bool listOnly = false;

    // An archive member is listed under the directory of its outermost
    // archive, named by its display chain ("a.lzh;inner.zip;x.txt"), and
    // carries its extracted chain as the file entry's text.
    bool inArchive = false;
    CDString archiveDir;
    CDString displayChain;
    CDString extractedChain;

    // The encoding the file's text was read in (set by the scan).
    text::EJapaneseEncoding encoding = text::EJapaneseEncoding::kCp932;

    // The directory record the file entry takes (attributes, last-write
    // time, size): the file's own, or a member's record in its outermost
    // archive. `described` false: time, size and the read-only bit are
    // still missing and are read from `path` when first asked for, so
    // that files that give no entry cost no extra look-up.
    void SetFindData(const CDFindData& data, bool described = true);
    const CDFindData& FindData() const;

private:
    mutable CDFindData m_findData;
    mutable bool m_describePending = false;
};
