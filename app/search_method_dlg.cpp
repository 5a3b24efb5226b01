/*
 * Two parts work together here: the entry list holds names and attribute strings, and one option
 * page at a time shows the current string as controls, with m_record as the parsed form between
 * them. The list signals twice when it moves: before the move the page is written into the old
 * entry, after it the new entry's string decides whether the page is refilled or another takes its
 * place. The caller's method list is only read until Confirmed.
 */
#include "app/search_method_dlg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/method_option_page.h"
#include "editors/entry_combo_page.h"
#include "widgets/qt_text.h"

namespace {

constexpr int kChoices = 2;
constexpr unsigned kEntryCaption = 653;  // "ｴﾝﾄﾘｰ名称"
constexpr unsigned kFirstChoice = 645;   // "和文", "英文"

EMethodPage PageOfTab(int tab) { return tab == 0 ? EMethodPage::kJapanese : EMethodPage::kEnglish; }
int TabOfPage(EMethodPage page) { return page == EMethodPage::kJapanese ? 0 : 1; }

}  // namespace

CSearchMethodDlg::CSearchMethodDlg(CSearchMethodList& methods, QWidget* parent) : CTabDlg(parent), m_methods(methods) {
    setWindowTitle(QString::fromUtf8("検索手法設定"));
    auto* entryPlace = new QWidget(this);
    m_entries = std::make_unique<CEntryComboAttrPage>(this);
    m_entries->Place(entryPlace);
    m_entries->SetCaption(MessageText(kEntryCaption), true);
    m_entries->SetEntries(methods.GetNames(), methods.GetAttributeStrings(), methods.GetSelected());

    auto* settings = new QGroupBox(QString::fromUtf8("ｴﾝﾄﾘｰの設定"), this);
    (new QVBoxLayout(settings))->addWidget(PageArea());
    SetupTabs(kChoices, false);
    FitPlaceholder([](int tab) { return MakePage(tab, nullptr); });

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("ok"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QString::fromUtf8("ｷｬﾝｾﾙ"), this);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    // An auto-default button becomes the default while it has the focus; without that, Enter on
    // this button still means OK.
    m_cancel->setAutoDefault(false);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    auto* fields = new QVBoxLayout;
    fields->addWidget(entryPlace);
    fields->addWidget(settings, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Connected after SetEntries above, so filling the list does not run these handlers while
    // there is no page yet.
    connect(m_entries.get(), &CEntryComboPage::currentAboutToChange, this, [this] { ExchangePage(true); });
    connect(m_entries.get(), &CEntryComboPage::currentChanged, this, &CSearchMethodDlg::EntryChanged);
    const EMethodPage first = MethodPageFor(m_entries->CurrentAttr().View());
    ReplacePage(TabOfPage(first), static_cast<int>(first), MakePage(TabOfPage(first), this));
    m_entries->List()->setFocus();
}

// Defined here because the header only declares the entry page's class, and unique_ptr needs the
// complete type to delete it.
CSearchMethodDlg::~CSearchMethodDlg() = default;

std::unique_ptr<CChildDlg> CSearchMethodDlg::MakePage(int tab, QWidget* host) {
    return std::make_unique<CMethodOptionPage>(PageOfTab(tab), host);
}

// Null while no page is placed, so callers test the result first.
CMethodOptionPage* CSearchMethodDlg::OptionPage() const { return qobject_cast<CMethodOptionPage*>(Page()); }

// With `store` the controls go through the record into the entry's string; without it the string
// is parsed into the record and shown. The result is true on every path, also when there is no
// page.
bool CSearchMethodDlg::ExchangePage(bool store) {
    CMethodOptionPage* page = OptionPage();
    if (!page) {
        return true;
    }
    if (store) {
        m_entries->SetCurrentAttr(StoreMethodPage(page->Kind(), page->Read(), m_record));
    } else {
        CMethodAttributes::Parse(m_entries->CurrentAttr().View(), m_record);
        page->Fill(m_record);
    }
    return true;
}

bool CSearchMethodDlg::SelectTab(int tab) {
    // Only 0 and 1 are choices. The one already shown is refused as well, so its page is not made
    // again.
    if (tab < 0 || tab >= kChoices || tab == CurrentTab()) {
        return false;
    }
    return SwitchPage(tab, static_cast<int>(PageOfTab(tab)), MakePage(tab, this));
}

// The entry list moved to another entry: its page, filled from it.
void CSearchMethodDlg::EntryChanged() {
    // The current entry is already the new one. The old page was stored by the signal before the
    // move; storing it here would write the old entry's options into the new entry.
    const EMethodPage kind = MethodPageFor(m_entries->CurrentAttr().View());
    if (OptionPage() && OptionPage()->Kind() == kind) {
        ExchangePage(false);
        return;
    }
    ReplacePage(TabOfPage(kind), static_cast<int>(kind), MakePage(TabOfPage(kind), this));
}

// Controls of a page made later join the end of the focus chain, behind the buttons. The chain is
// a ring, so the widget before the dialog is the last one; OK is moved behind it, then Cancel
// behind OK.
void CSearchMethodDlg::PagePlaced() {
    // The page's controls come before the dialog's buttons.
    QWidget::setTabOrder(previousInFocusChain(), m_ok);
    QWidget::setTabOrder(m_ok, m_cancel);
}

// Reads the entry list alone, so the page shown must have been stored into its entry before this
// runs.
void CSearchMethodDlg::Confirmed() {
    std::vector<CDString> names;
    std::vector<CDString> attributes;
    int selection = -1;
    m_entries->GetEntries(names, attributes, selection);
    m_methods.SetEntries(std::move(names), std::move(attributes), selection);
}

void CSearchMethodDlg::DrawTabFrame(QPainter&, int, const QRect&, bool) {}

// The group box frames the page, and the filled mark shows the choice.
void CSearchMethodDlg::DrawPageFrame(QPainter&) {}
void CSearchMethodDlg::DrawSelectedMark(QPainter&, const QRect&, int) {}

// A round mark, filled for the chosen text type, and the label.
int CSearchMethodDlg::DrawTabCaption(QPainter& painter, int tab, const QRect& box, bool selected) {
    const QString label = MessageText(kFirstChoice + static_cast<unsigned>(tab));
    const QFontMetrics metrics(painter.font());
    // With an ascent of 15 the mark is 12 wide; an average character width of 7 gives a gap of 3 +
    // 2 = 5.
    const int mark = metrics.ascent() * 4 / 5;
    const int gap = metrics.averageCharWidth() / 2 + 2;
    const int width = mark + gap + metrics.horizontalAdvance(label);
    // A caption that does not fit is left out altogether, and the width 0 reports that nothing was
    // drawn.
    if (width > box.width()) {
        return 0;
    }
    const int left = box.x() + (box.width() - width) / 2;
    const int baseline = box.y() + TabHeight() / 4 + metrics.ascent();
    // Centres the mark about half an ascent above the baseline: with ascent 15, mark 12 and
    // baseline 100 its top is 100 - 7 - 6 - 1 = 86.
    const QRect circle(left, baseline - metrics.ascent() / 2 - mark / 2 - 1, mark, mark);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setBrush(selected ? palette().color(QPalette::WindowText) : palette().color(QPalette::Base));
    painter.drawEllipse(circle);
    painter.restore();
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(left + mark + gap, baseline, label);
    return width;
}
