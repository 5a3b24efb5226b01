/*
 * Takes the keep options out of the argument list in one pass and leaves the rest, in order, for
 * the search options' parser. Each option that needs a value has a setter in one table, which
 * checks the value and stores it or words the error; fixed choices come from small name and value
 * tables that also turn a value back into its name for messages. Rules between options are checked
 * after the pass, so their order on the command line does not matter.
 */
#include "keep_options.h"

#include <functional>
#include <span>
#include <utility>

#include "results/list_entry_array.h"

namespace {

struct Choice {
    const char* name;
    int value;
};

// Leaves `out` alone when nothing matches. By then the loop has gathered every name, so a bad
// value reads: --fold must be path|file|all, not "x".
bool Choose(const char* option, const std::string& value, std::span<const Choice> choices, int& out,
            std::string& error) {
    std::string names;
    for (const Choice& choice : choices) {
        if (value == choice.name) {
            out = choice.value;
            return true;
        }
        names += names.empty() ? "" : "|";
        names += choice.name;
    }
    error = std::string("--") + option + " must be " + names + ", not \"" + value + "\"";
    return false;
}

using ValueSetter = std::function<bool(KeepOptions&, const std::string&, std::string&)>;

// An empty name can come from "--save=" or from an empty argument. A repeated option replaces the
// earlier path.
bool SetPath(std::optional<std::string>& slot, const char* option, const std::string& value, std::string& error) {
    if (value.empty()) {
        error = std::string("--") + option + " needs a file name";
        return false;
    }
    slot = value;
    return true;
}

constexpr Choice kSorts[] = {
    {"name", kSortName}, {"ext", kSortExt}, {"size", kSortSize}, {"date", kSortDate}, {"count", kSortCount}};
constexpr Choice kViews[] = {{"tree", static_cast<int>(EDisplayType::Tree)},
                             {"path", static_cast<int>(EDisplayType::ByPath)},
                             {"list", static_cast<int>(EDisplayType::List)},
                             {"file", static_cast<int>(EDisplayType::ByFile)}};
constexpr Choice kFolds[] = {{"path", static_cast<int>(EFold::Paths)},
                             {"file", static_cast<int>(EFold::Files)},
                             {"all", static_cast<int>(EFold::All)}};

// Gives an empty string for a value outside the table, so the result can be joined to other text
// without a null test.
const char* ChoiceName(std::span<const Choice> choices, int value) {
    for (const Choice& choice : choices) {
        if (choice.value == value) {
            return choice.name;
        }
    }
    return "";
}

const std::vector<std::pair<const char*, ValueSetter>>& ValueOptions() {
    // Built on the first call and kept until the program ends, so the setter pointers that
    // FindValueOption returns stay valid.
    static const std::vector<std::pair<const char*, ValueSetter>> options = {
        {"save", [](KeepOptions& o, const std::string& v, std::string& e) { return SetPath(o.save, "save", v, e); }},
        {"show", [](KeepOptions& o, const std::string& v, std::string& e) { return SetPath(o.show, "show", v, e); }},
        {"narrow",
         [](KeepOptions& o, const std::string& v, std::string& e) { return SetPath(o.narrow, "narrow", v, e); }},
        {"output",
         [](KeepOptions& o, const std::string& v, std::string& e) { return SetPath(o.output, "output", v, e); }},
        {"sort", [](KeepOptions& o, const std::string& v,
                    std::string& e) { return Choose("sort", v, kSorts, o.display.sortKey, e); }},
        {"view",
         [](KeepOptions& o, const std::string& v, std::string& e) {
             // The choice tables hold ints, so the enum value passes through a local.
             int type = 0;
             const bool ok = Choose("view", v, kViews, type, e);
             o.display.type = static_cast<EDisplayType>(type);
             return ok;
         }},
        {"fold",
         [](KeepOptions& o, const std::string& v, std::string& e) {
             int fold = 0;
             const bool ok = Choose("fold", v, kFolds, fold, e);
             o.display.fold = static_cast<EFold>(fold);
             return ok;
         }},
    };
    return options;
}

const ValueSetter* FindValueOption(const std::string& name) {
    for (const auto& [optionName, setter] : ValueOptions()) {
        if (name == optionName) {
            return &setter;
        }
    }
    return nullptr;
}

}  // namespace

// `args` is replaced only on success. On failure it is unchanged, but `out` may already hold the
// options read before the bad one.
bool ExtractKeepOptions(std::vector<std::string>& args, KeepOptions& out, std::string& error) {
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            // The "--" itself is kept along with all that follows, so the next parser also sees
            // where options end.
            rest.insert(rest.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
            break;
        }
        if (arg.rfind("--", 0) != 0) {
            rest.push_back(arg);
            continue;
        }
        const size_t eq = arg.find('=');
        // For "--sort=size" eq is 6, so four characters from index 2 give "sort". Without '=' the
        // name runs to the end of the argument.
        const std::string name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
        if (name == "descending") {
            if (eq != std::string::npos) {
                error = "--descending takes no value";
                return false;
            }
            out.display.descending = true;
            continue;
        }
        const ValueSetter* setter = FindValueOption(name);
        // An option unknown here is passed on whole; a value given as a separate argument follows
        // it on a later turn of the loop, unless it looks like a keep option.
        if (!setter) {
            rest.push_back(arg);
            continue;
        }
        std::string value;
        if (eq != std::string::npos) {
            // Only the first '=' splits, so a file name may contain more of them: "--save=a=b.tax"
            // gives "a=b.tax".
            value = arg.substr(eq + 1);
        } else if (i + 1 < args.size()) {
            // The next argument is taken as it stands, even when it starts with "--", and
            // advancing i keeps it from being read as an option of its own.
            value = args[++i];
        } else {
            error = "--" + name + " needs a value";
            return false;
        }
        if (!(*setter)(out, value, error)) {
            return false;
        }
    }
    if (out.show && out.narrow) {
        error = "--show and --narrow cannot be combined";
        return false;
    }
    if (out.show && out.save) {
        error = "--show reads a tag file; --save needs a search";
        return false;
    }
    // A sort key of 0 means that no --sort was given.
    if (out.display.descending && out.display.sortKey == 0) {
        error = "--descending needs --sort";
        return false;
    }
    args = std::move(rest);
    return true;
}

const char* KeepUsageText() {
    // The names are written out by hand: a new entry in kSorts, kViews or kFolds appears in
    // Choose's error by itself, but has to be added here as well.
    return "\nKeeping results:\n"
           "      --save FILE.tax    save the results of this search as a tag file\n"
           "      --show FILE.tax    print a tag file's log and hit lines (no KEYWORD,\n"
           "                         no AREA, no search)\n"
           "      --narrow FILE.tax  search KEYWORD only in the files of that tag file\n"
           "                         that still exist (no AREA)\n"
           "      --sort KEY         order files by name, ext, size, date or count (of\n"
           "                         hit lines, the most first)\n"
           "      --descending       the other direction (date: oldest first)\n"
           "      --view TYPE        tree (default), path, list or file\n"
           "      --fold WHAT        path (fold to paths), file (fold to files), all\n"
           "                         (unfold all); rows under folds are not printed\n"
           "      --output FILE      write the text output (log, separator, hit lines)\n"
           "                         to FILE in CP932 instead of printing the rows\n";
}

std::string DisplayOptionsText(const CDisplayCommands& display) {
    // The view is named even when the command line did not give one, so the message shows what was
    // in effect.
    std::string text = std::string("--view ") + ChoiceName(kViews, static_cast<int>(display.type));
    if (display.fold != EFold::None) {
        text += std::string(" --fold ") + ChoiceName(kFolds, static_cast<int>(display.fold));
    }
    return text;
}
