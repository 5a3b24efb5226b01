// CArchivePage (page 208, "ﾌｧｲﾙ変換"): which archive types are searched,
// each shown with its backend ("[libarchive]", "[7zz]") and usable only
// when that backend is there; the work folder for extracted members
// (typed or chosen with a folder dialog; it must exist); the conversion
// method; and the largest member that is extracted, in MB.
#pragma once

#include <QString>
#include <array>

#include "app/option_page.h"

class CDArchiveManager;
class QCheckBox;
class QLineEdit;
class QRadioButton;

// An archive type's backend as the page shows it.
struct CArchiveBackend {
    QString name;
    bool available = false;
};
using CArchiveBackends = std::array<CArchiveBackend, 7>;  // LHA, ZIP, ARJ, 7z, tar, CAB, RAR

// The backends of the archive manager's handlers.
CArchiveBackends ArchiveBackends(const CDArchiveManager& archives);

class CArchivePage : public COptionPage {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 208;

    CArchivePage(const CArchiveBackends& backends, QWidget* host);

    void Fill(const COptions& work) override;
    bool Store(COptions& work) override;

private:
    void ChooseWorkFolder();

    std::array<QCheckBox*, 7> m_types{};  // 432, 433, 437, then the libarchive types
    QLineEdit* m_workPath = nullptr;      // 434
    QRadioButton* m_small = nullptr;      // 435
    QRadioButton* m_speed = nullptr;      // 436
    QLineEdit* m_maxMember = nullptr;
    QLineEdit* m_docCache = nullptr;
};
