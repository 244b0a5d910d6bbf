// The Fault Log window entry by entry, and the two diagnostics windows over
// the fake link.
#include <QTest>
#include <QTimer>
#include <cstring>
#include <gtest/gtest.h>

#include "MonitorFixture.h"
#include "exchange/StationMap.h"
#include "monitor/CommDiagDlg.h"
#include "monitor/DiagnosticsDlg.h"
#include "monitor/FaultLogDlg.h"
#include "operation/FaultTables.h"

namespace zelvane::testing {
namespace {

// The tests fill this by position, so the order of the fields matters: both warning words, both
// times in seconds, the speed in tenths, then the fault and program numbers.
struct LogEntry {
  uint32_t warnLo = 0, warnHi = 0, totalSeconds = 0, sinceSeconds = 0;
  int16_t lineSpeed = 0;
  uint8_t fault = 0, program = 0;
};

// A fault log as the get leaves it: host order.
std::array<uint8_t, kListSize> Log(std::initializer_list<std::pair<int, LogEntry>> entries) {
  // Entries not named by the caller stay all zero, and the window takes fault number 0 as an empty
  // entry.
  std::array<uint8_t, kListSize> log{};
  for (const auto& [index, e] : entries) {
    // Entries are 64 bytes apart, so entry 9 starts at byte 576. The values are copied bytewise to
    // their offsets, which avoids any alignment demand on the array.
    uint8_t* p = log.data() + index * 64;
    std::memcpy(p + 0, &e.warnLo, 4);
    std::memcpy(p + 4, &e.warnHi, 4);
    std::memcpy(p + 8, &e.totalSeconds, 4);
    std::memcpy(p + 12, &e.sinceSeconds, 4);
    std::memcpy(p + 38, &e.lineSpeed, 2);
    p[40] = e.fault;
    p[47] = e.program;
  }
  return log;
}

// The name has to be the object name of a QLabel below w, because the lookup result is used
// directly.
QString Label(const QWidget& w, const char* name) { return w.findChild<QLabel*>(name)->text(); }

QStringList Items(const QListWidget* list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
  return texts;
}

TEST(FaultLogWindow, ShowsAnEntryAsLogged) {
  // Warning bits count from 1: 5 sets bits 0 and 2 for warnings 1 and 3, and 2 in the high word
  // gives 32 + 2 = 34. 7384 seconds are 2 h 3 min 4 s and 3599 are 59 min 59 s, with the odd
  // seconds dropped. A speed of -25 tenths reads -2.5.
  CFaultLogDlg dlg(Log({{0, {5, 2, 7384, 3599, -25, 7, 4}}}), false);
  EXPECT_EQ(dlg.windowTitle(), "Fault Log");
  EXPECT_EQ(Label(dlg, "FaultText"), "7:  Configuration Checksum Error");
  EXPECT_EQ(Label(dlg, "FaultLogEntryLine"), "Fault Log Entry 1 of 10");
  EXPECT_EQ(Items(dlg.findChild<QListWidget*>("FaultLogWarnings")),
            (QStringList{QString::fromStdString(WarningText(1)), QString::fromStdString(WarningText(3)),
                         QString::fromStdString(WarningText(34))}));
  EXPECT_EQ(Label(dlg, "TotalHours"), "2");
  EXPECT_EQ(Label(dlg, "TotalMinutes"), "3");
  EXPECT_EQ(Label(dlg, "SinceHours"), "0");
  EXPECT_EQ(Label(dlg, "SinceMinutes"), "59");
  EXPECT_EQ(Label(dlg, "FaultLineSpeed"), "-2.5");
  EXPECT_EQ(Label(dlg, "FaultSpeedUnit"), "m/min");
  EXPECT_EQ(Label(dlg, "ActiveProgram"), "4");
  EXPECT_TRUE(dlg.findChild<QLabel*>("ActiveProgram")->isEnabled());
}

TEST(FaultLogWindow, NextAndBackWrapAroundTheTenEntries) {
  // Entries 0 and 9 are filled and the eight between them are empty, so Back from the first entry
  // must land on a filled one and Next must return from it.
  CFaultLogDlg dlg(Log({{0, {0, 0, 0, 0, 0, 3, 1}}, {9, {0, 0, 0, 0, 0, 9, 2}}}), false);
  QTest::mouseClick(dlg.backButton(), Qt::LeftButton);
  EXPECT_EQ(dlg.entry(), 9);
  EXPECT_EQ(Label(dlg, "FaultLogEntryLine"), "Fault Log Entry 10 of 10");
  EXPECT_EQ(Label(dlg, "FaultText"), "No Fault Has Been Logged") << "fault 9 is past the table";
  EXPECT_TRUE(dlg.findChild<QLabel*>("ActiveProgram")->isEnabled()) << "but something was logged";
  QTest::mouseClick(dlg.nextButton(), Qt::LeftButton);
  EXPECT_EQ(Label(dlg, "FaultLogEntryLine"), "Fault Log Entry 1 of 10");
  EXPECT_EQ(Label(dlg, "FaultText"), "3:  Processor Overload");
  QTest::mouseClick(dlg.nextButton(), Qt::LeftButton);
  EXPECT_EQ(Label(dlg, "FaultText"), "No Fault Has Been Logged");
  // Entry 1 has fault number 0, which disables its values. Entry 9 showed the same fault text, yet
  // its nonzero number kept the program label enabled.
  for (const char* name : {"ActiveProgram", "FaultLineSpeed", "TotalHours", "TotalMinutes", "SinceHours", "SinceMinutes"})
    EXPECT_FALSE(dlg.findChild<QLabel*>(name)->isEnabled()) << name << " of an empty entry";
}

TEST(FaultLogWindow, EnglishSpeedInFeetPerMinute) {
  // 1000 tenths are 100.0 m/min, and times 3.28084 that gives 328.08, shown without decimals.
  CFaultLogDlg dlg(Log({{0, {0, 0, 0, 0, 1000, 1, 1}}}), true);
  EXPECT_EQ(Label(dlg, "FaultLineSpeed"), "328");
  EXPECT_EQ(Label(dlg, "FaultSpeedUnit"), "ft/min");
}

// With no project open, View Log... uses the application's units.
TEST_F(MonitorTest, ViewLogTakesTheUnitsOfTheProjectElseOfTheApplication) {
  // ViewLog is disabled until a log has been read, so the flag is set and a refresh run before the
  // first click.
  session.state().m_bFaultLogRead = true;
  session.state().m_faultLogList = Log({{0, {0, 0, 0, 0, 100, 1, 1}}});
  monitor.show();
  monitor.refreshFromTick();
  const auto unitShown = [&] {
    QString unit;
    // The click does not return while the modal dialog is open, so the timer must be queued first.
    // It fires inside the dialog's own event loop, reads the unit and closes the dialog, which
    // lets the click finish. If another window is active, the unit stays empty and the comparison
    // fails.
    QTimer::singleShot(0, [&] {
      auto* dlg = qobject_cast<CFaultLogDlg*>(QApplication::activeModalWidget());
      if (!dlg) return;
      unit = Label(*dlg, "FaultSpeedUnit");
      dlg->accept();
    });
    QTest::mouseClick(button("ViewLog"), Qt::LeftButton);
    return unit;
  };
  EXPECT_EQ(unitShown(), "m/min");
  doc.m_wUnits = CMorletDoc::kEnglish;
  EXPECT_EQ(unitShown(), "ft/min");
  // doc is still set to English here, so m/min shows that the unit now comes from the application
  // setting.
  monitorHost.project = nullptr;
  monitorHost.englishApplication = false;
  EXPECT_EQ(unitShown(), "m/min");
  monitorHost.englishApplication = true;
  EXPECT_EQ(unitShown(), "ft/min");
}

TEST_F(MonitorTest, DiagnosticsAskForTheEncoderCountAndShowTheAnswer) {
  CDiagnosticsDlg dlg(session);
  EXPECT_EQ(dlg.encoderValue()->text(), "Static");
  // The first poll places request 4 in the map. With no answer in the status copy yet, the label
  // keeps its starting text.
  dlg.poll();
  EXPECT_EQ(session.map().own(own::kDataSelect), 4);
  EXPECT_EQ(dlg.encoderValue()->text(), "Static") << "no answer yet";
  UnitStatus& s = session.statusCopy(0);
  // The answer repeats the request number and carries the valid mark; the count itself is in
  // window element 2.
  s.dataEcho = 4;
  s.dataValid = 1;
  s.dataWindow[2] = 4321;
  dlg.poll();
  EXPECT_EQ(dlg.encoderValue()->text(), "4321");
}

TEST_F(MonitorTest, CommDiagnosticsShowTheLinkAndTheUnitCounters) {
  LinkStatistics stats;
  stats.portOpen = true;
  stats.device = "/dev/ttyUSB0";
  stats.baudRate = 19200;
  stats.stopBits = 0;
  stats.framesReceived = 10;
  // The statistics are set before the dialog is built, because its constructor already fills the
  // link fields and places request 5 without waiting for a poll.
  link.setStatistics(stats);
  CCommDiagDlg dlg(session);
  EXPECT_EQ(dlg.windowTitle(), "Tavnet Communication Diagnostics");
  EXPECT_EQ(session.map().own(own::kDataSelect), 5);
  EXPECT_EQ(dlg.field("Port Open?")->text(), "Yes");
  EXPECT_EQ(dlg.field("Port Number:")->text(), "/dev/ttyUSB0");
  EXPECT_EQ(dlg.field("Baud Rate:")->text(), "19200");
  EXPECT_EQ(dlg.field("IRQ Number:")->text(), "n/a");
  EXPECT_EQ(dlg.field("IO Base:")->text(), "n/a");
  EXPECT_EQ(dlg.field("Parity")->text(), "Static");
  UnitStatus& s = session.statusCopy(0);
  s.dataEcho = 5;
  s.dataValid = 1;
  s.dataWindow[0] = 3;
  s.dataWindow[2] = 7;
  // The unit's counters and the link's frame count both change before the one poll, which has to
  // pick up both.
  stats.framesReceived = 25;
  link.setStatistics(stats);
  dlg.poll();
  EXPECT_EQ(dlg.field("Parity")->text(), "3");
  EXPECT_EQ(dlg.field("Frame")->text(), "7");
  EXPECT_EQ(dlg.field("Frames Received:")->text(), "25");
}

}  // namespace
}  // namespace zelvane::testing
