/*
 * Creates the program's objects in the order they depend on each other, connects window, result
 * list and document by signals, and takes them down again. Start() loads the settings, builds the
 * window and opens a first file. User actions then arrive as signals, act on the document or the
 * settings, and finish with RefreshCommands(), which works out the command state afresh instead of
 * keeping it. Most objects hold references to the one COptions inside m_settings, so that object
 * must outlive them. On the way out CanClose() records the window state and Shutdown() writes it.
 */
#include "app/pelmor_app.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

#include "app/document_commands.h"
#include "app/document_opener.h"
#include "app/find_list.h"
#include "app/list_hit_finder.h"
#include "app/main_frame.h"
#include "app/pelmor_doc.h"
#include "app/pelmor_view.h"
#include "app/profile_settings.h"
#include "app/qt_translations.h"
#include "engine/key_expression.h"
#include "fileaccess/archive_manager.h"
#include "platform/file_ops.h"
#include "results/tag_file.h"
#include "search/search_session.h"
#include "settings/settings_files.h"
#include "widgets/message_box.h"
#include "widgets/qt_text.h"

namespace {

constexpr unsigned kMsgSettingsWrite = 626;  // "ディスクエラー：設定項目を環境ファイルに保管できません。"

COptionsEnvironment Environment() {
    COptionsEnvironment environment;
    // Without a primary screen the sizes keep the defaults of COptionsEnvironment.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        environment.screenWidth = screen->size().width();
        environment.screenHeight = screen->size().height();
    }
    environment.defaultWorkPath = DefaultWorkPath;
    return environment;
}

}  // namespace

// The shell is constructed over m_ui, so m_ui can learn of the shell only here, once both exist.
CPelMorApp::CPelMorApp() { m_ui.SetShell(m_shell); }

CPelMorApp::~CPelMorApp() {
    Shutdown();
    // m_ui is declared before m_frame and so is destroyed after it; clearing the pointer keeps it
    // from referring to a window that is gone.
    m_ui.SetFrame(nullptr);
}

bool CPelMorApp::Start(const QStringList& arguments) {
    InstallQtJapanese();
    m_settings = std::make_unique<CProfileSettings>();
    std::string error;
    if (!m_settings->Load(Environment(), error)) {
        ShowStyledMessage(nullptr, QString::fromUtf8("PelMor を起動できません。\n") + QString::fromStdString(error),
                          kMbOk | kMbIconStop);
        return false;
    }
    const COptions& options = m_settings->m_options;
    m_shell.SetNoErrorBoxes(options.fNoErrDsp != 0);
    // The leading :: is needed because the member function AutoTagPath() hides the free function
    // of that name.
    m_autoTag = ::AutoTagPath(m_settings->ProfileDir());
    m_archives = std::make_unique<CDArchiveManager>();
    StartArchiveManager(*m_archives, options, options.strFTWorkPath);
    m_opener = std::make_unique<CAppDocumentOpener>(m_settings->m_options, m_shell, m_archives.get());
    // Set only after the settings have loaded. If loading fails, Shutdown() sees false and does
    // not write settings that were never read.
    m_started = true;

    BuildWindow();
    m_frame->SetAlwaysOnTop(options.fAlwaysTop != 0);
    if (options.fMaximized) {
        m_frame->showMaximized();
    } else {
        m_frame->show();
    }
    m_view->ClearSelection();
    m_view->setFocus();
    OpenStartFile(arguments);
    // Started without arguments, the window shows the bare program name, even when the automatic
    // tag file has just been opened.
    if (arguments.isEmpty()) {
        m_frame->setWindowTitle(QStringLiteral("PelMor"));
    }
    RefreshCommands();
    return true;
}

void CPelMorApp::BuildWindow() {
    COptions& options = m_settings->m_options;
    // The document comes first because the session, the view and the opener all work on its result
    // store.
    m_document = std::make_unique<CPelmorDoc>(m_shell, m_settings->m_condition);
    m_session = std::make_unique<CSearchSession>(m_shell, m_document->Store(),
                                                 CSearchEnvironment{options, m_settings->m_registry, m_archives.get()});
    m_frame = std::make_unique<CMainFrame>();
    m_ui.SetFrame(m_frame.get());
    m_frame->move(options.left, options.top);
    m_frame->resize(options.width, options.hight);
    // The frame is the parent and owns the view, which is why m_view is a plain pointer and is
    // never deleted here.
    m_view = new CPelmorView(options, m_document->Store(), m_shell, m_frame.get());
    m_frame->setCentralWidget(m_view);
    m_view->SetArchives(m_archives.get());
    CFindList& list = m_view->List();
    list.SetNoKeyword(m_settings->m_condition.m_fNoKeyword != 0);
    // The store was built with the relay before a list existed; from here on the relay has the
    // list as its target.
    m_document->Relay().SetTarget(&list);
    m_frame->AdoptListPopup(list.PopupMenu());
    connect(&list, &CFindList::statusText, m_frame.get(),
            [this](const QString& text) { m_frame->SetStatusText(text, kPaneText); });
    connect(&list, &CFindList::counterChanged, m_frame.get(), &CMainFrame::ShowCounter);
    connect(&list, &CFindList::selectionChanged, this, &CPelMorApp::RefreshCommands);
    m_opener->Attach(list, m_document->Store());
    connect(&list, &CFindList::filesDropped, m_frame.get(), &CMainFrame::DropFiles);
    connect(m_frame.get(), &CMainFrame::listCommandDone, this, &CPelMorApp::RefreshCommands);
    m_fileCommands = std::make_unique<CDocumentCommands>(*m_document, m_settings->m_recent, *m_frame);

    connect(m_frame.get(), &CMainFrame::commandTriggered, this, &CPelMorApp::OnCommand);
    connect(m_frame.get(), &CMainFrame::filesDropped, this, &CPelMorApp::FilesDropped);
    connect(m_frame.get(), &CMainFrame::commandsShown, this, &CPelMorApp::RefreshCommands);
    connect(m_frame.get(), &CMainFrame::recentFileChosen, this, [this](int index) {
        // Opening a file replaces the results, which must not happen under a running search, so
        // the choice is ignored then.
        if (!m_shell.IsSearching()) {
            m_fileCommands->OpenRecent(static_cast<std::size_t>(index));
            ShowRecentFiles();
            RefreshCommands();
        }
    });
    connect(m_document.get(), &CPelmorDoc::titleChanged, this, &CPelMorApp::ShowTitle);
    connect(m_document.get(), &CPelmorDoc::resultsLoaded, this, &CPelMorApp::ResultsLoaded);
    // The guard runs CanClose(), whose answer false keeps the window open.
    m_frame->SetCloseGuard([this] { return CanClose(); });
    ShowRecentFiles();
}

// Arguments win over the automatic tag file. The words "my" and "hits.tag" are joined to "my
// hits.tag" and made absolute; if that has no CP932 form, no file is opened. A path that does not
// exist is passed over without a message.
void CPelMorApp::OpenStartFile(const QStringList& arguments) {
    std::string path;
    if (!arguments.isEmpty()) {
        // The whole command line names the file, blanks included.
        if (!PathToCp932(QFileInfo(arguments.join(QLatin1Char(' '))).absoluteFilePath(), path)) {
            return;
        }
    } else if (m_settings->m_options.fDefTagAuto) {
        path = m_autoTag;
    }
    if (!path.empty() && platform::PathExists(path)) {
        m_fileCommands->OpenPath(path);
        ShowRecentFiles();
    }
}

void CPelMorApp::Shutdown() {
    // Makes a second call harmless: the destructor calls this again after a normal shut-down.
    if (m_shutDown || !m_started) {
        return;
    }
    m_shutDown = true;
    // The archive manager removes its extraction folders; the session and
    // the opener that use it go first.
    m_session.reset();
    m_opener.reset();
    m_archives.reset();
    SaveSettings();
    m_settings->SaveEntryFile();
}

void CPelMorApp::SaveSettings() {
    while (!m_settings->Save()) {
        // Only Retry loops. Abort and Ignore both give up, and the program goes on closing without
        // saved settings.
        if (m_shell.MessageBoxId(kMsgSettingsWrite, kMbAbortRetryIgnore | kMbIconExclamation) != kIdRetry) {
            return;
        }
    }
}

bool CPelMorApp::CanClose() {
    if (m_shell.IsSearching()) {
        m_ui.ShowNotice(QString::fromUtf8("検索中は終了できません。Esc で検索を中止してから終了してください。"));
        return false;
    }
    COptions& options = m_settings->m_options;
    // A successful SaveTo() clears the modified mark, so SaveModified() below does not ask. If
    // writing fails the mark stays, and the user is still asked about unsaved changes.
    if (options.fDefTagAuto) {
        m_document->SaveTo(m_autoTag);
    }
    // pos() includes the window frame and matches move(), while width() and height() exclude it
    // and match resize(), so the rectangle comes back unchanged in BuildWindow(). A window that is
    // only minimized keeps the values stored earlier.
    if (!m_frame->isMinimized() && !m_frame->isMaximized()) {
        options.left = m_frame->pos().x();
        options.top = m_frame->pos().y();
        options.width = m_frame->width();
        options.hight = m_frame->height();
    } else if (m_frame->isMaximized() && m_frame->normalGeometry().isValid()) {
        // The size it had before it was maximized, to come back to.
        options.width = m_frame->normalGeometry().width();
        options.hight = m_frame->normalGeometry().height();
    }
    options.fMaximized = m_frame->isMaximized() ? 1 : 0;
    // Comes last because it may ask the user. Cancel, or a save that fails, returns false and the
    // window stays open.
    return m_document->SaveModified([this] { return m_fileCommands->Save(m_autoTag); });
}

CFindList& CPelMorApp::List() const { return m_view->List(); }

CCommandContext CPelMorApp::CommandContext() const {
    const COptions& options = m_settings->m_options;
    const CListEntryArray& entries = m_document->Store().Entries();
    const CFindList& list = m_view->List();
    CCommandContext context;
    context.searching = m_shell.IsSearching();
    context.entries = entries.GetCount() > 0;
    context.listHasRows = list.HasRows();
    // Without a selected entry, context.selected keeps its default.
    if (const std::optional<uint32_t> selected = list.SelectedEntry()) {
        context.selected = RowLevel(entries, *selected);
    }
    context.alwaysTop = options.fAlwaysTop != 0;
    context.headerBar = options.HeaderBar != 0;
    // isHidden() tells whether the bar itself was switched off. isVisible() would also be false
    // whenever the main window is not shown.
    context.toolBar = !m_frame->ToolBar()->isHidden();
    context.statusBar = !m_frame->statusBar()->isHidden();
    context.searchIcon = options.fIcon != 0;
    context.dragServer = options.fDragServer != 0;
    context.showPaths = options.fDir != 0;
    context.showFiles = options.fFile != 0;
    context.sortKey = entries.m_nSortKey;
    context.preview = options.fPreview != 0;
    return context;
}

void CPelMorApp::RefreshCommands() { m_frame->RefreshCommands(CommandContext()); }

void CPelMorApp::ShowTitle() {
    // With "/a/x.tag" open the title is "x.tag - PelMor". Without a path the untitled name is not
    // shown, only the program name.
    m_frame->setWindowTitle(m_document->PathName().empty() ? QStringLiteral("PelMor")
                                                           : m_document->Title() + QStringLiteral(" - PelMor"));
}

void CPelMorApp::ShowRecentFiles() {
    QStringList paths;
    // The menu hands back an index into this list, which OpenRecent() uses, so the menu must be
    // refreshed after each change to the recent files.
    for (const std::string& path : m_settings->m_recent.Paths()) {
        paths.push_back(ToQString(path));
    }
    m_frame->SetRecentFiles(paths);
}

void CPelMorApp::ResultsLoaded() {
    CFindList& list = m_view->List();
    // Loading has replaced the search condition as well, so the list gets the new flag and hit
    // finder before its rows are rebuilt.
    list.SetNoKeyword(m_settings->m_condition.m_fNoKeyword != 0);
    GiveListHitFinder(list, *m_settings);
    list.Rebuild(false);
    m_frame->ShowCounter(kPaneSearched, m_document->Store().FilesSearched());
    RefreshCommands();
}
