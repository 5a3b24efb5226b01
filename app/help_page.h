// The help page: our own HTML page, installed with the program under
// share/pelmor and found relative to the executable (the build tree keeps
// a copy at the same place), shown in the desktop's browser.
#pragma once

#include <QString>

class QWidget;

inline constexpr const char* kHelpPageName = "pelmor-help.html";

// The page's path; empty when it cannot be found.
QString FindHelpPage();
// Opens the page; tells the user when it is missing or cannot be shown.
void ShowHelpPage(QWidget* parent);
