#include "shell/MainFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>

#include "connection/ConnectionLogPanel.h"
#include "reports/ReportPrinting.h"
#include "shell/AboutDlg.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/FrameHost.h"
#include "shell/FrameMonitorHost.h"
#include "shell/LinkMessages.h"
#include "session/UnitConnection.h"
#include "shell/IconSet.h"
#include "shell/MdiBackground.h"
#include "shell/NetworkBar.h"
#include "shell/SerialPortList.h"
#include "shell/SettingsDialogs.h"
#include "shell/SplashDlg.h"
#include "shell/StatusIconBar.h"
#include "shell/TransferStatusDlg.h"
#include "shell/UnitCommandBar.h"
#include "shell/UpgradeProgressDlg.h"

namespace zelvane {
namespace {
constexpr int kTickMs = 200;
constexpr const char* kBarStateKey = "BarStates/State";
constexpr const char* kBarGeometryKey = "BarStates/Geometry";
}  // namespace

CMainFrame::CMainFrame(QSettings* store, FrameOptions options, QWidget* parent)
    : QMainWindow(parent), m_store(store), m_options(std::move(options)) {
  if (!m_store) {
    m_ownedStore.reset(openSettingsStore());
    m_store = m_ownedStore.get();
  }
  setObjectName("MainFrame");
  setWindowTitle("Zelvane");
  setWindowIcon(icon(IconRole::App));
  m_mdi = new MdiBackground(this);
  setCentralWidget(m_mdi);
  connect(m_mdi, &QMdiArea::subWindowActivated, this, [this] {
    applyMenuSet();
    updateCommandUi();
  });

  m_reports = std::make_unique<ReportPrinting>();
  createActions();
  createBars();
  createConnectionViews();
  createMenus();
  statusBar()->showMessage("Ready");
  for (const char* indicator : {"CAP", "NUM", "SCRL"}) {
    auto* pane = new QLabel(indicator, this);
    pane->setObjectName(QString("Indicator%1").arg(indicator));
    pane->setEnabled(false);  // lock-key states are not visible to a portable program
    statusBar()->addPermanentWidget(pane);
  }

  m_host = std::make_unique<FrameHost>(*this);
  m_unit = std::make_unique<UnitConnection>(*m_host, *m_host,
                                            QCoreApplication::applicationDirPath().toStdString(),
                                            QDir::currentPath().toStdString());
  connectUnitCommands();
  m_settings = readSettings(*m_store);
  if (m_options.demo) {
    // The demo works on its own simulated unit: COM1 points at it for this run
    // only, and it always reads the unit's project so there is something to see.
    m_settings.comPort = 1;
    m_settings.portDevice[0] = m_options.demoDevice;
    m_settings.autoLoad = true;
  }
  placeBarsFirstRun();
  restoreState(m_store->value(kBarStateKey).toByteArray());
  loadLinkState();
  refreshRecentMenu();

  if (m_options.showSplash) {
    m_splash = new CSplashDlg(this);
    m_splash->showCentered();
  }
  connect(&m_timer, &QTimer::timeout, this, &CMainFrame::onTimer);
  m_timer.start(kTickMs);
  connect(&m_answerTimer, &QTimer::timeout, this, &CMainFrame::onAnswerStep);
  applyPace();
  m_linkMessages = new LinkMessageBoxes(this);
  openLink();
  applyMenuSet();
  updateCommandUi();
}

CMainFrame::~CMainFrame() {
  // A frame destroyed without a normal close (tests, a failed start) still
  // stops the heartbeat before the link goes away, and keeps the settings.
  m_timer.stop();
  // The project windows go after this part of the frame: nothing of theirs may call back.
  m_mdi->disconnect(this);
  // Every project window still alive, including one already closed and only
  // waiting for its deferred deletion (the workspace no longer lists those).
  for (CChildFrame* project : findChildren<CChildFrame*>()) {
    project->onDestroyed = nullptr;
    project->queryClose = nullptr;
  }
  if (!m_shutDown) {
    closeLink();
    writeSettingsIfAllowed();
  }
  delete m_linkMessages;  // before the link library could call it again
  m_linkMessages = nullptr;
}

void CMainFrame::createBars() {
  m_toolBar = new QToolBar("Toolbar", this);
  m_toolBar->setObjectName("ToolBar");
  m_toolBar->setIconSize(QSize(20, 20));
  for (int id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE}) m_toolBar->addAction(action(id));
  m_toolBar->addSeparator();
  // The toolbar's print button stays while no project is open (the short File
  // menu has no Print Reports then) and says why there is nothing to print.
  QAction* toolbarPrint = m_toolBar->addAction(icon(IconRole::FilePrint), "Print Reports");
  toolbarPrint->setObjectName("ID_FILE_PRINT_TOOLBAR");
  toolbarPrint->setProperty("commandId", static_cast<int>(ID_FILE_PRINT));
  connect(toolbarPrint, &QAction::triggered, this, &CMainFrame::onPrintReports);
  m_unitCmdBar = new UnitCommandBar(this);
  m_statusIconBar = new StatusIconBar(this);
  m_networkBar = new NetworkBar(this);
  connectUnitBar();
}

void CMainFrame::placeBarsFirstRun() {
  // The layout of the first run; a stored layout replaces it right after.
  addToolBar(Qt::TopToolBarArea, m_toolBar);
  addToolBar(Qt::TopToolBarArea, m_unitCmdBar);
  addDockWidget(Qt::RightDockWidgetArea, m_statusIconBar);
  addDockWidget(Qt::RightDockWidgetArea, m_networkBar);
  addDockWidget(Qt::BottomDockWidgetArea, m_connectionLog);
  m_connectionLog->hide();
  const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                        : QRect(0, 0, 1280, 800);
  m_statusIconBar->setFloating(true);
  m_statusIconBar->resize(72, 150);  // narrow enough to stay on the screen at its place
  m_statusIconBar->move(screen.width() - 80, 200);
  m_networkBar->setFloating(true);
  m_networkBar->move(screen.width() - 250, 80);
}

CTransferStatusDlg* CMainFrame::transferWindow(bool create) {
  if (!m_dlgTransfer && create) m_dlgTransfer = new CTransferStatusDlg(this);
  return m_dlgTransfer;
}

void CMainFrame::openLink() {
  const int port = m_settings.comPort;
  const QString device = m_settings.portDevice[port - 1];
  ++m_linkOpenCount;
  // Opened or not (no such port on this computer: the program runs on, the
  // unit stays off line), the status bar's connection field says which
  // device and why, and keeps saying it.
  m_unit->open(port, device.toStdString());
  showConnectionState();
}

void CMainFrame::closeLink() { m_unit->close(); }

bool CMainFrame::linkOpen() const { return m_unit->isOpen(); }

void CMainFrame::onComPort() {
  CComPortDlg dlg(m_settings.comPort, m_settings.portDevice, listSerialDevices(), this);
  if (dlg.exec() != QDialog::Accepted) return;
  applyComPort(dlg.comPort(), dlg.devices());
}

void CMainFrame::applyComPort(int comPort, const std::array<QString, AppSettings::kComPorts>& devices) {
  m_settings.comPort = comPort;
  m_settings.portDevice = devices;
  m_unit->session().state().m_bOnline = false;
  // Even an unchanged choice reopens the link: that is how a technician
  // retries a cable that was plugged in late.
  closeLink();
  openLink();
  updateCommandUi();
}

void CMainFrame::onOptions() {
  COptionsDlg dlg(m_settings.audibleAlarm, m_settings.autoLoad, this);
  dlg.setAnswerPaced(!m_settings.steadyPace);
  if (dlg.exec() != QDialog::Accepted) return;
  m_settings.audibleAlarm = dlg.audibleAlarm();
  m_settings.autoLoad = dlg.autoLoad();
  m_settings.steadyPace = !dlg.answerPaced();
  applyPace();
  m_unit->session().state().m_bAudibleAlarm = m_settings.audibleAlarm;
}

// Between heartbeats the running transfer looks for the unit's answer every
// few milliseconds, unless the technician chose the steady pace.
void CMainFrame::applyPace() {
  m_unit->session().setPace(m_settings.steadyPace ? Pace::Steady : Pace::Answers);
  if (m_settings.steadyPace)
    m_answerTimer.stop();
  else
    m_answerTimer.start(static_cast<int>(kAnswerStepMs));
}

// A transfer that ends between heartbeats gives the commands it held back
// at once, not on the next heartbeat.
void CMainFrame::onAnswerStep() {
  m_unit->session().setDialogOpen(QApplication::activeModalWidget() != nullptr);
  const LinkState& s = m_unit->session().state();
  const bool busy = s.transferActive() || s.upgradeActive();
  m_unit->session().advance();
  if (busy != (s.transferActive() || s.upgradeActive())) updateCommandUi();
}

void CMainFrame::onAbout() {
  CAboutDlg dlg(this);
  dlg.exec();
}

void CMainFrame::onPrintSetup() { m_reports->printSetup(this); }

void CMainFrame::onPrintReports() {
  CChildFrame* project = activeProject();
  m_reports->printReports(this, project ? &project->document() : nullptr,
                          project ? project->document().GetTitle() : std::string());
}

void CMainFrame::onHelp() {
  QMessageBox::information(this, "Zelvane", "The help file zelvane.hlp is not installed on this computer.");
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // The save prompts come first: when the user cancels, the link, the
  // heartbeat and the bar layout stay exactly as they were.
  if (!closeProjects()) {
    event->ignore();
    return;
  }
  shutDown();
  event->accept();
}

void CMainFrame::shutDown() {
  if (m_shutDown) return;
  m_shutDown = true;
  m_timer.stop();  // no tick may reach a closed link
  closeLink();
  m_store->setValue(kBarStateKey, saveState());
  writeSettingsIfAllowed();
}

void CMainFrame::writeSettingsIfAllowed() {
  // The demo's port and options belong to that run only.
  if (m_options.demo) return;
  saveLinkState();
  writeSettings(*m_store, m_settings);
}

}  // namespace zelvane
