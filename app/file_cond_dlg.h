// CFileCondDlg: the file conditions dialog "ファイル条件", opened by the
// search dialog's "Type..." button. The user picks the kinds of files to
// search (five check boxes, kept in the settings) and a date condition:
// none, today, yesterday, this week, or any range typed into the four
// fields (kept until the program ends). Typing into a field switches the
// choice to 任意; texts the dialog writes itself do not.
//
// The dialog works on copies: OK checks them (at least one kind; a start
// not later than now; a start given with an end; dates that name a day)
// and writes them back, Cancel leaves the kinds and the date condition as
// they were when it opened.
#pragma once

#include <QDialog>
#include <array>

#include "fileaccess/date_condition.h"
#include "fileaccess/file_kind_flags.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;

class CFileCondDlg : public QDialog {
    Q_OBJECT

public:
    CFileCondDlg(CFileKindFlags& kinds, CDateCondition& dates, QWidget* parent = nullptr);

    void accept() override;

private:
    void BuildControls();
    void ShowValues();
    void ReadControls();
    void ChoiceClicked(int choice);
    void FieldEdited();
    void EnableFields();
    QLineEdit* Field(DateField field) const { return m_fields[static_cast<std::size_t>(field)]; }

    CFileKindFlags& m_kindsOut;
    CDateCondition& m_datesOut;
    CFileKindFlags m_kinds;
    CDateCondition m_dates;

    std::array<QCheckBox*, 6> m_kindBoxes{};  // 378-382, then the document formats
    QButtonGroup* m_choices = nullptr;        // 473-477, ids are the choices
    std::array<QLineEdit*, 4> m_fields{};     // 478, 480, 481, 482
};
