// What the preview pane shows for the selected result: for a line row its
// document around the hit line (the hit line marked), for a file row the
// document's first lines, every hit marked by the search's own scanner.
// Reading is bounded (opening/line_window.h); a member of an archive is
// read from its extracted copy, extracted again when it is gone, as
// opening it in the editor does (opening/document_path.h). A file in
// another encoding is converted (opening/text_line_window.h); an office
// document, book or PDF shows the lines of its extracted text, the text
// its hits were found in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/hit_spans.h"
#include "opening/entry_line_source.h"
#include "text/dstring.h"

class CListEntryArray;

struct PreviewLine {
    std::uint32_t number = 0;
    std::string text;            // CP932, at most kPreviewLineMax bytes, whole characters
    std::vector<HitSpan> spans;  // the hits in `text`
    bool hitLine = false;        // the line of the selected hit
};

struct PreviewContent {
    enum class EState {
        kNothing,     // a path row, or no row
        kShown,       // `lines` hold the document's lines
        kNoDocument,  // the document is gone (or the member cannot be extracted)
        kReadError,   // it cannot be read, or it changed since the search
    };
    EState state = EState::kNothing;
    CDString document;  // the file read
    std::vector<PreviewLine> lines;
};

// A longer line is shown up to here.
inline constexpr std::size_t kPreviewLineMax = 1024;

struct PreviewRequest {
    unsigned around = 10;              // lines before and after the hit line
    CHitSpanFinder* finder = nullptr;  // null: no hit is marked
    EntryLineAccess access;            // how the document is had
};

PreviewContent ReadPreview(CListEntryArray& entries, uint32_t index, const PreviewRequest& request);
