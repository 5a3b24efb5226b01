// The text output command: the line rows the list shows, below the search
// log, written to "_tagtxt_.txt" in the profile folder and then opened in
// the editor without a line.
#pragma once

#include <string>

class CDocumentOpener;
class CListEntryStore;
class QWidget;
struct CRowOptions;

// `withCounts`: the setting fTagTxtCount (results/text_output.h).
void RunTextOutput(QWidget* parent, const CListEntryStore& store, const CRowOptions& rows,
                   const std::string& profileDir, CDocumentOpener& opener, bool withCounts = false);
