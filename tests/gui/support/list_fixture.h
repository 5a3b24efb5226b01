// A result list over its own store, settings and shell, for the list,
// header and dialog tests. The store is filled from a table of rows whose
// names and texts are written in UTF-8 here and stored as CP932, as a
// search stores them; message boxes and status texts are recorded.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "app/find_list.h"
#include "app/list_view_relay.h"
#include "keep/entry_table.h"
#include "results/list_entry_store.h"
#include "search/search_shell.h"
#include "settings/options.h"

class RecordingShellUi : public IShellUi {
public:
    int MessageBox(const CDString& text, unsigned style, bool logged) override;
    void MessageBeep() override {}
    void SetStatusText(const char*, int) override {}
    void ProcessEvents() override;

    QStringList messages;
};

class ListFixture {
public:
    ListFixture();
    ~ListFixture();

    // Replaces the results with `rows` (UTF-8 names and texts) and rebuilds
    // the list without keeping a selection.
    void Fill(const std::vector<EntryRow>& rows);
    // Sizes the list to show `rows` whole rows and shows it.
    void ShowWithRows(int rows);
    // The entry indexes of the rows, top to bottom.
    std::vector<uint32_t> Rows() const;
    // Selects `row` with a click, as a user would.
    void ClickRow(int row);

    RecordingShellUi ui;
    CSearchShell shell{ui};
    COptions options;
    CListViewRelay relay;
    CListEntryStore store{relay, shell};
    std::unique_ptr<CFindList> list;
};

// The sample results, in found order:
//    0 /home/user/文書/
//    1   報告書_2024年度_最終版.txt   12345 bytes, read-only
//    2     line 3   at 0x40
//    3     line 10  at 0x1FF
//    4   メモ.txt                      99 bytes
//    5     line 1   at 0
//    6 /home/user/プログラム/
//    7   setup.exe
//    8     line 2   at 5
//    9   空.txt                        no lines
std::vector<EntryRow> SampleResults();
// The last-write time of the sample files, 2023-11-14 22:13 UTC.
constexpr std::time_t kSampleTime = 1700000000;
