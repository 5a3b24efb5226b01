// What the archive classes need from the program around them: a status
// line, a log for members that are refused or fail, the stop state of the
// running search, and the settings flag of each archive type.
#pragma once

#include "fileaccess/archive_limits.h"
#include "text/dstring.h"

#include <functional>

// `text` as one line of the search log: every run of line breaks becomes
// one blank and any other control byte a '.', so that names and backend
// messages from outside never start lines of their own. (CP932 trail
// bytes are never below 0x40, so this is safe byte by byte.)
CDString LogLineText(const CDString& text);

struct CDArchiveHooks {
    // Shows a status text (pane 0); CP932.
    std::function<void(const CDString& text)> status;
    // Receives a line for the search log (CP932): a member refused for an
    // unsafe name, an extraction or listing that failed.
    std::function<void(const CDString& text)> log;
    // Lets the program take its messages during long work; true when the
    // running search has been stopped. Extraction stops when it says so.
    std::function<bool()> stopped;
    // The settings flag of an archive type (fFTLha, fFTZip, fFTArj);
    // every type counts as switched on when no source is set.
    std::function<bool(int type)> typeFlag;
    // The bounds of every extracted member (the member limit, iFTMaxMember,
    // and the free space of the work folder).
    CDExtractLimits limits;

    void Status(const CDString& text) const {
        if (status) status(text);
    }
    void Log(const CDString& text) const {
        if (log) log(LogLineText(text));
    }
    bool Stopped() const { return stopped && stopped(); }
    bool TypeFlag(int type) const { return !typeFlag || typeFlag(type); }
};
