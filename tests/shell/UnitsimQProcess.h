#pragma once
// unitsim as a child of a widget test (or a benchmark of the windows): a fresh pseudo-terminal behind a link,
// its control commands on stdin and their one-line answers on stdout.

#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

namespace zelvane::testing {

class Unitsim {
 public:
  // `extra`: further unitsim options, such as a line speed to pace.
  bool start(const QString& link, int programs, const QStringList& extra = {}) {
    const QString program = QCoreApplication::applicationDirPath() + "/unitsim";
    if (!QFileInfo(program).isExecutable()) return false;
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(program, QStringList{"--pty-link", link, "--programs", QString::number(programs)} + extra);
    if (!m_process.waitForStarted(5000)) return false;
    return QTest::qWaitFor([&] { return QFileInfo::exists(link); }, 15000);
  }
  ~Unitsim() {
    m_process.terminate();
    if (!m_process.waitForFinished(3000)) m_process.kill();
  }
  // Sends a control command and returns its one-line answer (empty when none came).
  QByteArray command(const QByteArray& line) {
    m_process.readAllStandardOutput();
    m_process.write(line + "\n");
    QByteArray answer;
    const bool answered = QTest::qWaitFor([&] {
      answer += m_process.readAllStandardOutput();
      return answer.contains('\n');
    }, 5000);
    return answered ? answer.trimmed() : QByteArray();
  }
  QJsonObject status() { return QJsonDocument::fromJson(command("dump status")).object(); }

 private:
  QProcess m_process;
};

}  // namespace zelvane::testing
