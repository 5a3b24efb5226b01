/*
 * Builds the options page for what the result list displays and moves its values between widgets
 * and settings. Fill takes a CDispPageValues from the settings and spreads it over the widgets;
 * Store collects the widgets into a new one and lets StoreTo check it. The line limit is the one
 * field whose refusal is reported to the user.
 */
#include "app/disp_page.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "settings/option_pages.h"

namespace {

// Creates a check box or radio button. The parent owns it and, for radio buttons, also decides
// which ones exclude each other.
template <typename Button>
Button* Make(QWidget* parent, const char* caption, const char* name) {
    auto* button = new Button(QString::fromUtf8(caption), parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

}  // namespace

CDispPage::CDispPage(QWidget* host) : COptionPage(kTemplateId, host) {
    auto* items = new QGroupBox(QString::fromUtf8("表示項目"), this);
    m_dir = Make<QCheckBox>(items, "ﾃﾞｨﾚｸﾄﾘ(&N)", "dir");
    m_file = Make<QCheckBox>(items, "ﾌｧｲﾙ(&N)", "file");
    m_position = Make<QCheckBox>(items, "検索位置(&P)", "position");
    // The user cannot change this box. Fill still sets it from the settings and Store reads it
    // back, so the stored value passes through unchanged.
    m_position->setEnabled(false);
    m_dispDoc = Make<QCheckBox>(items, "検索文書(&B)", "dispDoc");
    // The doubled ampersand shows as a single one; the one before D marks the access key.
    m_dragServer = Make<QCheckBox>(items, "Drag&&Drop･ｻｰﾊﾞｰ(&D)", "dragServer");
    auto* itemLayout = new QVBoxLayout(items);
    for (QCheckBox* box : {m_dir, m_file, m_position, m_dispDoc, m_dragServer}) {
        itemLayout->addWidget(box);
    }

    auto* linesLabel = new QLabel(QString::fromUtf8("最大表示行数(&M)"), this);
    m_maxLines = MakeNumberEdit(this, "maxLines", 7);
    linesLabel->setBuddy(m_maxLines);
    auto* linesRow = new QHBoxLayout;
    linesRow->addWidget(linesLabel);
    linesRow->addWidget(m_maxLines);
    linesRow->addStretch(1);

    auto* position = new QGroupBox(QString::fromUtf8("検索位置"), this);
    m_lineNumbers = Make<QRadioButton>(position, "行番号表示(&L)", "lineNumbers");
    m_byteOffsets = Make<QRadioButton>(position, "ﾊﾞｲﾄ位置表示(&P)", "byteOffsets");
    auto* positionLayout = new QVBoxLayout(position);
    positionLayout->addWidget(m_lineNumbers);
    positionLayout->addWidget(m_byteOffsets);

    auto* content = new QVBoxLayout;
    content->addWidget(items);
    content->addLayout(linesRow);
    content->addWidget(position);
    content->addStretch(1);
    LayOut(content);
}

void CDispPage::Fill(const COptions& work) {
    const CDispPageValues values = CDispPageValues::From(work);
    m_dir->setChecked(values.dir);
    m_file->setChecked(values.file);
    m_position->setChecked(values.showPosition);
    m_dispDoc->setChecked(values.dispDoc);
    m_dragServer->setChecked(values.dragServer);
    m_maxLines->setText(QString::fromStdString(values.maxLines));
    (values.positionKind == 1 ? m_byteOffsets : m_lineNumbers)->setChecked(true);
    // Setting these once is enough, because the box they depend on cannot be switched while the
    // page is open.
    m_lineNumbers->setEnabled(values.showPosition);
    m_byteOffsets->setEnabled(values.showPosition);
}

bool CDispPage::Store(COptions& work) {
    CDispPageValues values;
    values.dir = m_dir->isChecked();
    values.file = m_file->isChecked();
    values.showPosition = m_position->isChecked();
    values.positionKind = m_byteOffsets->isChecked() ? 1 : 0;
    values.dispDoc = m_dispDoc->isChecked();
    values.dragServer = m_dragServer->isChecked();
    values.maxLines = m_maxLines->text().toStdString();
    const CPageRefusal refusal = values.StoreTo(work);
    // RefuseNumber runs only after a refusal, with the range the number has to lie in, and its
    // result then becomes the result of Store.
    return !refusal.Refused() || RefuseNumber(*m_maxLines, refusal.range);
}
