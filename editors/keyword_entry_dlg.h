// CKeywordEntryDlg (dialog 220, "キーワード・エントリー"): the keyword
// entries, edited on a working copy of the registry, and in keyword mode
// also the keyword being written, on two tabbed pages: "ｷｰﾜｰﾄﾞ登録編集"
// (the keyword with the entry list) and "入力ﾍﾙﾊﾟｰ" (the input helper).
// In registry mode (the menu command) only the entry list is there: the
// keyword field is hidden and the second tab has no caption and cannot be
// chosen.
//
// OK gives the registry the working copy's entries and the caller the
// keyword, then writes the entry file; when that write fails the user is
// told (626) and may try again (the file on disk stays as it was; the
// entries are written again at exit). Cancel changes nothing.
#pragma once

#include <functional>

#include "engine/keyword_registry.h"
#include "text/dstring.h"
#include "widgets/tab_dlg.h"

class CMetaCharTable;

class CKeywordEntryDlg : public CTabDlg {
    Q_OBJECT

public:
    enum EMode { kKeywordMode = 0, kRegistryMode = 1 };
    using EntrySaver = std::function<bool(const CKeywordRegistry&)>;

    CKeywordEntryDlg(CDString& keyword, CKeywordRegistry& registry, const CMetaCharTable& meta, EMode mode,
                     EntrySaver saveEntries, QWidget* parent);

    // The working copy the pages edit.
    const CKeywordRegistry& WorkingCopy() const { return m_work; }

protected:
    bool ExchangePage(bool store) override;
    bool SelectTab(int tab) override;
    int DrawTabCaption(QPainter& painter, int tab, const QRect& box, bool selected) override;
    void Confirmed() override;

private:
    std::unique_ptr<CChildDlg> MakePage(int tab);
    void SaveEntryFile();

    EMode m_mode;
    CDString& m_keyword;
    CDString m_workKeyword;
    CKeywordRegistry& m_registry;
    CKeywordRegistry m_work;
    const CMetaCharTable& m_meta;
    EntrySaver m_saveEntries;
};
