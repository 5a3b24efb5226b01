// CDispPage (page 205, "表示ﾘｽﾄ"): the display type (directory and file
// levels), the hit position (line number or byte offset), the searched
// documents, dragging out, and the most rows the list shows (50 to 1000000).
#pragma once

#include "app/option_page.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

class CDispPage : public COptionPage {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 205;

    explicit CDispPage(QWidget* host);

    void Fill(const COptions& work) override;
    bool Store(COptions& work) override;

private:
    QCheckBox* m_dir = nullptr;             // 498
    QCheckBox* m_file = nullptr;            // 499
    QCheckBox* m_position = nullptr;        // 301, disabled
    QCheckBox* m_dispDoc = nullptr;         // 452
    QCheckBox* m_dragServer = nullptr;      // 321
    QLineEdit* m_maxLines = nullptr;        // 422
    QRadioButton* m_lineNumbers = nullptr;  // 459
    QRadioButton* m_byteOffsets = nullptr;  // 460
};
