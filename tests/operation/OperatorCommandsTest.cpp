/*
 * Checks what the operator's commands write into the session's own registers, send over the link
 * and tell the host. Purging is done in steps: the tests set the button and the choice in the
 * state, and each step then sets bits, clears them or refuses with a message. Run, stop and the
 * clear commands send their records within the call. The last test covers the rules that enable
 * commands, which work on a LinkState and project facts without a session.
 */
#include "session/OperatorCommands.h"

#include "session/UnitCommand.h"
#include "operation/EnablingRules.h"
#include "session/TickSchedule.h"
#include "tests/exchange/SessionFixture.h"

namespace zelvane::testing {
namespace {

class OperatorCommandsTest : public SessionTest {
 protected:
  void unitReady(bool ready) {
    UnitStatus s;
    s.statusFlags = ready ? kFlagReady : 0;
    session.statusCopy(0) = s;
  }
  void holdTest(PurgeChoice choice) {
    session.state().m_bPurgeButtonDown = true;
    session.state().m_purgeChoice = choice;
  }
  uint8_t purgeBits() { return session.map().own(0xA1); }
};

TEST_F(OperatorCommandsTest, PurgeSetsTheChosenGunsBitsWhileHeld) {
  goOnline(0);
  unitReady(true);
  // Each gun has two neighbouring bits, gun 1 at the top and gun 4 at the bottom; together they
  // make 0xFF, the value for All.
  const std::pair<PurgeChoice, uint8_t> cases[] = {{PurgeChoice::Gun1, 0xC0},
                                                   {PurgeChoice::Gun2, 0x30},
                                                   {PurgeChoice::Gun3, 0x0C},
                                                   {PurgeChoice::Gun4, 0x03},
                                                   {PurgeChoice::All, 0xFF}};
  for (const auto& [choice, bits] : cases) {
    holdTest(choice);
    PurgeStep(session);
    // The second step stands for a button that is still held: it must neither drop the bits nor
    // raise a message.
    PurgeStep(session);
    EXPECT_EQ(purgeBits(), bits);
    session.state().m_bPurgeButtonDown = false;
    PurgeStep(session);
    EXPECT_EQ(purgeBits(), 0);
  }
  EXPECT_TRUE(host.messages().empty());
}

// Each row breaks just one condition, so the message can be traced to it. Texts are compared in
// full, down to double and trailing spaces.
TEST_F(OperatorCommandsTest, PurgeRefusals) {
  struct Case {
    bool online, running, ready;
    PurgeChoice choice;
    const char* title;
    const char* text;
  } cases[] = {
      {true, true, true, PurgeChoice::Gun1, "Purge Not Allowed!",
       "Cannot purge a channel while the pattern controller is in run mode.  Please stop the "
       "pattern controller and attempt the purge operation again. "},
      {true, false, false, PurgeChoice::Gun1, "Purge Not Allowed!",
       "Cannot purge a channel if the pattern controller is not ready."},
      {true, false, true, PurgeChoice::None, "Purge Not Allowed",
       "Must select a channel to purge.  Please select a channel and attempt the purge "
       "operation again."},
      {false, false, true, PurgeChoice::Gun1, "Purge Not Allowed!",
       "Currently offline. Purging not allowed."},
  };
  for (const Case& c : cases) {
    goOnline(0);
    session.state().m_bOnline = c.online;
    session.state().m_bRunning = c.running;
    unitReady(c.ready);
    // A value set beforehand shows that a refusal does not write the register: had it cleared the
    // bits or set those of gun 1, 0x0C would be gone.
    session.map().setOwn(0xA1, 0x0C);
    holdTest(c.choice);
    host.clearMessages();
    BasicPcControlStep(session);
    ASSERT_EQ(host.messages().size(), 1u) << c.text;
    EXPECT_EQ(host.lastMessage().title, c.title);
    EXPECT_EQ(host.lastMessage().text, c.text);
    EXPECT_EQ(host.lastMessage().icon, MessageIcon::Stop);
    EXPECT_EQ(purgeBits(), 0x0C);  // a refusal leaves the bits until the release
  }
}

TEST_F(OperatorCommandsTest, RunAndStopSendTheBlockAtOnce) {
  goOnline(0);
  RunUnit(session);
  ASSERT_EQ(link.sent().size(), 3u);
  // Characters 13 and 14 follow the record's head and hold its first data byte, 80 for run and 00
  // for stop. A block is three records, so the blocks begin at sent()[0], [3] and [6].
  EXPECT_EQ(link.sent()[0].substr(13, 2), "80");
  EXPECT_TRUE(session.state().m_bRunning);
  RunUnit(session);  // again: same block again
  EXPECT_EQ(link.sent().size(), 6u);
  EXPECT_EQ(link.sent()[3].substr(13, 2), "80");
  StopUnit(session);
  EXPECT_EQ(link.sent()[6].substr(13, 2), "00");
  EXPECT_FALSE(session.state().m_bRunning);
}

TEST_F(OperatorCommandsTest, PanelControlMirrorsTheUnitsRunState) {
  session.setSelectedUnit(0);
  session.state().m_bPcControl = false;
  for (uint8_t mode : {0, 1, 2, 3, 9}) {
    UnitStatus s;
    s.unitMode = mode;
    session.statusCopy(0) = s;
    const RunStateView view = UpdateRunState(session);
    // Modes 0 and 2 count as running, the others tried here as stopped. UpdateRunState also writes
    // the result to m_bRunning, so under panel control the session follows the unit.
    const bool running = mode == 0 || mode == 2;
    EXPECT_EQ(view.running, running) << int(mode);
    EXPECT_EQ(view.label, running ? "Unit Running" : "Unit Stopped");
    EXPECT_FALSE(view.enabled);
    EXPECT_EQ(session.state().m_bRunning, running);
  }
  // Under PC control only Run and Stop change it.
  session.state().m_bPcControl = true;
  session.state().m_bOnline = true;
  UnitStatus running;
  // Mode 0 would count as running under panel control. Here the stop wins, because UpdateRunState
  // leaves m_bRunning alone under PC control.
  running.unitMode = 0;
  session.statusCopy(0) = running;
  StopUnit(session);
  const RunStateView view = UpdateRunState(session);
  EXPECT_FALSE(view.running);
  EXPECT_TRUE(view.enabled);
}

TEST_F(OperatorCommandsTest, ClearCountsFaultsAndSilence) {
  goOnline(0);
  ClearProductCount(session, 2);
  EXPECT_EQ(session.map().own(0xB7), 12);
  EXPECT_EQ(session.map().own(0xB2), 2);
  EXPECT_EQ(link.sent().size(), 3u);
  EXPECT_TRUE(session.state().hasFlag(LF_CMD_PENDING));
  session.map().setOwn(0xB6, 5);
  ClearFaults(session);
  // The 5 set above was counted up to 6 before sending, which is the 06 near the end of the
  // record.
  EXPECT_EQ(link.sent().back(), ":020064B60000060B");
  SilenceAlarm(session);
  EXPECT_TRUE(session.state().m_bAlarmSilenced);
}

TEST_F(OperatorCommandsTest, RestartWaitsThenEmptiesTheQueue) {
  goOnline(0);
  RestartUnit(session);
  EXPECT_EQ(session.map().own(0xB7), 37);
  EXPECT_EQ(clock.sleeps().back(), 5000u);
  EXPECT_EQ(link.flushCount(), 1);
  ResetUnit(session);
  // Restart and reset share this register, so the 37 of the restart is overwritten by 18.
  EXPECT_EQ(session.map().own(0xB7), 18);
}

TEST(EnablingRules, FollowTheState) {
  LinkState s;
  // Each holds whether a project is open and its mode. Autoscale needs an open project in mode 0
  // and, as the offline state here shows, no link.
  ProjectFacts none, open{true, 0}, mode1{true, 1}, mode2{true, 2};
  EXPECT_FALSE(CanRunOrStop(s));
  EXPECT_FALSE(CanPurge(s));
  EXPECT_FALSE(CanTransferProject(s));
  EXPECT_FALSE(CanUpgradeFirmware(s));
  EXPECT_FALSE(CanClearFromMonitor(s));
  EXPECT_FALSE(CanAutoscale(s, none));
  EXPECT_TRUE(CanAutoscale(s, open));
  EXPECT_FALSE(CanAutoscale(s, mode1));
  EXPECT_FALSE(CanAutoscale(s, mode2));
  EXPECT_FALSE(CanToggleMonitor(none));
  EXPECT_TRUE(CanToggleMonitor(mode2));
  s.m_bOnline = true;
  EXPECT_TRUE(CanRunOrStop(s) && CanPurge(s) && CanTransferProject(s) && CanUpgradeFirmware(s) &&
              CanClearFromMonitor(s) && CanUseFileCommands(s));
  // A running transfer blocks a second transfer, an upgrade and the file commands, but the
  // operator can still run or stop the unit. An operator panel upgrade, tried next, blocks only
  // the upgrade of these two: a project transfer stays possible.
  s.m_nSendState = 2;
  EXPECT_FALSE(CanTransferProject(s));
  EXPECT_FALSE(CanUpgradeFirmware(s));
  EXPECT_FALSE(CanUseFileCommands(s));
  EXPECT_TRUE(CanRunOrStop(s));
  s.m_nSendState = 0;
  s.m_nUpgradePanelState = 1;
  EXPECT_FALSE(CanUpgradeFirmware(s));
  EXPECT_TRUE(CanTransferProject(s));
  EXPECT_FALSE(CanViewFaultLog(s));
  s.m_bFaultLogRead = true;
  EXPECT_TRUE(CanViewFaultLog(s));
}

}  // namespace
}  // namespace zelvane::testing
