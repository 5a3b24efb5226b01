/*
 * Shows the matching options of one text type and turns them to and from a CMethodAttributes. The
 * constructor makes a check box for each flag, and MakeFlag pairs the box with the member it
 * edits, at the same position in m_flags and m_fields. Fill and Read then walk both arrays
 * together. Fill also keeps the whole value in m_filled, from which Read takes the flags this page
 * does not offer.
 */
#include "app/method_option_page.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "widgets/cp932_validator.h"
#include "widgets/qt_text.h"

CMethodOptionPage::CMethodOptionPage(EMethodPage kind, QWidget* host)
    : CChildDlg(static_cast<int>(kind), host), m_kind(kind) {
    using A = CMethodAttributes;
    // Each MakeFlag call takes the next array slot, so the calls must number exactly kFlagCount:
    // Fill and Read use every slot without a null check.
    QCheckBox* ignoreCase = MakeFlag(this, "大文字・小文字区別しない", 359, &A::ignoreCase);
    QCheckBox* ignoreWidth = MakeFlag(this, "全角・半角区別しない", 360, &A::ignoreWidth);
    QCheckBox* katakana = MakeFlag(this, "ひらがな・カタカナ、小書き文字を区別しない", 361, &A::katakanaVariants);
    QCheckBox* word = MakeFlag(this, "単語の検索", 367, &A::wordSearch);
    auto* ignored = new QGroupBox(QString::fromUtf8("文字の無視"), this);
    QCheckBox* spaces = MakeFlag(ignored, "ｽﾍﾟｰｽ文字", 362, &A::ignoreSpaces);
    QCheckBox* tabs = MakeFlag(ignored, "ﾀﾌﾞ", 363, &A::ignoreTabs);
    QCheckBox* lineBreaks = MakeFlag(ignored, "改行", 364, &A::ignoreLineBreaks);
    QCheckBox* nonBreaking = MakeFlag(ignored, "ﾉﾝﾌﾞﾚｲｷﾝｸﾞ", 368, &A::nonBreaking);
    auto* otherLabel = new QLabel(QString::fromUtf8("その他"), ignored);
    m_other = new QLineEdit(ignored);
    m_other->setObjectName(QStringLiteral("c366"));
    LimitToCp932(*m_other, CMethodAttributes::kMaxOtherChars);
    otherLabel->setBuddy(m_other);

    auto* kinds = new QHBoxLayout;
    for (QCheckBox* box : {spaces, tabs, lineBreaks, nonBreaking}) {
        kinds->addWidget(box);
    }
    kinds->addStretch(1);
    auto* other = new QHBoxLayout;
    other->addWidget(otherLabel);
    other->addWidget(m_other, 1);
    auto* ignoredLayout = new QVBoxLayout(ignored);
    ignoredLayout->addLayout(kinds);
    ignoredLayout->addLayout(other);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    for (QCheckBox* box : {ignoreCase, ignoreWidth, katakana, word}) {
        layout->addWidget(box);
    }
    layout->addWidget(ignored);
    layout->addStretch(1);
}

QCheckBox* CMethodOptionPage::MakeFlag(QWidget* parent, const char* caption, int id, bool CMethodAttributes::*flag) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QStringLiteral("c%1").arg(id));
    // Flags that do not apply still get a box, which keeps the arrays full; it is only disabled
    // and hidden.
    const bool shown = MethodPageShows(m_kind, flag);
    box->setEnabled(shown);
    box->setVisible(shown);
    for (std::size_t i = 0; i < m_flags.size(); ++i) {
        // The first empty slot is taken, so the order of the calls decides the positions.
        if (!m_flags[i]) {
            m_flags[i] = box;
            m_fields[i] = flag;
            break;
        }
    }
    return box;
}

void CMethodOptionPage::Fill(const CMethodAttributes& attributes) {
    m_filled = attributes;
    for (std::size_t i = 0; i < m_flags.size(); ++i) {
        m_flags[i]->setChecked(attributes.*m_fields[i]);
    }
    m_other->setText(ToQString(attributes.otherChars));
}

CMethodAttributes CMethodOptionPage::Read() const {
    // Starting from the filled value carries over whatever the loop below skips.
    CMethodAttributes values = m_filled;
    for (std::size_t i = 0; i < m_flags.size(); ++i) {
        // Visibility would not serve as the test, since every box counts as invisible while the
        // page is not on screen. isEnabled() is also false when a parent is disabled, and the
        // flags then come back as filled.
        if (m_flags[i]->isEnabled()) {
            values.*m_fields[i] = m_flags[i]->isChecked();
        }
    }
    // Unlike the flags, this text is taken from its field on both kinds of page.
    ToCp932(m_other->text(), values.otherChars);  // the field takes CP932 text only
    return values;
}
