// The command line of pelmor-cli: KEYWORD AREA plus options, parsed into a
// plain value. Options may stand before, between or after the two
// arguments; "--" ends the options. Texts stay as given (UTF-8).
#pragma once

#include <optional>
#include <string>
#include <vector>

struct CliOptions {
    enum class Encoding { Utf8, Cp932 };
    enum class Colour { Auto, Always, Never };

    std::string keyword;
    std::string area;

    std::optional<std::string> type;      // -t, --type
    std::optional<bool> subDirs;          // --subdirs / --no-subdirs
    std::optional<bool> archives;         // --archives / --no-archives
    std::optional<std::string> workDir;   // --work-dir
    std::optional<unsigned> kinds;        // --kinds
    std::optional<std::string> dateFrom;  // --date-from
    std::optional<std::string> dateTo;    // --date-to
    std::optional<std::string> profile;   // --profile
    Encoding encoding = Encoding::Utf8;   // --encoding
    // --file-encoding: "auto" or one of text::EncodingKeyList(); unset:
    // the setting iFileEncoding.
    std::optional<std::string> fileEncoding;

    bool expression = false;                 // -e, --expr
    std::optional<std::string> method;       // -m, --method
    std::optional<std::string> methodAttrs;  // --method-attrs
    bool offsets = false;                    // --offsets
    std::optional<unsigned> maxLines;        // --max-lines
    std::optional<unsigned> readSizeKb;      // --read-size
    std::optional<unsigned> threads;         // --threads
    Colour colour = Colour::Auto;            // --color
    unsigned before = 0;                     // -B, -C: context lines before a hit line
    unsigned after = 0;                      // -A, -C: context lines after one
    bool count = false;                      // --count

    bool help = false;
    bool version = false;
};

// Parses args (without the program name). `positionals` is how many of
// KEYWORD and AREA must be given (fewer when a tag file stands for them).
// Returns false with a one-line reason in `error` when the command line is
// not usable.
bool ParseCliOptions(const std::vector<std::string>& args, CliOptions& out, std::string& error, size_t positionals = 2);

// The text of --help.
const char* CliUsageText();
