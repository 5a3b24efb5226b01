/*
 * Turns the command table into actions and keeps them in one map, m_actions, keyed by command id.
 * The constructor makes the actions first and then places the same objects in the menus and the
 * toolbar, so a change to one shows wherever it appears. When triggered, these actions only emit a
 * signal with their id, and the work is left to whoever is connected. RefreshCommands brings the
 * current state back into the actions, and file drops follow the enabled state of one of them. The
 * list's pop-up actions join the map later, through AdoptListPopup.
 */
#include "app/main_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>

#include "app/command_ids.h"
#include "app/command_table.h"
#include "app/status_panes.h"
#include "search/search_shell.h"

namespace {

constexpr int kToolButtonSize = 24;
constexpr int kToolIconSize = 18;

QString Utf8(const char* text) { return QString::fromUtf8(text); }

}  // namespace

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("mainFrame"));
    setWindowTitle(QStringLiteral("PelMor"));
    setWindowIcon(QIcon(QStringLiteral(":/images/pelmor.svg")));
    for (const CCommandEntry& command : CommandTable()) {
        // The pop-up's commands get no action here; until AdoptListPopup runs, Action() returns
        // nullptr for them.
        if (command.menu != EMenu::ListPopup) {
            MakeAction(command.id);
        }
    }
    // Menus and toolbar fetch their actions with at(), which throws for a missing id, so the loop
    // above has to come first.
    BuildMenus();
    BuildToolBar();
    m_panes = std::make_unique<CStatusPanes>(*statusBar());
    ClearCounterPanes();
    setAcceptDrops(true);
}

// Defined here because the header only declares CStatusPanes, and destroying the unique_ptr needs
// the complete type.
CMainFrame::~CMainFrame() = default;

QAction* CMainFrame::MakeAction(unsigned id) {
    // The result is dereferenced unchecked, so `id` must be in the command table.
    const CCommandEntry& command = *FindCommand(id);
    auto* action = new QAction(Utf8(MenuCaption(command.caption, command.accessKey, command.hint).c_str()), this);
    action->setObjectName(QStringLiteral("command%1").arg(id));
    if (*command.key) {
        action->setShortcut(QKeySequence(QString::fromLatin1(command.key)));
        action->setShortcutContext(Qt::WindowShortcut);
    }
    action->setStatusTip(Utf8(command.prompt));
    if (*command.tooltip) {
        action->setToolTip(Utf8(command.tooltip));
    }
    if (*command.icon) {
        action->setIcon(QIcon(QStringLiteral(":/images/") + QLatin1String(command.icon)));
    }
    action->setCheckable(command.check != ECheck::None);
    connect(action, &QAction::triggered, this, [this, id] { emit commandTriggered(id); });
    // Keys work wherever the command sits, even outside the menu bar.
    addAction(action);
    m_actions[id] = action;
    return action;
}

void CMainFrame::BuildMenus() {
    for (const CMenuEntry& menuEntry : MenuTable()) {
        if (menuEntry.menu == EMenu::ListPopup) {
            continue;  // the list's own (AdoptListPopup)
        }
        QMenu* menu = menuBar()->addMenu(Utf8(MenuCaption(menuEntry.caption, menuEntry.accessKey, "").c_str()));
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::commandsShown);
        for (const CCommandEntry& command : CommandTable()) {
            if (command.menu != menuEntry.menu) {
                continue;
            }
            // Four hidden entries go in just before the caption's own action. SetRecentFiles later
            // fills and shows as many as it has paths for.
            if (command.id == kCmdRecentFile) {
                for (int i = 0; i < 4; ++i) {
                    auto* recent = new QAction(this);
                    recent->setObjectName(QStringLiteral("recentFile%1").arg(i + 1));
                    recent->setVisible(false);
                    connect(recent, &QAction::triggered, this, [this, i] { emit recentFileChosen(i); });
                    menu->addAction(recent);
                    m_recentActions.push_back(recent);
                }
            }
            menu->addAction(m_actions.at(command.id));
            if (command.separatorAfter) {
                menu->addSeparator();
            }
        }
    }
    // The recent-file caption stands greyed until a file is listed.
    m_actions.at(kCmdRecentFile)->setEnabled(false);
}

void CMainFrame::BuildToolBar() {
    m_toolBar = addToolBar(Utf8("ﾂｰﾙﾊﾞｰ"));
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setIconSize(QSize(kToolIconSize, kToolIconSize));
    std::vector<const CCommandEntry*> buttons;
    for (const CCommandEntry& command : CommandTable()) {
        // A positive number is the button's position on the toolbar, and the sort below orders by
        // it. Zero keeps a command off the toolbar.
        if (command.toolbar > 0) {
            buttons.push_back(&command);
        }
    }
    std::sort(buttons.begin(), buttons.end(),
              [](const CCommandEntry* a, const CCommandEntry* b) { return a->toolbar < b->toolbar; });
    for (const CCommandEntry* command : buttons) {
        QAction* action = m_actions.at(command->id);
        m_toolBar->addAction(action);
        m_toolBar->widgetForAction(action)->setFixedSize(kToolButtonSize, kToolButtonSize);
        // The separator list holds toolbar positions, not command ids.
        if (std::find(std::begin(kToolbarSeparatorsAfter), std::end(kToolbarSeparatorsAfter), command->toolbar) !=
            std::end(kToolbarSeparatorsAfter)) {
            m_toolBar->addSeparator();
        }
    }
}

void CMainFrame::AdoptListPopup(QMenu* popup) {
    m_listPopup = popup;
    for (QAction* action : popup->actions()) {
        if (action->isSeparator()) {
            continue;
        }
        // An action without a number in its data would be filed under id 0, because toUInt()
        // returns 0 then.
        const unsigned id = action->data().toUInt();
        m_actions[id] = action;
        connect(action, &QAction::triggered, this, [this, id] { emit listCommandDone(id); });
    }
}

QAction* CMainFrame::Action(unsigned id) const {
    const auto found = m_actions.find(id);
    return found == m_actions.end() ? nullptr : found->second;
}

void CMainFrame::RefreshCommands(const CCommandContext& context) {
    for (const CCommandEntry& command : CommandTable()) {
        const auto found = m_actions.find(command.id);
        // The recent-file caption is left out because the constructor disables it for good and
        // SetRecentFiles controls its visibility. Pop-up commands have no action until the pop-up
        // is adopted.
        if (command.id == kCmdRecentFile || found == m_actions.end()) {
            continue;
        }
        QAction* action = found->second;
        action->setEnabled(IsCommandEnabled(command.enable, context));
        if (action->isCheckable()) {
            // setChecked() does not emit triggered(), so refreshing the check marks cannot run a
            // command.
            action->setChecked(IsCommandChecked(command.check, command.checkArgument, context));
        }
    }
}

void CMainFrame::SetRecentFiles(const QStringList& paths) {
    for (int i = 0; i < static_cast<int>(m_recentActions.size()); ++i) {
        QAction* recent = m_recentActions[static_cast<size_t>(i)];
        recent->setVisible(i < paths.size());
        if (i < paths.size()) {
            // The first path gets "&1 " before it, so its digit works as the menu's access key.
            // The path is filled in last, so a "%1" inside it stays as it is.
            recent->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(paths[i]));
        }
    }
    // The caption and the file entries take turns: with two paths, entries 1 and 2 show and the
    // caption is hidden; with none, only the caption shows.
    m_actions.at(kCmdRecentFile)->setVisible(paths.isEmpty());
}

void CMainFrame::SetStatusText(const QString& text, int pane) { m_panes->SetText(pane, text); }

QString CMainFrame::StatusText(int pane) const { return m_panes->Text(pane); }

void CMainFrame::ShowCounter(int pane, uint32_t value) {
    // "%3d" paths, "%4d" files, "%5d" lines, "%6d" files searched.
    if (pane >= kPanePaths && pane <= kPaneSearched) {
        // The field width follows from the pane number: pane 1 pads to 3 characters, so 7 becomes
        // "  7", and pane 4 pads to 6. A longer number is not cut.
        m_panes->SetText(pane, QStringLiteral("%1").arg(value, pane + 2));
    }
}

void CMainFrame::ClearCounterPanes() { m_panes->ClearCounters(); }

void CMainFrame::SetAlwaysOnTop(bool on) {
    // Changing a window flag hides a visible window, so the state is read beforehand and show()
    // brings the window back. A window not yet shown stays hidden.
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible) {
        show();
    }
}

// This is the state set by the last RefreshCommands, so drops are only as current as that call.
bool CMainFrame::TakesDrops() const { return m_actions.at(kCmdZelk)->isEnabled(); }

void CMainFrame::DropFiles(const QList<QUrl>& urls) {
    // The test is repeated here because the slot can be called directly, without passing through
    // dropEvent.
    if (TakesDrops() && !urls.isEmpty()) {
        emit filesDropped(urls);
    }
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (TakesDrops() && event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void CMainFrame::dropEvent(QDropEvent* event) {
    // Asked again at the drop, since the command may have been disabled after the drag entered the
    // window.
    if (!TakesDrops() || !event->mimeData()->hasUrls()) {
        return;
    }
    event->acceptProposedAction();
    DropFiles(event->mimeData()->urls());
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // With no guard set, the window closes without asking.
    if (m_closeGuard && !m_closeGuard()) {
        event->ignore();
        return;
    }
    event->accept();
}
