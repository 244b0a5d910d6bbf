// The live windows against the simulated unit on a pseudo-terminal, through
// the real link library: the Monitor follows faults and warnings raised in
// the unit, the Fault Log shows the unit's log, the Diagnostics window its
// encoder, the communication window its error counters and the link's own
// figures.
#include <QApplication>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "monitor/CommDiagDlg.h"
#include "monitor/DiagnosticsDlg.h"
#include "monitor/FaultLogDlg.h"
#include "monitor/MonitorDlg.h"
#include "operation/FaultTables.h"
#include "shell/CommandIds.h"
#include "shell/UnitCommandBar.h"
#include "session/UnitConnection.h"
#include "tests/shell/UnitsimQProcess.h"

using zelvane::testing::Unitsim;
using namespace zelvane;

namespace {

QStringList Listed(const CMonitorDlg& monitor) {
  QStringList texts;
  for (int i = 0; i < monitor.faultList()->count(); ++i) texts << monitor.faultList()->item(i)->text();
  return texts;
}

// Opens a modal window with `open` and runs `inspect` on it inside its loop.
template <typename Dialog>
void WithModal(const std::function<void()>& open, const std::function<void(Dialog&)>& inspect) {
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (!dlg) return;
    seen = true;
    inspect(*dlg);
    dlg->accept();
  });
  open();
  EXPECT_TRUE(seen) << "the window did not open";
}

}  // namespace

TEST(MonitorEndToEnd, LiveWindowsFollowTheSimulatedUnit) {
  FrameFixture fx;
  const QString link = fx.path("unit-link");
  Unitsim unit;
  ASSERT_TRUE(unit.start(link, 2)) << "unitsim must be built beside the tests";
  fx.store->setValue("Settings/COM1Device", link);
  auto frame = fx.makeFrame();
  ASSERT_TRUE(frame->startFirstProject(QString()));
  MessageBoxAnswerer unexpected;
  const LinkState& s = frame->unit().session().state();
  ASSERT_TRUE(QTest::qWaitFor([&] { return s.m_bOnline; }, 30000)) << "no handshake";
  ASSERT_TRUE(QTest::qWaitFor([&] { return s.m_bProjectObtained && !s.transferActive(); }, 40000));

  // STATUS opens the Monitor; the menu item carries the check mark.
  EXPECT_EQ(frame->monitorWindow(), nullptr) << "created on first use";
  frame->unitCommandBar()->statusButton()->click();
  CMonitorDlg* monitor = frame->monitorWindow();
  ASSERT_NE(monitor, nullptr);
  EXPECT_TRUE(monitor->isVisible());
  EXPECT_TRUE(frame->action(ID_VIEW_MONITOR)->isChecked());

  // A fault and two warnings raised in the unit show at the next refresh
  // (well under a second on a quiet machine; the deadline allows for a busy
  // one, where the simulator and the link share the processors).
  ASSERT_EQ(unit.command("warning 1 on"), "ok");
  ASSERT_EQ(unit.command("warning 34 on"), "ok");
  ASSERT_EQ(unit.command("fault 3"), "ok");
  const QString w1 = QString::fromStdString(WarningText(1)), w34 = QString::fromStdString(WarningText(34));
  EXPECT_TRUE(QTest::qWaitFor([&] {
    const QStringList l = Listed(*monitor);
    return l.size() == 3 && l[0].startsWith("Fault ") && l[1] == w1 && l[2] == w34;
  }, 10000)) << Listed(*monitor).join(" | ").toStdString();

  // The newly logged fault makes the program read the unit's log again; the
  // fault line then names the logged fault and the Fault Log shows it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Listed(*monitor).value(0) == "Fault 3:  Processor Overload"; }, 30000))
      << Listed(*monitor).join(" | ").toStdString();
  QPushButton* viewLog = monitor->findChild<QPushButton*>("ViewLog");
  ASSERT_TRUE(viewLog->isEnabled());
  WithModal<CFaultLogDlg>([&] { viewLog->click(); }, [&](CFaultLogDlg& log) {
    EXPECT_EQ(log.findChild<QLabel*>("FaultText")->text(), "3:  Processor Overload");
    EXPECT_EQ(log.findChild<QLabel*>("FaultLogEntryLine")->text(), "Fault Log Entry 1 of 10");
    QStringList warnings;
    auto* list = log.findChild<QListWidget*>("FaultLogWarnings");
    for (int i = 0; i < list->count(); ++i) warnings << list->item(i)->text();
    EXPECT_EQ(warnings, (QStringList{w1, w34})) << "the warnings present when the fault was logged";
  });

  // F6 reveals ">>": the Diagnostics window follows the unit's encoder.
  QApplication::setActiveWindow(monitor);
  QTest::keyClick(monitor, Qt::Key_F6);
  QPushButton* diagnostics = monitor->serviceButton(ServiceButton::Diagnostics);
  ASSERT_TRUE(diagnostics->isVisible());
  ASSERT_EQ(unit.command("speed 0"), "ok");
  ASSERT_EQ(unit.command("jog 250"), "ok");
  const auto unitEncoder = [&] {
    const qint64 pulses = unit.status().value("pulses").toInteger();
    return QString::number(static_cast<int16_t>(pulses & 0xFFFF));
  };
  WithModal<CDiagnosticsDlg>([&] { diagnostics->click(); }, [&](CDiagnosticsDlg& dlg) {
    const QString expected = unitEncoder();
    EXPECT_NE(expected, "0");
    EXPECT_TRUE(QTest::qWaitFor([&] { return dlg.encoderValue()->text() == expected; }, 15000))
        << dlg.encoderValue()->text().toStdString() << " vs " << expected.toStdString();
    ASSERT_EQ(unit.command("jog 100"), "ok");
    const QString moved = unitEncoder();
    EXPECT_TRUE(QTest::qWaitFor([&] { return dlg.encoderValue()->text() == moved; }, 15000))
        << dlg.encoderValue()->text().toStdString() << " vs " << moved.toStdString();
  });

  // F5 reveals "Comm": the unit's error counters and the link's own figures.
  QTest::keyClick(monitor, Qt::Key_F5);
  QPushButton* comm = monitor->serviceButton(ServiceButton::Comm);
  ASSERT_TRUE(comm->isVisible());
  WithModal<CCommDiagDlg>([&] { comm->click(); }, [&](CCommDiagDlg& dlg) {
    EXPECT_EQ(dlg.field("Port Open?")->text(), "Yes");
    EXPECT_EQ(dlg.field("Port Number:")->text(), link);
    EXPECT_EQ(dlg.field("Baud Rate:")->text(), "19200");
    EXPECT_EQ(dlg.field("Stop Bits:")->text(), "1");
    EXPECT_EQ(dlg.field("IRQ Number:")->text(), "n/a");
    EXPECT_TRUE(QTest::qWaitFor([&] { return dlg.field("Parity")->text() == "0"; }, 15000));
    ASSERT_EQ(unit.command("commerror parity 3"), "ok");
    ASSERT_EQ(unit.command("commerror noise 2"), "ok");
    EXPECT_TRUE(QTest::qWaitFor([&] {
      return dlg.field("Parity")->text() == "3" && dlg.field("Noise")->text() == "2";
    }, 15000)) << dlg.field("Parity")->text().toStdString();
    const int received = dlg.field("Frames Received:")->text().toInt();
    const int sent = dlg.field("Frames Sent:")->text().toInt();
    EXPECT_GT(received, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] {
      return dlg.field("Frames Received:")->text().toInt() > received &&
             dlg.field("Frames Sent:")->text().toInt() > sent;
    }, 10000)) << "the frame counts are live";
  });

  // The Monitor Window command hides it again and the check mark goes.
  frame->action(ID_VIEW_MONITOR)->trigger();
  EXPECT_FALSE(monitor->isVisible());
  EXPECT_FALSE(frame->action(ID_VIEW_MONITOR)->isChecked());
  EXPECT_FALSE(comm->isVisible()) << "the service buttons hide again";
  EXPECT_TRUE(unexpected.texts().isEmpty()) << unexpected.texts().join(" | ").toStdString();
}
