// CInputHelperPage (page 219 of the keyword registration dialog): the
// keyword with buttons for the thirteen metacharacters. A button shows
// what its metacharacter does; with the box "↑" checked it also puts the
// metacharacter (as the settings spell it) in place of the keyword's
// selected text, with a blank on each side for the operators and group
// brackets.
#pragma once

#include <array>

#include "engine/metachar_table.h"
#include "text/dstring.h"
#include "widgets/child_dlg.h"

class QCheckBox;
class QLabel;
class CKeywordLineEdit;
class QPushButton;

class CInputHelperPage : public CChildDlg {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 219;

    CInputHelperPage(const CMetaCharTable& meta, QWidget* host);

    void Fill(const CDString& keyword);
    CDString Keyword() const;

    CKeywordLineEdit* KeywordEdit() const { return m_keyword; }
    QCheckBox* InsertBox() const { return m_insert; }
    QLabel* Information() const { return m_information; }
    // The button of metacharacter `index` (CMetaCharTable::Index).
    QPushButton* MetaButton(int index) const { return m_buttons[static_cast<std::size_t>(index)]; }

private:
    QWidget* MakeGroup(const char* title, std::initializer_list<int> indexes);
    void MetaClicked(int index);
    void InsertToggled();

    const CMetaCharTable& m_meta;
    CKeywordLineEdit* m_keyword = nullptr;  // 442
    QCheckBox* m_insert = nullptr;          // 415
    QLabel* m_information = nullptr;        // 402
    std::array<QPushButton*, CMetaCharTable::kCount> m_buttons{};
};
