// CMetaCharPage (page 207, "正規表現"): the thirteen metacharacters of the
// keyword language, between keywords and inside a keyword, each box
// limited to its longest text, with the Standard and Basic-like presets.
// An invalid table is refused (650) with the focus on the first invalid
// box.
#pragma once

#include <array>

#include "app/option_page.h"
#include "engine/metachar_table.h"

class QLineEdit;

class CMetaCharPage : public COptionPage {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 207;

    explicit CMetaCharPage(QWidget* host);

    void Fill(const COptions& work) override;
    bool Store(COptions& work) override;

    // The box of metacharacter `index` (box 387 + index).
    QLineEdit* Box(int index) const { return m_boxes[static_cast<std::size_t>(index)]; }

private:
    QLayout* MakeGroup(const char* title, std::initializer_list<std::pair<const char*, int>> rows);
    void ApplyPreset(bool basic);
    void ShowTable();

    std::array<QLineEdit*, CMetaCharTable::kCount> m_boxes{};
    CMetaCharTable m_table;  // the page's working copy
};
