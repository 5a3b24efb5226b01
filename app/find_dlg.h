// CFindDlg: the search dialog "ゼルク". It edits the program's search
// condition (CFindCondition): the keyword with its history and the entry
// references, the search method, the file type with its history and the
// file type entries, the area history, and the flags for subdirectories,
// archives and expressions. Its default button "Zelk!" has the search
// confirmed (the keyword is compiled when it is an expression; an error
// keeps the dialog open with the keyword focused); a confirmed search
// leaves its choices in the condition and the three texts on their
// histories, and is what Confirmed() gives. Cancel leaves the condition as it was,
// except what the dialog reads on the way (the keyword as typed, and all
// fields when the expression box is clicked or an entry list is dropped).
#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "search/search_request.h"
#include "settings/find_condition.h"

class CDropCombo;
struct CFileKindFlags;
class CKeywordRegistry;
class COptions;
class QCheckBox;
class QComboBox;
class QPushButton;
class QToolButton;

class CFindDlg : public QDialog {
    Q_OBJECT

public:
    // Confirms a search of the condition as the controls left it (the
    // search session's Confirm on its request).
    using SearchConfirmer = std::function<CConfirmResult(const CFindCondition& condition)>;

    // `archivesAvailable`: some archive type can be searched; the archive
    // box is enabled only then. "Key..." edits `registry`.
    CFindDlg(CFindCondition& condition, CKeywordRegistry& registry, const COptions& options, bool archivesAvailable,
             SearchConfirmer confirm, QWidget* parent = nullptr);

    // "Zelk!": confirms the search or tells why not and keeps the dialog open.
    void accept() override;

    // The search that "Zelk!" confirmed; none before.
    const std::optional<CConfirmedSearch>& Confirmed() const { return m_confirmed; }

    // The file kinds that "Type..." edits with the condition's date choice
    // ("Type..." stays disabled until they are given).
    void SetFileKinds(CFileKindFlags& kinds);
    // Whether the result list has entries: "Area..." offers the narrowing
    // search only then.
    void SetResultsPresent(bool present) { m_resultsPresent = present; }

private:
    void BuildControls();
    void FillControls();
    // The controls into the condition. False when a text has no Shift-JIS
    // form; with `tell` the user is told and the field focused.
    bool ReadControls(bool tell = true);
    bool CheckTypeAndArea(const CDString& type, const CDString& area);
    void FocusKeyword();

    void KeywordChanged(const QString& text);
    void ShowHistory(CDropCombo& combo, const CFindHistory& history);
    void DropEntries(CDropCombo& combo, const std::vector<CDString>& entries);
    void ChooseArea();
    void EditMethods();
    void EditKeywordEntries();
    void ChooseFileConditions();

    CFindCondition& m_condition;
    CKeywordRegistry& m_registry;
    const COptions& m_options;
    SearchConfirmer m_confirm;
    std::optional<CConfirmedSearch> m_confirmed;

    CDropCombo* m_keyword = nullptr;          // 442
    QToolButton* m_keywordEntries = nullptr;  // 307
    QComboBox* m_method = nullptr;            // 356
    CDropCombo* m_type = nullptr;             // 444
    QToolButton* m_typeEntries = nullptr;     // 308
    QCheckBox* m_archives = nullptr;          // 824
    CDropCombo* m_area = nullptr;             // 445
    QCheckBox* m_subDirs = nullptr;           // 448
    QCheckBox* m_expression = nullptr;        // 413
    QPushButton* m_typeButton = nullptr;      // 485
    CFileKindFlags* m_kinds = nullptr;
    bool m_resultsPresent = false;
};
