// Stand-ins for the opening tests: the desktop's associations as a table,
// a launcher that only records, a shell that records its boxes and status
// texts, and an environment from a map.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "opening/desktop_associations.h"
#include "platform/profile_dir.h"
#include "platform/program_launcher.h"
#include "search/search_shell.h"

// MIME types by file extension, applications by MIME type.
class TableAssociations : public IDesktopAssociations {
public:
    // The key is what follows the last dot, compared with case: "a.tar.gz" looks up "gz". A path
    // without a dot looks up the empty key. The query is counted even when the table has no
    // answer.
    std::string MimeTypeOf(const std::string& diskPath) override {
        ++mimeQueries;
        const std::size_t dot = diskPath.rfind('.');
        const auto it = types.find(dot == std::string::npos ? "" : diskPath.substr(dot + 1));
        return it == types.end() ? std::string() : it->second;
    }
    // On a miss `entry` is left as the caller passed it.
    bool DefaultApplication(const std::string& mimeType, CDesktopEntry& entry) override {
        const auto it = applications.find(mimeType);
        if (it == applications.end()) return false;
        entry = it->second;
        return true;
    }

    std::map<std::string, std::string> types;
    std::map<std::string, CDesktopEntry> applications;
    int mimeQueries = 0;
};

class RecordingLauncher : public platform::IProgramLauncher {
public:
    // Records the call before answering, so a start refused through `succeed` is listed too. The
    // same index in `starts` and `workDirs` belongs to one call.
    bool Start(const std::vector<std::string>& argv, const std::string& workDir) override {
        starts.push_back(argv);
        workDirs.push_back(workDir);
        return succeed;
    }

    std::vector<std::vector<std::string>> starts;
    std::vector<std::string> workDirs;
    bool succeed = true;
};

class RecordingUi : public IShellUi {
public:
    // Answers OK at once, whatever buttons `style` asks for; text and style share an index in the
    // two lists.
    int MessageBox(const CDString& text, unsigned style, bool) override {
        boxes.push_back(text.ToStdString());
        styles.push_back(style);
        return kIdOk;
    }
    void MessageBeep() override {}
    void SetStatusText(const char* text, int pane) override {
        // Text for other panes is dropped, and a null text clears the status.
        if (pane == kPaneText) status = text != nullptr ? text : "";
    }
    void ProcessEvents() override {}

    std::vector<std::string> boxes;
    std::vector<unsigned> styles;
    std::string status;
};

inline platform::EnvLookup MapEnv(const std::map<std::string, std::string>& vars) {
    // Captures the map by value, so the lookup may outlive the caller's map. The pointers it
    // returns point into that copy and last only as long as the function object holding it.
    return [vars](const char* name) -> const char* {
        const auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

inline std::string LoadedText(unsigned id) {
    CDString text;
    text.LoadString(id);
    return text.ToStdString();
}
