// CKeywordEditPage (page 218 of the keyword registration dialog): the
// keyword being written, the keyword entry list (CEntryListPage over the
// dialog's working registry) and the button "↑" that puts a reference to
// the selected entry ("[[name]]" with the Standard metacharacters) in
// place of the keyword's selected text; a double-click on an entry does
// the same.
#pragma once

#include <memory>

#include "text/dstring.h"
#include "widgets/child_dlg.h"

class CEntryListPage;
class CKeywordRegistry;
class CMetaCharTable;
class CKeywordLineEdit;
class QPushButton;

class CKeywordEditPage : public CChildDlg {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 218;
    // The keyword field holds at most this many bytes.
    static constexpr std::size_t kMaxKeywordBytes = 256;

    CKeywordEditPage(const CMetaCharTable& meta, QWidget* host);
    ~CKeywordEditPage() override;

    // Shows `keyword` and the entries of `registry`; `keywordShown` false
    // hides the keyword field and the insert button (registry mode).
    void Fill(const CDString& keyword, CKeywordRegistry& registry, bool keywordShown);
    // The keyword as typed.
    CDString Keyword() const;

    CKeywordLineEdit* KeywordEdit() const { return m_keyword; }
    CEntryListPage* EntryList() const { return m_entries.get(); }

private:
    void InsertReference();

    const CMetaCharTable& m_meta;
    CKeywordLineEdit* m_keyword = nullptr;  // 442
    QPushButton* m_insert = nullptr;        // 415
    std::unique_ptr<CEntryListPage> m_entries;
};
