// A program that opens documents, and the argument vector that starts it
// for one document.
//
// A program comes from the editor setting (CP932 text: a path, or a
// command line with quoting), from a command in the disk encoding
// ($VISUAL, $EDITOR) or from a desktop application's .desktop file. Its
// words are kept in the disk encoding, ready for the system; the name that
// the line-jump parameters are looked up by is kept in CP932.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "opening/desktop_entry.h"
#include "platform/profile_dir.h"
#include "text/dstring.h"

struct CProgram {
    // The command words (disk bytes); unused for a desktop application,
    // whose Exec gives them.
    std::vector<std::string> words;
    std::optional<CDesktopEntry> desktop;
    // Runs inside the desktop's terminal emulator.
    bool terminal = false;
    // The file name of the program (CP932), for the line-jump parameters.
    CDString jumpName;
};

// The editor setting: the whole text when it names an existing file (a
// path with blanks needs no quotes), else its words. Words are CP932; the
// program word goes to its disk form (platform/disk_path.h) when it holds
// a '/', every other word to UTF-8. False when the text is empty or cannot
// be split.
bool ProgramFromSetting(const CDString& setting, CProgram& program);
// A command line in the disk encoding. False when it is empty or cannot
// be split.
bool ProgramFromCommand(const std::string& command, bool terminal, CProgram& program);
CProgram ProgramFromDesktop(const CDesktopEntry& entry);

// The words that run a program inside the desktop's terminal emulator:
// x-terminal-emulator found on $PATH, else the command in $TERMINAL,
// followed by "-e". Empty when there is neither.
std::vector<std::string> TerminalWords(const platform::EnvLookup& env);

// The argument vector that starts `program` for `document` (a disk path;
// empty to start it without one), with `jumpWords` just before the
// document. A terminal program is put after `terminalWords`. False when
// there is no program to start (a terminal program without a terminal, an
// Exec that gives no program).
bool BuildCommand(const CProgram& program, const std::vector<std::string>& jumpWords, const std::string& document,
                  const std::vector<std::string>& terminalWords, std::vector<std::string>& argv);
