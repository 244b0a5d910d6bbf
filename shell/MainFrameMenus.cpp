// The frame's menus, their identifiers and shortcuts, and when each command is enabled.
#include <QComboBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QWhatsThis>

#include "shell/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/IconSet.h"
#include "shell/MainFrame.h"
#include "shell/NetworkBar.h"
#include "shell/StatusIconBar.h"
#include "shell/UnitCommandBar.h"

namespace zelvane {

// Makes the frame's commands as QAction objects, files each in m_actions under its numeric
// identifier, and lays them out in the menu bar. createActions has to run before createMenus,
// which looks the actions up, and the tool bars must exist by then because their own toggle
// actions go into the View menu. applyMenuSet and refreshRecentMenu come after that, since they
// touch the submenu, separator and toggles made there. These two decide what is visible; what is
// enabled is left to updateCommandUi. addCommand sets a shortcut only for a non-empty key and
// returns the action for chaining.
QAction* CMainFrame::addCommand(int id, const char* name, const QString& text, const QKeySequence& key) {
  auto* a = new QAction(text, this);
  a->setObjectName(name);
  a->setProperty("commandId", id);
  if (!key.isEmpty()) a->setShortcut(key);
  m_actions.insert(id, a);
  return a;
}

// The get, send and firmware actions are made here but not connected; connectUnitCommands does
// that, with the core objects they work on.
void CMainFrame::createActions() {
  addCommand(ID_FILE_NEW, "ID_FILE_NEW", "&New Project", QKeySequence("Ctrl+N"))->setIcon(icon(IconRole::FileNew));
  addCommand(ID_FILE_OPEN, "ID_FILE_OPEN", "&Open Project...", QKeySequence("Ctrl+O"))->setIcon(icon(IconRole::FileOpen));
  addCommand(ID_FILE_CLOSE, "ID_FILE_CLOSE", "&Close Project");
  addCommand(ID_FILE_SAVE, "ID_FILE_SAVE", "&Save Project", QKeySequence("Ctrl+S"))->setIcon(icon(IconRole::FileSave));
  addCommand(ID_FILE_SAVE_AS, "ID_FILE_SAVE_AS", "Save Project &As...");
  addCommand(ID_GET_PROJECT, "ID_GET_PROJECT", "Get Project From Unit");
  addCommand(ID_SEND_PROJECT, "ID_SEND_PROJECT", "Send Project To Unit");
  addCommand(ID_FILE_PRINT, "ID_FILE_PRINT", "&Print Reports...", QKeySequence("Ctrl+P"))->setIcon(icon(IconRole::FilePrint));
  addCommand(ID_FILE_PRINT_SETUP, "ID_FILE_PRINT_SETUP", "P&rint Setup...");
  addCommand(ID_UPGRADE_CONTROL_UNIT, "ID_UPGRADE_CONTROL_UNIT", "Main Control Unit");
  addCommand(ID_UPGRADE_PANEL, "ID_UPGRADE_PANEL", "Operator Panel");
  addCommand(ID_APP_EXIT, "ID_APP_EXIT", "E&xit");
  // The recent-file actions are made once, without text; refreshRecentMenu names and shows as many
  // as the list fills. Their identifiers run on from ID_FILE_MRU_FILE1, so the numbers after it
  // have to stay free for them. For i = 2 the action is named ID_FILE_MRU_FILE3 and opens
  // recentFiles[2], since the lambda keeps its own copy of i.
  for (int i = 0; i < AppSettings::kRecentFiles; ++i) {
    QAction* a = addCommand(ID_FILE_MRU_FILE1 + i, qPrintable(QString("ID_FILE_MRU_FILE%1").arg(i + 1)), QString());
    connect(a, &QAction::triggered, this, [this, i] { openRecentFile(i); });
  }
  addCommand(ID_EDIT_COM_PORT, "ID_EDIT_COM_PORT", "COM Port...");
  addCommand(ID_EDIT_OPTIONS, "ID_EDIT_OPTIONS", "Options...");
  addCommand(ID_NETWORK_SETTINGS, "ID_NETWORK_SETTINGS", "Network Settings...");
  addCommand(ID_VIEW_MONITOR, "ID_VIEW_MONITOR", "Monitor Window")->setCheckable(true);
  addCommand(ID_HELP_FINDER, "ID_HELP_FINDER", "&Help Topics", QKeySequence(Qt::Key_F1));
  addCommand(ID_CONTEXT_HELP, "ID_CONTEXT_HELP", "What's This?", QKeySequence(Qt::SHIFT | Qt::Key_F1));
  addCommand(ID_APP_ABOUT, "ID_APP_ABOUT", "&About Zelvane...");

  connect(action(ID_FILE_NEW), &QAction::triggered, this, &CMainFrame::onNewCommand);
  connect(action(ID_FILE_OPEN), &QAction::triggered, this, &CMainFrame::onOpenCommand);
  // closeProjects asks about every open project before it closes the first, so one Cancel leaves
  // all the windows open.
  connect(action(ID_FILE_CLOSE), &QAction::triggered, this, [this] { closeProjects(); });
  connect(action(ID_FILE_SAVE), &QAction::triggered, this, &CMainFrame::onSaveCommand);
  connect(action(ID_FILE_SAVE_AS), &QAction::triggered, this, &CMainFrame::onSaveAsCommand);
  connect(action(ID_FILE_PRINT), &QAction::triggered, this, &CMainFrame::onPrintReports);
  connect(action(ID_FILE_PRINT_SETUP), &QAction::triggered, this, &CMainFrame::onPrintSetup);
  // Exit closes the main window as its close box would, so the frame's handling of a close event
  // applies to both.
  connect(action(ID_APP_EXIT), &QAction::triggered, this, &QWidget::close);
  connect(action(ID_EDIT_COM_PORT), &QAction::triggered, this, &CMainFrame::onComPort);
  connect(action(ID_EDIT_OPTIONS), &QAction::triggered, this, &CMainFrame::onOptions);
  connect(action(ID_NETWORK_SETTINGS), &QAction::triggered, this, &CMainFrame::onNetworkSettings);
  connect(action(ID_HELP_FINDER), &QAction::triggered, this, &CMainFrame::onHelp);
  connect(action(ID_CONTEXT_HELP), &QAction::triggered, this, [] { QWhatsThis::enterWhatsThisMode(); });
  connect(action(ID_APP_ABOUT), &QAction::triggered, this, &CMainFrame::onAbout);
  connect(action(ID_VIEW_MONITOR), &QAction::triggered, this, &CMainFrame::toggleMonitor);
}

void CMainFrame::createMenus() {
  m_fileMenu = menuBar()->addMenu("&File");
  m_fileMenu->setObjectName("FileMenu");
  for (int id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_SAVE_AS})
    m_fileMenu->addAction(action(id));
  m_fileMenu->addSeparator();
  m_fileMenu->addAction(action(ID_GET_PROJECT));
  m_fileMenu->addAction(action(ID_SEND_PROJECT));
  m_fileMenu->addSeparator();
  m_fileMenu->addAction(action(ID_FILE_PRINT));
  m_fileMenu->addAction(action(ID_FILE_PRINT_SETUP));
  m_fileMenu->addSeparator();
  m_upgradeMenu = m_fileMenu->addMenu("Upgrade Firmware");
  m_upgradeMenu->setObjectName("UpgradeFirmwareMenu");
  m_upgradeMenu->addAction(action(ID_UPGRADE_CONTROL_UNIT));
  m_upgradeMenu->addAction(action(ID_UPGRADE_PANEL));
  // Kept in a member because refreshRecentMenu hides it while the list is empty.
  m_recentSeparator = m_fileMenu->addSeparator();
  for (int i = 0; i < AppSettings::kRecentFiles; ++i) m_fileMenu->addAction(action(ID_FILE_MRU_FILE1 + i));
  m_fileMenu->addSeparator();
  m_fileMenu->addAction(action(ID_APP_EXIT));

  m_editMenu = menuBar()->addMenu("&Edit");
  m_editMenu->setObjectName("EditMenu");
  m_editMenu->addAction(action(ID_EDIT_COM_PORT));
  m_editMenu->addAction(action(ID_EDIT_OPTIONS));
  m_editMenu->addAction(action(ID_NETWORK_SETTINGS));

  m_viewMenu = menuBar()->addMenu("&View");
  m_viewMenu->setObjectName("ViewMenu");
  // These toggles are not made by addCommand, so the lambda gives them the same object name,
  // commandId property and m_actions entry by hand. Without the entry, applyMenuSet could not look
  // up the Unit Status and Network Control items by identifier. m_viewMenu has to be set before
  // the first call.
  auto bindBar = [this](QAction* toggle, int id, const char* name, const QString& text) {
    toggle->setText(text);
    toggle->setObjectName(name);
    toggle->setProperty("commandId", id);
    m_actions.insert(id, toggle);
    m_viewMenu->addAction(toggle);
  };
  bindBar(m_toolBar->toggleViewAction(), ID_VIEW_TOOLBAR, "ID_VIEW_TOOLBAR", "&Toolbar");
  // A QStatusBar has no toggle action of its own, so one is built here. It is checked before it is
  // connected, so the initial tick does not touch the bar. The link runs one way: hiding the bar
  // by other code would leave the item ticked.
  auto* statusToggle = new QAction("&Status Bar", this);
  statusToggle->setCheckable(true);
  statusToggle->setChecked(true);
  connect(statusToggle, &QAction::toggled, statusBar(), &QWidget::setVisible);
  bindBar(statusToggle, ID_VIEW_STATUS_BAR, "ID_VIEW_STATUS_BAR", "&Status Bar");
  bindBar(m_unitCmdBar->toggleViewAction(), ID_VIEW_UNIT_COMMANDS, "ID_VIEW_UNIT_COMMANDS", "&Unit Commands");
  bindBar(m_statusIconBar->toggleViewAction(), ID_VIEW_UNIT_STATUS, "ID_VIEW_UNIT_STATUS", "Unit Status");
  bindBar(m_networkBar->toggleViewAction(), ID_VIEW_NETWORK_CONTROL, "ID_VIEW_NETWORK_CONTROL", "Network Control");
  m_viewMenu->addAction(action(ID_VIEW_MONITOR));
  // Needs m_viewMenu from above and the log panel from createConnectionViews, whose toggle action
  // it adds.
  addConnectionLogMenu();

  QMenu* help = menuBar()->addMenu("&Help");
  help->setObjectName("HelpMenu");
  help->addAction(action(ID_HELP_FINDER));
  help->addAction(action(ID_APP_ABOUT));
  // An action's shortcut works only once the action belongs to a widget; this one is in no menu,
  // so the frame itself takes it.
  addAction(action(ID_CONTEXT_HELP));  // keyboard only

  // The items are brought up to date just before a menu opens instead of waiting for the next
  // heartbeat. The firmware submenu needs no connection of its own, because its two actions are
  // refreshed when File opens.
  for (QMenu* m : {m_fileMenu, m_editMenu, m_viewMenu})
    connect(m, &QMenu::aboutToShow, this, &CMainFrame::updateCommandUi);
}

// Two menu sets: the short one while no project is open, the full one while
// one is. Network Settings stays in the Edit menu of the full set, so the
// network dialog is reachable.
void CMainFrame::refreshWindowTitle() {
  // activeProject falls back to the topmost project when a dialog has taken the activation, so the
  // title keeps the project's name meanwhile.
  CChildFrame* active = activeProject();
  setWindowTitle(active ? QString("Zelvane - %1").arg(QString::fromStdString(active->document().GetTitle()))
                        : QString("Zelvane"));
}

// To be called whenever a project window comes or goes, as createProjectWindow does; it sets the
// title as well. It changes visibility only, so an item shown here may still be disabled by
// updateCommandUi.
void CMainFrame::applyMenuSet() {
  refreshWindowTitle();
  const bool project = activeProject() != nullptr;
  // Get Project From Unit is not in this list and stays in the menu with no project open. For the
  // two bars only the menu item is hidden, not the bar itself.
  for (int id : {ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_SEND_PROJECT, ID_FILE_PRINT, ID_VIEW_UNIT_STATUS,
                 ID_VIEW_NETWORK_CONTROL, ID_VIEW_MONITOR})
    action(id)->setVisible(project);
  // A submenu or a top-level menu is shown and hidden through the action that stands for it, not
  // through the QMenu, which is the popup.
  m_upgradeMenu->menuAction()->setVisible(project);
  m_editMenu->menuAction()->setVisible(project);
}

// Has to follow every change of recentFiles, because the actions find their file by position: a
// stale menu would show one name and open another file.
void CMainFrame::refreshRecentMenu() {
  const QStringList& files = m_settings.recentFiles;
  for (int i = 0; i < AppSettings::kRecentFiles; ++i) {
    QAction* a = action(ID_FILE_MRU_FILE1 + i);
    const bool used = i < files.size();
    a->setVisible(used);
    // The text holds the position as mnemonic and the bare file name, so a first entry
    // "/jobs/north.prj" reads "&1 north.prj". Two files of the same name in different folders look
    // alike here; the full path in the status tip tells them apart.
    if (used) a->setText(QString("&%1 %2").arg(i + 1).arg(QFileInfo(files[i]).fileName()));
    if (used) a->setStatusTip(files[i]);
  }
  m_recentSeparator->setVisible(!files.isEmpty());
}

// The buttons trigger the menu actions instead of calling the handlers, so button and menu item
// run the same code, and a click does nothing while the action is disabled.
void CMainFrame::connectUnitBar() {
  connect(m_unitCmdBar->getButton(), &QToolButton::clicked, action(ID_GET_PROJECT), &QAction::trigger);
  connect(m_unitCmdBar->sendButton(), &QToolButton::clicked, action(ID_SEND_PROJECT), &QAction::trigger);
  connect(m_unitCmdBar->statusButton(), &QToolButton::clicked, action(ID_VIEW_MONITOR), &QAction::trigger);
}

}  // namespace zelvane
