/*
 * Turns the argument list into a CliOptions value and supplies the help text. ParseCliOptions runs
 * a Parser once over the arguments; each option is looked up in one static table, whose handlers
 * store the value or write the reason for refusal. Arguments that are not options are collected on
 * the way and become keyword and area only after the whole list has been read. Options take effect
 * in the order given, so a later one overrides an earlier one, and the first error ends the parse.
 */
#include "cli_options.h"

#include <charconv>
#include <functional>

#include "text/japanese_encoding.h"

namespace {

// Reads a whole decimal number in [low, high].
bool ReadNumber(const std::string& text, unsigned low, unsigned high, unsigned& out) {
    // from_chars for an unsigned type takes no sign, blank or prefix, so "-5", "+5" and " 5" all
    // fail.
    unsigned value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The ptr check refuses trailing text: "12k" parses as 12 but stops before the k. A number too
    // large for unsigned shows up in ec. `out` is left alone on each failure.
    if (text.empty() || ec != std::errc() || ptr != end || value < low || value > high) {
        return false;
    }
    out = value;
    return true;
}

using ValueHandler = std::function<bool(CliOptions&, const std::string&, std::string&)>;
using FlagHandler = std::function<void(CliOptions&)>;

// One row of the option table. Which handlers are set decides how the parser reads the option, so
// a row needs at least one: calling an empty std::function throws.
struct OptionRule {
    const char* longName;
    char shortName;        // 0: long form only
    ValueHandler onValue;  // set for options that take a value
    FlagHandler onFlag;    // set for options that take none (both: the value is optional, "--name=value")
};

// Stores the number only once it has passed, so a refused value leaves the option as it was. The
// message names the long form even if the short one was typed: -A x reports "--after-context needs
// a number from 0 to 100000, not "x"".
bool NumberOption(const char* name, unsigned low, unsigned high, const std::string& value, std::optional<unsigned>& out,
                  std::string& error) {
    unsigned n = 0;
    if (!ReadNumber(value, low, high, n)) {
        error = std::string("--") + name + " needs a number from " + std::to_string(low) + " to " +
                std::to_string(high) + ", not \"" + value + "\"";
        return false;
    }
    out = n;
    return true;
}

// Serves both spellings, --color and --colour, and its message says --color for either. An empty
// value, as in "--color=", is refused like any other unknown word.
bool ColourOption(CliOptions& o, const std::string& v, std::string& e) {
    if (v == "auto") {
        o.colour = CliOptions::Colour::Auto;
    } else if (v == "always") {
        o.colour = CliOptions::Colour::Always;
    } else if (v == "never") {
        o.colour = CliOptions::Colour::Never;
    } else {
        e = "--color must be auto, always or never, not \"" + v + "\"";
        return false;
    }
    return true;
}

// -A, -B, -C: the number goes to the side or sides given.
bool ContextOption(const char* name, const std::string& v, unsigned* after, unsigned* before, std::string& e) {
    // The number lands in a local first, so neither side changes unless it is valid. As each call
    // overwrites its sides, "-C 3 -A 5" gives 3 before and 5 after, while "-A 5 -C 3" gives 3 and
    // 3.
    std::optional<unsigned> n;
    if (!NumberOption(name, 0, 100000, v, n, e)) return false;
    if (after != nullptr) *after = *n;
    if (before != nullptr) *before = *n;
    return true;
}

// The table is built on the first call and never changes afterwards, so the row pointers that
// FindLong and FindShort return stay valid. Names stand without dashes. Both searches return the
// first match, so a repeated name would hide the later row.
const std::vector<OptionRule>& Options() {
    static const std::vector<OptionRule> options = {
        {"type",
         't',
         [](CliOptions& o, const std::string& v, std::string&) {
             o.type = v;
             return true;
         },
         {}},
        {"subdirs", 0, {}, [](CliOptions& o) { o.subDirs = true; }},
        {"no-subdirs", 0, {}, [](CliOptions& o) { o.subDirs = false; }},
        {"archives", 0, {}, [](CliOptions& o) { o.archives = true; }},
        {"no-archives", 0, {}, [](CliOptions& o) { o.archives = false; }},
        {"work-dir",
         0,
         [](CliOptions& o, const std::string& v, std::string&) {
             o.workDir = v;
             return true;
         },
         {}},
        {"kinds",
         0,
         [](CliOptions& o, const std::string& v, std::string& e) {
             // 63 is all six kinds together, 1+2+4+8+16+32; a mask of 5 means system and program
             // files. 0 is refused.
             return NumberOption("kinds", 1, 63, v, o.kinds, e);
         },
         {}},
        {"date-from",
         0,
         [](CliOptions& o, const std::string& v, std::string&) {
             // Kept as typed; the date format is not checked while parsing.
             o.dateFrom = v;
             return true;
         },
         {}},
        {"date-to",
         0,
         [](CliOptions& o, const std::string& v, std::string&) {
             o.dateTo = v;
             return true;
         },
         {}},
        {"profile",
         0,
         [](CliOptions& o, const std::string& v, std::string&) {
             o.profile = v;
             return true;
         },
         {}},
        {"encoding",
         0,
         [](CliOptions& o, const std::string& v, std::string& e) {
             if (v == "utf-8" || v == "utf8") {
                 o.encoding = CliOptions::Encoding::Utf8;
             } else if (v == "cp932") {
                 o.encoding = CliOptions::Encoding::Cp932;
             } else {
                 // The message points to --file-encoding because the two options are easily
                 // confused.
                 e = "--encoding (the output encoding) must be utf-8 or cp932, not \"" + v +
                     "\"; the files' encoding is --file-encoding";
                 return false;
             }
             return true;
         },
         {}},
        {"file-encoding",
         0,
         [](CliOptions& o, const std::string& v, std::string& e) {
             // The name is checked here but stored as text, so whoever uses it has to look it up
             // again. "auto" is let through before the lookup.
             if (v != "auto" && !text::EncodingFromName(v)) {
                 e = "--file-encoding must be auto, " + text::EncodingKeyList() + ", not \"" + v + "\"";
                 return false;
             }
             o.fileEncoding = v;
             return true;
         },
         {}},
        {"expr", 'e', {}, [](CliOptions& o) { o.expression = true; }},
        {"method",
         'm',
         [](CliOptions& o, const std::string& v, std::string&) {
             o.method = v;
             return true;
         },
         {}},
        {"method-attrs",
         0,
         [](CliOptions& o, const std::string& v, std::string&) {
             o.methodAttrs = v;
             return true;
         },
         {}},
        {"offsets", 0, {}, [](CliOptions& o) { o.offsets = true; }},
        {"max-lines",
         0,
         [](CliOptions& o, const std::string& v, std::string& e) {
             // The upper limit is 2147483647, the largest signed 32-bit value. 0 is refused;
             // having no limit is expressed by leaving the option out.
             return NumberOption("max-lines", 1, 0x7FFFFFFF, v, o.maxLines, e);
         },
         {}},
        {"read-size",
         0,
         [](CliOptions& o, const std::string& v, std::string& e) {
             return NumberOption("read-size", 1, 500, v, o.readSizeKb, e);
         },
         {}},
        {"threads",
         0,
         [](CliOptions& o, const std::string& v, std::string& e) {
             return NumberOption("threads", 1, 64, v, o.threads, e);
         },
         {}},
        {"color", 0, ColourOption, [](CliOptions& o) { o.colour = CliOptions::Colour::Auto; }},
        {"colour", 0, ColourOption, [](CliOptions& o) { o.colour = CliOptions::Colour::Auto; }},
        {"after-context",
         'A',
         [](CliOptions& o, const std::string& v, std::string& e) {
             return ContextOption("after-context", v, &o.after, nullptr, e);
         },
         {}},
        {"before-context",
         'B',
         [](CliOptions& o, const std::string& v, std::string& e) {
             return ContextOption("before-context", v, nullptr, &o.before, e);
         },
         {}},
        {"context",
         'C',
         [](CliOptions& o, const std::string& v, std::string& e) {
             return ContextOption("context", v, &o.after, &o.before, e);
         },
         {}},
        {"count", 0, {}, [](CliOptions& o) { o.count = true; }},
        {"help", 'h', {}, [](CliOptions& o) { o.help = true; }},
        {"version", 'V', {}, [](CliOptions& o) { o.version = true; }},
    };
    return options;
}

// Matches the full name only: an abbreviation such as "max" does not find "max-lines". Returns
// null for an unknown name.
const OptionRule* FindLong(const std::string& name) {
    for (const OptionRule& option : Options()) {
        if (name == option.longName) {
            return &option;
        }
    }
    return nullptr;
}

const OptionRule* FindShort(char name) {
    for (const OptionRule& option : Options()) {
        // Without the test for 0, a NUL character in an argument would match the first row that
        // has only a long form.
        if (option.shortName != 0 && option.shortName == name) {
            return &option;
        }
    }
    return nullptr;
}

// Walks the arguments once. It keeps references to the caller's arguments, result and error text,
// so it must not outlive them, and it is meant for a single Parse, as the collected positionals
// are not cleared.
class Parser {
public:
    Parser(const std::vector<std::string>& args, CliOptions& out, std::string& error, size_t positionals)
        : m_args(args), m_out(out), m_error(error), m_wanted(positionals) {}

    bool Parse() {
        bool optionsEnded = false;
        // The index is a member because TakeNextValue moves it on when an option uses up the
        // following argument.
        for (m_i = 0; m_i < m_args.size(); ++m_i) {
            const std::string& arg = m_args[m_i];
            // The size test makes a lone "-" and the empty string positional, which is what lets
            // an empty KEYWORD through.
            if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
                m_positional.push_back(arg);
            } else if (arg == "--") {
                // Tested before the long options, which would otherwise see an option with an
                // empty name. Everything later is positional, even a second "--".
                optionsEnded = true;
            } else if (!(arg[1] == '-' ? ParseLong(arg.substr(2)) : ParseShort(arg.substr(1)))) {
                return false;
            }
        }
        // Help and version need no KEYWORD or AREA. This comes after the loop, so a bad option
        // anywhere on the line still fails, even behind --help.
        if (m_out.help || m_out.version) {
            return true;
        }
        // The count must match exactly. With two wanted and three given, the message quotes the
        // third, m_positional[2], the first one too many.
        if (m_positional.size() != m_wanted) {
            const char* required = m_wanted == 2 ? "KEYWORD and AREA are required" : "KEYWORD is required";
            m_error =
                m_positional.size() < m_wanted ? required : "too many arguments: \"" + m_positional[m_wanted] + "\"";
            return false;
        }
        if (m_wanted > 0) {
            m_out.keyword = m_positional[0];
        }
        if (m_wanted > 1) {
            m_out.area = m_positional[1];
        }
        return true;
    }

private:
    bool ParseLong(const std::string& body) {
        // Only the first '=' splits, so "--type=a=b" gives the value "a=b". Without one, find
        // returns npos and substr takes the whole body as the name.
        const size_t eq = body.find('=');
        const std::string name = body.substr(0, eq);
        const OptionRule* option = FindLong(name);
        if (!option) {
            m_error = "unknown option --" + name;
            return false;
        }
        // Taken by plain flags, and by options with an optional value when no '=' follows. Such a
        // value must therefore be attached: in "--color never" the word "never" becomes a
        // positional argument.
        if (!option->onValue || (option->onFlag && eq == std::string::npos)) {
            if (eq != std::string::npos) {
                m_error = "--" + name + " takes no value";
                return false;
            }
            option->onFlag(m_out);
            return true;
        }
        // "--type=" passes an empty value on and does not reach for the next argument.
        if (eq != std::string::npos) {
            return option->onValue(m_out, body.substr(eq + 1), m_error);
        }
        return TakeNextValue(*option, "--" + name);
    }

    // Reads a cluster of short options from left to right. In "-eC3", e is a flag and the loop
    // goes on; C takes a value, so the rest, "3", belongs to it and the cluster ends.
    bool ParseShort(const std::string& body) {
        for (size_t k = 0; k < body.size(); ++k) {
            const OptionRule* option = FindShort(body[k]);
            if (!option) {
                m_error = std::string("unknown option -") + body[k];
                return false;
            }
            if (!option->onValue) {
                option->onFlag(m_out);
                continue;
            }
            // The rest is taken literally, an '=' included: "-A=3" hands over "=3", which is not a
            // number.
            if (k + 1 < body.size()) {
                return option->onValue(m_out, body.substr(k + 1), m_error);
            }
            return TakeNextValue(*option, std::string("-") + body[k]);
        }
        return true;
    }

    // The next argument is taken whatever it looks like, so "-t -e" sets the type to "-e". `shown`
    // is the option as typed, for the message.
    bool TakeNextValue(const OptionRule& option, const std::string& shown) {
        if (m_i + 1 >= m_args.size()) {
            m_error = shown + " needs a value";
            return false;
        }
        // The increment comes first, so Parse resumes after the value and does not read it again
        // as an option or positional.
        return option.onValue(m_out, m_args[++m_i], m_error);
    }

    const std::vector<std::string>& m_args;
    CliOptions& m_out;
    std::string& m_error;
    // How many positional arguments must be given: with 1 only the keyword is filled in, with 0
    // neither.
    size_t m_wanted;
    std::vector<std::string> m_positional;
    size_t m_i = 0;
};

}  // namespace

// `out` is not reset first: fields that no option names keep what the caller put there, and after
// a failure the options before the bad one remain set. `error` is written only on failure.
bool ParseCliOptions(const std::vector<std::string>& args, CliOptions& out, std::string& error, size_t positionals) {
    return Parser(args, out, error, positionals).Parse();
}

// A string literal, so the caller has nothing to free. Names, ranges and defaults are repeated
// here by hand, for example 1 to 500 for --read-size, and must be changed along with the option
// table.
const char* CliUsageText() {
    return "Usage: pelmor-cli [OPTIONS] KEYWORD AREA\n"
           "Searches the files below the directory AREA for KEYWORD and prints the\n"
           "hit lines as PATH(POSITION):TEXT. An empty KEYWORD (\"\") lists the files\n"
           "that the file type and file conditions select, without reading them.\n"
           "\n"
           "  -t, --type LIST        file type patterns, e.g. \"*.txt;*.ini\" (default *.*)\n"
           "      --subdirs          search subdirectories too\n"
           "      --no-subdirs       search AREA only (default: the desktop program's\n"
           "                         choice; options apply to this run only)\n"
           "      --archives         search inside LHA, ZIP, ARJ, 7z, tar (also .tgz and the\n"
           "                         like), .gz, .bz2, .xz, CAB and RAR archives, nested\n"
           "      --no-archives      read archives as files (default: the desktop\n"
           "                         program's choice)\n"
           "      --work-dir DIR     folder for extracted members, this run only\n"
           "                         (default: the setting, else ~/.cache/pelmor/work)\n"
           "      --kinds MASK       file kinds: 1 system, 2 hidden, 4 program,\n"
           "                         8 document, 16 other, 32 office documents,\n"
           "                         books and PDFs (sum; default from settings)\n"
           "      --date-from TEXT   only files written at or after \"YY/MM/DD [HH:MM]\"\n"
           "      --date-to TEXT     only files written at or before \"YY/MM/DD [HH:MM]\"\n"
           "  -e, --expr             KEYWORD is an expression (and, or, wildcards...);\n"
           "                         without it KEYWORD is one literal string\n"
           "  -m, --method NAME      search method entry (default: the selected one)\n"
           "      --method-attrs A   search method attribute string: text type (1 Japanese,\n"
           "                         0 English), then 1 or 0 for ignore case, ignore\n"
           "                         full/half width, ignore hiragana/katakana and small\n"
           "                         kana, word search, ignore spaces, tabs, line breaks,\n"
           "                         non-breaking; e.g. 111001010, or 110100000 for kana\n"
           "      --offsets          print byte offsets (hexadecimal) instead of lines\n"
           "      --max-lines N      stop after N hit lines (default: every hit)\n"
           "      --read-size KB     read buffer size, 1 to 500 KB\n"
           "      --threads N        1 searches on one thread; N walks, scans and lists\n"
           "                         on N threads in all (default: the setting\n"
           "                         iThreads, else one per processor core)\n"
           "      --profile DIR      settings folder (default $PELMOR_HOME, else\n"
           "                         $XDG_CONFIG_HOME/pelmor or ~/.config/pelmor)\n"
           "      --encoding ENC     output encoding: utf-8 (default) or cp932\n"
           "      --file-encoding E  the files' encoding: auto (each file's own, the\n"
           "                         default), cp932, euc-jp, iso-2022-jp, utf-8,\n"
           "                         utf-16le or utf-16be\n"
           "      --color[=WHEN]     mark hits, paths and positions in colour: auto\n"
           "                         (default: on a terminal only), always, never\n"
           "  -A, --after-context N  print N lines after each hit line as PATH(N)-TEXT\n"
           "  -B, --before-context N print N lines before each hit line\n"
           "  -C, --context N        print N lines before and after each hit line\n"
           "      --count            print PATH:N for each file with N hit lines\n"
           "  -h, --help             show this text\n"
           "  -V, --version          show the version\n"
           "  --                     end of options\n"
           "\n"
           "Hits are printed as each file is finished; the search log goes to stderr.\n"
           "Exit status: 0 something listed, 1 nothing found, 2 usage, set-up or write\n"
           "error; 130, 143, 129 stopped by SIGINT (Ctrl-C), SIGTERM, SIGHUP.\n";
}
