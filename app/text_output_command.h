// The text output command: the line rows the list shows, below the search
// log, written to "_tagtxt_.txt" in the profile folder and then opened
// with the desktop's application for text files.
#pragma once

#include <string>

class CListEntryStore;
class QWidget;
struct CRowOptions;

void RunTextOutput(QWidget* parent, const CListEntryStore& store, const CRowOptions& rows,
                   const std::string& profileDir);
