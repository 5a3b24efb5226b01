/*
 * Builds a result list that tests can fill and click without the main window. Fill turns a table
 * of rows into a store's entries and rebuilds the list from them. The store reports through a
 * relay, which the constructor points at the list.
 */
#include "support/list_fixture.h"

#include <QApplication>
#include <QTest>

#include "platform/cp932.h"
#include "widgets/qt_text.h"

int RecordingShellUi::MessageBox(const CDString& text, unsigned, bool) {
    messages << ToQString(text);
    return kIdOk;
}

void RecordingShellUi::ProcessEvents() { QCoreApplication::processEvents(); }

ListFixture::ListFixture() {
    list = std::make_unique<CFindList>(store, options, shell);
    relay.SetTarget(list.get());
}

// Members are destroyed in reverse order, the list before the store and the relay, so the relay
// must let go of the list first.
ListFixture::~ListFixture() { relay.SetTarget(nullptr); }

void ListFixture::Fill(const std::vector<EntryRow>& rows) {
    // Works on a copy, so the caller's table keeps its UTF-8 texts.
    std::vector<EntryRow> stored = rows;
    for (EntryRow& row : stored) {
        std::string name;
        std::string text;
        platform::Utf8ToCp932(row.name, name);
        platform::Utf8ToCp932(row.text, text);
        row.name = name;
        row.text = text;
    }
    auto entries = std::make_unique<CListEntryArray>();
    FillEntries(*entries, stored);
    uint32_t paths = 0;
    uint32_t files = 0;
    uint32_t lines = 0;
    for (uint32_t i = 0; i < entries->GetCount(); ++i) {
        const int kind = entries->GetEntryKind(i);
        (kind == kEntryPath ? paths : kind == kEntryLine ? lines : files) += 1;
    }
    store.ReplaceResults(std::move(entries), files, paths, files, lines, CDString());
    list->Rebuild(false);
}

void ListFixture::ShowWithRows(int rows) {
    list->resize(560, 100);
    list->show();
    QVERIFY(QTest::qWaitForWindowExposed(list.get()));
    // The frame and header height can be measured only once the list is shown. With 30 pixels of
    // it and rows of 20, three rows need 90.
    const int chrome = list->height() - list->viewport()->height();
    list->resize(560, chrome + rows * list->RowHeight());
    QCoreApplication::processEvents();
}

std::vector<uint32_t> ListFixture::Rows() const {
    std::vector<uint32_t> rows;
    for (int row = 0; row < list->RowCount(); ++row) {
        rows.push_back(list->RowEntry(row));
    }
    return rows;
}

void ListFixture::ClickRow(int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->RowRect(row).center());
}

std::vector<EntryRow> SampleResults() {
    EntryRow report = File("報告書_2024年度_最終版.txt", 12345, kSampleTime);
    report.attributes = 0x21;
    return {Path("/home/user/文書/"),
            report,
            Line(3, 0x40, "検索キーワードを含む行です"),
            Line(10, 0x1FF, "二つ目のヒットがあるかなり長い行の例です"),
            File("メモ.txt", 99, kSampleTime),
            Line(1, 0, "メモの一行目"),
            Path("/home/user/プログラム/"),
            File("setup.exe", 2048, kSampleTime),
            Line(2, 5, "実行ファイルの中の文字列"),
            File("空.txt", 0, kSampleTime)};
}
