// A result row dragged out of the list as a file. The data carries the
// document the way file managers carry files: "text/uri-list" with its
// file URL, made from the path's bytes on disk (percent-encoded, so a
// name that is not UTF-8 keeps its bytes), and the path as plain text, for
// programs that take text only. The drag copies.
//
// The platform's drag loop follows the pointer and ends on release; Esc
// cancels it, and so does the right button, which the loop itself would
// ignore.
#pragma once

#include "text/dstring.h"

class QMimeData;
class QWidget;

// The data for the document at the CP932 path `path`.
QMimeData* MakeDocumentDragData(const CDString& path);

// Runs the drag of `data` (taken over) from `source` until it is dropped
// or cancelled.
void RunDocumentDrag(QWidget* source, QMimeData* data);
