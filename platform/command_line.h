// A command line text split into the argument vector of a program, the way
// a POSIX shell splits the words of a simple command, but with no
// expansion of any kind: no variables, no globbing, no command
// substitution, no redirection. The words go to the program as they are.
//
//   blanks (space, tab, newline) separate words;
//   '...'  keeps everything up to the next ' as it is;
//   "..."  keeps everything up to the next unescaped "; inside, a
//          backslash escapes only $ ` " \ and newline and stays otherwise;
//   \c     outside quotes is the character c itself;
//   ""     and '' make an empty word.
//
// CP932 text (settings values such as the editor's path) is read by
// character, so a trail byte that equals '\' (0x5C, as in 0x95 0x5C) is
// part of its character and never an escape. Text in the disk encoding
// (desktop files, environment variables) is read byte by byte.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class CommandText { kCp932, kBytes };

// Replaces `words` with the words of `text`. False, with `words` empty,
// when a quote is not closed or the text ends in a lone backslash.
bool SplitCommandLine(std::string_view text, CommandText encoding, std::vector<std::string>& words);

}  // namespace platform
