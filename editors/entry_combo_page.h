// CEntryComboPage (page 217): a list of plain named entries (file types,
// editor parameters) in a drop-down list, with New and Change (the entry
// dialogs) and moves up and down. The page keeps its own copy of the
// strings; the host hands them in and takes them back.
//
// CEntryComboAttrPage: the same over names with an attribute string each
// (the search method entries), kept in step. It also tells its host just
// before the current entry changes (so the host can store its view of the
// entry with SetCurrentAttr) and just after (so the host can show the new
// one).
#pragma once

#include <optional>
#include <vector>

#include "editors/entry_page_buttons.h"
#include "engine/entry_sequence.h"
#include "text/dstring.h"
#include "widgets/child_dlg.h"

class QComboBox;
class QGroupBox;

class CEntryComboPage : public CChildDlg {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 217;

    explicit CEntryComboPage(QWidget* host);

    // The group caption and whether the last entry must stay.
    void SetCaption(const QString& caption, bool keepOne);
    // Copies `entries` in; the selection, when given, is taken and clamped.
    void SetEntries(const std::vector<CDString>& entries, std::optional<int> selection = std::nullopt);
    void GetEntries(std::vector<CDString>& entries, int& selection);

    // The list control, for the page that holds this one.
    QComboBox* List() const { return m_list; }

signals:
    // Just before and just after the current entry changes.
    void currentAboutToChange();
    void currentChanged();

protected:
    virtual INamedEntries& Sequence() { return m_plain; }
    void ShowEntries();
    void ReadControls();

    std::vector<CDString> m_entries;
    int m_selection = -1;

private:
    void NewEntry();
    void ChangeEntry();
    void Move(bool up);
    void ListActivated(int index);

    QGroupBox* m_group = nullptr;  // 371
    QComboBox* m_list = nullptr;   // 374
    CEntryPageButtons m_buttons;
    bool m_keepOne = false;
    CStringEntries m_plain{m_entries};
};

class CEntryComboAttrPage : public CEntryComboPage {
    Q_OBJECT

public:
    explicit CEntryComboAttrPage(QWidget* host) : CEntryComboPage(host) {}

    void SetEntries(const std::vector<CDString>& names, const std::vector<CDString>& attributes,
                    std::optional<int> selection = std::nullopt);
    void GetEntries(std::vector<CDString>& names, std::vector<CDString>& attributes, int& selection);
    // Replaces the attribute of the current entry.
    void SetCurrentAttr(const CDString& attribute);
    // The attribute of the current entry ("" when there is none).
    CDString CurrentAttr() const;

protected:
    INamedEntries& Sequence() override { return m_attributed; }

private:
    std::vector<CDString> m_attributes;
    CAttributedEntries m_attributed{m_entries, m_attributes};
};
