// The document of a result: the file a file or line entry stands for.
//
// A plain file is its path entry's directory followed by its name. An
// archive member (its entry's text holds the extracted chain, or its name
// is a display chain such as "a.lzh;docs/readme.txt") is its copy in the
// archive work folder; when that copy is gone, the member is extracted
// again through the archive manager, with "name Scan...." in status pane 0
// and the wait cursor meanwhile, and the entry keeps the new chain.
//
// The extracted chain lists the work-folder files of the member's levels,
// outermost first: for "outer.lzh;inner.zip;m.txt" it is
// "WORK/outer.lzh/inner.zip;WORK/inner.zip/m.txt". Mode 1 (the editor)
// takes its last item; mode 2 (the associated application) takes the item
// before it, unless that one is an archive, which it always is for a
// member nested in archives of the known kinds: then the last item too.
#pragma once

#include <cstdint>
#include <functional>

#include "results/list_entry_array.h"
#include "text/dstring.h"

class CDArchiveManager;

enum : int { kDocumentForEditor = 1, kDocumentForApplication = 2 };

struct CReExtractUi {
    // Status pane 0; CP932.
    std::function<void(const CDString& text)> status;
    // The wait cursor on (true) and off.
    std::function<void(bool on)> wait;
};

// The document of entry `index` (a file or line entry) in `mode`; empty
// when there is none: a path entry, or a member that cannot be extracted
// again (no manager, the archive or the member gone, extraction failed).
// Only a file that exists is ever given for a member.
CDString GetDocumentPath(CListEntryArray& entries, uint32_t index, int mode, CDArchiveManager* archives,
                         const CReExtractUi& ui);
