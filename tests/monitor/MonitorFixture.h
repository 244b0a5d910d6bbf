/*
 * Gives window tests a monitor window whose session is online with its status marked valid.
 * TestMonitorHost hands that session to the window and answers project and unit questions from
 * public fields, so a test changes a field and the next refresh sees it. MonitorTest ties session,
 * document, host and window together and finds labels and buttons by object name.
 */
#pragma once
// The live windows over a session on the fake link: a host that hands out
// the session, a project (or none), the units setting and plain pictures.

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QStringList>
#include <ostream>

#include "model/MorletDoc.h"
#include "monitor/MonitorDlg.h"
#include "monitor/MonitorHost.h"
#include "tests/exchange/SessionFixture.h"

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the global namespace
// beside QString.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace zelvane::testing {

class TestMonitorHost : public MonitorHost {
 public:
  explicit TestMonitorHost(UnitSession& session) : m_session(session) {}
  UnitSession& session() override { return m_session; }
  const CMorletDoc* activeProject() const override { return project; }
  bool applicationUsesEnglishUnits() const override { return englishApplication; }
  QIcon picture(MonitorPicture) const override {
    QPixmap pm(16, 16);
    pm.fill(Qt::gray);
    return QIcon(pm);
  }
  void openTeamWindow(QWidget*) override { ++teamWindows; }

  // Not owned; null stands for no open project.
  const CMorletDoc* project = nullptr;
  bool englishApplication = false;
  int teamWindows = 0;

 private:
  UnitSession& m_session;
};

class MonitorTest : public SessionTest {
 protected:
  MonitorTest() {
    // The members are built before this body runs, so the window is constructed while the host's
    // project is still null.
    goOnline(0);
    session.state().setFlag(LF_STATUS_VALID);
    monitorHost.project = &doc;
  }
  QStringList listed() const {
    QStringList texts;
    for (int i = 0; i < monitor.faultList()->count(); ++i) texts << monitor.faultList()->item(i)->text();
    return texts;
  }
  QString text(const char* name) const { return monitor.findChild<QLabel*>(name)->text(); }
  QPushButton* button(const char* name) const { return monitor.findChild<QPushButton*>(name); }

  // The order matters: the window uses the host, which points at doc, and destruction runs in
  // reverse.
  CMorletDoc doc;
  TestMonitorHost monitorHost{session};
  CMonitorDlg monitor{monitorHost};
};

}  // namespace zelvane::testing
