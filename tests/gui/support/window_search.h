// Searches from the main window as a user starts them: Ctrl+F, the search
// dialog filled in and confirmed, then the run at the next idle moment;
// and the rows the result list shows, as text.
#pragma once

#include <QString>
#include <QStringList>
#include <filesystem>
#include <string>

class CFindList;
class CPelMorApp;

// The CP932 bytes of UTF-8 `text`, as documents and names are stored.
std::string Cp932(const std::string& text);

struct WindowSearch {
    QString keyword;
    QString type = QStringLiteral("*.txt");
    std::filesystem::path area;  // a folder; chosen as with "Area..."
    bool subDirs = true;
    bool archives = false;
    bool expression = false;  // checks "expression" (left as the keyword sets it otherwise)
};

// Opens the search dialog with Ctrl+F, fills it in and presses Zelk!;
// returns once the dialog has closed (the run itself waits for the next
// idle moment). False when no dialog opened.
bool StartSearchFromWindow(CPelMorApp& app, const WindowSearch& search);
// The same, then waits for the end of the search (at most `timeoutMs`).
bool SearchFromWindow(CPelMorApp& app, const WindowSearch& search, int timeoutMs = 20000);

// Each row's column texts joined by " | ", top to bottom.
QStringList ShownRows(const CFindList& list);
// The same with the date column of file rows left out (local times).
QStringList ShownRowsWithoutDates(const CFindList& list);
