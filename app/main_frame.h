// CMainFrame: the main window. It builds the menus, the toolbar and the
// accelerators from the command table, shows every command's prompt in
// status pane 0 and its tooltip on the toolbar, keeps the six status
// panes, applies the enabling and check rules to every command, lists the
// recent files on the File menu and asks its owner before it closes.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/command_rules.h"
#include "results/list_entry_view.h"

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
    // The result list's pop-up: display types and sort orders.
    QMenu* ListPopupMenu() const { return m_listPopup; }
    QToolBar* ToolBar() const { return m_toolBar; }

    // Enables and checks every command for `context`.
    void RefreshCommands(const CCommandContext& context);
    // The recent files (display texts), most recent first.
    void SetRecentFiles(const QStringList& paths);

    void SetStatusText(const QString& text, int pane);
    QString StatusText(int pane) const;
    // A found-counter in its pane, right-aligned as the panes show them.
    void ShowCounter(EListCounter counter, uint32_t value);
    void ShowSearchedCount(uint32_t value);
    // Empties panes 1 to 5.
    void ClearCounterPanes();

    // Asked when the window is to close; false keeps it open.
    void SetCloseGuard(std::function<bool()> guard) { m_closeGuard = std::move(guard); }
    void SetAlwaysOnTop(bool on);

signals:
    void commandTriggered(unsigned id);
    void recentFileChosen(int index);
    // A menu is about to open: its commands should show the current state.
    void commandsShown();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void BuildToolBar();
    QAction* MakeAction(unsigned id);

    std::map<unsigned, QAction*> m_actions;
    std::vector<QAction*> m_recentActions;
    QMenu* m_listPopup = nullptr;
    QToolBar* m_toolBar = nullptr;
    std::unique_ptr<CStatusPanes> m_panes;
    std::function<bool()> m_closeGuard;
};
