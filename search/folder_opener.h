// CFolderOpener: opens the files of a walk for reading through the handle
// of their folder, kept open from one file to the next, so that a
// folder's path is walked once per folder, not once per file (and
// folders deeper than the system's path limit stay reachable).
#pragma once

#include <memory>
#include <string_view>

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

// CSharedFolder: the handle of one folder of a listing, shared by every
// thread that opens the folder's files: opened before the first of them is
// handed on, and closed when the last one lets go of it. A folder renamed
// or removed after that still gives its files, as the handle of a walk on
// one thread does once it has opened the folder's first file.
class CSharedFolder {
public:
    // Opens the folder at `folder` (its path, ending with '/'); when it
    // cannot, its files are opened by their paths.
    explicit CSharedFolder(std::string_view folder);

    // The folder that holds the file at `path`, when it is `folder`'s:
    // `folder` itself, else a new one (null for a path without a folder).
    static std::shared_ptr<CSharedFolder> For(std::shared_ptr<CSharedFolder> folder, const CDString& path);

    // Opens `name` (a full path in this folder) for reading into `file`,
    // as CFolderOpener::Open does; from any thread.
    bool Open(CDFile& file, const CDString& name, platform::ListedAs listed = platform::ListedAs::kUnknown);

private:
    const CDString m_path;
    platform::Directory m_folder;
};
