// Saving a whole file so that no failure leaves it half written: the bytes
// go to a new file in the target's folder, which is then renamed over the
// target. Every file the program saves (settings, keyword entries, tag
// files, text output) is saved this way.
//
//  - A symbolic link is saved through: the file it leads to (through any
//    chain of links) is replaced and the link stays. A link that leads
//    nowhere makes its target a new file.
//  - A target that exists and is not a regular file (a folder, FIFO,
//    socket or device) is refused and left alone.
//  - A file that is replaced keeps its permission bits; a new one gets
//    0666 less the umask.
#pragma once

#include <string>
#include <string_view>

namespace platform {

struct SaveResult {
    enum class Status {
        kSaved,
        kRefused,     // the target is not a regular file; nothing was touched
        kNotCreated,  // no new file could be made beside the target
        kNotWritten,  // writing or renaming the new file failed
    };
    Status status = Status::kSaved;
    // Unless saved, why, in ASCII: "Not a regular file (a FIFO)", or the
    // system's wording of the error. The previous file is unchanged.
    std::string reason;

    bool Saved() const { return status == Status::kSaved; }
};

// Saves `bytes` as the file at the CP932 `path` (located as disk_path.h
// says).
SaveResult SaveWholeFile(std::string_view path, std::string_view bytes);

// The same for a path already in disk bytes.
SaveResult SaveWholeDiskFile(const std::string& diskPath, std::string_view bytes);

}  // namespace platform
