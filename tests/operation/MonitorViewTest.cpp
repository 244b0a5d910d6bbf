/*
 * Checks how RefreshMonitorView turns unit statuses, the link state and the project into the texts
 * and switches of a MonitorView. The view is kept between calls, so a refresh may leave older
 * texts standing, and several tests refresh more than once to show what is kept and what is
 * replaced. A refresh also acts on the session: it can end the silence of the alarm.
 */
#include "session/MonitorView.h"

#include "model/MorletDoc.h"
#include "operation/FaultTables.h"
#include "tests/exchange/SessionFixture.h"

namespace zelvane::testing {
namespace {

class MonitorViewTest : public SessionTest {
 protected:
  MonitorViewTest() {
    goOnline(0);
    session.state().setFlag(LF_STATUS_VALID);
  }
  void refresh(bool visible = true) { RefreshMonitorView(session, &doc, visible, view); }

  CMorletDoc doc;
  MonitorView view;
};

TEST_F(MonitorViewTest, ListsWarningsOfEveryUnitInOrder) {
  session.statusCopy(0).warnBitsLo = 1;
  session.statusCopy(0).warnBitsHi = 2;
  refresh();
  // Warning numbers count from 1 across both words: bit 0 of the low word is 1, and bit 1 of the
  // high word is 32 + 1 + 1 = 34.
  EXPECT_EQ(view.faultsAndWarnings, (std::vector<std::string>{WarningText(1), WarningText(34)}));
}

TEST_F(MonitorViewTest, FaultLines) {
  UnitStatus& u0 = session.statusCopy(0);
  u0.statusFlags = kFlagFault;
  u0.warnBitsLo = 2;
  refresh();
  EXPECT_EQ(view.faultsAndWarnings,
            (std::vector<std::string>{"Fault 1:  Lost Run Permissive Input", WarningText(2)}));
  u0.unitMode = 9;
  refresh();
  EXPECT_EQ(view.faultsAndWarnings.front(), "Fault:  Unit Requires Firmware Upgrade");
  EXPECT_EQ(view.stateText, "Needs Firmware Upgrade");
  session.state().m_bFaultLogRead = true;
  session.state().m_faultLogList[40] = 3;
  refresh();
  // Once the log is read, its entry gives the fault number, even though unitMode is still 9. A
  // number without a known text, such as 12 below, keeps its line with the text left blank.
  EXPECT_EQ(view.faultsAndWarnings.front(), "Fault 3:  Processor Overload");
  session.state().m_faultLogList[40] = 12;
  refresh();
  EXPECT_EQ(view.faultsAndWarnings.front(), "Fault 12:  ");
}

TEST_F(MonitorViewTest, ALaterFaultStartsTheListAgain) {
  session.statusCopy(0).statusFlags = kFlagFault;
  session.statusCopy(0).warnBitsLo = 1;
  session.statusCopy(1).statusFlags = kFlagFault;
  session.statusCopy(1).warnBitsLo = 4;
  refresh();
  // Both units give the same fault line, so the missing WarningText(1) is what shows that unit 0's
  // lines were dropped. Unit 1's value 4 is bit 2, hence warning 3.
  EXPECT_EQ(view.faultsAndWarnings,
            (std::vector<std::string>{"Fault 1:  Lost Run Permissive Input", WarningText(3)}));
}

TEST_F(MonitorViewTest, DataFieldsOnlyWhenVisibleWithValidStatus) {
  UnitStatus& u = session.statusCopy(0);
  u.lineSpeed = 1234;
  u.count1 = 1234567;
  u.rate2 = 17;
  u.fwMajor = 3;
  u.fwMinor = 1;
  u.statusFlags = kFlagRemoteEnabled;
  refresh(false);
  EXPECT_EQ(view.lineSpeed, "");
  refresh();
  EXPECT_EQ(view.lineSpeed, "123.4");
  EXPECT_EQ(view.count1, "1,234,567");
  EXPECT_EQ(view.rate2, "17");
  EXPECT_EQ(view.firmware, "3.1");
  EXPECT_EQ(view.remoteText, "Enabled");
  EXPECT_TRUE(view.clearEnabled);
  u.lineSpeed = 99;
  session.state().clearFlag(LF_STATUS_VALID);
  refresh();
  EXPECT_EQ(view.lineSpeed, "123.4");  // kept until a converted status arrives
  RefreshMonitorView(session, nullptr, true, view);
  EXPECT_EQ(view.lineSpeed, "");  // no project: emptied
}

TEST_F(MonitorViewTest, PalletizingCountersOfTheRunningProgram) {
  CProgram factory(0);
  factory.Initialize();
  doc.InsertProgram(factory);
  CProgram p(4);
  p.Initialize();
  p.m_triggers[0].m_wSkipCount = 2;
  doc.InsertProgram(p);
  session.state().m_nRunningProgram = 4;
  UnitStatus& u = session.statusCopy(0);
  u.glued1 = 11;
  u.skipped1 = 5;
  u.glued2 = 8;
  refresh();
  EXPECT_TRUE(view.pallet1.enabled);
  EXPECT_EQ(view.pallet1.glued, "11");
  EXPECT_EQ(view.pallet1.skipped, "5");
  // Only the first trigger was given a skip count, so the second counter is off and shows 0
  // although the unit reports 8 glued.
  EXPECT_FALSE(view.pallet2.enabled);
  EXPECT_EQ(view.pallet2.glued, "0");
  EXPECT_EQ(view.pallet2.skipped, "0");
}

TEST_F(MonitorViewTest, ListRefreshRearmsTheAlarm) {
  session.statusCopy(0).statusFlags = kFlagFault;
  // This refresh makes the fault a known one. Without it, the refresh after the silencing would
  // see the fault for the first time and end the silence.
  refresh();
  session.state().m_bAlarmSilenced = true;
  refresh();
  EXPECT_TRUE(session.state().m_bAlarmSilenced);
  session.statusCopy(2).statusFlags = kFlagFault;
  refresh();
  EXPECT_FALSE(session.state().m_bAlarmSilenced);
}

}  // namespace
}  // namespace zelvane::testing
