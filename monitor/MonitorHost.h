#pragma once
// What the live windows need from the program around them: the unit
// session, the active project, the application's units, the pictures of
// the lamps and the design team window. The main frame implements it; a
// widget test can implement it over a session with a fake link.

#include <QIcon>

class CMorletDoc;
class QWidget;

namespace zelvane {

class UnitSession;

enum class MonitorPicture { Ready, NotReady, RemoteEnabled, RemoteDisabled, Alert, NoAlert, Trigger };

class MonitorHost {
 public:
  virtual ~MonitorHost() = default;
  virtual UnitSession& session() = 0;
  // The active project's document, or none.
  virtual const CMorletDoc* activeProject() const = 0;
  // The units chosen for the application, used while no project is open.
  virtual bool applicationUsesEnglishUnits() const = 0;
  virtual QIcon picture(MonitorPicture which) const = 0;
  // Opens the design team window modally over `parent`.
  virtual void openTeamWindow(QWidget* parent) = 0;
};

}  // namespace zelvane
