// The options of pelmor-cli that keep and rearrange results: tag files,
// sorting, display type and folds, and the text output file. They are
// taken out of the command line before the search options are parsed.
//
//   --save FILE.tax      write this search's results as a tag file
//   --show FILE.tax      print a tag file's log and line rows (no search)
//   --narrow FILE.tax    search KEYWORD only in the files of that tag file
//   --sort name|ext|size|date, --descending
//   --view tree|path|list|file, --fold path|file|all
//   --output FILE        write the text output file there, not to stdout
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "results/row_view_commands.h"

struct KeepOptions {
    std::optional<std::string> save;  // paths as given (UTF-8)
    std::optional<std::string> show;
    std::optional<std::string> narrow;
    std::optional<std::string> output;
    CDisplayCommands display;

    // How many of KEYWORD and AREA the command line gives: none with
    // --show, the keyword alone with --narrow, both otherwise.
    size_t Positionals() const { return show ? 0 : narrow ? 1 : 2; }
};

// Removes the options above (and their values) from `args`, up to a "--".
// False with a one-line reason when one of them is misused.
bool ExtractKeepOptions(std::vector<std::string>& args, KeepOptions& out, std::string& error);

// The lines of --help for these options.
const char* KeepUsageText();

// The display type and fold as options, for messages: "--view tree --fold
// path" (the fold only when one was given).
std::string DisplayOptionsText(const CDisplayCommands& display);
