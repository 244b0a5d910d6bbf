#pragma once
#include "exchange/Host.h"
#include "session/TransferShell.h"

namespace zelvane {

class CMainFrame;

// What the core asks of the program, answered by the main frame's windows:
// message boxes, the beep, the active project, new projects for a get, the
// active setup page and the program sheet.
class FrameHost : public Host, public TransferShell {
 public:
  explicit FrameHost(CMainFrame& frame) : m_frame(frame) {}

  // Host
  Answer ask(const Message& message) override;
  void beep() override;
  void reloadSetupPage() override;
  void refreshProgramsList() override;
  void updateProgramListEntry(int position, const std::string& description, bool running) override;
  CMorletDoc* activeProject() override;
  std::string activeWindowTitle() override;
  void setProjectTitle(const std::string& title) override;
  void restoreMinimisedWindow() override;

  // TransferShell
  bool replaceWithNewProject() override;
  bool autoLoad() const override;
  bool programSheetOpen() const override;
  bool commitActivePage() override;
  void refreshProjectView() override;

  int beeps() const { return m_beeps; }

 private:
  CMainFrame& m_frame;
  int m_beeps = 0;
};

}  // namespace zelvane
