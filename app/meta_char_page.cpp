/*
 * Edits the metacharacter table through one text box per entry. Fill copies the table from the
 * settings into m_table and shows it, a preset replaces m_table and shows it again, and Store
 * reads the boxes back into m_table before offering it to the settings. The boxes are kept in
 * m_boxes by metacharacter index, which ties together the table, the object names and the index a
 * refusal reports.
 */
#include "app/meta_char_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "settings/option_pages.h"
#include "widgets/cp932_validator.h"
#include "widgets/message_box.h"
#include "widgets/qt_text.h"

namespace {

// Added to the metacharacter index to form a box's object name: index 2 gives "meta389".
constexpr int kFirstBoxId = 387;
constexpr unsigned kMsgEnterCharacter = 650;  // "文字を入力して下さい"

using M = CMetaCharTable;

// A second box on the same row: the closing bracket of a pair.
constexpr int kPaired = -1;

}  // namespace

CMetaCharPage::CMetaCharPage(QWidget* host) : COptionPage(kTemplateId, host) {
    // The two groups together must cover every index below M::kCount, because ShowTable and Store
    // use each box without a null check.
    QLayout* between = MakeGroup("ｷｰﾜｰﾄﾞ関連", {{"ＡかつＢ", M::kAnd},
                                                {"ＡまたはＢ", M::kOr},
                                                {"ＡまたはＢ一方のみ", M::kXor},
                                                {"Ａを含まない", M::kNot},
                                                {"関連括弧", M::kGroupOpen},
                                                {nullptr, kPaired}});
    QLayout* inside = MakeGroup("ｷｰﾜｰﾄﾞ内部", {{"任意の１文字", M::kAnyChar},
                                               {"任意の０個以上の文字列", M::kAnyString},
                                               {"ﾌﾟﾚﾌｨｯｸｽ文字", M::kPrefix},
                                               {"関連括弧", M::kBlockOpen},
                                               {nullptr, kPaired},
                                               {"またはＪ", M::kBlockAlt},
                                               {"Ｊ以外", M::kBlockExclude}});
    auto* standard = new QPushButton(QString::fromUtf8("ｽﾀﾝﾀﾞｰﾄﾞ(&K)!"), this);
    standard->setObjectName(QStringLiteral("standard"));
    auto* basic = new QPushButton(QString::fromUtf8("ﾍﾞｰｼｯｸ風(&B)!"), this);
    basic->setObjectName(QStringLiteral("basic"));
    for (QPushButton* button : {standard, basic}) {
        // Push buttons in a dialog are auto-default unless told otherwise; switched off, a preset
        // does not become the button that Enter presses.
        button->setAutoDefault(false);
    }
    auto* groups = new QHBoxLayout;
    groups->addLayout(between);
    groups->addLayout(inside);
    auto* presets = new QHBoxLayout;
    presets->addStretch(1);
    presets->addWidget(standard);
    presets->addWidget(basic);
    auto* content = new QVBoxLayout;
    content->addLayout(groups);
    content->addLayout(presets);
    content->addStretch(1);
    LayOut(content);
    connect(standard, &QPushButton::clicked, this, [this] { ApplyPreset(false); });
    connect(basic, &QPushButton::clicked, this, [this] { ApplyPreset(true); });
}

// One group box: a label and a box per row; a row without a label puts
// the next index (the closing bracket) beside the previous box.
QLayout* CMetaCharPage::MakeGroup(const char* title, std::initializer_list<std::pair<const char*, int>> rows) {
    auto* group = new QGroupBox(QString::fromUtf8(title), this);
    auto* grid = new QGridLayout(group);
    int row = -1;
    int index = 0;
    for (const auto& [caption, meta] : rows) {
        const bool paired = meta == kPaired;
        // A closing bracket has no index of its own in the list, so it must directly follow its
        // opening one in the table. For the same reason a paired row cannot come first in a group.
        index = paired ? index + 1 : meta;
        auto* box = new QLineEdit(group);
        box->setObjectName(QStringLiteral("meta%1").arg(kFirstBoxId + index));
        LimitToCp932(*box, M::MaxLength(index));
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("WWWW")) + 8);
        m_boxes[static_cast<std::size_t>(index)] = box;
        if (!paired) {
            // Only a captioned row moves down. In the first group "関連括弧" goes to grid row 4 with
            // its box in column 1, and the closing box stays on row 4 in column 2.
            grid->addWidget(new QLabel(QString::fromUtf8(caption), group), ++row, 0);
        }
        grid->addWidget(box, row, paired ? 2 : 1);
    }
    // The empty fourth column takes the spare width, which keeps the boxes next to their labels.
    grid->setColumnStretch(3, 1);
    auto* layout = new QVBoxLayout;
    layout->addWidget(group);
    return layout;
}

void CMetaCharPage::ShowTable() {
    for (int i = 0; i < M::kCount; ++i) {
        Box(i)->setText(ToQString(m_table.GetText(i)));
    }
}

// Changes only the page's copy and the boxes; the settings are not touched until Store runs. Text
// typed before the preset is lost.
void CMetaCharPage::ApplyPreset(bool basic) {
    if (basic) {
        m_table.ApplyBasic();
    } else {
        m_table.ApplyStandard();
    }
    ShowTable();
    FocusField(*Box(M::kAnyChar));
}

void CMetaCharPage::Fill(const COptions& work) {
    m_table = CMetaCharPageValues::From(work).table;
    ShowTable();
}

bool CMetaCharPage::Store(COptions& work) {
    for (int i = 0; i < M::kCount; ++i) {
        CDString text;
        ToCp932(Box(i)->text(), text);  // the boxes take CP932 text only
        // m_table takes the typed text before the check below, so after a refusal it still matches
        // the boxes, not the settings.
        m_table.SetText(i, text);
    }
    CMetaCharPageValues values{m_table};
    const CPageRefusal refusal = values.StoreTo(work);
    if (!refusal.Refused()) {
        return true;
    }
    ShowStyledMessage(this, MessageText(kMsgEnterCharacter), kMbOk | kMbIconInformation);
    // The refusal carries the index of the offending entry, which is also the index of its box.
    FocusField(*Box(refusal.metaIndex));
    return false;
}
