/*
 * Runs a two-page dialog on private copies of the keyword and the registry. MakePage builds a page
 * for each switch, and ExchangePage fills it from the copies or reads it back, so m_workKeyword
 * carries the typed text from one page to the other. Confirmed writes the copies to the caller's
 * references, which must therefore outlive the dialog.
 */
#include "editors/keyword_entry_dlg.h"

#include <QApplication>
#include <QPainter>
#include <QVBoxLayout>

#include "editors/input_helper_page.h"
#include "editors/keyword_edit_page.h"
#include "widgets/message_box.h"
#include "widgets/qt_text.h"

namespace {

constexpr int kTabs = 2;
constexpr unsigned kFirstTabCaption = 616;  // "ｷｰﾜｰﾄﾞ登録編集", "入力ﾍﾙﾊﾟｰ"
constexpr unsigned kMsgSettingsWrite = 626;

}  // namespace

CKeywordEntryDlg::CKeywordEntryDlg(CDString& keyword, CKeywordRegistry& registry, const CMetaCharTable& meta,
                                   EMode mode, EntrySaver saveEntries, QWidget* parent)
    : CTabDlg(parent),
      m_mode(mode),
      m_keyword(keyword),
      m_workKeyword(keyword),
      m_registry(registry),
      m_meta(meta),
      m_saveEntries(std::move(saveEntries)) {
    setWindowTitle(QString::fromUtf8("キーワード・エントリー"));
    m_work.AssignEntries(registry);
    // The active modal widget is looked up at each message, so the box belongs to whichever dialog
    // is on top then, which need not be this one.
    m_work.SetMessageHook([](unsigned id) {
        ShowStyledMessage(QApplication::activeModalWidget(), MessageText(id), kMbOk | kMbIconExclamation);
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageArea());
    SetupTabs(kTabs, false);
    FitPlaceholder([this](int tab) { return MakePage(tab); });
    ShowFirstPage(CKeywordEditPage::kTemplateId, MakePage(0));
}

std::unique_ptr<CChildDlg> CKeywordEntryDlg::MakePage(int tab) {
    if (tab == 0) {
        return std::make_unique<CKeywordEditPage>(m_meta, this);
    }
    return std::make_unique<CInputHelperPage>(m_meta, this);
}

// The page's type, not the tab number, decides what is exchanged. Entries need no store step: the
// list page was given m_work itself.
bool CKeywordEntryDlg::ExchangePage(bool store) {
    if (auto* edit = qobject_cast<CKeywordEditPage*>(Page())) {
        if (store) {
            m_workKeyword = edit->Keyword();
        } else {
            edit->Fill(m_workKeyword, m_work, m_mode == kKeywordMode);
        }
    } else if (auto* helper = qobject_cast<CInputHelperPage*>(Page())) {
        if (store) {
            m_workKeyword = helper->Keyword();
        } else {
            helper->Fill(m_workKeyword);
        }
    }
    return true;
}

bool CKeywordEntryDlg::SelectTab(int tab) {
    if (m_mode == kRegistryMode || tab < 0 || tab >= kTabs || tab == CurrentTab()) {
        return false;
    }
    return SwitchPage(tab, CKeywordEditPage::kTemplateId + tab, MakePage(tab));
}

int CKeywordEntryDlg::DrawTabCaption(QPainter& painter, int tab, const QRect& box, bool) {
    if (m_mode == kRegistryMode && tab == 1) {
        return 0;
    }
    return DrawCentredCaption(painter, MessageText(kFirstTabCaption + static_cast<unsigned>(tab)), box);
}

void CKeywordEntryDlg::Confirmed() {
    // The registry comes first because SaveEntryFile writes m_registry, not the working copy.
    m_registry.AssignEntries(m_work);
    m_keyword = m_workKeyword;
    SaveEntryFile();
}

void CKeywordEntryDlg::SaveEntryFile() {
    // An empty saver ends the loop at once. Abort and Ignore both leave it too, with the new
    // entries kept in memory.
    while (m_saveEntries && !m_saveEntries(m_registry)) {
        if (ShowStyledMessage(this, MessageText(kMsgSettingsWrite), kMbAbortRetryIgnore | kMbIconExclamation) !=
            kIdRetry) {
            return;
        }
    }
}
