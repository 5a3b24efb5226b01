// CEntryListPage (page 221): the keyword entries of a registry (the
// working copy of the keyword registration dialog) as "name = content"
// rows, with New and Change (the keyword entry dialogs) and moves up and
// down. Every change goes straight into the registry it is given.
#pragma once

#include <optional>

#include "editors/entry_page_buttons.h"
#include "widgets/child_dlg.h"

class CKeywordRegistry;
class CMetaCharTable;
class QGroupBox;
class QListWidget;

class CEntryListPage : public CChildDlg {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 221;

    // `meta` checks the contents of new and changed entries.
    CEntryListPage(const CMetaCharTable& meta, QWidget* host);

    void SetCaption(const QString& caption, bool keepOne);
    // Shows `registry` (not owned); the selection, when given, is taken and
    // clamped.
    void SetCollection(CKeywordRegistry* registry, std::optional<int> selection = std::nullopt);
    // The registry and the selection as shown.
    void GetCollection(CKeywordRegistry*& registry, int& selection);

    QListWidget* List() const { return m_list; }

private:
    void ShowEntries();
    void ReadControls();
    void NewEntry();
    void ChangeEntry();
    void Move(bool up);
    int Count() const;

    const CMetaCharTable& m_meta;
    QGroupBox* m_group = nullptr;   // 371
    QListWidget* m_list = nullptr;  // 374
    CEntryPageButtons m_buttons;
    int m_selection = -1;
    CKeywordRegistry* m_registry = nullptr;
    bool m_keepOne = false;
};
