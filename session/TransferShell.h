#pragma once
// What the transfers need from the program's windows beyond the Host: making a
// new project for a get, the AutoLoad setting, the open program sheet, the
// active setup page and the Programs page. The Qt shell implements it over its
// documents and pages; the companion over the one project it works on.

#include <string>

namespace zelvane {

class TransferShell {
 public:
  virtual ~TransferShell() = default;
  // Closes the open projects the way the program does before a new one
  // (modified ones offered for saving) and makes a new, empty project active
  // without the New Project dialog. False when the user cancelled.
  virtual bool replaceWithNewProject() = 0;
  // The AutoLoad setting: get the project when communication is established.
  virtual bool autoLoad() const { return false; }
  // A program sheet opened from the Programs page is open.
  virtual bool programSheetOpen() const { return false; }
  // Validates the active Gun, Setup or More Setup page and stores it into the
  // project; false when validation failed (the page has told the user).
  virtual bool commitActivePage() { return true; }
  // The project's view is redrawn (the running program changed).
  virtual void refreshProjectView() {}
};

}  // namespace zelvane
