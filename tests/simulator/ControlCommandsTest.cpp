// The control interface: commands change the unit as asked, bad ones are
// refused with a message and change nothing.
#include <algorithm>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "SimTestSupport.h"
#include "simulator/ControlCommands.h"

namespace unitsim::test {
namespace {

// Runs command lines against a simulated unit and checks both the one-line answer and the state
// behind it. The fixture holds a SimUnit, a LineFaults and a quit flag, and ControlCommands works
// on them through pointers and a callback. A test sends text with run() and then reads the status
// bytes, the memory, the JSON dumps or the fault rules directly. The loss tests offer frames to
// LineFaults by hand, so each call that matches a rule uses up part of it and the order of the
// expectations matters.
struct ControlFixture : ::testing::Test {
  SimUnit sim;
  LineFaults faults;
  bool quit = false;
  // Stays below the other members: it is built from their addresses, and members are initialised
  // in declaration order and destroyed in reverse.
  ControlCommands commands{ControlTargets{DumpSources{&sim.unit, &sim.panel, &sim.station, {}, {}, {}}, &faults,
                                          {}, [this] { quit = true; }}};
  std::string run(const std::string& line) { return commands.execute(line, sim.now); }
};

TEST_F(ControlFixture, CommandsChangeWhatTheStationReads) {
  EXPECT_EQ(run("speed 123.4"), "ok");
  // Speed travels in tenths, high byte first: 123.4 becomes 1234, bytes 0x04 and 0xD2.
  EXPECT_EQ(sim.status(layout::kLineSpeed) << 8 | sim.status(layout::kLineSpeed + 1), 1234);
  EXPECT_EQ(run("warning 34 on"), "ok");
  // Warnings count from 1, so 34 is bit index 33, which is 4 * 8 + 1. Bit 1 gives the value 2, and
  // byte 3 fits eight bytes with the highest numbers first, where byte 7 holds 1 to 8.
  EXPECT_EQ(sim.status(layout::kWarnHi + 3), 2);
  EXPECT_TRUE(sim.status(layout::kStatusFlags2) & layout::kFlag2Warning);
  EXPECT_EQ(run("fault 3"), "ok");
  EXPECT_TRUE(sim.status(layout::kStatusFlags) & layout::kFlagFault);
  EXPECT_FALSE(sim.status(layout::kStatusFlags) & layout::kFlagReady);
  EXPECT_EQ(run("mode 2"), "ok");
  EXPECT_EQ(sim.status(layout::kUnitMode), 2);
  // Ends the forced mode 2, after which the status shows the unit's own state again.
  EXPECT_EQ(run("mode auto"), "ok");
  EXPECT_EQ(sim.status(layout::kUnitMode), mode::kStopped);
  EXPECT_EQ(run("gearing 12.345"), "ok");
  // Held in thousandths: 12.345 becomes 12345.
  EXPECT_EQ(sim.memory.gearing, 12345u);
  EXPECT_EQ(run("drop 0.25"), "ok");
  EXPECT_DOUBLE_EQ(faults.drop(), 0.25);
  EXPECT_EQ(run("commerror parity 3"), "ok");
  EXPECT_EQ(run("commerror noise 2"), "ok");
  EXPECT_EQ(run("commerror noise 5"), "ok");
  EXPECT_EQ(sim.unit.commErrors(0), 3);
  EXPECT_EQ(sim.unit.commErrors(1), 0);
  // Repeated commands add up per kind of error, 2 + 5 = 7, while the counter at index 1 stays at
  // zero.
  EXPECT_EQ(sim.unit.commErrors(3), 7);
  const auto status = nlohmann::json::parse(run("dump status"));
  EXPECT_EQ(status["lineSpeed"], 1234);
  EXPECT_EQ(status["faultActive"], true);
  const auto log = nlohmann::json::parse(run("dump faults"));
  EXPECT_EQ(log["entries"][0]["fault"], 3);
  // The entry records the speed set before the fault was raised, in the same tenths as the status.
  EXPECT_EQ(log["entries"][0]["lineSpeed"], 1234);
  EXPECT_EQ(run("quit"), "ok");
  EXPECT_TRUE(quit);
}

TEST_F(ControlFixture, BadCommandsAreRefusedAndChangeNothing) {
  const char* bad[] = {
      "",           "speed",         "speed fast",      "speed 5000",    "speed nan",  "jog -5",
      "program 50", "program 3",     "program 1 saved", "fault 0",       "fault 256",  "warning 65 on",
      "warning 3",  "mode 300",      "answer 256",      "ignore -1",     "reject 2 x", "control both",
      "run maybe",  "gearing 0",     "encoder 1e9",     "product 3 10 20", "product 1 50 20",
      "drop 1.5",   "corrupt -0.1",  "silent forever",  "dump nothing",  "save",       "launch",
      "commerror",  "commerror parity 0", "commerror spin 3", "commerror frame",
      "lose",       "lose A0 0",     "lose A0 2 both",  "lose A0 pc 2",  "lose A0 skip", "lose A0 skip -1",
      "loss",       "loss 101",      "loss -1",         "loss 5 both",   "loss 5 seed", "loss 5 seed -2",
      "damage 5 pc unit", "damage five", "loss 5 pc seed 1 x",
  };
  const std::string before = run("dump status");
  for (const char* line : bad) {
    SCOPED_TRACE(line);
    // rfind with start position 0 can only match at the front, so this tests for the prefix.
    EXPECT_EQ(run(line).rfind("error: ", 0), 0u);
  }
  nlohmann::json a = nlohmann::json::parse(before), b = nlohmann::json::parse(run("dump status"));
  // This field may differ between two dumps although no command took effect, so it is left out of
  // the comparison.
  a.erase("statusSeq"), b.erase("statusSeq");
  EXPECT_EQ(a, b);
  // The fault rates are checked on the object itself, for each sender. A half-applied "drop 1.5"
  // or "loss 5 both" would show up here.
  for (FrameSender side : {FrameSender::Unit, FrameSender::Station}) {
    EXPECT_DOUBLE_EQ(faults.drop(side), 0);
    EXPECT_DOUBLE_EQ(faults.corrupt(side), 0);
  }
  EXPECT_EQ(faults.pendingTargetedLosses(), 0u);
  EXPECT_FALSE(quit);
}

// A targeted loss takes exactly the frames it names, in the direction named,
// matching without regard to case, and then is spent.
TEST_F(ControlFixture, LoseTakesTheNamedFramesOnly) {
  const std::string ack = "[*:0064109000a05C]";
  EXPECT_EQ(run("lose 109000A0 2 pc"), "ok");
  // A frame from the other side is let through and does not use up the count of 2.
  EXPECT_FALSE(faults.loseFrame(ack, FrameSender::Unit));
  EXPECT_FALSE(faults.loseFrame("[:0110640000000000]", FrameSender::Station));
  EXPECT_TRUE(faults.loseFrame(ack, FrameSender::Station));
  EXPECT_TRUE(faults.loseFrame(ack, FrameSender::Station));
  EXPECT_FALSE(faults.loseFrame(ack, FrameSender::Station));
  EXPECT_EQ(faults.framesLost(), 2u);

  EXPECT_EQ(run("lose :0064"), "ok");  // one frame, either way
  EXPECT_TRUE(faults.loseFrame(ack, FrameSender::Unit));
  EXPECT_FALSE(faults.loseFrame(ack, FrameSender::Unit));

  // Each dot stands for any one character. Both frames below fit as far as the last two digits,
  // where the first has 07 and the second 08.
  EXPECT_EQ(run("lose :101064B00000..0001000000..08 1 pc"), "ok");  // a command, whatever its sequence
  EXPECT_FALSE(faults.loseFrame("[:101064B0000002000100000001070400000000000000BD]", FrameSender::Station));
  EXPECT_TRUE(faults.loseFrame("[:101064B0000002000100000001080400000000000000BC]", FrameSender::Station));

  // Two matching frames pass before the single loss, and the fourth passes because the rule is
  // spent.
  EXPECT_EQ(run("lose :60641030 1 unit skip 2"), "ok");  // the third status answer
  const std::string answer = "[*:60641030000000]";
  EXPECT_FALSE(faults.loseFrame(answer, FrameSender::Unit));
  EXPECT_FALSE(faults.loseFrame(answer, FrameSender::Unit));
  EXPECT_TRUE(faults.loseFrame(answer, FrameSender::Unit));
  EXPECT_FALSE(faults.loseFrame(answer, FrameSender::Unit));

  EXPECT_EQ(run("lose A0 5 unit"), "ok");
  // Drops the rule armed just above, which would otherwise take this ack.
  EXPECT_EQ(run("faults clear"), "ok");
  EXPECT_FALSE(faults.loseFrame(ack, FrameSender::Unit));
}

// Random loss and damage by percentage, one way or both, from a seed: the
// same seed loses the same frames of the same run, and one way's rate never
// touches the other way's frames.
TEST_F(ControlFixture, RandomLossIsSeededAndTakesOneWayOrBoth) {
  const std::string frame = "[:0064109000A05C]";
  const auto lostOf = [&](FrameSender side) {
    std::string pattern;
    // Each call may draw from the seeded sequence, so the pattern depends on how many frames were
    // offered since the seed was set.
    for (int i = 0; i < 200; ++i) pattern += faults.loseFrame(frame, side) ? '1' : '0';
    return pattern;
  };
  EXPECT_EQ(run("loss 10 pc seed 7"), "ok");
  EXPECT_DOUBLE_EQ(faults.drop(FrameSender::Station), 0.10);
  EXPECT_DOUBLE_EQ(faults.drop(FrameSender::Unit), 0);
  EXPECT_EQ(lostOf(FrameSender::Unit), std::string(200, '0'));
  const std::string first = lostOf(FrameSender::Station);
  EXPECT_EQ(run("loss 10 pc seed 7"), "ok");
  // The first pattern was taken after 200 unit frames, this one directly after seeding. They agree
  // only if frames of a side with rate zero do not shift the other side's sequence.
  EXPECT_EQ(lostOf(FrameSender::Station), first);
  const auto lost = std::count(first.begin(), first.end(), '1');
  // About 20 of 200 are expected at 10 percent, and the wide bounds leave room for a different
  // random sequence.
  EXPECT_GT(lost, 5);
  EXPECT_LT(lost, 40);

  EXPECT_EQ(run("damage 100 unit"), "ok");
  std::string damaged = frame;
  EXPECT_TRUE(faults.maybeDamage(damaged, FrameSender::Unit));
  EXPECT_NE(damaged, frame);
  // maybeDamage changes the string in place, so the frame is restored first.
  damaged = frame;
  EXPECT_FALSE(faults.maybeDamage(damaged, FrameSender::Station));
  EXPECT_EQ(run("loss 5"), "ok");
  // Without a side the rate goes to both, replacing the station's earlier 0.10.
  EXPECT_DOUBLE_EQ(faults.drop(FrameSender::Unit), 0.05);
  EXPECT_DOUBLE_EQ(faults.drop(FrameSender::Station), 0.05);
}

}  // namespace
}  // namespace unitsim::test
