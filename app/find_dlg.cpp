/*
 * Collects a search condition from the user and has it confirmed as a search. FillControls shows
 * the condition once at the start; after that ReadControls copies the controls back into it, with
 * messages on OK and silently before a list or sub-dialog opens. The sub-dialogs work on parts of
 * the condition, and the controls are refreshed from it where needed. On OK the condition goes to
 * m_confirm, and the dialog closes only when that yields a search. Texts are Unicode in the
 * widgets and CP932 in the condition, so each read can fail on conversion.
 */
#include "app/find_dlg.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/drop_combo.h"
#include "app/file_cond_dlg.h"
#include "app/path_dlg.h"
#include "app/search_error_box.h"
#include "app/search_method_dlg.h"
#include "editors/keyword_entry_dlg.h"
#include "engine/keyword_registry.h"
#include "fileaccess/dir_helpers.h"
#include "search/condition_request.h"
#include "search/search_session.h"
#include "settings/area_list.h"
#include "settings/keyword_entry_file.h"
#include "settings/options.h"
#include "widgets/message_box.h"
#include "widgets/qt_text.h"

namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }

void TellNoShiftJis(QWidget* parent) {
    ShowStyledMessage(parent, Utf8("Shift-JIS (CP932) で表せない文字は使えません。"), kMbOk | kMbIconExclamation);
}

QPushButton* MakeButton(QWidget* parent, const char* caption, const char* name) {
    auto* button = new QPushButton(Utf8(caption), parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

// The small button right of a combo that drops its entry list.
QToolButton* MakeDropButton(QWidget* parent, const char* name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setArrowType(Qt::DownArrow);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

CDropCombo* MakeTextCombo(QWidget* parent, const char* name) {
    auto* combo = new CDropCombo(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setMinimumWidth(260);
    return combo;
}

// Appends to the combo, so a caller that refills must clear it first. Empty slots are skipped, so
// item numbers need not equal slot numbers: slots "a", "", "b" give items 0 and 1.
void FillList(QComboBox& combo, const CFindHistory& history) {
    for (const CDString& text : history.Slots()) {
        if (!text.IsEmpty()) {
            combo.addItem(ToQString(text));
        }
    }
}

QHBoxLayout* Row(std::initializer_list<QWidget*> widgets, int stretchAfter) {
    auto* row = new QHBoxLayout;
    int index = 0;
    for (QWidget* widget : widgets) {
        row->addWidget(widget);
        // The index is compared before it is raised: 0 puts the stretch after the first widget and
        // pushes the second to the right edge, while -1 never matches and adds none.
        if (index++ == stretchAfter) {
            row->addStretch(1);
        }
    }
    return row;
}

}  // namespace

CFindDlg::CFindDlg(CFindCondition& condition, CKeywordRegistry& registry, const COptions& options,
                   bool archivesAvailable, SearchConfirmer confirm, QWidget* parent)
    : QDialog(parent), m_condition(condition), m_registry(registry), m_options(options), m_confirm(std::move(confirm)) {
    setWindowTitle(Utf8("ゼルク"));
    BuildControls();
    FillControls();
    // Disabling the box does not clear its tick, and ReadControls still reads it, so the stored
    // fArc value is kept when archives are not available.
    m_archives->setEnabled(archivesAvailable);
    FocusKeyword();
}

void CFindDlg::BuildControls() {
    m_keyword = MakeTextCombo(this, "keyword");
    m_keyword->lineEdit()->setMaxLength(CFindCondition::kMaxKeywordChars);
    m_keywordEntries = MakeDropButton(this, "keywordEntries");
    m_method = new QComboBox(this);
    m_method->setObjectName(QStringLiteral("method"));
    QPushButton* methodButton = MakeButton(this, "Method...", "methodButton");
    QPushButton* keyButton = MakeButton(this, "Key...", "keyButton");
    m_type = MakeTextCombo(this, "fileType");
    m_typeEntries = MakeDropButton(this, "typeEntries");
    m_archives = new QCheckBox(Utf8("圧縮ﾌｧｲﾙ内検索(&L)"), this);
    m_archives->setObjectName(QStringLiteral("archives"));
    m_typeButton = MakeButton(this, "Type...", "typeButton");
    // Stays disabled until SetFileKinds supplies the flags, because ChooseFileConditions
    // dereferences m_kinds.
    m_typeButton->setEnabled(false);
    m_area = MakeTextCombo(this, "area");
    m_subDirs = new QCheckBox(Utf8("ｻﾌﾞﾃﾞｨﾚｸﾄﾘ(&S)"), this);
    m_subDirs->setObjectName(QStringLiteral("subDirs"));
    QPushButton* areaButton = MakeButton(this, "Area...", "areaButton");
    QPushButton* zelk = MakeButton(this, "Zelk!", "zelk");
    zelk->setDefault(true);
    QPushButton* cancel = MakeButton(this, "ｷｬﾝｾﾙ", "cancel");
    m_expression = new QCheckBox(Utf8("正規表現(&E)"), this);
    m_expression->setObjectName(QStringLiteral("expression"));

    auto* keywordLabel = new QLabel(Utf8("ｷｰﾜｰﾄﾞ(&K)"), this);
    keywordLabel->setBuddy(m_keyword);
    auto* typeLabel = new QLabel(Utf8("ﾌｧｲﾙﾀｲﾌﾟ(&F)"), this);
    typeLabel->setBuddy(m_type);
    auto* areaLabel = new QLabel(Utf8("ｴﾘｱ(&A)"), this);
    areaLabel->setBuddy(m_area);

    auto* fields = new QGridLayout;
    fields->setColumnStretch(1, 1);
    fields->addWidget(keywordLabel, 0, 0);
    fields->addWidget(m_keyword, 0, 1);
    fields->addWidget(m_keywordEntries, 0, 2);
    fields->addLayout(Row({m_method, methodButton, keyButton}, -1), 1, 1, 1, 2);
    fields->addWidget(typeLabel, 2, 0);
    fields->addWidget(m_type, 2, 1);
    fields->addWidget(m_typeEntries, 2, 2);
    fields->addLayout(Row({m_archives, m_typeButton}, 0), 3, 1, 1, 2);
    fields->addWidget(areaLabel, 4, 0);
    fields->addWidget(m_area, 4, 1, 1, 2);
    fields->addLayout(Row({m_subDirs, areaButton}, 0), 5, 1, 1, 2);
    m_method->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(zelk);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    buttons->addWidget(m_expression);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    // Typing arrives through textEdited and a pick from the list through textActivated. Neither is
    // sent for setEditText, so code that restores the text does not count as a change of keyword.
    connect(m_keyword->lineEdit(), &QLineEdit::textEdited, this, &CFindDlg::KeywordChanged);
    connect(m_keyword, &QComboBox::textActivated, this, &CFindDlg::KeywordChanged);
    // clicked is sent for the user's clicks but not for setChecked, so the update in
    // KeywordChanged does not come back here.
    connect(m_expression, &QCheckBox::clicked, this, [this] { ReadControls(); });
    // Runs inside showPopup, before the list appears, so the history is rebuilt for each ordinary
    // drop.
    m_keyword->SetBeforeDrop([this] { ShowHistory(*m_keyword, m_condition.m_histKeyword); });
    m_type->SetBeforeDrop([this] { ShowHistory(*m_type, m_condition.m_histType); });
    // The references are built at the click, not when the dialog opens, so keywords registered in
    // the meantime are included.
    connect(m_keywordEntries, &QToolButton::clicked, this,
            [this] { DropEntries(*m_keyword, CFindCondition::EntryReferences(m_registry, m_options.metaChars)); });
    connect(m_typeEntries, &QToolButton::clicked, this, [this] { DropEntries(*m_type, m_options.FindFileEnt); });
    connect(methodButton, &QPushButton::clicked, this, &CFindDlg::EditMethods);
    connect(keyButton, &QPushButton::clicked, this, &CFindDlg::EditKeywordEntries);
    connect(m_typeButton, &QPushButton::clicked, this, &CFindDlg::ChooseFileConditions);
    connect(areaButton, &QPushButton::clicked, this, &CFindDlg::ChooseArea);
    connect(zelk, &QPushButton::clicked, this, &CFindDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CFindDlg::reject);
}

void CFindDlg::FillControls() {
    FillList(*m_keyword, m_condition.m_histKeyword);
    // Set after the list is filled, because the first item added to an empty combo becomes current
    // and puts its own text into the box.
    m_keyword->setEditText(ToQString(m_condition.m_strKeyword));
    FillList(*m_type, m_condition.m_histType);
    m_type->setEditText(ToQString(m_condition.m_strType));
    for (const CDString& name : m_condition.m_methodEnt.GetNames()) {
        m_method->addItem(ToQString(name));
    }
    m_method->setCurrentIndex(m_condition.m_methodEnt.GetSelected());
    FillList(*m_area, m_condition.m_histArea);
    // Only the pseudo-area is looked up by its text; otherwise the top entry is selected. If the
    // pseudo-area is item 2, area is 2; if it is absent, findText gives -1 and max turns that into
    // 0. An empty list gets -1, no selection.
    int area = 0;
    if (m_condition.IsPseudoArea(m_condition.m_strArea)) {
        area = std::max(0, m_area->findText(ToQString(m_condition.m_strArea), Qt::MatchExactly));
    }
    m_area->setCurrentIndex(m_area->count() > 0 ? area : -1);
    m_subDirs->setChecked(m_condition.fSubDir != 0);
    m_archives->setChecked(m_condition.fArc != 0);
    m_expression->setChecked(m_condition.fMetaChars != 0);
}

// Converts the three texts into locals and stores nothing until the last check has passed, so a
// failure leaves the condition as it was. With tell false it shows no message, moves no focus and
// skips the type and area checks, which lets half-finished input be kept while another list or
// dialog opens.
bool CFindDlg::ReadControls(bool tell) {
    CDString keyword;
    CDString type;
    CDString area;
    if (!ToCp932(m_keyword->currentText(), keyword)) {
        if (tell) {
            TellNoShiftJis(this);
            FocusKeyword();
        }
        return false;
    }
    if (!ToCp932(m_type->currentText(), type)) {
        if (tell) {
            TellNoShiftJis(this);
            m_type->setFocus();
        }
        return false;
    }
    // Area items come from the history or from a folder taken in Shift-JIS;
    // a typed one may have no Shift-JIS form.
    if (!ToCp932(m_area->currentText(), area)) {
        if (tell) {
            TellNoShiftJis(this);
            m_area->setFocus();
        }
        return false;
    }
    // A typed folder names the folder itself.
    if (!area.IsEmpty() && !m_condition.IsPseudoArea(area) && area.View().back() != '/') {
        area += '/';
    }
    if (tell && !CheckTypeAndArea(type, area)) {
        return false;
    }
    m_condition.m_strKeyword = keyword;
    m_condition.m_strType = type;
    m_condition.m_strArea = area;
    m_condition.fSubDir = m_subDirs->isChecked() ? 1 : 0;
    m_condition.fArc = m_archives->isChecked() ? 1 : 0;
    m_condition.fMetaChars = m_expression->isChecked() ? 1 : 0;
    // The position in the combo serves as the method number, so the combo must list the methods in
    // the order of m_methodEnt.
    m_condition.m_iMethod = m_method->currentIndex();
    return true;
}

// A file type is a list of name patterns: a '/' is refused. A typed area
// must be an existing folder (the narrowing pseudo-area aside).
bool CFindDlg::CheckTypeAndArea(const CDString& type, const CDString& area) {
    // An empty type passes this test, since it contains no slash.
    if (type.View().find('/') != std::string_view::npos) {
        ShowStyledMessage(this, Utf8("ﾌｧｲﾙﾀｲﾌﾟはﾌｧｲﾙ名のﾊﾟﾀｰﾝです。'/' は使えません。\nﾌｫﾙﾀﾞはｴﾘｱで指定してください。"),
                          kMbOk | kMbIconExclamation);
        m_type->setFocus();
        m_type->lineEdit()->selectAll();
        return false;
    }
    // The pseudo-area is tested first because it names no directory and must not be looked up on
    // disk.
    if (!m_condition.IsPseudoArea(area) && !DirExists(area)) {
        ShowStyledMessage(this, MessageText(kMsgAreaMissing), kMbOk | kMbIconInformation);
        m_area->setFocus();
        m_area->lineEdit()->selectAll();
        return false;
    }
    return true;
}

// Selecting the whole text lets the next keystroke replace the old keyword.
void CFindDlg::FocusKeyword() {
    m_keyword->setFocus();
    m_keyword->lineEdit()->selectAll();
}

// Reads, confirms, then closes. A failure in either of the first two steps leaves the dialog open
// for correction, with the focus on a text field.
void CFindDlg::accept() {
    if (!ReadControls()) {
        return;
    }
    CConfirmResult result = m_confirm(m_condition);
    if (!result.Ok()) {
        TellSearchError(result.Error(), this);
        FocusKeyword();
        return;
    }
    // Stored before the next line, which dereferences m_confirmed, and before the dialog closes.
    m_confirmed = result.Search();
    KeepConfirmedChoices(m_condition, *m_confirmed);
    QDialog::accept();
}

void CFindDlg::KeywordChanged(const QString& text) {
    CDString keyword;
    if (!ToCp932(text, keyword)) {
        return;  // told at OK
    }
    m_condition.m_strKeyword = keyword;
    // A true result means that the condition's expression flag may have changed with the keyword,
    // so the check box is brought into line with it.
    if (m_condition.FollowKeyword(m_options.metaChars)) {
        m_expression->setChecked(m_condition.fMetaChars != 0);
    }
}

// Called just before the popup opens, as the before-drop hook of the keyword and type combos.
void CFindDlg::ShowHistory(CDropCombo& combo, const CFindHistory& history) {
    // Saved because clear() and the refill change the edit field; setEditText puts the user's text
    // back at the end.
    const QString text = combo.currentText();
    // Silent, because opening a list must not bring up a message about unfinished input.
    ReadControls(false);
    combo.clear();
    FillList(combo, history);
    combo.setEditText(text);
}

void CFindDlg::DropEntries(CDropCombo& combo, const std::vector<CDString>& entries) {
    // With the list already open, the button closes it, so the same button both opens and closes.
    if (combo.view()->isVisible()) {
        combo.hidePopup();
        return;
    }
    const QString text = combo.currentText();
    ReadControls(false);
    combo.clear();
    for (const CDString& entry : entries) {
        combo.addItem(ToQString(entry));
    }
    combo.setEditText(text);
    combo.setFocus();
    // Drops without the before-drop hook. A plain showPopup would call ShowHistory and replace
    // these entries with the history.
    combo.DropAsFilled();
}

// "Method...": the search method dialog over the method entries; the
// list shows the entries as they are afterwards.
void CFindDlg::EditMethods() {
    ReadControls(false);
    CSearchMethodList& methods = m_condition.m_methodEnt;
    // ReadControls has just taken m_iMethod from the combo, so the dialog starts on the method
    // shown there.
    methods.SetSelected(m_condition.m_iMethod);
    CSearchMethodDlg dialog(methods, this);
    dialog.exec();
    // The result of exec() is not looked at: the list is rebuilt from the method entries however
    // the dialog was closed, and the selection is then taken from them too.
    m_method->clear();
    for (const CDString& name : methods.GetNames()) {
        m_method->addItem(ToQString(name));
    }
    m_method->setCurrentIndex(methods.GetSelected());
    FocusKeyword();
}

// "Key...": the keyword registration dialog with the keyword; the keyword
// comes back into the field, wholly selected.
void CFindDlg::EditKeywordEntries() {
    ReadControls(false);
    CKeywordEntryDlg dialog(m_condition.m_strKeyword, m_registry, m_options.metaChars, CKeywordEntryDlg::kKeywordMode,
                            SaveProfileKeywordEntries, this);
    dialog.exec();
    const QString keyword = ToQString(m_condition.m_strKeyword);
    m_keyword->setEditText(keyword);
    FocusKeyword();
    // setEditText sends no textEdited signal, so the handler is called directly to let the
    // expression flag follow the new keyword.
    KeywordChanged(keyword);
}

// Keeps the address, not a copy, so the flags must live as long as the dialog can use them. The
// button is enabled only once the pointer is set.
void CFindDlg::SetFileKinds(CFileKindFlags& kinds) {
    m_kinds = &kinds;
    m_typeButton->setEnabled(true);
}

// "Type...": the file conditions dialog on the kinds and the date choice.
void CFindDlg::ChooseFileConditions() {
    // The sub-dialog writes to the flags and dates itself on OK and leaves them alone on cancel,
    // so the result of exec() needs no test.
    CFileCondDlg dialog(*m_kinds, m_condition.m_dates, this);
    dialog.exec();
    FocusKeyword();
}

// "Area...": the path dialog, told whether the narrowing search can be
// offered; the chosen area tops the area list and is selected.
void CFindDlg::ChooseArea() {
    // Reads the area alone, because the other controls play no part in choosing a path.
    ToCp932(m_area->currentText(), m_condition.m_strArea);
    const CDString& pseudo = m_condition.PseudoAreaText();
    const NarrowState narrow = NarrowStateFor(m_resultsPresent, m_condition.IsPseudoArea(m_condition.m_strArea));
    CPathDlg dialog(m_condition.m_strArea, narrow, pseudo, this);
    const bool chosen = dialog.Run();
    FocusKeyword();
    // On cancel the area list and its selection stay untouched; the focus has already moved to the
    // keyword.
    if (!chosen) {
        return;
    }
    // The items are taken out as CP932 so that PushAreaItem can place the new path among them; it
    // returns the position to select in the changed list.
    std::vector<CDString> items;
    for (int i = 0; i < m_area->count(); ++i) {
        items.push_back(ToCp932Lossy(m_area->itemText(i)));
    }
    const std::size_t selected = PushAreaItem(items, dialog.Path(), pseudo);
    m_area->clear();
    for (const CDString& item : items) {
        m_area->addItem(ToQString(item));
    }
    // Must come after the refill, during which the first item added becomes current. Selecting an
    // item also puts its text into the edit field, where ReadControls finds it.
    m_area->setCurrentIndex(static_cast<int>(selected));
}
