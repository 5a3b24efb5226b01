// CPelMorApp: the desktop program as a whole. Start-up reads the settings
// and creates the program-wide objects in their order (settings with the
// search condition, histories and keyword entries; the keyword
// expression; the archive manager; the search session), then the tag
// document, the main window with its view and result list, and opens the
// tag file named on the command line or the automatic tag file. It
// dispatches the commands, starts searches (the run itself at the next
// idle moment, on this thread, its message pump keeping the window live),
// keeps the close rules (refused while searching, the automatic tag file
// written, the window rectangle kept) and at shut-down writes the
// settings, once, atomically.
#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <cstdint>
#include <memory>
#include <string>

#include "app/command_rules.h"
#include "app/shell_ui.h"
#include "search/search_shell.h"

class CAppDocumentOpener;
class CDArchiveManager;
class CDocumentCommands;
class CMainFrame;
class CPelmorDoc;
class CFindList;
class CPelmorView;
class CProfileSettings;
class CSearchSession;

class CPelMorApp : public QObject {
    Q_OBJECT

public:
    CPelMorApp();
    ~CPelMorApp() override;

    // Start-up with the command line's arguments (the program name left
    // out): all of them, joined by blanks, name a tag file to open. False,
    // after telling the user, when the settings cannot be read.
    bool Start(const QStringList& arguments);
    // After the main window has closed: removes the archive work folders,
    // writes "PELMOR.INI" (asking again when it cannot) and the keyword
    // entries. Runs once; the destructor calls it when nobody did.
    void Shutdown();

    CMainFrame& Frame() const { return *m_frame; }
    CPelmorView& View() const { return *m_view; }
    CPelmorDoc& Document() const { return *m_document; }
    CFindList& List() const;
    CSearchShell& Shell() { return m_shell; }
    CProfileSettings& Settings() const { return *m_settings; }
    const CSearchSession& Session() const { return *m_session; }
    // Opens the documents of results (Enter, kCmdDocumentView, kCmdEditorView,
    // kCmdLaunchEditor, the text output, rows dragged out).
    CAppDocumentOpener& Opener() const { return *m_opener; }
    const std::string& AutoTagPath() const { return m_autoTag; }

    // The state the enabling rules look at, and the rules applied.
    CCommandContext CommandContext() const;
    void RefreshCommands();

    void OnCommand(unsigned id);

signals:
    // The end-of-search step has run (after a run, a refused start or a
    // cancelled search dialog).
    void searchEnded();

private:
    void BuildWindow();
    void OpenStartFile(const QStringList& arguments);
    bool CanClose();
    void SaveSettings();

    void Zelk();
    // Files dropped on the window or the result list: their names and
    // folder become the search condition and the search dialog opens.
    void FilesDropped(const QList<QUrl>& urls);
    void RunPendingSearch();
    void EndSearch();

    void ToggleAlwaysTop();
    void OpenSelectedDocument(bool forced);
    void ShowTitle();
    void ShowRecentFiles();
    void ResultsLoaded();

    CQtShellUi m_ui;
    CSearchShell m_shell{m_ui};
    // The program-wide objects, in the order of their creation.
    std::unique_ptr<CProfileSettings> m_settings;
    std::unique_ptr<CDArchiveManager> m_archives;
    std::unique_ptr<CAppDocumentOpener> m_opener;
    std::string m_autoTag;
    // The document, then the session over its result store (the session
    // goes before the archive manager, which outlives it).
    std::unique_ptr<CPelmorDoc> m_document;
    std::unique_ptr<CSearchSession> m_session;
    std::unique_ptr<CMainFrame> m_frame;
    CPelmorView* m_view = nullptr;
    std::unique_ptr<CDocumentCommands> m_fileCommands;
    bool m_started = false;
    bool m_shutDown = false;
};
