// CFindPage (page 204, "ｾﾞﾙｸ"): what happens at the end of a search, the
// read buffer in KB (1 to 500), the file type entries, searching
// minimised, whether errors are shown during a search, and the encoding
// files are read in (each file's own, or one for all).
#pragma once

#include <memory>

#include "app/option_page.h"

class CEntryComboPage;
class QCheckBox;
class QComboBox;
class QLineEdit;

class CFindPage : public COptionPage {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 204;

    explicit CFindPage(QWidget* host);
    ~CFindPage() override;

    void Fill(const COptions& work) override;
    bool Store(COptions& work) override;

private:
    QCheckBox* m_sound = nullptr;                  // 455
    QCheckBox* m_toTop = nullptr;                  // 456
    std::unique_ptr<CEntryComboPage> m_fileTypes;  // on 483
    QCheckBox* m_icon = nullptr;                   // 464
    QLineEdit* m_readKb = nullptr;                 // 453
    QCheckBox* m_metaHelp = nullptr;               // 426, hidden
    QCheckBox* m_noErrors = nullptr;               // 429
    QComboBox* m_fileEncoding = nullptr;
};
