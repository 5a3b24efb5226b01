// CTagJumpPage (page 206, "起動"): loading the end state at start-up, the
// editor for tag jumps (typed or chosen with "参照") and the editors' jump
// parameter entries.
#pragma once

#include <memory>

#include "app/option_page.h"

class CEntryComboPage;
class QCheckBox;
class QLineEdit;

class CTagJumpPage : public COptionPage {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 206;

    explicit CTagJumpPage(QWidget* host);
    ~CTagJumpPage() override;

    void Fill(const COptions& work) override;
    bool Store(COptions& work) override;

private:
    void ChooseEditor();

    QCheckBox* m_autoTag = nullptr;             // 425
    QLineEdit* m_editor = nullptr;              // 822
    std::unique_ptr<CEntryComboPage> m_params;  // on 483
};
