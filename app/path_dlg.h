// CPathDlg: the path dialog "エリア設定" that the search dialog's
// "Area..." button opens to choose the area. It is the folder chooser of
// the file dialog: the user moves to a folder and confirms it (a confirmed
// file gives its folder); the result ends with '/'. It opens in the
// current area, or in the current directory when there is none.
//
// Below the folder view a check box "絞り込み検索" offers the narrowing
// search over the current results: enabled only while the result list has
// entries, checked when the current area already is the narrowing
// pseudo-area. Confirming with it checked gives the pseudo-area text
// instead of a folder.
#pragma once

#include <QFileDialog>

#include "settings/area_list.h"
#include "text/dstring.h"

class QCheckBox;

class CPathDlg : public QFileDialog {
    Q_OBJECT

public:
    // `area`: the current area text; `pseudoArea`: the narrowing
    // pseudo-area text.
    CPathDlg(const CDString& area, NarrowState narrow, const CDString& pseudoArea, QWidget* parent = nullptr);

    // True when an area was chosen; Path() then holds it.
    bool Run();
    const CDString& Path() const { return m_strPath; }

    void accept() override;

private:
    void AddNarrowingBox(NarrowState narrow);

    CDString m_strPath;
    CDString m_pseudoArea;
    QCheckBox* m_narrow = nullptr;  // 385
    bool m_chosen = false;
};
