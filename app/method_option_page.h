// The option pages of the search method dialog: page 215 for Japanese
// text, page 216 for English text. Each shows the matching options its
// text type uses (engine/method_pages.h); the others are hidden and
// disabled and keep their values.
#pragma once

#include <array>

#include "engine/method_pages.h"
#include "widgets/child_dlg.h"

class QCheckBox;
class QLineEdit;

class CMethodOptionPage : public CChildDlg {
    Q_OBJECT

public:
    CMethodOptionPage(EMethodPage kind, QWidget* host);

    EMethodPage Kind() const { return m_kind; }
    void Fill(const CMethodAttributes& attributes);
    // The values of the controls (hidden ones as filled).
    CMethodAttributes Read() const;

private:
    QCheckBox* MakeFlag(QWidget* parent, const char* caption, int id, bool CMethodAttributes::*flag);

    EMethodPage m_kind;
    // By flag order: case, width, katakana, word, spaces, tabs, line
    // breaks, non-breaking.
    std::array<QCheckBox*, CMethodAttributes::kFlagCount> m_flags{};
    std::array<bool CMethodAttributes::*, CMethodAttributes::kFlagCount> m_fields{};
    QLineEdit* m_other = nullptr;  // 366
    CMethodAttributes m_filled;
};
