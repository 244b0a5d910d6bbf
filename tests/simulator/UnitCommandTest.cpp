// Unit commands of the control block: acknowledgement, effects, answer codes.
#include <gtest/gtest.h>

#include "SimTestSupport.h"

namespace unitsim::test {
namespace {

// A command runs once for each sequence number. The jog first gives trigger 1 a count to lose, so
// the zero afterwards must come from the command and not from a fresh unit. The parameter numbers
// triggers from 1, while trigger() counts from 0.
TEST(UnitCommand, AcknowledgedOnceThroughCmdEchoAndCmdResult) {
  SimUnit sim;
  sim.unit.jog(1000, sim.now);
  const uint32_t before = sim.line.trigger(0).count;
  ASSERT_GT(before, 0u);
  sim.command(0x21, command::kClearCount, {1});
  EXPECT_EQ(sim.status(layout::kCmdEcho), 0x21);
  EXPECT_EQ(sim.status(layout::kCmdResult), 0);
  EXPECT_EQ(sim.line.trigger(0).count, 0u);
  // The same block again (it is sent every 400 ms) does not repeat the command.
  sim.unit.jog(1000, sim.now);
  // Sequence 0x21 was already taken, so the products counted by the second jog must survive this
  // block.
  sim.command(0x21, command::kClearCount, {1});
  EXPECT_GT(sim.line.trigger(0).count, 0u);
}

// A unit that has just started can't tell a new command from one the station keeps repeating. It
// therefore takes the first sequence it sees, here 5, as already done and runs a command only when
// the sequence changes. A first sequence of 1 is the exception and runs at once.
TEST(UnitCommand, LeftOverCommandFromBeforeTheStartIsNotRepeated) {
  UnitMemory memory;
  memory.storeProgram(1, memory.programList(1));
  RunningLine line;
  ControlUnit unit(memory, line);
  std::vector<std::string> answers;
  // Hands the record straight to the unit. SimUnit would not do here, because its constructor
  // already sends a block with sequence 0, and the first block is what this test is about.
  auto block = [&](uint8_t seq, uint8_t code) {
    std::vector<uint8_t> b0(16, 0);
    b0[6] = seq, b0[7] = code;
    Record r;
    const std::string text = Write(0x10, 0xB0, b0);
    ASSERT_TRUE(DecodeRecord(text, r));
    unit.handle(r, answers, 0);
  };
  block(5, command::kClearPrograms);  // the station's last block from before
  EXPECT_TRUE(memory.hasProgram(1));
  // The skipped command is not acknowledged either: the echo stays 0 instead of showing 5.
  EXPECT_EQ(unit.refreshStatus(0).get(layout::kStatus + layout::kCmdEcho), 0);
  block(6, command::kClearPrograms);  // a new command
  EXPECT_FALSE(memory.hasProgram(1));
  EXPECT_EQ(unit.refreshStatus(0).get(layout::kStatus + layout::kCmdEcho), 6);

  // After the station's handshake its commands start at 1 and run.
  ControlUnit fresh(memory, line);
  // Sequence 6 cleared program 1 above, so it is stored again to give the last command something
  // to clear.
  memory.storeProgram(1, memory.programList(1));
  Record r;
  std::vector<uint8_t> b0(16, 0);
  b0[6] = 1, b0[7] = command::kClearPrograms;
  ASSERT_TRUE(DecodeRecord(Write(0x10, 0xB0, b0), r));
  fresh.handle(r, answers, 0);
  EXPECT_FALSE(memory.hasProgram(1));
}

// A command also works as a two-byte record addressed to 0x00. Its bytes land at B6 and B7, the
// same places where a full control block carries sequence and code.
TEST(UnitCommand, ShortClearFaultsRecordToEveryUnit) {
  SimUnit sim;
  sim.unit.raiseFault(3, sim.now);
  sim.unit.setWarning(34, true);
  EXPECT_TRUE(sim.status(layout::kStatusFlags) & layout::kFlagFault);
  const std::string reply = sim.answer(MakeFrame(Rec(0x00, kPcStation, 0xB6, 0, {6, command::kClearFaults})));
  EXPECT_EQ(reply.substr(0, 2), "[*");
  EXPECT_FALSE(sim.status(layout::kStatusFlags) & layout::kFlagFault);
  EXPECT_FALSE(sim.status(layout::kStatusFlags2) & layout::kFlag2Warning);
  EXPECT_EQ(sim.status(layout::kCmdEcho), 6);
  EXPECT_EQ(sim.memory.faultLog().size(), 1u);  // the log keeps its history
}

TEST(UnitCommand, ResultsOfCommandsByCase) {
  struct Case {
    const char* name;
    uint8_t code;
    std::vector<uint8_t> params;
    uint8_t result;
  };
  // Parameters fill B2 to B5 from the left, and a 32-bit value goes high byte first: 0x30, 0x39 is
  // 12345, which stands for a gearing of 12.345. For an autoscale start the first byte is the
  // method and the second the trigger.
  const std::vector<Case> cases = {
      {"run the factory program", command::kRunProgram, {0}, 0},
      {"run a program not held", command::kRunProgram, {9}, result::kInvalidParameter},
      {"take program 50", command::kTakeProgram, {50}, result::kInvalidParameter},
      {"offer program 0", command::kOfferProgram, {0}, result::kInvalidParameter},
      {"clear count of trigger 3", command::kClearCount, {3}, result::kInvalidParameter},
      {"unknown code", 99, {}, result::kUnknownCommand},
      {"autoscale: bad method", command::kAutoscaleStart, {7}, result::kInvalidMethod},
      {"autoscale: bad trigger", command::kAutoscaleStart, {1, 3}, result::kInvalidTrigger},
      {"autoscale: speed method, line stopped", command::kAutoscaleStart, {3}, result::kLineStopped},
      {"autoscale: end without start", command::kAutoscaleMeasured, {}, result::kNotInAutoscale},
      {"autoscale: compute without start", command::kAutoscaleCompute, {0, 0, 3, 0xE8}, result::kNotInAutoscale},
      {"gearing 0", command::kSetGearing, {0, 0, 0, 0}, result::kInvalidGearing},
      {"gearing 12.345", command::kSetGearing, {0, 0, 0x30, 0x39}, 0},
      {"end an upgrade never begun", command::kFirmwareEnd, {}, result::kUpgradeIncomplete},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs its own unit: on a shared one the repeated sequence 0x40 would count as the
    // same command, and later cases would read the first one's result.
    SimUnit sim;
    sim.command(0x40, c.code, c.params);
    // A refused command is acknowledged like any other; only the result tells them apart.
    EXPECT_EQ(sim.status(layout::kCmdEcho), 0x40);
    EXPECT_EQ(sim.status(layout::kCmdResult), c.result);
  }
}

// An offer the unit refuses leaves the list it offered before in place: a station that
// fetches after the refusal gets what was offered, not an empty program.
TEST(UnitCommand, RefusedProgramOfferKeepsTheOfferedList) {
  SimUnit sim;
  ListImage second = sim.memory.programList(2);
  second[0] = 0x5A;  // told apart from the empty image offered for an unused number
  sim.memory.storeProgram(2, second);
  sim.command(0x41, command::kOfferProgram, {2});
  ASSERT_EQ(sim.status(layout::kCmdResult), 0);
  // The sequence must rise with each offer, or the unit would skip it and the result checked would
  // be an old one.
  uint8_t seq = 0x42;
  for (uint8_t number : {uint8_t(0), uint8_t(kMaxPrograms + 1), uint8_t(255)}) {
    SCOPED_TRACE(int(number));
    sim.command(seq++, command::kOfferProgram, {number});
    EXPECT_EQ(sim.status(layout::kCmdResult), result::kInvalidParameter);
    ASSERT_TRUE(sim.unit.offeredList().has_value());
    EXPECT_EQ(*sim.unit.offeredList(), second);
  }
}

// Method 2 compares encoder pulses with a measured distance. The steps must come in order: start
// with the line stopped, move, end the measurement, compute, leave.
TEST(UnitCommand, AutoscaleByLineJogMeasuresTheEncoder) {
  SimUnit sim;
  sim.line.encoderResolution = 12345;
  sim.unit.setLineSpeed(100, sim.now);
  sim.command(1, command::kAutoscaleStart, {2});
  EXPECT_EQ(sim.status(layout::kCmdResult), result::kLineNotStopped);
  sim.unit.setLineSpeed(0, sim.now);
  sim.command(2, command::kAutoscaleStart, {2});
  EXPECT_EQ(sim.status(layout::kCmdResult), 0);
  EXPECT_EQ(sim.status(layout::kUnitMode), mode::kAutoscale);
  // Ending without movement is refused but does not cancel the measurement, so sequence 4 succeeds
  // after the jog without a new start.
  sim.command(3, command::kAutoscaleMeasured);
  EXPECT_EQ(sim.status(layout::kCmdResult), result::kLineDidNotMove);
  sim.unit.jog(1000, sim.now);
  sim.command(4, command::kAutoscaleMeasured);
  EXPECT_EQ(sim.status(layout::kCmdResult), 0);
  sim.command(5, command::kAutoscaleCompute, {0, 0, 0x0F, 0xA0});  // 4000 qmm = 1000 mm
  EXPECT_EQ(sim.status(layout::kCmdResult), 0);
  // 1000 mm at 12.345 pulses per mm gives 12345 pulses; divided by 1000 mm and kept in
  // thousandths, that is 12345 again.
  EXPECT_EQ(sim.memory.gearing, 12345u);
  sim.command(6, command::kAutoscaleLeave);
  EXPECT_EQ(sim.status(layout::kUnitMode), mode::kStopped);
}

// Method 1 takes its pulses from products passing the chosen trigger, so ending the measurement
// fails until one has passed.
TEST(UnitCommand, AutoscaleByProductLengthNeedsProducts) {
  SimUnit sim;
  sim.command(1, command::kAutoscaleStart, {1, 1});
  sim.command(2, command::kAutoscaleMeasured);
  EXPECT_EQ(sim.status(layout::kCmdResult), result::kNoProducts);
  sim.unit.jog(2000, sim.now);  // four products of 200 mm pass trigger 1
  sim.command(3, command::kAutoscaleMeasured);
  EXPECT_EQ(sim.status(layout::kCmdResult), 0);
  sim.command(4, command::kAutoscaleCompute, {0, 0, 0x03, 0x20});  // 800 qmm = 200 mm
  // A 200 mm product spans 2000 pulses at 10 pulses per mm, and 2000 / 200 in thousandths is
  // 10000.
  EXPECT_EQ(sim.memory.gearing, 10000u);
}

// Both faults are set for one command and then wear off. The result 0 for sequence 3 shows that
// the forced answer 6 was used up by the first command.
TEST(UnitCommand, ForcedAnswerAndIgnoredCommands) {
  SimUnit sim;
  sim.unit.forceAnswer(6, 1);
  sim.command(1, command::kClearCount, {1});
  EXPECT_EQ(sim.status(layout::kCmdEcho), 1);
  EXPECT_EQ(sim.status(layout::kCmdResult), 6);
  sim.unit.ignoreCommands(1);
  sim.command(2, command::kClearCount, {1});
  EXPECT_EQ(sim.status(layout::kCmdEcho), 1);  // not taken
  sim.command(3, command::kClearCount, {1});    // the station's retry, a new sequence
  EXPECT_EQ(sim.status(layout::kCmdEcho), 3);
  EXPECT_EQ(sim.status(layout::kCmdResult), 0);
}

TEST(UnitCommand, RunRequestRunsTheUnitAndCountsPalletizing) {
  SimUnit sim;
  ListImage image{};
  image[506 + 1] = 2;  // trigger 1: glue 2
  image[510 + 1] = 1;  //            skip 1
  image[637] = 1;
  image[639] = 1;
  // The checksum comes last, after the image bytes are filled in.
  SetChecksum(image, 638);
  sim.memory.storeProgram(1, image);
  sim.command(1, command::kRunProgram, {1});
  // The repeated sequence keeps the program command from running again, but the run byte at A0 is
  // still acted on.
  sim.command(1, command::kRunProgram, {1}, 0x80);  // run request, same command
  EXPECT_TRUE(sim.unit.running());
  EXPECT_EQ(sim.status(layout::kUnitMode), mode::kRunning);
  EXPECT_EQ(sim.status(layout::kRunningProgram), 1);
  sim.unit.jog(500 * 4, sim.now);  // four products: glue, glue, skip, glue
  // The glue and skip counters start over after each full cycle of three, so the fourth product is
  // the first glued one of a new cycle: glued 1, skipped 0. The total count goes on to 4. The
  // offsets + 1 and + 3 pick the low bytes.
  EXPECT_EQ(sim.status(layout::kGlued1 + 1), 1);
  EXPECT_EQ(sim.status(layout::kSkipped1 + 1), 0);
  EXPECT_EQ(sim.status(layout::kCount1 + 3), 4);

  // Losing the run permissive stops the unit and logs fault 1.
  sim.unit.setRunPermissive(false, sim.now);
  EXPECT_FALSE(sim.unit.running());
  EXPECT_EQ(sim.memory.faultLog().front().fault, 1);
  EXPECT_FALSE(sim.status(layout::kStatusFlags) & layout::kFlagReady);
}

TEST(UnitCommand, ProgramChangedOnThePanelWithoutSaving) {
  SimUnit sim;
  ListImage image{};
  image[637] = 4;
  image[639] = 1;
  SetChecksum(image, 638);
  sim.memory.storeProgram(4, image);
  // Program 5 is not stored, so the panel can't select it.
  EXPECT_FALSE(sim.unit.selectProgramOnPanel(5, false));
  ASSERT_TRUE(sim.unit.selectProgramOnPanel(4, true));
  EXPECT_EQ(sim.status(layout::kRunningProgram), 4);
  EXPECT_TRUE(sim.status(layout::kStatusFlags2) & layout::kFlag2NotSaved);
  // Running the same program by command drops the panel's unsaved change, and the flag with it.
  sim.command(1, command::kRunProgram, {4});
  EXPECT_FALSE(sim.status(layout::kStatusFlags2) & layout::kFlag2NotSaved);
  sim.command(2, command::kClearPrograms);
  EXPECT_EQ(sim.status(layout::kProgramCount), 0);
  EXPECT_EQ(sim.status(layout::kRunningProgram), 0);
}

// The selector at B8 works without a command: sequence and code stay 0, as in the block SimUnit
// sent at its start.
TEST(UnitCommand, DataSelectorFillsTheDataWindow) {
  SimUnit sim;
  sim.unit.jog(10, sim.now);  // 10 mm at 10 pulses/mm
  std::vector<uint8_t> b0(16, 0);
  b0[8] = 4;  // 0xB8: encoder count
  sim.answer(MakeFrame(Write(0x10, 0xB0, b0)));
  EXPECT_EQ(sim.status(layout::kDataEcho), 4);
  EXPECT_EQ(sim.status(layout::kDataValid), 1);
  // 10 mm times 10 pulses is 100, which fits in one byte of the window.
  EXPECT_EQ(sim.status(layout::kDataWindow + 5), 100);
}

}  // namespace
}  // namespace unitsim::test
