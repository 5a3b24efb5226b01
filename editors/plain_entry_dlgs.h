// The entry dialogs of the plain entry lists (file types, editor
// parameters, search method names). CNewEntryDlg (210, "新規ｴﾝﾄﾘｰ") adds a
// name at the end or inserts it before the selected entry; CChangeEntryDlg
// (211, "ｴﾝﾄﾘｰ変更") renames or deletes the selected entry. Both change the
// list they are given and the selection, and close with Accepted after a
// change; a name of blanks alone cannot be confirmed.
#pragma once

#include "editors/entry_dlg_frame.h"

class INamedEntries;

class CNewEntryDlg : public CEntryDlgFrame {
    Q_OBJECT

public:
    CNewEntryDlg(INamedEntries& entries, int selection, QWidget* parent);
    int Selection() const { return m_selection; }

protected:
    void NameEdited() override;

private:
    void Add(bool insert);

    INamedEntries& m_entries;
    int m_selection;
};

class CChangeEntryDlg : public CEntryDlgFrame {
    Q_OBJECT

public:
    // `selection` names an entry; with `keepOne` the last entry stays.
    CChangeEntryDlg(INamedEntries& entries, int selection, bool keepOne, QWidget* parent);
    int Selection() const { return m_selection; }

protected:
    void NameEdited() override;

private:
    void Change();
    void Delete();

    INamedEntries& m_entries;
    int m_selection;
    bool m_keepOne;
};
