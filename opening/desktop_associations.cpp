/*
 * Leads from a file to the application that opens it. xdg-mime is asked for the file's type and
 * then for that type's default desktop ID; the ID is looked up under the XDG data folders and the
 * file found is loaded. A step that fails gives an empty string or false, and an empty type or ID
 * ends the chain in the same way.
 */
#include "opening/desktop_associations.h"

#include <sys/stat.h>

#include <vector>

#include "fileaccess/archive_process.h"
#include "platform/program_path.h"

namespace {

constexpr std::size_t kMaxAnswerBytes = 4096;

std::string EnvValue(const platform::EnvLookup& env, const char* name) {
    const char* value = env(name);
    return value != nullptr ? value : "";
}

// An XDG folder value counts only when it is an absolute path.
std::vector<std::string> DataFolders(const platform::EnvLookup& env) {
    std::vector<std::string> folders;
    std::string home = EnvValue(env, "XDG_DATA_HOME");
    if (home.empty() || home.front() != '/') {
        const std::string user = EnvValue(env, "HOME");
        home = user.empty() ? "" : user + "/.local/share";
    }
    // The order is the precedence: the user's folder comes before the system ones, and
    // FindDesktopFile takes the first hit.
    if (!home.empty()) folders.push_back(home);
    std::string dirs = EnvValue(env, "XDG_DATA_DIRS");
    if (dirs.empty()) dirs = "/usr/local/share:/usr/share";
    std::size_t start = 0;
    // "/a:/b" gives "/a", then "/b" with colon set to the size 5, so start becomes 6 and the loop
    // ends.
    while (start <= dirs.size()) {
        const std::size_t colon = std::min(dirs.find(':', start), dirs.size());
        const std::string folder = dirs.substr(start, colon - start);
        if (!folder.empty() && folder.front() == '/') folders.push_back(folder);
        start = colon + 1;
    }
    return folders;
}

bool IsRegularFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The relative names an ID may have: as it is, then with its first, first
// two, ... '-' taken as '/'.
std::vector<std::string> IdForms(const std::string& desktopId) {
    std::vector<std::string> forms{desktopId};
    std::string form = desktopId;
    // "a-b-c.desktop" yields itself, "a/b-c.desktop" and "a/b/c.desktop"; earlier dashes stay
    // replaced.
    for (std::size_t dash = form.find('-'); dash != std::string::npos; dash = form.find('-', dash + 1)) {
        form[dash] = '/';
        forms.push_back(form);
    }
    return forms;
}

// The first line of a tool's answer, without blanks around it.
std::string FirstLine(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    const std::size_t end = line.find_last_not_of(" \t\r");
    line.erase(end == std::string::npos ? 0 : end + 1);
    const std::size_t start = line.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : line.substr(start);
}

}  // namespace

std::string FindDesktopFile(const std::string& desktopId, const platform::EnvLookup& env) {
    // Slashes may come only from IdForms, and a bare ".desktop" names nothing; sizeof counts the
    // closing null, hence the - 1.
    if (desktopId.find('/') != std::string::npos || !desktopId.ends_with(".desktop") ||
        desktopId.size() == sizeof ".desktop" - 1) {
        return {};
    }
    // Folders are the outer loop, so any form of the ID in an earlier folder wins over the plain
    // form in a later one.
    for (const std::string& folder : DataFolders(env)) {
        for (const std::string& form : IdForms(desktopId)) {
            const std::string file = folder + "/applications/" + form;
            if (IsRegularFile(file)) return file;
        }
    }
    return {};
}

std::string CXdgAssociations::Query(const char* what, const std::string& argument) const {
    const std::string tool = platform::FindOnPath("xdg-mime", EnvValue(m_env, "PATH"));
    if (tool.empty()) return {};
    std::string answer;
    const CDProcessResult result =
        RunProcess(tool, {"query", what, argument}, [&answer](const char* data, size_t size) {
            // Keeps at most 4096 bytes: with 4000 held, a chunk of 500 adds 96, and later chunks
            // add nothing.
            answer.append(data, std::min(size, kMaxAnswerBytes - std::min(answer.size(), kMaxAnswerBytes)));
            return true;
        });
    if (!result.fStarted || result.nExitCode != 0) return {};
    return FirstLine(answer);
}

std::string CXdgAssociations::MimeTypeOf(const std::string& diskPath) { return Query("filetype", diskPath); }

bool CXdgAssociations::DefaultApplication(const std::string& mimeType, CDesktopEntry& entry) {
    if (mimeType.empty()) return false;
    std::string id = Query("default", mimeType);
    // The answer may list several IDs separated by ';', and only the first is tried; without a ';'
    // the whole answer is kept.
    id = id.substr(0, id.find(';'));
    const std::string file = FindDesktopFile(id, m_env);
    return !file.empty() && LoadDesktopEntry(file, entry);
}
