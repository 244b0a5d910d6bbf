/*
 * Runs the operator's monitor window: it shows the state of the unit and sends commands to it. On
 * each tick refreshFromTick() fills the view held by the session and showView() copies it to the
 * widgets, rewriting texts, lamps and the list only where they differ. The buttons act on the
 * host's session or open modal windows. Function keys show and hide the service buttons, with the
 * previous key remembered between presses.
 */
#include "monitor/MonitorDlg.h"

#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "monitor/CommDiagDlg.h"
#include "monitor/DiagnosticsDlg.h"
#include "monitor/FaultLogDlg.h"
#include "monitor/HelpTopic.h"
#include "monitor/MonitorHost.h"
#include "model/MorletDoc.h"
#include "session/MonitorView.h"
#include "session/OperatorCommands.h"
#include "session/UnitSession.h"

namespace zelvane {

namespace {

// Holds the program for the restart pause without freezing it: windows
// repaint and the heartbeat keeps reading the line, but nobody can click
// anything (a modal notice without buttons) and no transfer starts while a
// modal window is open.
void PauseWithNotice(QWidget* parent, uint32_t ms) {
  // Minimum and maximum both 0 give a busy bar without a percentage, since no progress is measured
  // here.
  QProgressDialog notice("Restarting the unit...", QString(), 0, 0, parent);
  notice.setObjectName("RestartNotice");
  notice.setWindowTitle("Restart");
  notice.setWindowModality(Qt::ApplicationModal);
  // Without this the progress dialog would wait for its usual delay before it appears.
  notice.setMinimumDuration(0);
  notice.setCancelButton(nullptr);
  notice.show();
  QEventLoop loop;
  // A coarse timer (Qt's default for waits this long) may end up to 5 % early.
  QTimer::singleShot(static_cast<int>(ms), Qt::PreciseTimer, &loop, &QEventLoop::quit);
  // Returns only when the timer quits the loop. Events are handled meanwhile, so other code of
  // this window, such as the refresh, may run before the restart continues.
  loop.exec();
}

}  // namespace

// buildControls() has to run first, because the lines after it connect and set the widgets. The
// lamps then start in their idle pictures, so the window reads as not ready until the first
// refresh.
CMonitorDlg::CMonitorDlg(MonitorHost& host, QWidget* parent) : QDialog(parent), m_host(host) {
  setObjectName("MonitorWindow");
  setWindowTitle("Monitor");
  setModal(false);
  buildControls();
  connectButtons();
  setLamp(m_readyLamp, static_cast<int>(MonitorPicture::NotReady));
  setLamp(m_remoteLamp, static_cast<int>(MonitorPicture::RemoteDisabled));
  setLamp(m_alertLamp, static_cast<int>(MonitorPicture::NoAlert));
  m_viewLog->setEnabled(false);
  // Kept as a callable and handed to RestartUnit, which can thus wait without knowing about
  // windows.
  m_restartPause = [this](uint32_t ms) { PauseWithNotice(this, ms); };
}

// The commands fetch the session from the host at the moment of the click and do not keep a
// reference of their own. Array index 0 belongs to product count 1, index 1 to count 2.
void CMonitorDlg::connectButtons() {
  connect(m_clearCount[0], &QPushButton::clicked, this, [this] { ClearProductCount(m_host.session(), 1); });
  connect(m_clearCount[1], &QPushButton::clicked, this, [this] { ClearProductCount(m_host.session(), 2); });
  connect(m_clearFaults, &QPushButton::clicked, this, [this] { ClearFaults(m_host.session()); });
  connect(m_silence, &QPushButton::clicked, this, [this] { SilenceAlarm(m_host.session()); });
  // Without installed help the button does nothing, like a missing topic.
  connect(m_troubleshoot, &QPushButton::clicked, this, [] { OpenHelpTopic(kTroubleshootingTopic); });
  connect(m_viewLog, &QPushButton::clicked, this, &CMonitorDlg::onViewLog);
  connect(m_diagnostics, &QPushButton::clicked, this, &CMonitorDlg::onDiagnostics);
  connect(m_team, &QPushButton::clicked, this, [this] { m_host.openTeamWindow(this); });
  connect(m_restart, &QPushButton::clicked, this, &CMonitorDlg::onRestart);
  connect(m_reset, &QPushButton::clicked, this, [this] { ResetUnit(m_host.session()); });
  connect(m_comm, &QPushButton::clicked, this, [this] {
    // Lives on the stack while exec() blocks, so its timer ends with the window and the polling
    // stops.
    CCommDiagDlg dlg(m_host.session(), this);
    dlg.exec();
  });
}

void CMonitorDlg::onViewLog() {
  const LinkState& s = m_host.session().state();
  // Checked here as well as through the button's enabled state, so a log that was not read is
  // never displayed.
  if (!s.m_bFaultLogRead) return;
  const CMorletDoc* project = m_host.activeProject();
  // The units of the open project take precedence; the application setting counts only when no
  // project is open.
  const bool english = project ? project->m_wUnits == CMorletDoc::kEnglish : m_host.applicationUsesEnglishUnits();
  CFaultLogDlg dlg(s.m_faultLogList, english, this);
  dlg.exec();
}

void CMonitorDlg::onDiagnostics() {
  UnitSession& session = m_host.session();
  // The fault log flag stands for the whole get here: until it is set, the operator is told to
  // fetch the project and no window opens.
  if (!session.state().m_bFaultLogRead) {
    session.inform("Data Not Available",
                   "Configuration data has not be uploaded.  Need to get the project from the engine.",
                   MessageIcon::Stop);
    return;
  }
  CDiagnosticsDlg dlg(session, this);
  dlg.exec();
}

void CMonitorDlg::onRestart() { RestartUnit(m_host.session(), m_restartPause); }

void CMonitorDlg::refreshFromTick() {
  UnitSession& session = m_host.session();
  TickView& tick = session.view();
  // The visibility is passed along so that the refresh can tell a hidden window from a shown one.
  // The widgets are updated in either case, from whatever the view then holds.
  RefreshMonitorView(session, m_host.activeProject(), isVisible(), tick.monitor);
  showView(tick.monitor, tick.alertLit);
}

// Saves needless layout and repaint work, as most values stay the same from one refresh to the
// next.
void CMonitorDlg::setTextIfChanged(QLabel* label, const QString& text) {
  if (label->text() != text) label->setText(text);
}

void CMonitorDlg::setLamp(QLabel* lamp, int picture) {
  // Any lamp other than the ready and remote lamps uses slot 2, the alert lamp's. A further lamp
  // would need its own slot, or the two would overwrite each other's remembered picture.
  const int slot = lamp == m_readyLamp ? 0 : lamp == m_remoteLamp ? 1 : 2;
  if (m_shownLamp[slot] == picture) return;
  m_shownLamp[slot] = picture;
  const int size = lamp == m_alertLamp ? 16 : 32;
  lamp->setPixmap(m_host.picture(static_cast<MonitorPicture>(picture)).pixmap(size, size));
  // Records the number of the picture as a property, because a pixmap itself does not tell which
  // picture it came from.
  lamp->setProperty("picture", picture);
}

void CMonitorDlg::showView(const MonitorView& v, bool alertLit) {
  const auto q = [](const std::string& s) { return QString::fromStdString(s); };
  if (windowTitle() != q(v.title)) setWindowTitle(q(v.title));
  for (QPushButton* b : {m_clearCount[0], m_clearCount[1], m_clearFaults}) b->setEnabled(v.clearEnabled);
  setTextIfChanged(m_speedUnit, q(v.speedLabel));
  setLamp(m_readyLamp, static_cast<int>(v.readyLampLit ? MonitorPicture::Ready : MonitorPicture::NotReady));
  setTextIfChanged(m_stateText, q(v.stateText));
  // The alert state comes from the tick and not from the monitor view, so it is passed in
  // separately.
  setLamp(m_alertLamp, static_cast<int>(alertLit ? MonitorPicture::Alert : MonitorPicture::NoAlert));
  m_viewLog->setEnabled(v.viewLogEnabled);

  // The view keeps the last data while the window is hidden or no status has
  // come: painting it again shows the same values.
  setTextIfChanged(m_lineSpeed, q(v.lineSpeed));
  setTextIfChanged(m_count[0], q(v.count1));
  setTextIfChanged(m_count[1], q(v.count2));
  setTextIfChanged(m_rate[0], q(v.rate1));
  setTextIfChanged(m_rate[1], q(v.rate2));
  // Puts the two triggers in the order of the widget arrays, so index t means the same trigger on
  // both sides. The captions are greyed together with their values.
  const TriggerCounters* pallets[2] = {&v.pallet1, &v.pallet2};
  for (int t = 0; t < 2; ++t) {
    for (QWidget* w : {static_cast<QWidget*>(m_gluedLabel[t]), static_cast<QWidget*>(m_glued[t]),
                       static_cast<QWidget*>(m_skippedLabel[t]), static_cast<QWidget*>(m_skipped[t])})
      w->setEnabled(pallets[t]->enabled);
    setTextIfChanged(m_glued[t], q(pallets[t]->glued));
    setTextIfChanged(m_skipped[t], q(pallets[t]->skipped));
  }
  setTextIfChanged(m_firmware, q(v.firmware));
  setLamp(m_remoteLamp, static_cast<int>(v.remoteEnabled ? MonitorPicture::RemoteEnabled : MonitorPicture::RemoteDisabled));
  setTextIfChanged(m_remoteText, q(v.remoteText));

  QStringList entries;
  for (const std::string& entry : v.faultsAndWarnings) entries << q(entry);
  // Rebuilt only when it changed, so the operator's selection and scroll
  // position survive the 200 ms refresh.
  if (entries != m_shownList) {
    m_shownList = entries;
    m_list->clear();
    m_list->addItems(entries);
  }
}

// Forgetting the last key as well means the next function key is judged without a predecessor, so
// a sequence begun earlier cannot be completed afterwards.
void CMonitorDlg::hideServiceButtons() {
  for (QPushButton* b : {m_diagnostics, m_team, m_restart, m_reset, m_comm}) b->setVisible(false);
  m_nLastKey = 0;
}

void CMonitorDlg::centreOnScreen() {
  // The size must be settled first, since the position depends on it. On a free area of 1000 by
  // 800 at the origin, a 400 by 300 window goes to 299, 249: the centre 499, 399 less half the
  // size.
  adjustSize();
  QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  move(area.center() - QPoint(width() / 2, height() / 2));
}

QPushButton* CMonitorDlg::serviceButton(ServiceButton which) const {
  switch (which) {
    case ServiceButton::Comm: return m_comm;
    case ServiceButton::Diagnostics: return m_diagnostics;
    case ServiceButton::Team: return m_team;
    case ServiceButton::Restart: return m_restart;
    case ServiceButton::Reset: return m_reset;
    case ServiceButton::None: break;
  }
  // Null means that no button is to be toggled, and keyPressEvent() tests for it.
  return nullptr;
}

void CMonitorDlg::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // Turns the key code into the number on the key, F5 into 5 for example, and any other key into
  // 0.
  const int functionKey = key >= Qt::Key_F1 && key <= Qt::Key_F35 ? key - Qt::Key_F1 + 1 : 0;
  if (functionKey == 1) {  // context help has no page here: swallowed
    event->accept();
    return;
  }
  // Other keys go through as 0 too, and the result always replaces m_nLastKey. F1 has returned
  // above and so leaves the remembered key alone.
  const ServiceKeyResult result = ServiceKeyPress(functionKey, m_nLastKey);
  if (QPushButton* b = serviceButton(result.toggle)) b->setVisible(!b->isVisible());
  m_nLastKey = result.lastKey;
  // The base class still gets the key, so Escape closes the window as in other dialogs.
  QDialog::keyPressEvent(event);
}

bool CMonitorDlg::event(QEvent* event) {
  // "What's This?" help is swallowed as well.
  if (event->type() == QEvent::WhatsThis || event->type() == QEvent::EnterWhatsThisMode) return true;
  return QDialog::event(event);
}

}  // namespace zelvane
