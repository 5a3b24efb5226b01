/*
 * Lets the user edit the file kinds and the date condition on private copies and writes them back
 * on a valid OK. ShowValues carries the copies into the controls and ReadControls carries them
 * back; the other methods work through this pair. Clicking a preset recomputes the date texts,
 * while typing in a field moves the choice to the free range. Boxes, fields and radio buttons are
 * matched to their values by position, so the tables and helper arrays must keep the same order.
 */
#include "app/file_cond_dlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <ctime>

#include "widgets/message_box.h"
#include "widgets/qt_text.h"

namespace {

constexpr unsigned kMsgNoKind = 632;  // "検索対象を、一つ以上指定して下さい。"

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// The kind flags in the order of their boxes.
std::array<int*, 6> KindFlags(CFileKindFlags& kinds) {
    return {&kinds.fSysFile, &kinds.fHideFile, &kinds.fProgFile, &kinds.fDocFile, &kinds.fOtherFile, &kinds.fDocFormat};
}

// The order must match kFieldNames, because m_fields[i] is shown from and read into element i.
std::array<std::string*, 4> DateTexts(DateRangeTexts& texts) {
    return {&texts.startDate, &texts.startTime, &texts.endDate, &texts.endTime};
}

}  // namespace

CFileCondDlg::CFileCondDlg(CFileKindFlags& kinds, CDateCondition& dates, QWidget* parent)
    : QDialog(parent), m_kindsOut(kinds), m_datesOut(dates), m_kinds(kinds), m_dates(dates) {
    setWindowTitle(Utf8("ファイル条件"));
    BuildControls();
    // Must run before ShowValues, which copies these texts into the fields.
    m_dates.FillTexts(std::time(nullptr));
    ShowValues();
}

void CFileCondDlg::BuildControls() {
    static const char* const kKindCaptions[] = {"ｼｽﾃﾑ･ﾌｧｲﾙ(&Y)", "隠しﾌｧｲﾙ(&H)", "ﾌﾟﾛｸﾞﾗﾑ･ﾌｧｲﾙ(&P)",
                                                "文書ﾌｧｲﾙ(&D)",  "その他(&T)",   "文書(&O)"};
    static const char* const kKindNames[] = {"systemFiles",   "hiddenFiles", "programFiles",
                                             "documentFiles", "otherFiles",  "documentFormats"};
    auto* kinds = new QGroupBox(Utf8("ﾌｧｲﾙ種別"), this);
    auto* kindLayout = new QGridLayout(kinds);
    for (std::size_t i = 0; i < m_kindBoxes.size(); ++i) {
        m_kindBoxes[i] = new QCheckBox(Utf8(kKindCaptions[i]), kinds);
        m_kindBoxes[i]->setObjectName(QLatin1String(kKindNames[i]));
        // Fills the grid column by column, three boxes high: box 4 goes to row 4 % 3 = 1, column 4
        // / 3 = 1.
        kindLayout->addWidget(m_kindBoxes[i], static_cast<int>(i % 3), static_cast<int>(i / 3));
    }

    static const char* const kChoiceCaptions[] = {"なし(&N)", "今日(&T)", "昨日(&Y)", "今週(&W)", "任意(&E)"};
    static const char* const kChoiceNames[] = {"none", "today", "yesterday", "thisWeek", "any"};
    static const char* const kFieldNames[] = {"startDate", "startTime", "endDate", "endTime"};
    auto* dates = new QGroupBox(Utf8("日付条件"), this);
    auto* radios = new QHBoxLayout;
    m_choices = new QButtonGroup(this);
    for (int choice = 0; choice < 5; ++choice) {
        auto* radio = new QRadioButton(Utf8(kChoiceCaptions[choice]), dates);
        radio->setObjectName(QLatin1String(kChoiceNames[choice]));
        // The loop index becomes the button's id, which ReadControls casts to DateChoice. The
        // caption order must therefore follow the values of that enum.
        m_choices->addButton(radio, choice);
        radios->addWidget(radio);
    }
    auto* range = new QHBoxLayout;
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        m_fields[i] = new QLineEdit(dates);
        m_fields[i]->setObjectName(QLatin1String(kFieldNames[i]));
        m_fields[i]->setMaxLength(16);
        // Room for "26/12/31" or "23:59" with a margin.
        m_fields[i]->setMinimumWidth(m_fields[i]->fontMetrics().horizontalAdvance(QStringLiteral("00/00/000")));
        range->addWidget(m_fields[i]);
        // The separator goes after the second field, between the start date and time and the end
        // date and time.
        if (i == 1) {
            range->addWidget(new QLabel(Utf8("～"), dates));
        }
        // textEdited reports the user's typing but not setText, so ShowValues can fill the fields
        // without switching the choice.
        connect(m_fields[i], &QLineEdit::textEdited, this, &CFileCondDlg::FieldEdited);
    }
    auto* dateLayout = new QVBoxLayout(dates);
    dateLayout->addLayout(radios);
    dateLayout->addLayout(range);
    connect(m_choices, &QButtonGroup::idClicked, this, &CFileCondDlg::ChoiceClicked);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(Utf8("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CFileCondDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CFileCondDlg::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(kinds);
    layout->addWidget(dates);
    layout->addWidget(buttons);
}

void CFileCondDlg::ShowValues() {
    const std::array<int*, 6> flags = KindFlags(m_kinds);
    for (std::size_t i = 0; i < m_kindBoxes.size(); ++i) {
        m_kindBoxes[i]->setChecked(*flags[i] != 0);
    }
    // The choice must be the id of one of the five buttons, since button() returns null for an
    // unknown id.
    m_choices->button(static_cast<int>(m_dates.choice))->setChecked(true);
    const std::array<std::string*, 4> texts = DateTexts(m_dates.texts);
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        m_fields[i]->setText(ToQString(*texts[i]));
    }
    EnableFields();
}

// Copies the controls into the working copies without checking them; accept does the checks. A
// kind flag comes back as 0 or 1, so a stored 5 would show as ticked and be read as 1.
void CFileCondDlg::ReadControls() {
    const std::array<int*, 6> flags = KindFlags(m_kinds);
    for (std::size_t i = 0; i < m_kindBoxes.size(); ++i) {
        *flags[i] = m_kindBoxes[i]->isChecked() ? 1 : 0;
    }
    // The group is exclusive and ShowValues has checked a button in the constructor, so
    // checkedId() does not return its "none checked" value of -1.
    m_dates.choice = static_cast<DateChoice>(m_choices->checkedId());
    const std::array<std::string*, 4> texts = DateTexts(m_dates.texts);
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        // A character without a Shift-JIS form names no date: it becomes '?'
        // and the text is refused as such.
        *texts[i] = ToCp932Lossy(m_fields[i]->text()).ToStdString();
    }
}

void CFileCondDlg::ChoiceClicked(int choice) {
    // The controls are read first because ShowValues below rewrites them all; kind boxes ticked
    // since the last read would otherwise fall back to their old state.
    ReadControls();
    switch (static_cast<DateChoice>(choice)) {
    case DateChoice::kToday:
    case DateChoice::kYesterday:
    case DateChoice::kThisWeek:
        // The same number is cast to DatePreset, so the three presets must have equal values in
        // both enums.
        m_dates.ChoosePreset(static_cast<DatePreset>(choice), std::time(nullptr));
        ShowValues();
        return;
    case DateChoice::kNone:
    case DateChoice::kAny:
        EnableFields();
        return;
    }
}

void CFileCondDlg::FieldEdited() {
    // setChecked does not emit idClicked, so ChoiceClicked does not run and the text being typed
    // stays as it is. The fields need no enabling, as typing was possible.
    m_choices->button(static_cast<int>(DateChoice::kAny))->setChecked(true);
    m_dates.choice = DateChoice::kAny;
}

void CFileCondDlg::EnableFields() {
    // Asks the button group rather than m_dates, so the result follows the button now checked.
    // Disabled fields keep their texts.
    const bool enabled = m_choices->checkedId() != static_cast<int>(DateChoice::kNone);
    for (QLineEdit* field : m_fields) {
        field->setEnabled(enabled);
    }
}

void CFileCondDlg::accept() {
    ReadControls();
    // A failed check returns without calling the base accept, so the dialog stays open with the
    // input intact.
    if (m_kinds.GetKindMask() == 0) {
        ShowStyledMessage(this, MessageText(kMsgNoKind), kMbOk | kMbIconInformation);
        return;
    }
    const DateConfirmResult dates = m_dates.Confirm(std::time(nullptr));
    if (!dates.Ok()) {
        ShowStyledMessage(this, MessageText(dates.message), kMbOk | kMbIconInformation);
        // The result names the field at fault; selecting its text lets the next keystroke replace
        // it.
        QLineEdit* field = Field(dates.field);
        field->setFocus();
        field->selectAll();
        return;
    }
    // Both results are written together after both checks have passed, so a refused date cannot
    // leave new kinds behind in the caller's object.
    m_kindsOut = m_kinds;
    m_datesOut = m_dates;
    // The base version closes the dialog with the accepted result; an unqualified call would enter
    // this method again.
    QDialog::accept();
}
