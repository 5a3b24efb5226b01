// A desktop application as its .desktop file describes it (the freedesktop
// Desktop Entry format), and the command line that starts it for one
// document.
//
// Only the group [Desktop Entry] is read, and of it the keys Type, Exec,
// Name, Icon, Terminal and Hidden (localised keys such as Name[ja] are
// skipped). Values have the format's escapes (\s \n \t \r \\) undone.
//
// Exec is split into words with the quoting of platform/command_line.h
// (the format's double quotes and backslashes are a subset of it), then
// its field codes are expanded for the document:
//   %f %F %u %U  the document path (a word of its own, or inside a word);
//                no document: the word, or the code, goes away
//   %i           "--icon" and the Icon value, when there is an icon
//   %c           the Name value      %k  the .desktop file's path
//   %%           a '%'
//   %d %D %n %N %v %m and unknown codes go away.
// Extra words for the document (a line-jump option) go just before the
// word that takes the document. An Exec without a file code gets the extra
// words and the document at its end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct CDesktopEntry {
    std::string file;  // the .desktop file (disk bytes), for %k
    std::string exec;
    std::string name;
    std::string icon;
    bool terminal = false;
};

// Reads `text`, the content of the .desktop file at `file`. False when it
// describes no application that can be started: no [Desktop Entry] group,
// a Type other than Application, Hidden=true, or no Exec.
bool ParseDesktopEntry(std::string_view text, const std::string& file, CDesktopEntry& entry);
// The same for the file at `file`; false also when it cannot be read.
bool LoadDesktopEntry(const std::string& file, CDesktopEntry& entry);

// The argument vector for `document` (empty: start without one). False
// when Exec cannot be split or gives no program.
bool ExpandExec(const CDesktopEntry& entry, const std::vector<std::string>& extraWords, const std::string& document,
                std::vector<std::string>& argv);
