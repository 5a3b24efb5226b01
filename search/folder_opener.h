// CFolderOpener: opens the files of a walk for reading through the handle
// of their folder, kept open from one file to the next, so that a
// folder's path is walked once per folder, not once per file (and
// folders deeper than the system's path limit stay reachable).
#pragma once

#include "fileaccess/dfile.h"
#include "platform/file_io.h"
#include "text/dstring.h"

class CFolderOpener {
public:
    // Opens `name` (a full path) for reading into `file`, whose path the
    // caller has set; false with `file`'s error set when it cannot.
    // `listed`: what the listing of its folder said it was.
    bool Open(CDFile& file, const CDString& name, platform::ListedAs listed = platform::ListedAs::kUnknown);
    // Forgets the folder: the next open reaches its folder again. A walk
    // calls it when it lists a folder, so that a handle serves the files
    // of one listing only.
    void Close() { m_folder.Close(); }

private:
    platform::Directory m_folder;  // the folder of the last file opened
    CDString m_folderPath;         // its path, ending with '/'
};
