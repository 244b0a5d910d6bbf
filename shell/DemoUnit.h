#pragma once
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace zelvane {

// The simulated unit of `zelvane --demo`: unitsim (found beside the zelvane
// program) on a fresh pseudo-terminal in a temporary folder, seeded with a
// few programs, stopped when the demo ends. unitsim also ends by itself when
// this program ends without stopping it (a crash, a kill).
class DemoUnit {
 public:
  DemoUnit() = default;
  ~DemoUnit();
  DemoUnit(const DemoUnit&) = delete;
  DemoUnit& operator=(const DemoUnit&) = delete;

  // Starts unitsim and waits until its line exists. False with a reason.
  bool start(const QString& unitsimPath, int programs, QString* error);
  void stop();
  // The device COM1 stands for during the demo.
  QString linkPath() const;
  // The temporary folder, removed with this object.
  QString folder() const { return m_dir.path(); }
  // unitsim's process id while it runs, else 0.
  qint64 processId() const { return m_process.processId(); }
  // Sends one control command line to unitsim (e.g. "fault 3").
  void command(const QString& line);

  static QString unitsimBesideProgram();

 private:
  QTemporaryDir m_dir;
  QProcess m_process;
};

}  // namespace zelvane
