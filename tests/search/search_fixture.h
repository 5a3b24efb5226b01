// A search run wired to a result store and a scripted user interface, over
// a temporary folder tree.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fileaccess/archive_manager.h"
#include "platform/disk_path.h"
#include "results/list_entry_format.h"
#include "results/list_entry_store.h"
#include "results/list_entry_view.h"
#include "search/find_run.h"
#include "search/search_shell.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"
#include "text/dstring.h"

// Answers message boxes from a queue (Ignore when empty) and stops the
// search at the given pump call.
class ScriptedUi : public IShellUi {
public:
    int MessageBox(const CDString& text, unsigned, bool) override {
        boxes.push_back(text.ToStdString());
        if (answers.empty()) {
            return kIdIgnore;
        }
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void MessageBeep() override {}
    void SetStatusText(const char*, int) override {}
    void ProcessEvents() override {
        if (++pumps == stopAtPump && shell) {
            shell->StopSearch();
        }
        if (onPump) {
            onPump(pumps);
        }
    }

    CSearchShell* shell = nullptr;
    std::deque<int> answers;
    std::vector<std::string> boxes;
    int pumps = 0;
    int stopAtPump = -1;
    std::function<void(int pump)> onPump;  // what else happens at a pump
};

class SearchFixture {
public:
    SearchFixture() {
        ui.shell = &shell;
        shell.SetLog(&store.Log());
    }

    // The area path as the run takes it: the folder with a trailing '/'.
    CDString Area(const char* sub = "") const {
        std::string area = (dir.Path() / sub).string();
        if (area.back() != '/') {
            area += '/';
        }
        return CDString(area.c_str());
    }

    int RunSearch(CFindRunCondition condition, CFindMatcher* matcher = nullptr) {
        shell.StartSearch();
        if (!run.Setup(condition, settings)) {
            return -1;
        }
        const int result = run.Run(matcher, matcher ? 4096 : 0, 1);
        shell.StopSearch();
        return result;
    }

    // Listed files (full paths, relative to the folder) in store order.
    std::vector<std::string> ListedFiles() const {
        std::vector<std::string> out;
        const std::string root = dir.Path().string() + "/";
        for (uint32_t i = 0; i < store.Entries().GetCount(); ++i) {
            CDString row;
            if (FormatFileRow(store.Entries(), i, row)) {
                out.push_back(row.ToStdString().substr(root.size()));
            }
        }
        return out;
    }

    // Line rows in store order, relative to the folder.
    std::vector<std::string> LineRows(int dispNum = kPositionLine) const {
        std::vector<std::string> out;
        const std::string root = dir.Path().string() + "/";
        for (uint32_t i = 0; i < store.Entries().GetCount(); ++i) {
            CDString row;
            if (FormatLineRow(store.Entries(), i, dispNum, row)) {
                out.push_back(row.ToStdString().substr(root.size()));
            }
        }
        return out;
    }

    std::string Log() const { return store.Log().Text().ToStdString(); }

    // Each member's file entry below "area" extracted again, as opening its
    // result does after the search: the bytes of the file it gives, or
    // "(not extracted)".
    std::vector<std::string> ReopenedMembers(CDArchiveManager& manager) const {
        std::vector<std::string> contents;
        const CListEntryArray& entries = store.Entries();
        for (uint32_t i = 0; i < entries.GetCount(); ++i) {
            const int kind = entries.GetEntryKind(i);
            if (kind == 0 || kind == 5) continue;
            CDFile target;
            CDTokenList extracted(entries[i].m_text.c_str(), ';');
            const int done =
                manager.ReExtract(target, Area("area"), CDTokenList(entries[i].m_file.GetPath(), ';'), extracted, true);
            std::string disk;
            const bool found = done == 1 && platform::ToDiskPath(target.GetPath().View(), disk);
            contents.push_back(found ? ReadBytes(disk) : "(not extracted)");
        }
        return contents;
    }

    TempDir dir;
    ScriptedUi ui;
    CSearchShell shell{ui};
    CNullListEntryView view;
    CListEntryStore store{view, shell};
    CFindRun run{shell, store};
    CFindRunSettings settings;
};

inline std::string LoadText(unsigned id) {
    CDString text;
    text.LoadString(id);
    return text.ToStdString();
}
