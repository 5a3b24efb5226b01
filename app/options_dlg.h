// COptionsDlg (dialog 203, "オプション設定"): the settings on five tabbed
// pages, "ｾﾞﾙｸ", "表示ﾘｽﾄ", "起動", "正規表現" and "ﾌｧｲﾙ変換". The pages
// work on a copy of the live settings made when the dialog opens; a page
// is stored into the copy when another tab is chosen (a page that refuses
// stays) and at OK, which then copies the copy into the live settings.
// Cancel leaves the live settings as they were. Nothing is written to the
// settings file here: that happens at exit.
#pragma once

#include "app/archive_page.h"
#include "settings/options.h"
#include "widgets/tab_dlg.h"

class COptionPage;

class COptionsDlg : public CTabDlg {
    Q_OBJECT

public:
    COptionsDlg(COptions& options, const CArchiveBackends& backends, QWidget* parent);

    const COptions& WorkingCopy() const { return m_work; }

protected:
    bool ExchangePage(bool store) override;
    bool SelectTab(int tab) override;
    int DrawTabCaption(QPainter& painter, int tab, const QRect& box, bool selected) override;
    void Confirmed() override { m_options = m_work; }

private:
    std::unique_ptr<CChildDlg> MakePage(int tab);
    COptionPage* CurrentPage() const;

    COptions& m_options;
    COptions m_work;
    CArchiveBackends m_backends;
};

// Runs the options dialog over the live settings; true when they changed
// (OK).
bool RunOptionsDialog(COptions& options, const CArchiveBackends& backends, QWidget* parent);
