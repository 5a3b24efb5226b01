#include "app/pelmor_app.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

#include "app/about_box.h"
#include "app/command_ids.h"
#include "app/command_table.h"
#include "app/document_commands.h"
#include "app/document_opener.h"
#include "app/find_dlg.h"
#include "app/help_page.h"
#include "app/keyword_compile.h"
#include "app/main_frame.h"
#include "app/message_box.h"
#include "app/pelmor_doc.h"
#include "app/pelmor_view.h"
#include "app/profile_settings.h"
#include "app/qt_text.h"
#include "app/result_pane.h"
#include "app/result_placeholder.h"
#include "app/row_options.h"
#include "app/search_runner.h"
#include "app/settings/settings_files.h"
#include "app/text_output_command.h"
#include "engine/key_expression.h"
#include "fileaccess/archive_manager.h"
#include "fileaccess/dir_helpers.h"
#include "platform/file_ops.h"
#include "results/tag_file.h"

namespace {

constexpr unsigned kMsgSettingsWrite = 626;  // "ディスクエラー：設定項目を環境ファイルに保管できません。"

COptionsEnvironment Environment() {
    COptionsEnvironment environment;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        environment.screenWidth = screen->size().width();
        environment.screenHeight = screen->size().height();
    }
    environment.defaultWorkPath = DefaultWorkPath;
    return environment;
}

}  // namespace

CPelMorApp::CPelMorApp() { m_ui.SetShell(m_shell); }

CPelMorApp::~CPelMorApp() {
    Shutdown();
    m_ui.SetFrame(nullptr);
}

bool CPelMorApp::Start(const QStringList& arguments) {
    m_settings = std::make_unique<CProfileSettings>();
    std::string error;
    if (!m_settings->Load(Environment(), error)) {
        ShowStyledMessage(nullptr, QString::fromUtf8("PelMor を起動できません。\n") + QString::fromStdString(error),
                          kMbOk | kMbIconStop);
        return false;
    }
    const COptions& options = m_settings->m_options;
    m_shell.SetNoErrorBoxes(options.fNoErrDsp != 0);
    m_autoTag = ::AutoTagPath(m_settings->ProfileDir());
    m_expression = std::make_unique<CKeyExpression>();
    m_archives = std::make_unique<CDArchiveManager>();
    m_archives->Hooks().typeFlag = [this](int type) { return m_settings->m_options.IsArcTypeEnabled(type) != 0; };
    m_archives->CreateHandlers(options.strFTWorkPath.c_str());
    m_started = true;

    BuildWindow();
    m_frame->SetAlwaysOnTop(options.fAlwaysTop != 0);
    m_frame->show();
    m_view->ClearSelection();
    OpenStartFile(arguments);
    if (arguments.isEmpty()) {
        m_frame->setWindowTitle(QStringLiteral("PelMor"));
    }
    RefreshCommands();
    return true;
}

void CPelMorApp::BuildWindow() {
    COptions& options = m_settings->m_options;
    m_document = std::make_unique<CPelmorDoc>(m_shell, m_settings->m_condition);
    m_frame = std::make_unique<CMainFrame>();
    m_ui.SetFrame(m_frame.get());
    m_frame->move(options.left, options.top);
    m_frame->resize(options.width, options.hight);
    m_view = new CPelmorView(options, m_frame.get());
    m_frame->setCentralWidget(m_view);
    auto* pane = new CResultPlaceholder(
        m_document->Store(), options, m_settings->m_condition,
        [this](EListCounter counter, uint32_t value) { m_frame->ShowCounter(counter, value); });
    m_view->SetPane(pane);
    m_document->Relay().SetTarget(&pane->RowSink());
    m_fileCommands = std::make_unique<CDocumentCommands>(*m_document, m_settings->m_recent, *m_frame);

    connect(m_frame.get(), &CMainFrame::commandTriggered, this, &CPelMorApp::OnCommand);
    connect(m_frame.get(), &CMainFrame::commandsShown, this, &CPelMorApp::RefreshCommands);
    connect(m_frame.get(), &CMainFrame::recentFileChosen, this, [this](int index) {
        if (!m_shell.IsSearching()) {
            m_fileCommands->OpenRecent(static_cast<std::size_t>(index));
            ShowRecentFiles();
            RefreshCommands();
        }
    });
    connect(m_document.get(), &CPelmorDoc::titleChanged, this, &CPelMorApp::ShowTitle);
    connect(m_document.get(), &CPelmorDoc::resultsLoaded, this, &CPelMorApp::ResultsLoaded);
    m_frame->SetCloseGuard([this] { return CanClose(); });
    ShowRecentFiles();
}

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
    if (m_shutDown || !m_started) {
        return;
    }
    m_shutDown = true;
    // The archive manager removes its extraction folders.
    m_archives.reset();
    m_runner = nullptr;
    SaveSettings();
    m_settings->SaveKeywordEntries();
}

void CPelMorApp::SaveSettings() {
    while (!m_settings->Save()) {
        if (m_shell.MessageBoxId(kMsgSettingsWrite, kMbAbortRetryIgnore | kMbIconExclamation) != kIdRetry) {
            return;
        }
    }
}

bool CPelMorApp::CanClose() {
    if (m_shell.IsSearching()) {
        return false;
    }
    COptions& options = m_settings->m_options;
    if (options.fDefTagAuto) {
        m_document->SaveTo(m_autoTag);
    }
    if (!m_frame->isMinimized() && !m_frame->isMaximized()) {
        options.left = m_frame->pos().x();
        options.top = m_frame->pos().y();
        options.width = m_frame->width();
        options.hight = m_frame->height();
    }
    return m_document->SaveModified([this] { return m_fileCommands->Save(m_autoTag); });
}

CCommandContext CPelMorApp::CommandContext() const {
    const COptions& options = m_settings->m_options;
    const CListEntryArray& entries = m_document->Store().Entries();
    const IResultPane& pane = m_view->Pane();
    CCommandContext context;
    context.searching = m_shell.IsSearching();
    context.entries = entries.GetCount() > 0;
    context.listHasRows = pane.HasRows();
    if (const std::optional<uint32_t> selected = pane.SelectedEntry()) {
        context.selected = RowLevel(entries, *selected);
    }
    context.alwaysTop = options.fAlwaysTop != 0;
    context.headerBar = options.HeaderBar != 0;
    context.toolBar = !m_frame->ToolBar()->isHidden();
    context.statusBar = !m_frame->statusBar()->isHidden();
    context.searchIcon = options.fIcon != 0;
    context.dragServer = options.fDragServer != 0;
    context.showPaths = options.fDir != 0;
    context.showFiles = options.fFile != 0;
    context.sortKey = entries.m_nSortKey;
    return context;
}

void CPelMorApp::RefreshCommands() { m_frame->RefreshCommands(CommandContext()); }

void CPelMorApp::OnCommand(unsigned id) {
    const CCommandSpec* command = FindCommand(id);
    // A key or button may arrive before the commands were refreshed.
    if (!command || !IsCommandEnabled(command->enable, CommandContext())) {
        RefreshCommands();
        return;
    }
    COptions& options = m_settings->m_options;
    switch (id) {
    case kCmdOpen:
        m_fileCommands->Open();
        ShowRecentFiles();
        break;
    case kCmdSave:
        m_fileCommands->Save(m_autoTag);
        ShowRecentFiles();
        break;
    case kCmdSaveAs:
        m_fileCommands->SaveAs();
        ShowRecentFiles();
        break;
    case kCmdExit:
        m_frame->close();
        break;
    case kCmdAlwaysTop:
        ToggleAlwaysTop();
        break;
    case kCmdZelk:
        Zelk();
        break;
    case kCmdStop:
        m_shell.StopSearch();
        break;
    case kCmdDocumentView:
    case kCmdEditorView:
        OpenSelectedDocument();
        break;
    case kCmdClearSelection:
        m_view->ClearSelection();
        break;
    case kCmdTextOutput:
        RunTextOutput(m_frame.get(), m_document->Store(), RowOptionsFrom(options, m_settings->m_condition),
                      m_settings->ProfileDir());
        break;
    case kCmdFoldPaths:
        m_view->Fold(false, false);
        break;
    case kCmdFoldFiles:
        m_view->Fold(true, false);
        break;
    case kCmdShowAll:
        m_view->Fold(true, true);
        break;
    case kCmdHeaderBar:
        m_view->ToggleHeaderBar();
        break;
    case kCmdToolBar:
        m_frame->ToolBar()->setVisible(m_frame->ToolBar()->isHidden());
        break;
    case kCmdStatusBar:
        m_frame->statusBar()->setVisible(m_frame->statusBar()->isHidden());
        break;
    case kCmdListFont:
        m_view->ChooseListFont();
        break;
    case kCmdSearchIcon:
        options.fIcon = options.fIcon ? 0 : 1;
        break;
    case kCmdDragServer:
        options.fDragServer = options.fDragServer ? 0 : 1;
        break;
    case kCmdHelp:
        ShowHelpPage(m_frame.get());
        break;
    case kCmdAbout:
        ShowAboutBox(m_frame.get());
        break;
    case kCmdTreeType:
    case kCmdPathType:
    case kCmdListType:
    case kCmdFileType:
        m_view->SetDisplayType(static_cast<EDisplayType>(command->checkArgument));
        break;
    case kCmdSortName:
    case kCmdSortExt:
    case kCmdSortSize:
    case kCmdSortDate:
        m_view->Sort(command->checkArgument);
        break;
    default:
        // The editor, the options, the keyword registration, the colour
        // and the search log dialogs are not part of the program yet.
        ShowNotAvailable(m_frame.get());
        break;
    }
    RefreshCommands();
}

void CPelMorApp::Zelk() {
    // The compiler's message stands over the search dialog.
    const auto compile = [this](const CDString& keyword) {
        return CompileKeywordOrTell(*m_expression, keyword, m_settings->m_options.metaChars,
                                    m_settings->m_registry, QApplication::activeModalWidget());
    };
    CFindDlg dialog(m_settings->m_condition, m_settings->m_registry, m_settings->m_options,
                    m_archives->IsAnyTypeEnabled(), compile, m_frame.get());
    if (dialog.exec() != QDialog::Accepted) {
        EndSearch();
        return;
    }
    m_shell.StartSearch();
    RefreshCommands();
    if (!m_runner) {
        ShowNotAvailable(m_frame.get());
        EndSearch();
        return;
    }
    if (!m_runner->Prepare()) {
        EndSearch();
        return;
    }
    if (m_settings->m_options.fIcon) {
        m_frame->showMinimized();
    }
    QMetaObject::invokeMethod(this, &CPelMorApp::RunPendingSearch, Qt::QueuedConnection);
}

void CPelMorApp::RunPendingSearch() {
    if (!m_shell.IsSearching() || !m_runner) {
        EndSearch();
        return;
    }
    m_ui.WatchEscape(true);
    m_runner->Run();
    m_ui.WatchEscape(false);
    EndSearch();
}

void CPelMorApp::EndSearch() {
    m_shell.StopSearch();
    if (m_frame->isMinimized() && m_settings->m_options.fIcon) {
        m_frame->showNormal();
    }
    // The current folder follows the document, else the profile folder:
    // Save as proposes its names there.
    const std::string& path = m_document->PathName();
    const std::string dir = path.substr(0, path.rfind('/') + 1);
    if (dir.empty() || !SetCurDir(dir.c_str())) {
        SetCurDir(m_settings->ProfileDir().c_str());
    }
    RefreshCommands();
}

void CPelMorApp::ToggleAlwaysTop() {
    COptions& options = m_settings->m_options;
    options.fAlwaysTop = options.fAlwaysTop ? 0 : 1;
    m_frame->SetAlwaysOnTop(options.fAlwaysTop != 0);
}

void CPelMorApp::OpenSelectedDocument() {
    if (const std::optional<uint32_t> selected = m_view->Pane().SelectedEntry()) {
        OpenEntryDocument(m_document->Store().Entries(), *selected);
    }
}

void CPelMorApp::ShowTitle() {
    m_frame->setWindowTitle(m_document->PathName().empty() ? QStringLiteral("PelMor")
                                                           : m_document->Title() + QStringLiteral(" - PelMor"));
}

void CPelMorApp::ShowRecentFiles() {
    QStringList paths;
    for (const std::string& path : m_settings->m_recent.Paths()) {
        paths.push_back(ToQString(path));
    }
    m_frame->SetRecentFiles(paths);
}

void CPelMorApp::ResultsLoaded() {
    m_view->Pane().Rebuild(false);
    m_frame->ShowSearchedCount(m_document->Store().FilesSearched());
    RefreshCommands();
}
