// The entry dialogs of the keyword entry list. CNewKeywordEntryDlg (223,
// "新規ｴﾝﾄﾘｰ") adds an entry at the end or before the selected one;
// CChangeKeywordEntryDlg (222, "ｴﾝﾄﾘｰ変更") changes the selected entry's
// name and content or deletes it. A name or content the registry refuses
// keeps the dialog open: the registry tells why (648, 649, 656), or the
// dialog does for a name or content the entry file could not keep.
#pragma once

#include "editors/entry_dlg_frame.h"
#include "engine/keyword_entry_edit.h"

class CMetaCharTable;

class CKeywordEntryDlgBase : public CEntryDlgFrame {
    Q_OBJECT

public:
    int Selection() const { return m_selection; }

protected:
    CKeywordEntryDlgBase(const char* title, const char* first, const char* second, CKeywordRegistry& registry,
                         const CMetaCharTable& meta, int selection, QWidget* parent);
    // The name and content fields as an entry.
    CKeywordEntry ReadEntry() const;
    // Closes after kDone; tells the user about refusals the registry did
    // not explain and focuses the field at fault.
    void Finish(EKeywordEntryCheck result);

    CKeywordRegistry& m_registry;
    const CMetaCharTable& m_meta;
    int m_selection;
};

class CNewKeywordEntryDlg : public CKeywordEntryDlgBase {
    Q_OBJECT

public:
    CNewKeywordEntryDlg(CKeywordRegistry& registry, const CMetaCharTable& meta, int selection, QWidget* parent);

protected:
    void NameEdited() override;
};

class CChangeKeywordEntryDlg : public CKeywordEntryDlgBase {
    Q_OBJECT

public:
    // `selection` names an entry; with `keepOne` the last entry stays.
    CChangeKeywordEntryDlg(CKeywordRegistry& registry, const CMetaCharTable& meta, int selection, bool keepOne,
                           QWidget* parent);

protected:
    void NameEdited() override;

private:
    void Delete();

    bool m_keepOne;
};
