// COptionPage: a page of the options dialog. Each page fills its controls
// from the dialog's working copy of the settings and stores them back; a
// store that refuses (a number out of range, a folder that does not exist,
// an invalid metacharacter) has told the user and focused the field, and
// has written nothing.
#pragma once

#include "widgets/child_dlg.h"

class COptions;
class QLayout;
class QLineEdit;
struct CIntRange;

class COptionPage : public CChildDlg {
    Q_OBJECT

public:
    using CChildDlg::CChildDlg;

    virtual void Fill(const COptions& work) = 0;
    virtual bool Store(COptions& work) = 0;

protected:
    // The page's layout: `content` at the left, "OK" and "ｷｬﾝｾﾙ" at the top
    // right. Call once the content's controls exist (the buttons come last
    // in tab order).
    void LayOut(QLayout* content);
    // The range message ("%1 から %2 の整数を入力してください。") and the
    // field focused with its text selected; returns false.
    bool RefuseNumber(QLineEdit& field, const CIntRange& range);
};

// A field for a whole number: digits only, at most `digits` of them.
QLineEdit* MakeNumberEdit(QWidget* parent, const char* name, int digits);
// Focuses `field` and selects its text.
void FocusField(QLineEdit& field);
