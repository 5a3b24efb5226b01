/*
 * Builds a program description from one of three origins and later turns it into an argument
 * vector. The origins differ in encoding, so each converts its words on the way in, and
 * BuildCommand only joins finished words. A desktop entry keeps its Exec unexpanded until
 * BuildCommand has the document and jump words. TerminalWords supplies the prefix for terminal
 * programs, and its empty result is what makes BuildCommand refuse them.
 */
#include "opening/program_command.h"

#include <sys/stat.h>

#include "platform/command_line.h"
#include "platform/cp932.h"
#include "platform/disk_path.h"
#include "platform/program_path.h"

namespace {

std::string FileNamePart(const std::string& path) {
    const std::size_t slash = path.rfind('/');  // '/' is never a CP932 trail byte
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The disk form of a CP932 path; its own bytes when it has no exact one.
std::string DiskForm(const std::string& cp932) {
    std::string disk;
    return platform::ToDiskPath(cp932, disk) ? disk : cp932;
}

// Text that does not convert is passed on with its bytes unchanged, so a word is never lost;
// Cp932Form does the same in the other direction.
std::string Utf8Form(const std::string& cp932) {
    std::string utf8;
    return platform::Cp932ToUtf8(cp932, utf8) ? utf8 : cp932;
}

CDString Cp932Form(const std::string& bytes) {
    std::string cp932;
    return CDString(platform::Utf8ToCp932(bytes, cp932) ? cp932 : bytes);
}

// stat follows links, so a link to a file counts and a dangling one does not.
bool IsExistingFile(const std::string& disk) {
    struct stat info;
    return stat(disk.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

}  // namespace

bool ProgramFromSetting(const CDString& setting, CProgram& program) {
    program = CProgram{};
    const std::string text = setting.ToStdString();
    if (text.empty()) return false;
    const std::string whole = DiskForm(text);
    // Must come before splitting: an existing "/opt/my editor/ed" would otherwise become the two
    // words "/opt/my" and "editor/ed".
    if (IsExistingFile(whole)) {
        program.words = {whole};
        program.jumpName = CDString(FileNamePart(text));
        return true;
    }
    std::vector<std::string> words;
    if (!platform::SplitCommandLine(text, platform::CommandText::kCp932, words) || words.empty()) return false;
    // Taken from the split word while it is still CP932; program.words holds converted bytes.
    program.jumpName = CDString(FileNamePart(words.front()));
    program.words.push_back(words.front().find('/') != std::string::npos ? DiskForm(words.front())
                                                                         : Utf8Form(words.front()));
    for (std::size_t i = 1; i < words.size(); ++i) program.words.push_back(Utf8Form(words[i]));
    return true;
}

bool ProgramFromCommand(const std::string& command, bool terminal, CProgram& program) {
    program = CProgram{};
    if (!platform::SplitCommandLine(command, platform::CommandText::kBytes, program.words) || program.words.empty()) {
        return false;
    }
    program.terminal = terminal;
    program.jumpName = Cp932Form(FileNamePart(program.words.front()));
    return true;
}

CProgram ProgramFromDesktop(const CDesktopEntry& entry) {
    CProgram program;
    program.desktop = entry;
    program.terminal = entry.terminal;
    std::vector<std::string> words;
    // Split only to learn the name. When that fails, jumpName stays empty and the failure shows up
    // no earlier than BuildCommand.
    if (platform::SplitCommandLine(entry.exec, platform::CommandText::kBytes, words) && !words.empty()) {
        program.jumpName = Cp932Form(FileNamePart(words.front()));
    }
    return program;
}

std::vector<std::string> TerminalWords(const platform::EnvLookup& env) {
    const char* path = env("PATH");
    std::vector<std::string> words;
    const std::string emulator = platform::FindOnPath("x-terminal-emulator", path != nullptr ? path : "");
    if (!emulator.empty()) {
        words.push_back(emulator);
    } else if (const char* terminal = env("TERMINAL")) {
        // Clearing keeps a half-split command from being returned with "-e" behind it.
        if (!platform::SplitCommandLine(terminal, platform::CommandText::kBytes, words)) words.clear();
    }
    if (!words.empty()) words.push_back("-e");
    return words;
}

bool BuildCommand(const CProgram& program, const std::vector<std::string>& jumpWords, const std::string& document,
                  const std::vector<std::string>& terminalWords, std::vector<std::string>& argv) {
    argv.clear();
    if (program.terminal && terminalWords.empty()) return false;
    std::vector<std::string> command;
    if (program.desktop) {
        if (!ExpandExec(*program.desktop, jumpWords, document, command)) return false;
    } else {
        if (program.words.empty()) return false;
        command = program.words;
        // Jump words go in only together with a document: "vi" with "+12" and "/a.txt" gives vi
        // +12 /a.txt, and without a document just vi.
        if (!document.empty()) {
            command.insert(command.end(), jumpWords.begin(), jumpWords.end());
            command.push_back(document);
        }
    }
    // argv is filled only here, after every check, so a false return leaves it empty.
    if (program.terminal) argv = terminalWords;
    argv.insert(argv.end(), command.begin(), command.end());
    return true;
}
