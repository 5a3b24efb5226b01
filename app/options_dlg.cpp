/*
 * Builds a settings page whenever a tab is opened and moves values between that page and the
 * working copy m_work. SelectTab turns a tab number into a page id and asks the base class to
 * switch, while ExchangePage stores or fills whichever page is showing. The live settings are
 * touched in Confirmed() alone.
 */
#include "app/options_dlg.h"

#include <QVBoxLayout>

#include "app/disp_page.h"
#include "app/find_page.h"
#include "app/meta_char_page.h"
#include "app/tag_jump_page.h"
#include "widgets/qt_text.h"

namespace {

constexpr int kTabs = 5;
constexpr unsigned kFirstTabCaption = 639;  // "ｾﾞﾙｸ" to "ﾌｧｲﾙ変換"
constexpr int kFirstPageId = CFindPage::kTemplateId;

}  // namespace

COptionsDlg::COptionsDlg(COptions& options, const CArchiveBackends& backends, QWidget* parent)
    : CTabDlg(parent), m_options(options), m_work(options), m_backends(backends) {
    setWindowTitle(QString::fromUtf8("オプション設定"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageArea());
    SetupTabs(kTabs, false);
    FitPlaceholder([this](int tab) { return MakePage(tab); });
    ShowFirstPage(kFirstPageId, MakePage(0));
}

std::unique_ptr<CChildDlg> COptionsDlg::MakePage(int tab) {
    // Tab numbers are offsets from the first page's template id, so the ids have to run in tab
    // order. An id that matches no case gives the archive page.
    switch (kFirstPageId + tab) {
    case CFindPage::kTemplateId:
        return std::make_unique<CFindPage>(this);
    case CDispPage::kTemplateId:
        return std::make_unique<CDispPage>(this);
    case CTagJumpPage::kTemplateId:
        return std::make_unique<CTagJumpPage>(this);
    case CMetaCharPage::kTemplateId:
        return std::make_unique<CMetaCharPage>(this);
    default:
        return std::make_unique<CArchivePage>(m_backends, this);
    }
}

COptionPage* COptionsDlg::CurrentPage() const { return qobject_cast<COptionPage*>(Page()); }

bool COptionsDlg::ExchangePage(bool store) {
    COptionPage* page = CurrentPage();
    // With no option page showing there is nothing to refuse, so the exchange counts as done.
    if (!page) {
        return true;
    }
    if (store) {
        return page->Store(m_work);
    }
    page->Fill(m_work);
    return true;
}

bool COptionsDlg::SelectTab(int tab) {
    // The tab already showing is turned down too, so its page is not rebuilt.
    if (tab < 0 || tab >= kTabs || kFirstPageId + tab == PageId()) {
        return false;
    }
    return SwitchPage(tab, kFirstPageId + tab, MakePage(tab));
}

int COptionsDlg::DrawTabCaption(QPainter& painter, int tab, const QRect& box, bool) {
    // Captions are consecutive message texts: tab 0 reads 639, tab 4 reads 643.
    return DrawCentredCaption(painter, MessageText(kFirstTabCaption + static_cast<unsigned>(tab)), box);
}

bool RunOptionsDialog(COptions& options, const CArchiveBackends& backends, QWidget* parent) {
    COptionsDlg dialog(options, backends, parent);
    // True means OK was pressed, even if no value was edited.
    return dialog.exec() == QDialog::Accepted;
}
