/*
 * Checks the functions that decide what the monitor shows and sounds, first one by one and then
 * through session.tick(). The blink, lamp and alarm steps work on variables the caller owns (lamp,
 * counter, last seen warnings and faults), so the same ones must be handed back on each call. The
 * text functions are checked against tables of exact strings. The last two tests put statuses into
 * the session, tick it and read session.view() and the host's beeps.
 */
#include "operation/MonitorDecisions.h"

#include <gtest/gtest.h>

#include "operation/UnitStateText.h"
#include "tests/exchange/SessionFixture.h"

namespace zelvane::testing {
namespace {

TEST(SendBlink, FourTicksNormalOneHighlighted) {
  bool highlighted = false;
  unsigned counter = 0;
  std::string pattern;
  for (int tick = 0; tick < 10; ++tick) {
    // The first argument is the link being online, the second that something is still unsent. The
    // outcome is left in highlighted, and counter holds the place in the cycle.
    SendBlinkStep(true, true, highlighted, counter);
    pattern += highlighted ? 'H' : '.';
  }
  // The cycle is five steps long with steps 4 and 9 highlighted. The first normal run has three
  // steps, not four, as if the starting counter of 0 were already one of them.
  EXPECT_EQ(pattern, "...H....H.");
  // Sent: back to normal at once. Offline: left as it is.
  highlighted = true;
  SendBlinkStep(false, false, highlighted, counter);
  EXPECT_TRUE(highlighted);
  SendBlinkStep(true, false, highlighted, counter);
  EXPECT_FALSE(highlighted);
}

TEST(AlertLamp, WarningBlinksElevenDarkSixLitWithOneBeepPerCycle) {
  bool lit = false;
  unsigned counter = 0;
  std::string pattern;
  int beeps = 0;
  for (int tick = 0; tick < 34; ++tick) {
    beeps += AlertLampStep(false, true, true, false, lit, counter);
    pattern += lit ? '*' : '.';
  }
  // 34 steps are two cycles of 17. Counting from 1, steps 11 to 16 and 28 to 33 are lit; the first
  // dark run is one short because the counter starts at 0, the second has its full eleven.
  EXPECT_EQ(pattern, "..........******...........******.");
  EXPECT_EQ(beeps, 2);
}

TEST(AlertLamp, FaultBeepsEveryTickUntilSilenced) {
  bool lit = false;
  unsigned counter = 0;
  // A warning is present too, but the fault wins: in a warning cycle the lamp would still be dark
  // at step 5, and there would not be a beep on each step.
  for (int tick = 0; tick < 5; ++tick) EXPECT_TRUE(AlertLampStep(true, true, true, false, lit, counter));
  EXPECT_TRUE(lit);
  EXPECT_FALSE(AlertLampStep(true, false, true, true, lit, counter));   // silenced
  EXPECT_FALSE(AlertLampStep(true, false, false, false, lit, counter)); // alarm off
  EXPECT_TRUE(lit);
  EXPECT_FALSE(AlertLampStep(false, false, true, false, lit, counter));
  EXPECT_FALSE(lit);
}

TEST(AlarmRearm, NewFaultOrChangedWarningsClearSilence) {
  std::array<UnitStatus, 16> units{};
  // These arrays hold what the previous call saw of each unit. A call compares the units with them
  // and then stores the present values, so one change clears the silence once and the next call
  // with the same units returns true again.
  std::array<uint32_t, 16> lo{}, hi{};
  std::array<bool, 16> fault{};
  units[0].statusFlags = kFlagFault;
  EXPECT_FALSE(RearmAlarm(units, true, lo, hi, fault));  // first sight of the fault
  EXPECT_TRUE(RearmAlarm(units, true, lo, hi, fault));   // same fault: stays silenced
  units[3].statusFlags = kFlagFault;                      // a second unit's new fault
  EXPECT_FALSE(RearmAlarm(units, true, lo, hi, fault));
  units[5].warnBitsHi = 2;                                // changed warnings
  EXPECT_FALSE(RearmAlarm(units, true, lo, hi, fault));
  EXPECT_TRUE(RearmAlarm(units, true, lo, hi, fault));
  units[5].warnBitsHi = 0;                                // a warning that went away too
  EXPECT_FALSE(RearmAlarm(units, true, lo, hi, fault));
}

TEST(TransferPercent, Texts) {
  struct Case {
    uint16_t total, done;
    const char* text;
  } cases[] = {{3, 2, "67%"}, {3, 0, "0%"}, {7, 7, "100%"}, {7, 1, "14%"},
               {2, 3, "100%"}, {0, 1, "100%"}, {0, 0, "0%"}};
  // The percentage is rounded, not cut: 2 of 3 is 66.7 and gives 67%, 1 of 7 is 14.3 and gives
  // 14%. More done than announced stays at 100%, and a total of 0 must not be divided by.
  for (const Case& c : cases) EXPECT_EQ(TransferPercentText(c.total, c.done), c.text) << c.total << "/" << c.done;
}

TEST(UnitState, DescriptionRules) {
  struct Case {
    uint8_t flags, flags2, mode;
    bool pc, online;
    bool lamp;
    const char* text;
  } cases[] = {
      {kFlagReady, 0, 9, true, true, false, "Needs Firmware Upgrade"},
      {kFlagReady, 0, 0, true, false, false, "Unit is not Online"},
      {kFlagReady, 0, 0, true, true, true, "Unit is Ready"},
      {kFlagReady, 0, 0, false, false, true, "Unit is Ready"},
      {0, kFlag2RunPermissive, 0, false, false, false, "Unit is not Online"},
      {0, 0, 0, true, true, false, "Lost Run Permissive"},
      {0, kFlag2RunPermissive, 0, true, true, false, "Unit is not Enabled"},
      {kFlagNotEnabledText, kFlag2RunPermissive, 0, true, true, false, "Unit is Disabled"},
  };
  for (const Case& c : cases) {
    UnitStatus s;
    s.statusFlags = c.flags;
    s.statusFlags2 = c.flags2;
    s.unitMode = c.mode;
    const UnitStateDescription d = DescribeUnitState(s, c.pc, c.online);
    EXPECT_EQ(d.text, c.text);
    EXPECT_EQ(d.readyLamp, c.lamp) << c.text;
    // Offline matters only under PC control: a ready unit is then dark, while under panel control
    // it is lit with or without the link.
    EXPECT_EQ(ReadyLampLit(s, c.pc, c.online), (s.ready() && !(c.pc && !c.online))) << c.text;
  }
}

TEST(UnitStateText, LineSpeedAndCounts) {
  EXPECT_EQ(FormatLineSpeed(1234, false).value, "123.4");
  EXPECT_EQ(FormatLineSpeed(1234, false).label, "m/min");
  EXPECT_EQ(FormatLineSpeed(1234, true).value, "405");
  EXPECT_EQ(FormatLineSpeed(1234, true).label, "ft/min");
  // The sign needs care here, since -5 / 10 is 0 in integers and would lose it. Below, -32768 has
  // no positive counterpart in 16 bits, so it cannot simply be negated in that width.
  EXPECT_EQ(FormatLineSpeed(-5, false).value, "-0.5");
  EXPECT_EQ(FormatLineSpeed(-1234, true).value, "-405");
  EXPECT_EQ(FormatLineSpeed(-32768, false).value, "-3276.8");
  EXPECT_EQ(FormatLineSpeed(1234, false, false).value, "");
  EXPECT_EQ(FormatCount(1234567), "1,234,567");
  EXPECT_EQ(FormatCount(999), "999");
  EXPECT_EQ(FormatCount(1000), "1,000");
  EXPECT_EQ(FormatCount(4294967295u), "4,294,967,295");
  EXPECT_EQ(FormatThousands("123456"), "123,456");
}

class TickViewTest : public SessionTest {};

TEST_F(TickViewTest, LampsBeepAndSplashFromTheTick) {
  goOnline(0);
  session.state().m_bAudibleAlarm = true;
  UnitStatus s;
  s.statusFlags = kFlagReady | kFlagRemoteEnabled;
  session.statusCopy(0) = s;
  UnitStatus faulty;
  faulty.statusFlags = kFlagFault;
  session.statusCopy(7) = faulty;
  for (int tick = 1; tick <= 16; ++tick) {
    session.tick();
    EXPECT_EQ(session.view().splashVisible, tick < 16);
  }
  EXPECT_TRUE(session.view().readyLampLit);
  EXPECT_TRUE(session.view().remoteEnabled);
  // The fault is on unit 7 while unit 0 is selected and ready: the alert lamp looks at other units
  // too, the ready lamp and state text at the selected one.
  EXPECT_TRUE(session.view().alertLit);
  EXPECT_EQ(session.view().stateText, "Unit is Ready");
  EXPECT_EQ(host.beeps(), 16);
  session.state().m_bAlarmSilenced = true;
  session.tick();
  EXPECT_EQ(host.beeps(), 16);

  session.state().m_nGetState = 4;
  session.state().m_wXferTotal = 3;
  session.state().m_wXferDone = 2;
  session.tick();
  EXPECT_TRUE(session.view().transferWindowVisible);
  EXPECT_TRUE(session.view().transferIsGet);
  EXPECT_EQ(session.view().transferPercent, "67%");
  session.state().m_nGetState = 0;
  session.tick();
  EXPECT_FALSE(session.view().transferWindowVisible);
}

TEST_F(TickViewTest, NoSelectedUnitShowsUnitZero) {
  UnitStatus s;
  s.statusFlags = kFlagReady;
  session.statusCopy(0) = s;
  session.state().m_nSelUnit = -1;
  session.tick();
  EXPECT_TRUE(session.view().readyLampLit);  // panel control: not online is fine
}

}  // namespace
}  // namespace zelvane::testing
