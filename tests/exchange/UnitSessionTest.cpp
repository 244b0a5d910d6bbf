/*
 * Exercises the session's own guarantees with a fake link and host: its buffers are the very ones
 * the link works on, bad unit numbers and list positions never reach past the tables, and a tick
 * runs the installed control step at most once at a time. State is often written directly, because
 * the accessors must hold even when a setter was bypassed.
 */
#include "SessionFixture.h"
#include "session/UnitCommand.h"

namespace zelvane::testing {
namespace {

class UnitSessionTest : public SessionTest {};

TEST_F(UnitSessionTest, AttachHandsMapAndListToTheLink) {
  EXPECT_EQ(link.map(), session.map().data());
  EXPECT_EQ(link.listBuffer(), session.listBufferForLink());
  EXPECT_EQ(link.listLength(), 640);
  EXPECT_EQ(session.map().own(0xF5), 0x64);
}

TEST_F(UnitSessionTest, StoredUnitNumbersOutsideTheRangeSelectNone) {
  // Valid numbers are 0 to 15. Anything else selects no unit, while display and destination fall
  // back to unit 0.
  for (int stored : {-1, 16, 255, -7}) {
    session.setSelectedUnit(stored);
    EXPECT_EQ(session.selectedUnit(), kNoUnit) << stored;
    EXPECT_EQ(session.shownUnit(), 0) << stored;
    EXPECT_EQ(session.map().own(0xF4), 0x10) << stored;
  }
  session.setSelectedUnit(11);
  EXPECT_EQ(session.selectedUnit(), 11);
  EXPECT_EQ(session.map().own(0xF4), 0x1B);
  // Even a raw value written into the state never indexes past the tables.
  session.state().m_nSelUnit = 40;
  EXPECT_EQ(session.selectedUnit(), kNoUnit);
  // Comparing addresses proves that the fallback is unit 0's own entry, not a copy with equal
  // contents.
  EXPECT_EQ(&session.shownStatus(), &session.status(0));
  EXPECT_EQ(&session.status(99), &session.status(0));
}

TEST_F(UnitSessionTest, ListBufferAccessIsBoundsChecked) {
  session.setListByte(639, 1);
  // The list has 640 bytes, so 639 is the last valid position. Writes beside it are dropped and
  // reads there give 0.
  session.setListByte(640, 7);
  session.setListByte(-1, 7);
  EXPECT_EQ(session.listByte(639), 1);
  EXPECT_EQ(session.listByte(640), 0);
  EXPECT_EQ(link.readList()[639], 1);
}

TEST_F(UnitSessionTest, ResetUnitStatusForgetsWhatTheUnitSent) {
  UnitStatus s;
  s.statusFlags = kFlagReady;
  s.statusSeq = 9;
  link.writeUnitStatus(2, s);
  // The reset has to clear the raw map, the converted copy and the last sequence seen, so the test
  // fills all three first.
  session.statusCopy(2) = s;
  session.markConverted(2, true);
  session.state().m_wLastSeq[2] = 9;
  session.resetUnitStatus(2);
  EXPECT_EQ(session.map().statusSeq(2), 0);
  EXPECT_FALSE(session.status(2).ready());
  EXPECT_EQ(session.state().m_wLastSeq[2], 0);
}

TEST_F(UnitSessionTest, InstalledPcControlStepRunsUnderPcControlOnly) {
  int calls = 0;
  session.setPcControlStep([&](UnitSession&) { ++calls; });
  session.state().m_bPcControl = true;
  session.tick();
  session.state().m_bPcControl = false;
  session.tick();
  EXPECT_EQ(calls, 1);
}

TEST_F(UnitSessionTest, CoreStepIsNotReenteredWhileAQuestionIsOpen) {
  int steps = 0;
  session.state().m_bPcControl = true;
  session.setPcControlStep([&](UnitSession& s) {
    ++steps;
    // Only the first step asks. The host then runs whileAsking inside that call, so its two ticks
    // arrive while the step is still on the stack.
    if (steps == 1) s.ask(Message{"Q", "?", MessageIcon::Warning, MessageButtons::YesNo});
  });
  // The shell's timer keeps firing while the question is open.
  host.whileAsking = [&] {
    session.tick();
    session.tick();
  };
  session.tick();
  EXPECT_EQ(steps, 1);
  // All three ticks are counted, but the two inner ones skip the core step.
  EXPECT_EQ(session.skippedCoreSteps(), 2u);
  EXPECT_EQ(session.tickCount(), 3u);
  host.whileAsking = nullptr;
  // Once the question has closed, the guard must be released again, or the step would never run a
  // second time.
  session.tick();
  EXPECT_EQ(steps, 2);
}

}  // namespace
}  // namespace zelvane::testing
