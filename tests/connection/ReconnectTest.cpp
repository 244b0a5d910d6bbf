// The program against unitsim through the real link library: a silent unit
// gets the "no answer" step with its hint, and a unit whose line goes away
// (unitsim ended, its pseudo-terminal gone) and comes back on the same path
// brings the program back online by itself, the log and the status bar
// saying what happened.
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "tests/shell/ShellTestSupport.h"
#include "session/UnitConnection.h"
#include "tests/shell/UnitsimQProcess.h"

using zelvane::testing::Unitsim;
using namespace zelvane;

namespace {

bool LogHas(CMainFrame& frame, const std::string& text) {
  for (const ConnectionStep& step : frame.unit().session().connectionLog().steps())
    if (step.text == text) return true;
  return false;
}

int CountInLog(CMainFrame& frame, const std::string& text) {
  int n = 0;
  for (const ConnectionStep& step : frame.unit().session().connectionLog().steps()) n += step.text == text;
  return n;
}

TEST(Reconnect, SilentUnitGivesTheNoAnswerStepWithItsHint) {
  FrameFixture fx;
  const QString link = fx.path("unit-link");
  Unitsim unit;
  ASSERT_TRUE(unit.start(link, 1)) << "unitsim must be built beside the tests";
  ASSERT_FALSE(unit.command("silent 60").isEmpty());
  fx.store->setValue("Settings/COM1Device", link);
  auto frame = fx.makeFrame();
  ASSERT_TRUE(frame->unit().portOpened());
  EXPECT_TRUE(LogHas(*frame, "COM1 = " + link.toStdString() + " opened at 19200 baud"));
  const std::string hint = "no answer after 10 s: check the cable and that the unit is powered";
  ASSERT_TRUE(QTest::qWaitFor([&] { return LogHas(*frame, hint); }, 15000));
  EXPECT_TRUE(LogHas(*frame, "probe sent"));
  EXPECT_FALSE(frame->unit().session().state().m_bOnline);
  EXPECT_EQ(frame->connectionPane()->text(), "COM1 = " + link + ": offline");
}

TEST(Reconnect, UnitsimEndedAndStartedAgainOnTheSamePathComesBackOnline) {
  FrameFixture fx;
  const QString link = fx.path("unit-link");
  auto unit = std::make_unique<Unitsim>();
  ASSERT_TRUE(unit->start(link, 1)) << "unitsim must be built beside the tests";
  fx.store->setValue("Settings/COM1Device", link);
  fx.store->setValue("Settings/AutoLoad", 0);  // no get under way when the line goes
  auto frame = fx.makeFrame();
  MessageBoxAnswerer boxes;  // none is expected; answered so nothing hangs
  const LinkState& s = frame->unit().session().state();
  const QString online = "COM1 = " + link + ": online";
  ASSERT_TRUE(QTest::qWaitFor([&] { return s.m_bOnline; }, 30000)) << "no handshake";
  EXPECT_TRUE(QTest::qWaitFor([&] { return frame->connectionPane()->text() == online; }, 10000));
  EXPECT_EQ(CountInLog(*frame, "online"), 1);

  unit.reset();  // the line goes away: unitsim ends, its pseudo-terminal with it
  ASSERT_TRUE(QTest::qWaitFor([&] { return !s.m_bOnline; }, 5000)) << "the loss is noticed at once";
  EXPECT_TRUE(LogHas(*frame, link.toStdString() + " went away (adapter unplugged?): offline, waiting for it to come back"));
  EXPECT_EQ(frame->connectionPane()->text(), "COM1 = " + link + ": device gone, waiting for it");

  unit = std::make_unique<Unitsim>();
  ASSERT_TRUE(unit->start(link, 1));
  ASSERT_TRUE(QTest::qWaitFor([&] { return s.m_bOnline; }, 30000)) << "not back online by itself";
  EXPECT_TRUE(LogHas(*frame, link.toStdString() + " is back"));
  EXPECT_EQ(CountInLog(*frame, "online"), 2);
  EXPECT_TRUE(QTest::qWaitFor([&] { return frame->connectionPane()->text() == online; }, 10000));
  EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("; ").toStdString();
}

}  // namespace
