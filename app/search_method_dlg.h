// CSearchMethodDlg (dialog 214, "検索手法設定"): the search method entries
// on a working copy: their names and order in the entry list at the top,
// and the options of the current entry below, on the page of its text
// type, chosen with the selector "和文" / "英文" (two labels with round
// marks, drawn where a tab host draws its tabs). The page is stored into
// its entry's attribute string before another entry or the other text
// type is shown, and at OK, which then hands the entries back.
#pragma once

#include "engine/search_method.h"
#include "engine/search_method_list.h"
#include "widgets/tab_dlg.h"

class CEntryComboAttrPage;
class CMethodOptionPage;
class QPushButton;

class CSearchMethodDlg : public CTabDlg {
    Q_OBJECT

public:
    CSearchMethodDlg(CSearchMethodList& methods, QWidget* parent);
    ~CSearchMethodDlg() override;

    CEntryComboAttrPage* Entries() const { return m_entries.get(); }

protected:
    bool ExchangePage(bool store) override;
    bool SelectTab(int tab) override;
    void DrawTabFrame(QPainter& painter, int tab, const QRect& box, bool selected) override;
    int DrawTabCaption(QPainter& painter, int tab, const QRect& box, bool selected) override;
    void DrawPageFrame(QPainter& painter) override;
    void DrawSelectedMark(QPainter& painter, const QRect& box, int width) override;
    void PagePlaced() override;
    void Confirmed() override;

private:
    CMethodOptionPage* OptionPage() const;
    static std::unique_ptr<CChildDlg> MakePage(int tab, QWidget* host);
    void EntryChanged();

    CSearchMethodList& m_methods;
    std::unique_ptr<CEntryComboAttrPage> m_entries;
    // The options of the entry shown; a short attribute string leaves
    // them as they were.
    CMethodAttributes m_record;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
