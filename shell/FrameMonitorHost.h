#pragma once
#include "monitor/MonitorHost.h"

namespace zelvane {

class CMainFrame;

// What the live windows reach through the main frame: its unit session, its
// active project, the units setting, the program's pictures, the design team.
class FrameMonitorHost : public MonitorHost {
 public:
  explicit FrameMonitorHost(CMainFrame& frame) : m_frame(frame) {}
  UnitSession& session() override;
  const CMorletDoc* activeProject() const override;
  bool applicationUsesEnglishUnits() const override;
  QIcon picture(MonitorPicture which) const override;
  void openTeamWindow(QWidget* parent) override;

 private:
  CMainFrame& m_frame;
};

}  // namespace zelvane
