// The help page: our own HTML page, installed with the program under
// share/pelmor and found relative to the executable (the build tree keeps
// a copy at the same place), shown in the desktop's browser.
#pragma once

#include <QString>

class IDesktopAssociations;
class QWidget;

inline constexpr const char* kHelpPageName = "pelmor-help.html";

// The page's path; empty when it cannot be found.
QString FindHelpPage();
// Opens the page in the application the desktop associates with HTML;
// tells the user when the page is missing, when there is no such
// application (naming the page, to be opened by hand) or when it cannot
// be started.
void ShowHelpPage(QWidget* parent, IDesktopAssociations& associations);
