/*
 * Builds the controls of an options page and carries their values to and from the options by way
 * of CFindPageValues. The constructor creates and lays out the controls, so Fill and Store can use
 * them without null checks. Fill shows the values that From takes out of the options; Store
 * gathers the controls into a fresh value set and hands it to StoreTo. A setting has to be handled
 * in both methods to survive the round trip.
 */
#include "app/find_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "editors/entry_combo_page.h"
#include "settings/option_pages.h"
#include "widgets/qt_text.h"

namespace {

constexpr unsigned kFileTypeCaption = 619;  // "検索ﾌｧｲﾙｴﾝﾄﾘｰ"

QCheckBox* MakeCheck(QWidget* parent, const char* caption, const char* name) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

}  // namespace

CFindPage::CFindPage(QWidget* host) : COptionPage(kTemplateId, host) {
    auto* endGroup = new QGroupBox(QString::fromUtf8("検索終了ｱｸｼｮﾝ"), this);
    m_sound = MakeCheck(endGroup, "音で知らせる(&S)", "sound");
    m_toTop = MakeCheck(endGroup, "ｳｨﾝﾄﾞｳをﾄｯﾌﾟにする(&W)", "toTop");
    auto* endLayout = new QVBoxLayout(endGroup);
    endLayout->addWidget(m_sound);
    endLayout->addWidget(m_toTop);

    // The layout holds this empty widget, not the entry controls themselves; Place ties them to
    // it, so it marks their spot between the group box and the icon check.
    auto* placeholder = new QWidget(this);
    m_fileTypes = std::make_unique<CEntryComboPage>(this);
    m_fileTypes->Place(placeholder);
    m_fileTypes->SetCaption(MessageText(kFileTypeCaption), false);

    m_icon = MakeCheck(this, "ｱｲｺﾝ状態で検索(&I)", "icon");
    auto* readLabel = new QLabel(QString::fromUtf8("検索ﾊﾞｯﾌｧ(&R)"), this);
    m_readKb = MakeNumberEdit(this, "readKb", 3);
    readLabel->setBuddy(m_readKb);
    auto* readRow = new QHBoxLayout;
    readRow->addWidget(readLabel);
    readRow->addWidget(m_readKb);
    readRow->addWidget(new QLabel(QStringLiteral("Kbytes"), this));
    readRow->addStretch(1);
    // Hidden and disabled, so the user cannot change it, yet still needed: it carries the setting
    // from Fill to Store, which starts from a new value set and would otherwise lose it.
    m_metaHelp = MakeCheck(this, "正規表現:ｷｰﾜｰﾄﾞﾀﾞｲｱﾛｸﾞの連動(&K)", "metaHelp");
    m_metaHelp->setEnabled(false);
    m_metaHelp->hide();
    m_noErrors = MakeCheck(this, "検索中ｴﾗｰを表示しない(&E)", "noErrors");
    auto* encodingLabel = new QLabel(QString::fromUtf8("文字コード(&J)"), this);
    m_fileEncoding = new QComboBox(this);
    m_fileEncoding->setObjectName(QStringLiteral("fileEncoding"));
    for (const std::string& choice : FileEncodingChoices()) m_fileEncoding->addItem(QString::fromStdString(choice));
    encodingLabel->setBuddy(m_fileEncoding);
    auto* encodingRow = new QHBoxLayout;
    encodingRow->addWidget(encodingLabel);
    encodingRow->addWidget(m_fileEncoding);
    encodingRow->addStretch(1);

    auto* content = new QVBoxLayout;
    content->addWidget(endGroup);
    content->addWidget(placeholder);
    content->addWidget(m_icon);
    content->addLayout(readRow);
    content->addWidget(m_noErrors);
    content->addLayout(encodingRow);
    content->addStretch(1);
    LayOut(content);
}

// Defaulted here because unique_ptr needs the complete CEntryComboPage to delete it, and the
// header only declares that class.
CFindPage::~CFindPage() = default;

void CFindPage::Fill(const COptions& work) {
    const CFindPageValues values = CFindPageValues::From(work);
    m_sound->setChecked(values.sound);
    m_toTop->setChecked(values.toTop);
    m_icon->setChecked(values.icon);
    m_metaHelp->setChecked(values.metaHelp);
    m_noErrors->setChecked(values.noErrorBoxes);
    m_fileEncoding->setCurrentIndex(values.fileEncoding);
    m_readKb->setText(QString::fromStdString(values.readKb));
    m_fileTypes->SetEntries(values.fileTypes);
}

bool CFindPage::Store(COptions& work) {
    CFindPageValues values;
    values.sound = m_sound->isChecked();
    values.toTop = m_toTop->isChecked();
    values.icon = m_icon->isChecked();
    values.metaHelp = m_metaHelp->isChecked();
    values.noErrorBoxes = m_noErrors->isChecked();
    values.fileEncoding = m_fileEncoding->currentIndex();
    values.readKb = m_readKb->text().toStdString();
    // GetEntries also reports a selection, which this page does not keep.
    int selection = -1;
    m_fileTypes->GetEntries(values.fileTypes, selection);
    const CPageRefusal refusal = values.StoreTo(work);
    // Without a refusal this is true and RefuseNumber is not called; otherwise its result, for the
    // read buffer field and the refused range, becomes the page's answer.
    return !refusal.Refused() || RefuseNumber(*m_readKb, refusal.range);
}
