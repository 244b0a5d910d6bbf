/*
 * Runs the simulated unit as a child process and looks after it from launch to shutdown. start()
 * checks the program file and the temporary folder, launches the process, then polls until the
 * link appears in that folder. From then on command() writes lines to the process's standard
 * input, and stop() ends it. The link, the captured output and the working directory share the one
 * temporary folder.
 */
#include "shell/DemoUnit.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

namespace zelvane {

// The body runs before the members are destroyed, so the process has been told to end before its
// folder is removed.
DemoUnit::~DemoUnit() { stop(); }

QString DemoUnit::unitsimBesideProgram() { return QCoreApplication::applicationDirPath() + "/unitsim"; }

QString DemoUnit::linkPath() const { return m_dir.filePath("unit-link"); }

bool DemoUnit::start(const QString& unitsimPath, int programs, QString* error) {
  if (!QFileInfo(unitsimPath).isExecutable()) {
    *error = QString("the simulated unit %1 is missing; build it with: cmake --build build --target unitsim")
                 .arg(unitsimPath);
    return false;
  }
  if (!m_dir.isValid()) {
    *error = "no temporary folder for the simulated unit";
    return false;
  }
  m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  m_process.setStandardOutputFile(m_dir.filePath("unitsim.out"));
  m_process.setWorkingDirectory(m_dir.path());
  // --parent: should this program die without stopping it, unitsim ends too.
  m_process.start(unitsimPath, {"--pty-link", linkPath(), "--programs", QString::number(programs), "--parent",
                                QString::number(QCoreApplication::applicationPid())});
  if (!m_process.waitForStarted(5000)) {
    *error = QString("the simulated unit did not start: %1").arg(m_process.errorString());
    return false;
  }
  // unitsim makes its pseudo-terminal and leaves the link a moment later.
  const QDeadlineTimer deadline(5000);
  while (!QFileInfo::exists(linkPath())) {
    // A process that dies early ends the wait at once instead of using up the five seconds.
    if (deadline.hasExpired() || m_process.state() != QProcess::Running) {
      *error = "the simulated unit did not make its line";
      stop();
      return false;
    }
    QThread::msleep(20);
  }
  return true;
}

void DemoUnit::command(const QString& line) {
  if (m_process.state() == QProcess::Running) m_process.write((line + "\n").toLocal8Bit());
}

// Blocks for at most about four seconds: three for a normal end, one more after the kill. Does
// nothing when no process runs, so repeated calls are harmless.
void DemoUnit::stop() {
  if (m_process.state() == QProcess::NotRunning) return;
  m_process.terminate();  // unitsim ends cleanly on SIGTERM
  if (!m_process.waitForFinished(3000)) {
    m_process.kill();
    m_process.waitForFinished(1000);
  }
}

}  // namespace zelvane
