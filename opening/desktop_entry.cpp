/*
 * Turns the text of a .desktop file into a CDesktopEntry, and that entry's Exec into an argument
 * vector. LoadDesktopEntry reads the bytes and hands them to ParseDesktopEntry, which stores Exec
 * with its field codes still in place. ExpandExec later splits Exec into words first and expands
 * the codes word by word, so a space or quote in a document path, name or icon cannot split an
 * argument.
 */
#include "opening/desktop_entry.h"

#include <fstream>
#include <sstream>

#include "platform/command_line.h"

namespace {

// A longer file is not refused: its first 1,048,576 bytes are parsed and the rest is ignored.
constexpr std::size_t kMaxDesktopFileBytes = 1 << 20;

// '\r' counts as blank so that files with CRLF line ends still match "[Desktop Entry]" and "true"
// exactly. The result is a view into `text`.
std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string Unescape(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash that ends the value has nothing to escape and is kept.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[++i]) {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            // Other escapes keep their backslash, because in Exec they belong to the quoting that
            // SplitCommandLine undoes later: \" must still be \" there.
            out += '\\';
            out += value[i];
        }
    }
    return out;
}

// What one Exec word becomes.
struct ExpandedWord {
    std::vector<std::string> words;
    bool takesDocument = false;
};

ExpandedWord ExpandWord(const std::string& word, const CDesktopEntry& entry, const std::string& document) {
    ExpandedWord out;
    // Without a document the word vanishes instead of becoming an empty argument, but
    // takesDocument is still set.
    if (word == "%f" || word == "%F" || word == "%u" || word == "%U") {
        out.takesDocument = true;
        if (!document.empty()) out.words.push_back(document);
        return out;
    }
    // Only %i as a whole word gives two arguments; inside a longer word it is replaced by the icon
    // value alone.
    if (word == "%i") {
        if (!entry.icon.empty()) out.words = {"--icon", entry.icon};
        return out;
    }
    std::string text;
    bool hadCode = false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '%' || i + 1 == word.size()) {
            text += word[i];
            continue;
        }
        const char code = word[++i];
        // "%%" is a literal character, so it does not count as a code.
        hadCode = hadCode || code != '%';
        switch (code) {
        case '%':
            text += '%';
            break;
        case 'f':
        case 'F':
        case 'u':
        case 'U':
            out.takesDocument = true;
            text += document;
            break;
        case 'i':
            text += entry.icon;
            break;
        case 'c':
            text += entry.name;
            break;
        case 'k':
            text += entry.file;
            break;
        default:
            break;  // deprecated or unknown: removed
        }
    }
    // A word whose codes all came to nothing is dropped ("%d" gives no argument), while a word
    // that was empty from the start, such as a quoted "", stays an empty argument.
    if (!text.empty() || !hadCode) out.words.push_back(std::move(text));
    return out;
}

}  // namespace

// `entry` is reset first, so nothing of an earlier parse survives; after false it may be partly
// filled. A missing Type passes as Application, and of a repeated key the last value wins.
bool ParseDesktopEntry(std::string_view text, const std::string& file, CDesktopEntry& entry) {
    entry = CDesktopEntry{};
    entry.file = file;
    bool inGroup = false;
    bool seenGroup = false;
    bool application = true;
    bool hidden = false;
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        const std::string_view trimmed = Trim(line);
        if (trimmed.empty() || trimmed.front() == '#') continue;
        if (trimmed.front() == '[') {
            // Stopping at the next header keeps the Exec or Name of a later group, such as a
            // desktop action, from replacing the main one.
            if (seenGroup && inGroup) break;  // the group has ended
            inGroup = trimmed == "[Desktop Entry]";
            seenGroup = seenGroup || inGroup;
            continue;
        }
        // Only the first '=' separates, so "Exec=app --file=%f" keeps "app --file=%f" whole.
        const std::size_t equals = trimmed.find('=');
        if (!inGroup || equals == std::string_view::npos) continue;
        const std::string_view key = Trim(trimmed.substr(0, equals));
        const std::string value = Unescape(Trim(trimmed.substr(equals + 1)));
        if (key == "Type")
            application = value == "Application";
        else if (key == "Exec")
            entry.exec = value;
        else if (key == "Name")
            entry.name = value;
        else if (key == "Icon")
            entry.icon = value;
        else if (key == "Terminal")
            entry.terminal = value == "true";
        else if (key == "Hidden")
            hidden = value == "true";
    }
    return seenGroup && application && !hidden && !entry.exec.empty();
}

bool LoadDesktopEntry(const std::string& file, CDesktopEntry& entry) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::string text(kMaxDesktopFileBytes, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets the stream's fail state, so the byte count, not the
    // state, tells what was read.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return ParseDesktopEntry(text, file, entry);
}

bool ExpandExec(const CDesktopEntry& entry, const std::vector<std::string>& extraWords, const std::string& document,
                std::vector<std::string>& argv) {
    argv.clear();
    std::vector<std::string> words;
    if (!platform::SplitCommandLine(entry.exec, platform::CommandText::kBytes, words)) return false;
    bool placed = false;
    for (const std::string& word : words) {
        ExpandedWord expanded = ExpandWord(word, entry, document);
        // The extra words go in once, before the first word that takes the document: "gedit %U"
        // with "+120" and "/a/b.txt" gives "gedit" "+120" "/a/b.txt".
        if (expanded.takesDocument && !placed && !document.empty()) {
            argv.insert(argv.end(), extraWords.begin(), extraWords.end());
        }
        placed = placed || expanded.takesDocument;
        argv.insert(argv.end(), expanded.words.begin(), expanded.words.end());
    }
    if (!placed && !document.empty()) {
        argv.insert(argv.end(), extraWords.begin(), extraWords.end());
        argv.push_back(document);
    }
    if (argv.empty() || argv.front().empty()) {
        argv.clear();
        return false;
    }
    return true;
}
