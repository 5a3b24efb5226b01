/*
 * Offers a keyword field with a button for each metacharacter, arranged in two groups. The
 * metacharacter index ties everything together: it selects the caption, the help text, the object
 * name, the slot in m_buttons and the spelling in m_meta. A click goes through MetaClicked, which
 * shows the help text and, with the box checked, also writes the metacharacter into the keyword.
 * Fill sets the keyword at the start and Keyword reads it back as CP932.
 */
#include "editors/input_helper_page.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "editors/keyword_edit_page.h"
#include "editors/keyword_line_edit.h"
#include "widgets/qt_text.h"

namespace {

constexpr int kColumns = 3;
constexpr int kFirstButtonId = 387;       // the button of metacharacter 0
constexpr unsigned kFirstHelpText = 600;  // the help text of metacharacter 0

using M = CMetaCharTable;

// The captions by metacharacter index.
constexpr const char* kCaptions[M::kCount] = {
    "任意文字", "任意文字列", "かつ", "または", "どちらか", "以外", "(", ")", "ﾌﾟﾚﾌｨｯｸｽ", "[", "]", "または", "以外",
};

// Operators and group brackets stand between keywords, a blank each side.
bool StandsBetweenKeywords(int index) { return index >= M::kAnd && index <= M::kGroupClose; }

}  // namespace

CInputHelperPage::CInputHelperPage(const CMetaCharTable& meta, QWidget* host)
    : CChildDlg(kTemplateId, host), m_meta(meta) {
    m_keyword = new CKeywordLineEdit(CKeywordEditPage::kMaxKeywordBytes, this);
    m_keyword->setObjectName(QStringLiteral("keyword"));
    m_insert = new QCheckBox(QString::fromUtf8("↑(&I)"), this);
    m_insert->setObjectName(QStringLiteral("insert"));
    // The two groups together name all thirteen metacharacters once. One left out would keep a
    // null pointer in m_buttons, which MetaButton would return.
    QWidget* between = MakeGroup("ｷｰﾜｰﾄﾞ関連", {M::kAnd, M::kNot, M::kOr, M::kGroupOpen, M::kGroupClose, M::kXor});
    QWidget* inside = MakeGroup("ｷｰﾜｰﾄﾞ内部", {M::kAnyChar, M::kBlockOpen, M::kBlockClose, M::kAnyString, M::kBlockAlt,
                                               M::kPrefix, M::kBlockExclude});
    auto* informationGroup = new QGroupBox(QString::fromUtf8("ｲﾝﾌｫﾒｰｼｮﾝ"), this);
    m_information = new QLabel(QString::fromUtf8("\"キーワード関連\"のメタキャラクタはキーワード文字列同士の関連、"
                                                 "\"キーワード内部\" のメタキャラクタは各文字列内部で使用します。"),
                               informationGroup);
    m_information->setObjectName(QStringLiteral("information"));
    m_information->setWordWrap(true);
    m_information->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Reserves four lines, so short and longer help texts fit without the layout shifting.
    m_information->setMinimumHeight(m_information->fontMetrics().lineSpacing() * 4);
    (new QVBoxLayout(informationGroup))->addWidget(m_information);
    QPushButton* ok = MakeOkButton();
    QPushButton* cancel = MakeCancelButton();

    auto* top = new QHBoxLayout;
    top->addWidget(m_keyword, 1);
    top->addWidget(m_insert);
    auto* groups = new QHBoxLayout;
    groups->addWidget(between);
    groups->addWidget(inside);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    auto* layout = new QGridLayout(this);
    layout->addLayout(top, 0, 0);
    layout->addLayout(groups, 1, 0);
    layout->addWidget(informationGroup, 2, 0);
    layout->addLayout(buttons, 0, 1, 3, 1);
    layout->setRowStretch(2, 1);

    // clicked reports user clicks and not setChecked calls, so setting the box from code leaves
    // the selection as it is.
    connect(m_insert, &QCheckBox::clicked, this, &CInputHelperPage::InsertToggled);
}

QWidget* CInputHelperPage::MakeGroup(const char* title, std::initializer_list<int> indexes) {
    auto* group = new QGroupBox(QString::fromUtf8(title), this);
    auto* grid = new QGridLayout(group);
    int at = 0;
    for (int index : indexes) {
        auto* button = new QPushButton(QString::fromUtf8(kCaptions[index]), group);
        button->setObjectName(QStringLiteral("meta%1").arg(kFirstButtonId + index));
        button->setAutoDefault(false);
        // Fills the grid row by row: the fifth button, at 4, lands in row 1, column 1.
        grid->addWidget(button, at / kColumns, at % kColumns);
        // index is captured by value because the loop variable is gone by the time of the click.
        connect(button, &QPushButton::clicked, this, [this, index] { MetaClicked(index); });
        m_buttons[static_cast<std::size_t>(index)] = button;
        ++at;
    }
    return group;
}

void CInputHelperPage::Fill(const CDString& keyword) {
    m_keyword->setText(ToQString(keyword));
    // The whole text starts out selected, so typing replaces the keyword. InsertToggled has to
    // deal with this selection.
    m_keyword->SelectWhole();
}

CDString CInputHelperPage::Keyword() const {
    CDString keyword;
    ToCp932(m_keyword->text(), keyword);  // the field takes CP932 text only
    return keyword;
}

void CInputHelperPage::MetaClicked(int index) {
    m_information->setText(MessageText(kFirstHelpText + static_cast<unsigned>(index)));
    if (m_insert->isChecked()) {
        // Read from the table at the time of the click. If the settings spell an operator as "&",
        // the inserted text is " & "; metacharacters used inside a keyword go in without blanks.
        QString text = ToQString(m_meta.GetText(index));
        if (StandsBetweenKeywords(index)) {
            text = QLatin1Char(' ') + text + QLatin1Char(' ');
        }
        m_keyword->ReplaceSelection(text);
    }
    // The click may have moved the focus to the button, and the user goes on typing in the
    // keyword.
    m_keyword->Refocus();
}

void CInputHelperPage::InsertToggled() {
    // With everything still selected, as after Fill, the next metacharacter would replace the
    // whole keyword. Moving the cursor to the end makes it append. A partial selection is left
    // alone, since the user chose it as the part to replace.
    if (m_keyword->WholeTextSelected()) {
        m_keyword->CollapseToEnd();
    }
    m_keyword->Refocus();
}
