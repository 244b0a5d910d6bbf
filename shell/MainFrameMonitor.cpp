// The frame's side of the Monitor window: created at the first Monitor
// Window command, then shown and hidden; the heartbeat refreshes it.
#include "model/MorletDoc.h"
#include "monitor/MonitorDlg.h"
#include "shell/ChildFrame.h"
#include "shell/FrameMonitorHost.h"
#include "shell/IconSet.h"
#include "shell/MainFrame.h"
#include "shell/TeamDlg.h"
#include "session/UnitConnection.h"

namespace zelvane {

UnitSession& FrameMonitorHost::session() { return m_frame.unit().session(); }

const CMorletDoc* FrameMonitorHost::activeProject() const {
  CChildFrame* project = m_frame.activeProject();
  return project ? &project->document() : nullptr;
}

bool FrameMonitorHost::applicationUsesEnglishUnits() const { return m_frame.settings().units == 1; }

QIcon FrameMonitorHost::picture(MonitorPicture which) const {
  switch (which) {
    case MonitorPicture::Ready: return icon(IconRole::LampReady);
    case MonitorPicture::NotReady: return icon(IconRole::LampNotReady);
    case MonitorPicture::RemoteEnabled: return icon(IconRole::RemoteEnabled);
    case MonitorPicture::RemoteDisabled: return icon(IconRole::RemoteDisabled);
    case MonitorPicture::Alert: return icon(IconRole::Alert);
    case MonitorPicture::NoAlert: return icon(IconRole::NoAlert);
    case MonitorPicture::Trigger: return icon(IconRole::Trigger);
  }
  return {};
}

void FrameMonitorHost::openTeamWindow(QWidget* parent) {
  CTeamDlg dlg(parent);
  dlg.exec();
}

CMonitorDlg* CMainFrame::monitorWindow() const { return m_monitor; }

void CMainFrame::toggleMonitor() {
  if (!m_monitor) {
    if (!m_monitorHost) m_monitorHost = std::make_unique<FrameMonitorHost>(*this);
    m_monitor = new CMonitorDlg(*m_monitorHost, this);
    m_monitor->centreOnScreen();
    m_monitor->show();
  } else {
    m_monitor->setVisible(!m_monitor->isVisible());
  }
  m_monitor->hideServiceButtons();
  // Shown at once with what the last tick knew, not after the next one.
  m_monitor->refreshFromTick();
  updateCommandUi();
}

}  // namespace zelvane
