/*
 * Builds the options page for compressed archives and moves its values between the widgets and the
 * settings being edited. ArchiveBackends gathers a name and a loaded flag for each archive type,
 * and the constructor uses them to label and enable the check boxes. Fill copies the settings into
 * the widgets through CArchivePageValues; Store reads the widgets into a fresh one, whose StoreTo
 * accepts or refuses the values. The tables below, m_types and the backends share one index order,
 * so the index alone ties a box to its caption, its type and its setting.
 */
#include "app/archive_page.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "fileaccess/archive_library.h"
#include "fileaccess/archive_manager.h"
#include "platform/ini_file.h"
#include "settings/option_pages.h"
#include "widgets/cp932_validator.h"
#include "widgets/message_box.h"
#include "widgets/qt_text.h"

namespace {

constexpr unsigned kMsgNoSuchPath = 663;  // "指定したパスが存在しません。"
// One byte less than the INI file's default buffer size, so the longest path the field takes still
// leaves a byte of that buffer free.
constexpr std::size_t kMaxPathBytes = platform::CIniFile::kDefaultBufferSize - 1;
// A new type needs an entry at the same index in all four tables, and the array sizes of 7 in the
// header must grow with them. The access keys differ from those of the page's other controls; R,
// for one, belongs to the browse button.
constexpr const char* kTypeCaptions[] = {"LHA(&L)", "ZIP(&Z)", "ARJ(&A)", "7z(&7)", "TAR, GZ, BZ2, XZ(&T)",
                                         "CAB(&C)", "RAR(&E)"};
constexpr const char* kTypeNames[] = {"lha", "zip", "arj", "sevenZip", "tar", "cab", "rar"};
constexpr CDArchiveType kTypes[] = {kArchiveLha, kArchiveZip, kArchiveArj, kArchive7z,
                                    kArchiveTar, kArchiveCab, kArchiveRar};
// The page's values of the boxes, in their order.
constexpr bool CArchivePageValues::*kTypeValues[] = {
    &CArchivePageValues::lha, &CArchivePageValues::zip, &CArchivePageValues::arj, &CArchivePageValues::sevenZip,
    &CArchivePageValues::tar, &CArchivePageValues::cab, &CArchivePageValues::rar};

}  // namespace

CArchiveBackends ArchiveBackends(const CDArchiveManager& archives) {
    CArchiveBackends backends;
    for (std::size_t i = 0; i < backends.size(); ++i) {
        // The backend's name is known without loading it.
        if (const std::unique_ptr<CDArchiveLibrary> library = CreateArchiveLibrary(kTypes[i])) {
            // The text is copied into the QString here, because the library object is destroyed at
            // the end of this if. Without a library the name stays empty.
            backends[i].name = QString::fromLatin1(library->GetBackendName());
        }
        // Availability comes from the manager's own handler, not from the library object created
        // above; a type without a handler counts as unavailable.
        const CDArchiveHandler* handler = archives.GetHandler(kTypes[i]);
        backends[i].available = handler && handler->IsLibraryLoaded();
    }
    return backends;
}

CArchivePage::CArchivePage(const CArchiveBackends& backends, QWidget* host) : COptionPage(kTemplateId, host) {
    auto* archives = new QGroupBox(QString::fromUtf8("圧縮書庫"), this);
    auto* typeGrid = new QGridLayout(archives);
    for (std::size_t i = 0; i < m_types.size(); ++i) {
        m_types[i] = new QCheckBox(QString::fromUtf8(kTypeCaptions[i]), archives);
        m_types[i]->setObjectName(QLatin1String(kTypeNames[i]));
        // A disabled box still gets its check mark in Fill and is still read in Store, so the
        // setting of an unavailable type survives an OK.
        m_types[i]->setEnabled(backends[i].available);
        auto* backend = new QLabel(QLatin1Char('[') + backends[i].name + QLatin1Char(']'), archives);
        backend->setEnabled(backends[i].available);
        // Two columns: the three classic types, then the others.
        const int row = static_cast<int>(i < 3 ? i : i - 3);
        // ZIP (index 1) lands in row 1, column 0, and RAR (index 6) in row 3, column 2; the
        // backend's label takes the column to the right of its box.
        const int column = i < 3 ? 0 : 2;
        typeGrid->addWidget(m_types[i], row, column);
        typeGrid->addWidget(backend, row, column + 1);
    }
    // Column 4 holds no widget and takes the spare width, which keeps the boxes and their labels
    // together on the left.
    typeGrid->setColumnStretch(4, 1);

    auto* workLabel = new QLabel(QString::fromUtf8("作業ﾃﾞｨﾚｸﾄﾘ(&W)"), this);
    m_workPath = new QLineEdit(this);
    m_workPath->setObjectName(QStringLiteral("workPath"));
    // Store converts this text without a check of its own, so it relies on the limit set here.
    LimitToCp932(*m_workPath, kMaxPathBytes);
    workLabel->setBuddy(m_workPath);
    auto* browse = new QPushButton(QString::fromUtf8("参照(&R)..."), this);
    browse->setObjectName(QStringLiteral("browseWorkPath"));
    // An auto-default button can become the one that Enter presses in its dialog; this keeps Enter
    // from opening the folder chooser.
    browse->setAutoDefault(false);
    auto* workRow = new QHBoxLayout;
    workRow->addWidget(m_workPath, 1);
    workRow->addWidget(browse);

    auto* method = new QGroupBox(QString::fromUtf8("変換方法"), this);
    // Both radio buttons have the group box as parent, which makes them exclude each other without
    // a button group.
    m_small = new QRadioButton(QString::fromUtf8("作業領域を最小(&M)"), method);
    m_small->setObjectName(QStringLiteral("smallWorkArea"));
    m_speed = new QRadioButton(QString::fromUtf8("ｽﾋﾟｰﾄﾞ重視(&S)"), method);
    m_speed->setObjectName(QStringLiteral("speed"));
    auto* methodLayout = new QVBoxLayout(method);
    methodLayout->addWidget(m_small);
    methodLayout->addWidget(m_speed);

    auto* memberLabel = new QLabel(QString::fromUtf8("展開する最大ｻｲｽﾞ(&X)"), this);
    m_maxMember = MakeNumberEdit(this, "maxMember", 7);
    memberLabel->setBuddy(m_maxMember);
    auto* memberRow = new QHBoxLayout;
    memberRow->addWidget(memberLabel);
    memberRow->addWidget(m_maxMember);
    memberRow->addWidget(new QLabel(QStringLiteral("MB"), this));
    memberRow->addStretch(1);

    auto* cacheLabel = new QLabel(QString::fromUtf8("文書ﾃｷｽﾄの保存上限(&K)"), this);
    m_docCache = MakeNumberEdit(this, "docCache", 7);
    cacheLabel->setBuddy(m_docCache);
    auto* cacheRow = new QHBoxLayout;
    cacheRow->addWidget(cacheLabel);
    cacheRow->addWidget(m_docCache);
    cacheRow->addWidget(new QLabel(QStringLiteral("MB"), this));
    cacheRow->addStretch(1);

    auto* content = new QVBoxLayout;
    content->addWidget(archives);
    content->addWidget(workLabel);
    content->addLayout(workRow);
    content->addWidget(method);
    content->addLayout(memberRow);
    content->addLayout(cacheRow);
    content->addStretch(1);
    LayOut(content);
    connect(browse, &QPushButton::clicked, this, &CArchivePage::ChooseWorkFolder);
}

void CArchivePage::Fill(const COptions& work) {
    // A remain value of 1 selects the speed button and any other value the small work area, so one
    // of the two is set whatever the settings hold.
    const CArchivePageValues values = CArchivePageValues::From(work);
    for (std::size_t i = 0; i < m_types.size(); ++i) m_types[i]->setChecked(values.*kTypeValues[i]);
    m_workPath->setText(ToQString(values.workPath));
    (values.remain == 1 ? m_speed : m_small)->setChecked(true);
    m_maxMember->setText(QString::fromStdString(values.maxMemberMb));
    m_docCache->setText(QString::fromStdString(values.docCacheMb));
}

bool CArchivePage::Store(COptions& work) {
    CArchivePageValues values;
    for (std::size_t i = 0; i < m_types.size(); ++i) values.*kTypeValues[i] = m_types[i]->isChecked();
    values.remain = m_speed->isChecked() ? 1 : 0;
    ToCp932(m_workPath->text(), values.workPath);  // the field takes CP932 text only
    values.maxMemberMb = m_maxMember->text().toStdString();
    values.docCacheMb = m_docCache->text().toStdString();
    // The numbers go in as typed; StoreTo judges them and the folder, and reports what it refused.
    // On a refusal Store returns false.
    const CPageRefusal refusal = values.StoreTo(work);
    switch (refusal.kind) {
    case CPageRefusal::kNone:
        return true;
    case CPageRefusal::kNoSuchFolder:
        ShowStyledMessage(this, MessageText(kMsgNoSuchPath), kMbOk | kMbIconInformation);
        FocusField(*m_workPath);
        return false;
    // Any other refusal is taken to concern one of the two number fields. Telling them apart by
    // range works only while the two ranges differ in their minimum or maximum.
    default:
        // The refused range tells which of the two number fields it was.
        const bool cache = refusal.range.min == kDocCacheMbRange.min && refusal.range.max == kDocCacheMbRange.max;
        return RefuseNumber(cache ? *m_docCache : *m_maxMember, refusal.range);
    }
}

void CArchivePage::ChooseWorkFolder() {
    // The chooser starts from the path now in the field. When the user cancels, it returns an
    // empty string, and that reaches TakeChosenPath as well.
    TakeChosenPath(*m_workPath,
                   QFileDialog::getExistingDirectory(this, QString::fromUtf8("作業ﾃﾞｨﾚｸﾄﾘ"), FieldPath(*m_workPath)),
                   this);
}
