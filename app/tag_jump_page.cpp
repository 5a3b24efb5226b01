/*
 * Builds the controls once and moves their values to and from a working copy of the options. Fill
 * and Store both go through CTagJumpPageValues, so the controls never touch the option fields
 * directly. The jump parameters are edited by an entry page of its own, embedded in the group box.
 */
#include "app/tag_jump_page.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editors/entry_combo_page.h"
#include "platform/ini_file.h"
#include "settings/option_pages.h"
#include "widgets/cp932_validator.h"
#include "widgets/qt_text.h"

namespace {

constexpr unsigned kParamCaption = 641;  // "起動"
// What the settings file gives back of a value.
constexpr std::size_t kMaxPathBytes = platform::CIniFile::kDefaultBufferSize - 1;

}  // namespace

CTagJumpPage::CTagJumpPage(QWidget* host) : COptionPage(kTemplateId, host) {
    m_autoTag = new QCheckBox(QString::fromUtf8("終了状態の自動読込み(&A)"), this);
    m_autoTag->setObjectName(QStringLiteral("autoTag"));

    auto* group = new QGroupBox(QString::fromUtf8("タグジャンプ設定"), this);
    auto* editorLabel = new QLabel(QString::fromUtf8("起動エディタ(&E)"), group);
    m_editor = new QLineEdit(group);
    m_editor->setObjectName(QStringLiteral("editor"));
    // The limit is in bytes, not characters: a kanji takes two bytes in CP932, a half-width kana
    // one.
    LimitToCp932(*m_editor, kMaxPathBytes);
    // The buddy lets the label's shortcut, Alt+E, move the focus to the field.
    editorLabel->setBuddy(m_editor);
    auto* browse = new QPushButton(QString::fromUtf8("参照(&S)..."), group);
    browse->setObjectName(QStringLiteral("browseEditor"));
    // Push buttons in a dialog are auto-default; without this, Enter could open the file choice
    // where the dialog's default button is meant.
    browse->setAutoDefault(false);
    // The grid lays out this empty widget, and the entry page is given it as its place.
    auto* placeholder = new QWidget(group);
    m_params = std::make_unique<CEntryComboPage>(this);
    m_params->Place(placeholder);
    m_params->SetCaption(MessageText(kParamCaption), false);
    auto* note = new QLabel(
        QString::fromUtf8("　ｴﾃﾞｨﾀの起動時の自動ｼﾞｬﾝﾌﾟﾊﾟﾗﾒｰﾀを、ｴﾝﾄﾘｰする事により直接ﾀｸﾞｼﾞｬﾝﾌﾟできます。"), group);
    note->setWordWrap(true);

    auto* groupLayout = new QGridLayout(group);
    groupLayout->addWidget(editorLabel, 0, 0);
    groupLayout->addWidget(m_editor, 0, 1);
    groupLayout->addWidget(browse, 0, 2);
    groupLayout->addWidget(placeholder, 1, 0, 1, 3);
    groupLayout->addWidget(note, 2, 0, 1, 3);
    // Extra width goes to the field's column; the label and the button keep theirs.
    groupLayout->setColumnStretch(1, 1);

    auto* content = new QVBoxLayout;
    content->addWidget(m_autoTag);
    content->addWidget(group);
    content->addStretch(1);
    LayOut(content);
    connect(browse, &QPushButton::clicked, this, &CTagJumpPage::ChooseEditor);
}

// Defined where the entry page's class is complete, as deleting it through unique_ptr requires.
CTagJumpPage::~CTagJumpPage() = default;

void CTagJumpPage::Fill(const COptions& work) {
    const CTagJumpPageValues values = CTagJumpPageValues::From(work);
    m_autoTag->setChecked(values.autoTag);
    m_editor->setText(ToQString(values.editor));
    m_params->SetEntries(values.jumpParams);
}

bool CTagJumpPage::Store(COptions& work) {
    CTagJumpPageValues values;
    values.autoTag = m_autoTag->isChecked();
    ToCp932(m_editor->text(), values.editor);  // the field takes CP932 text only
    // GetEntries also reports the selected entry; the page does not save it, so the value ends
    // here.
    int selection = -1;
    m_params->GetEntries(values.jumpParams, selection);
    values.StoreTo(work);
    return true;
}

// The chosen program replaces the field; a cancelled choice keeps what
// was typed.
void CTagJumpPage::ChooseEditor() {
    // The path now in the field is handed to the file dialog as its starting place. A cancelled
    // dialog returns an empty string, which is how TakeChosenPath can tell it from a choice.
    TakeChosenPath(*m_editor,
                   QFileDialog::getOpenFileName(this, QString::fromUtf8("起動エディタ"), FieldPath(*m_editor),
                                                QString::fromUtf8("ｱﾌﾟﾘｹｰｼｮﾝ (*)")),
                   this);
}
