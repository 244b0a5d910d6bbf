#pragma once
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "shell/AppSettings.h"
#include "editors/ProgramLink.h"
#include "shell/SetupLink.h"

class CMorletDoc;
class QMdiSubWindow;
class QLabel;

namespace zelvane {

class CChildFrame;
class CMonitorDlg;
class ConnectionLogPanel;
class FrameMonitorHost;
class ReportPrinting;
class FrameHost;
class LinkMessageBoxes;
class UnitConnection;
class CSplashDlg;
class CTransferStatusDlg;
class CUpgradeProgressDlg;
class MdiBackground;
class NetworkBar;
class StatusIconBar;
class UnitCommandBar;

// How the program was started; the demo overrides COM1 for one run only.
struct FrameOptions {
  bool demo = false;
  QString demoDevice;        // device COM1 stands for during the demo
  bool showSplash = true;
};

// The main window: menus, toolbar, status bar, the three unit bars, the
// workspace with the project windows, the modeless windows and the 200 ms
// heartbeat. Decisions about the unit come from the core; this class shows
// them and routes commands.
class CMainFrame : public QMainWindow, public SetupLink, public ProgramLink {
  Q_OBJECT
 public:
  explicit CMainFrame(QSettings* store, FrameOptions options = {}, QWidget* parent = nullptr);
  ~CMainFrame() override;

  // --- settings held in memory until exit ---
  AppSettings& settings() { return m_settings; }
  const AppSettings& settings() const { return m_settings; }

  // --- documents ---
  CChildFrame* activeProject() const;
  QList<CChildFrame*> projects() const;
  // The first project at start-up: the file named, or a new one from defaults.
  bool startFirstProject(const QString& path);
  bool newProject();                               // closes the current project first
  bool openProject(const QString& path);           // opens beside what is open
  bool openRecentFile(int index);                  // opens beside the current project
  bool saveProject(CChildFrame* project);
  bool saveProjectAs(CChildFrame* project, const QString& path);
  // Offers every modified project for saving; false when the user cancelled.
  bool queryCloseProjects();
  bool closeProjects();
  bool closeProject(CChildFrame* project);          // with its save prompt
  bool queryCloseProject(CChildFrame* project);
  void setSilentNew() { m_silentNew = true; }

  // --- commands and their enabling ---
  QAction* action(int commandId) const { return m_actions.value(commandId); }
  void updateCommandUi();
  // "Zelvane - <project>" while a project is active, "Zelvane" otherwise.
  void refreshWindowTitle();
  UnitCommandBar* unitCommandBar() const { return m_unitCmdBar; }
  StatusIconBar* statusIconBar() const { return m_statusIconBar; }
  NetworkBar* networkBar() const { return m_networkBar; }
  ConnectionLogPanel* connectionLogPanel() const { return m_connectionLog; }
  // The permanent status bar field with the port and whether the unit is online.
  QLabel* connectionPane() const { return m_connectionPane; }
  CSplashDlg* splash() const { return m_splash; }
  CTransferStatusDlg* transferWindow(bool create = false);
  CUpgradeProgressDlg* upgradeWindow(bool create = false);
  // The Monitor window, once the Monitor Window command has created it.
  CMonitorDlg* monitorWindow() const;
  // The Monitor Window command (STATUS button, View > Monitor Window).
  void toggleMonitor();
  QTimer& heartbeat() { return m_timer; }
  bool linkOpen() const;
  int linkOpenCount() const { return m_linkOpenCount; }
  UnitConnection& unit() { return *m_unit; }
  FrameHost& host() { return *m_host; }
  ReportPrinting& reports() { return *m_reports; }

  // --- Edit menu ---
  void onComPort();
  void applyComPort(int comPort, const std::array<QString, AppSettings::kComPorts>& devices);
  void onOptions();
  void onNetworkSettings();

  // Saves the bar layout and the settings; runs once, when closing really goes ahead.
  void shutDown();

  // --- SetupLink: what the Setup pages reach ---
  uint8_t controlByte(int index) const override;
  void setControlByte(int index, uint8_t value) override;
  void markSendPending() override;
  bool unitSettingsKnown() const override;
  int units() const override { return m_settings.units; }
  void setUnits(int units) override { m_settings.units = units; }
  ProgramLink* programLink() override { return this; }

  // --- ProgramLink: what the Programs page reaches ---
  UnitSession& session() override;
  ProjectTransfer& transfer() override;
  void markProgramsChanged() override;
  void transferStarted() override;
  void openProgram(CMorletDoc& doc, CProgram& program, QWidget* parent) override;

  bool sendPending() const;
  bool systemChanged() const;
  void clearSendPending();

 signals:
  void projectsChanged();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void createBars();
  void placeBarsFirstRun();
  void createActions();
  void createMenus();
  void applyMenuSet();
  void refreshRecentMenu();
  void connectUnitBar();
  void onTimer();
  void applyTickView();
  void connectUnitCommands();
  void loadLinkState();
  void saveLinkState();
  void refreshNetworkBar();
  void onNewCommand();
  void onOpenCommand();
  void onSaveCommand();
  void onSaveAsCommand();
  void onAbout();
  void onPrintSetup();
  void onPrintReports();
  void onHelp();
  QAction* addCommand(int id, const char* name, const QString& text, const QKeySequence& key = {});
  CChildFrame* createProjectWindow(std::unique_ptr<::CMorletDoc> doc);
  // The project window holding the file at `path`, other than `except`.
  CChildFrame* projectWindowFor(const QString& path, const CChildFrame* except = nullptr) const;
  void rememberRecent(const QString& path);
  bool transferRunning() const;
  void openLink();
  void applyPace();
  void onAnswerStep();
  void closeLink();
  void showDocumentMessages(const struct ProjectResult& result);
  // Names the guns of an opened project whose beads break the placement rules.
  void warnOfBeadFaults(const ::CMorletDoc& doc);
  void createConnectionViews();
  void addConnectionLogMenu();
  void showConnectionState();
  void writeSettingsIfAllowed();

  std::unique_ptr<QSettings> m_ownedStore;
  QSettings* m_store;
  FrameOptions m_options;
  AppSettings m_settings;
  MdiBackground* m_mdi = nullptr;
  QToolBar* m_toolBar = nullptr;
  UnitCommandBar* m_unitCmdBar = nullptr;
  StatusIconBar* m_statusIconBar = nullptr;
  NetworkBar* m_networkBar = nullptr;
  ConnectionLogPanel* m_connectionLog = nullptr;
  QLabel* m_connectionPane = nullptr;
  CSplashDlg* m_splash = nullptr;
  QPointer<CTransferStatusDlg> m_dlgTransfer;
  QPointer<CUpgradeProgressDlg> m_dlgUpgrade;
  QPointer<CMonitorDlg> m_monitor;
  std::unique_ptr<FrameMonitorHost> m_monitorHost;
  QHash<int, QAction*> m_actions;
  QMenu* m_fileMenu = nullptr;
  QMenu* m_editMenu = nullptr;
  QMenu* m_viewMenu = nullptr;
  QMenu* m_upgradeMenu = nullptr;
  QAction* m_recentSeparator = nullptr;
  QTimer m_timer;
  QTimer m_answerTimer;  // steps between heartbeats at the answer pace
  int m_untitledCount = 0;
  bool m_silentNew = true;
  bool m_shutDown = false;
  int m_linkOpenCount = 0;
  std::unique_ptr<FrameHost> m_host;
  std::unique_ptr<UnitConnection> m_unit;
  LinkMessageBoxes* m_linkMessages = nullptr;
  std::unique_ptr<ReportPrinting> m_reports;
};

}  // namespace zelvane
