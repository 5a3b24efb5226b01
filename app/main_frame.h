// CMainFrame: the main window. It builds the menus, the toolbar and the
// accelerators from the command table, shows every command's prompt in
// status pane 0 and its tooltip on the toolbar, keeps the six status
// panes, applies the enabling and check rules to every command (the result
// list's pop-up included), lists the recent files on the File menu, takes
// files dropped on it while a search may start, and asks its owner before
// it closes.
#pragma once

#include <QList>
#include <QMainWindow>
#include <QStringList>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/command_rules.h"

class CStatusPanes;
class QMenu;
class QToolBar;

class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The action of a command (nullptr for an unknown id).
    QAction* Action(unsigned id) const;
    // The result list's pop-up menu (display types and sort orders):
    // its actions, which carry their command ids as data and act on the
    // list themselves, join the frame's commands for the enabling and
    // check rules.
    void AdoptListPopup(QMenu* popup);
    QMenu* ListPopupMenu() const { return m_listPopup; }
    QToolBar* ToolBar() const { return m_toolBar; }

    // Enables and checks every command for `context`.
    void RefreshCommands(const CCommandContext& context);
    // The recent files (display texts), most recent first.
    void SetRecentFiles(const QStringList& paths);

    void SetStatusText(const QString& text, int pane);
    QString StatusText(int pane) const;
    // A counter in its pane (1 paths, 2 files, 3 lines, 4 files searched),
    // right-aligned as the panes show them.
    void ShowCounter(int pane, uint32_t value);
    // Empties panes 1 to 5.
    void ClearCounterPanes();

    // Asked when the window is to close; false keeps it open.
    void SetCloseGuard(std::function<bool()> guard) { m_closeGuard = std::move(guard); }
    void SetAlwaysOnTop(bool on);

public slots:
    // Files dropped on the window or on the result list. Taken only while
    // a search may start (the Zelk command is enabled); the owner turns
    // them into a search condition.
    void DropFiles(const QList<QUrl>& urls);

signals:
    void commandTriggered(unsigned id);
    // A command of the list's pop-up was carried out by the list.
    void listCommandDone(unsigned id);
    // Accepted dropped files (see DropFiles).
    void filesDropped(const QList<QUrl>& urls);
    void recentFileChosen(int index);
    // A menu is about to open: its commands should show the current state.
    void commandsShown();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildMenus();
    void BuildToolBar();
    QAction* MakeAction(unsigned id);
    bool TakesDrops() const;

    std::map<unsigned, QAction*> m_actions;
    std::vector<QAction*> m_recentActions;
    QMenu* m_listPopup = nullptr;
    QToolBar* m_toolBar = nullptr;
    std::unique_ptr<CStatusPanes> m_panes;
    std::function<bool()> m_closeGuard;
};
