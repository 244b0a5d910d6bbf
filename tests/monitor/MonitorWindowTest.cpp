// The Monitor window: what the tick shows in it, what its buttons do through
// the core, the hidden service buttons and their keys.
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "MonitorFixture.h"
#include "exchange/StationMap.h"
#include "operation/FaultTables.h"

namespace zelvane::testing {
namespace {

// Expected warning texts come from the product's own table, with k counted from 1, so these tests
// check which warnings appear and in what order, not their wording.
QString W(int k) { return QString::fromStdString(WarningText(k)); }

TEST_F(MonitorTest, FaultAndWarningListAsTheTickLeavesIt) {
  // Each row starts from cleared status copies of units 0 and 1. Its arrange step writes what the
  // units report, and expected is the whole list after one refresh.
  struct Case {
    const char* name;
    std::function<void(UnitSession&)> arrange;
    QStringList expected;
  };
  const Case cases[] = {
      {"warnings 1 and 34 in that order",
       [](UnitSession& s) {
         // Bit 0 of the low word is warning 1. Bit 1 of the high word is warning 32 + 2 = 34.
         s.statusCopy(0).warnBitsLo = 1;
         s.statusCopy(0).warnBitsHi = 2;
       },
       {W(1), W(34)}},
      {"a fault and warning 2 without the fault log",
       [](UnitSession& s) {
         // With no log read there is no logged number to show, and the list falls back to fault 1.
         s.statusCopy(0).statusFlags = kFlagFault;
         s.statusCopy(0).warnBitsLo = 2;
       },
       {"Fault 1:  Lost Run Permissive Input", W(2)}},
      {"a fault and warning 2 with the fault log read",
       [](UnitSession& s) {
         s.statusCopy(0).statusFlags = kFlagFault;
         s.statusCopy(0).warnBitsLo = 2;
         s.state().m_bFaultLogRead = true;
         // Byte 40 of the first log entry holds the fault number, which now replaces the fallback
         // of 1.
         s.state().m_faultLogList[40] = 3;
       },
       {"Fault 3:  Processor Overload", W(2)}},
      {"a logged fault number past the table",
       [](UnitSession& s) {
         s.statusCopy(0).statusFlags = kFlagFault;
         s.state().m_bFaultLogRead = true;
         // A number past the table is still printed, with nothing after the colon and the two
         // spaces.
         s.state().m_faultLogList[40] = 9;
       },
       {"Fault 9:  "}},
      {"a unit that needs its firmware",
       [](UnitSession& s) {
         s.statusCopy(0).statusFlags = kFlagFault;
         // Mode 9 replaces the numbered fault line with the firmware message, though the fault
         // flag is set too.
         s.statusCopy(0).unitMode = 9;
       },
       {"Fault:  Unit Requires Firmware Upgrade"}},
      {"faults on units 0 and 1: unit 1's fault heads its own warnings",
       [](UnitSession& s) {
         // Unit 1's fault starts the list afresh, so unit 0's warning 1 is gone from the result.
         // The 4 in unit 1's low word is bit 2, warning 3.
         s.statusCopy(0).statusFlags = kFlagFault;
         s.statusCopy(0).warnBitsLo = 1;
         s.statusCopy(1).statusFlags = kFlagFault;
         s.statusCopy(1).warnBitsLo = 4;
       },
       {"Fault 1:  Lost Run Permissive Input", W(3)}},
  };
  monitor.show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The session lives through all rows, so leftovers are cleared here. The fault number an
    // earlier row wrote into the log may stay, because it is not used while the log counts as
    // unread.
    for (int n = 0; n < 2; ++n) session.statusCopy(n) = UnitStatus{};
    session.state().m_bFaultLogRead = false;
    c.arrange(session);
    monitor.refreshFromTick();
    EXPECT_EQ(listed(), c.expected);
  }
  // The firmware case once more, for the state text beside the lamp.
  session.statusCopy(1) = UnitStatus{};
  session.statusCopy(0).unitMode = 9;
  monitor.refreshFromTick();
  EXPECT_EQ(text("StateText"), "Needs Firmware Upgrade");
}

TEST_F(MonitorTest, PalletizingOffOnTrigger2DisablesItsCounters) {
  CProgram factory(0);
  factory.Initialize();
  doc.InsertProgram(factory);
  CProgram running(4);
  running.Initialize();
  // A skip count of 0 means palletizing is off for that trigger, and 2 means it is on. Program 4
  // is inserted second, so the window must find the running program by its number and not by its
  // index.
  running.m_triggers[0].m_wSkipCount = 2;
  running.m_triggers[1].m_wSkipCount = 0;
  doc.InsertProgram(running);
  session.state().m_nRunningProgram = 4;
  UnitStatus& u = session.statusCopy(0);
  u.glued1 = 11;
  u.skipped1 = 5;
  // Nonzero on purpose: the labels must read 0 because trigger 2 is off, not because the unit sent
  // zeros.
  u.glued2 = 8;
  u.skipped2 = 3;
  monitor.show();
  monitor.refreshFromTick();
  EXPECT_TRUE(monitor.findChild<QLabel*>("Trigger1Glued")->isEnabled());
  EXPECT_EQ(text("Trigger1Glued"), "11");
  EXPECT_EQ(text("Trigger1Skipped"), "5");
  for (const char* name : {"Trigger2Glued", "Trigger2Skipped"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(monitor.findChild<QLabel*>(name)->isEnabled());
    EXPECT_EQ(text(name), "0");
  }
}

TEST_F(MonitorTest, DataFieldsAsPrintedAndUnitsOfTheProject) {
  UnitStatus& u = session.statusCopy(0);
  // Speeds arrive in tenths, so 1234 reads 123.4, while the product count is a whole number shown
  // with thousands separators.
  u.lineSpeed = 1234;
  u.count1 = 1234567;
  u.rate1 = 42;
  u.fwMajor = 3;
  u.fwMinor = 1;
  u.statusFlags = kFlagRemoteEnabled;
  monitor.show();
  monitor.refreshFromTick();
  EXPECT_EQ(text("LineSpeed"), "123.4");
  EXPECT_EQ(text("SpeedUnit"), "m/min");
  EXPECT_EQ(text("Trigger1Count"), "1,234,567");
  EXPECT_EQ(text("Trigger1Rate"), "42");
  EXPECT_EQ(text("FirmwareVersion"), "3.1");
  EXPECT_EQ(text("RemoteText"), "Enabled");
  // The units are read from the project at each refresh, so no reopening of the window is needed
  // for the new label.
  doc.m_wUnits = CMorletDoc::kEnglish;
  monitor.refreshFromTick();
  EXPECT_EQ(text("SpeedUnit"), "ft/min");
  monitorHost.project = nullptr;
  monitor.refreshFromTick();
  EXPECT_EQ(text("LineSpeed"), "") << "no project: the speed is emptied";
}

TEST_F(MonitorTest, HiddenKeepsItsContentsAndStopsTheDataRefresh) {
  session.statusCopy(0).lineSpeed = 100;
  session.statusCopy(0).warnBitsLo = 1;
  monitor.show();
  monitor.refreshFromTick();
  // From here the speed, the warnings and the online state all change behind the hidden window. A
  // refresh must leave the first two as they were and still update the state text and the Clear
  // button.
  monitor.hide();
  session.statusCopy(0).lineSpeed = 200;
  session.statusCopy(0).warnBitsLo = 2;
  session.state().m_bOnline = false;
  monitor.refreshFromTick();
  EXPECT_EQ(text("LineSpeed"), "10.0");
  EXPECT_EQ(listed(), QStringList{W(1)});
  EXPECT_EQ(text("StateText"), "Unit is not Online") << "the state text still follows";
  EXPECT_FALSE(button("ClearFaults")->isEnabled()) << "and so does Clear enabling";
  // m_bOnline is still false, yet the fields fill again, so the data refresh hangs on the window
  // being visible and not on the unit being online.
  monitor.show();
  monitor.refreshFromTick();
  EXPECT_EQ(text("LineSpeed"), "20.0");
  EXPECT_EQ(listed(), QStringList{W(2)});
}

TEST_F(MonitorTest, NoStatusYetKeepsTheLastValues) {
  session.statusCopy(0).lineSpeed = 100;
  monitor.show();
  monitor.refreshFromTick();
  // The window stays visible here, so the missing status flag alone must hold back the new speed,
  // which would read 30.0.
  session.state().clearFlag(LF_STATUS_VALID);
  session.statusCopy(0).lineSpeed = 300;
  monitor.refreshFromTick();
  EXPECT_EQ(text("LineSpeed"), "10.0");
}

TEST_F(MonitorTest, ButtonsActThroughTheCore) {
  monitor.show();
  monitor.refreshFromTick();
  // Drops whatever was sent earlier, so a non-empty list below can come only from the click.
  link.clearSent();
  QTest::mouseClick(button("Trigger2ClearCount"), Qt::LeftButton);
  ASSERT_FALSE(link.sent().empty()) << "clearing a count sends the control block at once";
  EXPECT_EQ(session.map().own(own::kCommandCode), 12) << "command 12, clear count";

  session.statusCopy(0).statusFlags = kFlagFault;
  QTest::mouseClick(button("Silence"), Qt::LeftButton);
  EXPECT_TRUE(session.state().m_bAlarmSilenced);

  link.clearSent();
  QTest::mouseClick(button("ClearFaults"), Qt::LeftButton);
  EXPECT_FALSE(link.sent().empty());

  // Without installed help Troubleshoot opens nothing and says nothing.
  QTest::mouseClick(button("Troubleshoot"), Qt::LeftButton);
  EXPECT_TRUE(host.messages().empty());

  EXPECT_FALSE(button("ViewLog")->isEnabled());
  // The window learns of the log at the next refresh, which is where ViewLog becomes enabled.
  session.state().m_bFaultLogRead = true;
  monitor.refreshFromTick();
  EXPECT_TRUE(button("ViewLog")->isEnabled());
}

// There is no show or refresh here, so the tips have to be set while the window is being built.
TEST_F(MonitorTest, ToolTipsNameWhatTheButtonsDo) {
  EXPECT_EQ(button("Trigger1ClearCount")->toolTip(), "Clear the Product Count for Trigger 1");
  EXPECT_EQ(button("Trigger2ClearCount")->toolTip(), "Clear the Product Count for Trigger 2");
  EXPECT_EQ(button("ClearFaults")->toolTip(), "Clear Faults and Warnings");
  EXPECT_EQ(button("ViewLog")->toolTip(), "View Fault Log");
  EXPECT_EQ(button("Silence")->toolTip(), "Silence Audible Alarms");
}

TEST_F(MonitorTest, FunctionKeysRevealTheServiceButtons) {
  // isVisible is false for any child of a window that is not shown, so without this the later
  // checks for revealed buttons would fail.
  monitor.show();
  QApplication::setActiveWindow(&monitor);
  const auto visible = [&](ServiceButton b) { return monitor.serviceButton(b)->isVisible(); };
  for (ServiceButton b : {ServiceButton::Comm, ServiceButton::Diagnostics, ServiceButton::Team,
                          ServiceButton::Restart, ServiceButton::Reset})
    EXPECT_FALSE(visible(b));
  // One press each of F5 to F8 reveals four buttons. Reset is not among them, as it needs two keys
  // in a row.
  QTest::keyClick(&monitor, Qt::Key_F5);
  QTest::keyClick(&monitor, Qt::Key_F6);
  QTest::keyClick(&monitor, Qt::Key_F7);
  QTest::keyClick(&monitor, Qt::Key_F8);
  EXPECT_TRUE(visible(ServiceButton::Comm));
  EXPECT_TRUE(visible(ServiceButton::Diagnostics));
  EXPECT_TRUE(visible(ServiceButton::Team));
  EXPECT_TRUE(visible(ServiceButton::Restart));
  QTest::keyClick(&monitor, Qt::Key_F5);
  EXPECT_FALSE(visible(ServiceButton::Comm)) << "a second press hides it again";

  // The Reset sequence, broken by another key, reveals nothing.
  QTest::keyClick(&monitor, Qt::Key_F9);
  // F11 counts only when F9 was the key just before it. The A takes that place, so the F11 that
  // follows finds no started sequence.
  QTest::keyClick(&monitor, Qt::Key_A);
  QTest::keyClick(&monitor, Qt::Key_F11);
  EXPECT_FALSE(visible(ServiceButton::Reset));
  QTest::keyClick(&monitor, Qt::Key_F9);
  EXPECT_FALSE(visible(ServiceButton::Reset)) << "the first key alone does nothing";
  QTest::keyClick(&monitor, Qt::Key_F11);
  EXPECT_TRUE(visible(ServiceButton::Reset));

  // Leaves a sequence half done on purpose. Hiding the buttons must also forget this key, or a
  // later F11 could reveal Reset with a single press.
  QTest::keyClick(&monitor, Qt::Key_F9);
  EXPECT_EQ(monitor.lastKey(), kResetFirstKey);
  monitor.hideServiceButtons();
  EXPECT_EQ(monitor.lastKey(), 0);
  for (ServiceButton b : {ServiceButton::Comm, ServiceButton::Diagnostics, ServiceButton::Team,
                          ServiceButton::Restart, ServiceButton::Reset})
    EXPECT_FALSE(visible(b));
}

TEST_F(MonitorTest, ServiceButtonsThroughTheCore) {
  monitor.show();
  // ">>" without a get of the unit's project says why it shows nothing.
  monitor.serviceButton(ServiceButton::Diagnostics)->click();
  // The refusal goes through the host's message list, so the test can read its title and text
  // without a dialog to close.
  ASSERT_EQ(host.messages().size(), 1u);
  EXPECT_EQ(host.lastMessage().title, "Data Not Available");
  EXPECT_EQ(host.lastMessage().text,
            "Configuration data has not be uploaded.  Need to get the project from the engine.");

  monitor.serviceButton(ServiceButton::Team)->click();
  EXPECT_EQ(monitorHost.teamWindows, 1);

  // The team window sends its own way through the host; the list is emptied here so that the check
  // below speaks for Reset alone.
  link.clearSent();
  monitor.serviceButton(ServiceButton::Reset)->click();
  EXPECT_EQ(session.map().own(own::kCommandCode), 18);
  EXPECT_FALSE(link.sent().empty());

  // Restart: command 37 goes out, the pause runs, then the queue is emptied.
  uint32_t paused = 0;
  // Starts at -1, a value no flush count takes, so a pause that never ran cannot pass for one that
  // saw no flushes.
  int flushesDuringPause = -1;
  // Replaces the real five-second wait. It records the requested time and the flush count at that
  // moment, which is how the test sees the order of pause and flush.
  monitor.setRestartPause([&](uint32_t ms) {
    paused = ms;
    flushesDuringPause = link.flushCount();
  });
  const int flushesBefore = link.flushCount();
  monitor.serviceButton(ServiceButton::Restart)->click();
  EXPECT_EQ(session.map().own(own::kCommandCode), 37);
  EXPECT_EQ(paused, 5000u);
  // The count has not moved when the pause begins and is one higher after the click, so the single
  // flush comes after the pause.
  EXPECT_EQ(flushesDuringPause, flushesBefore);
  EXPECT_EQ(link.flushCount(), flushesBefore + 1);
}

// The real pause keeps the program repainting: timers and paint events go
// on being processed while it waits, and the send queue is emptied after it.
TEST_F(MonitorTest, RestartPauseKeepsTheEventLoopRunning) {
  // No replacement pause is set in this test, so the click waits for real and the test takes about
  // five seconds.
  monitor.show();
  int timerTicks = 0;
  QTimer heartbeat;
  QObject::connect(&heartbeat, &QTimer::timeout, [&] { ++timerTicks; });
  // A 100 ms beat gives about 50 ticks in 5000 ms. Asking for 30 leaves room for a busy machine,
  // while a plain sleep would give none.
  heartbeat.start(100);
  const int flushesBefore = link.flushCount();
  QElapsedTimer clock;
  clock.start();
  monitor.serviceButton(ServiceButton::Restart)->click();
  // Set a little below 5000 to allow for timers that fire slightly early.
  EXPECT_GE(clock.elapsed(), 4900);
  EXPECT_GE(timerTicks, 30) << "the event loop ran during the pause";
  EXPECT_EQ(link.flushCount(), flushesBefore + 1);
}

}  // namespace
}  // namespace zelvane::testing
