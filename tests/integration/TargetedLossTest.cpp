// One frame lost on purpose, of every kind a small get or send puts on the
// line, in both directions: each transfer ends with exactly the project the
// other side holds, or says it failed. A lost frame must never give a wrong
// program with "complete".
//
// Each case runs zelvanectl twice (a clean run to set the scene or to read
// back, and the run that meets the loss), so the table is slow; its cases
// are independent processes and run in parallel.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/integration/TestProjects.h"
#include "tests/integration/UnitsimProcess.h"

using namespace zelvane::integration;
using nlohmann::json;

namespace {

enum class Transfer { Get, Send };

struct LossCase {
  const char* name;
  Transfer transfer;
  const char* frame;   // the text the lost frame contains ('.' is any character)
  const char* sender;  // "pc" or "unit"
  int skip = 0;        // matching frames let through first (those of the handshake)
};

// The command block a command travels in, whatever its sequence number.
#define COMMAND(param, code) ":101064B00000...." param "000000.." code

const LossCase kCases[] = {
    // A get of two programs: program 1 is fetched, then program 2, setup, fault log.
    {"GetFirstChunk", Transfer::Get, ":106410900071", "unit"},
    {"GetMiddleChunk", Transfer::Get, ":106410901371", "unit"},
    {"GetFinalChunk", Transfer::Get, ":10641090FF71", "unit"},
    {"GetFirstChunkAck", Transfer::Get, ":0010649000A0", "pc"},
    {"GetMiddleChunkAck", Transfer::Get, ":0010649013A0", "pc"},
    {"GetFinalChunkAck", Transfer::Get, ":00106490FFA0", "pc"},
    {"GetDescriptor", Transfer::Get, ":101064900000", "pc"},
    {"GetListRequest", Transfer::Get, ":021064900070", "pc"},
    {"GetOfferProgram", Transfer::Get, COMMAND("01", "08"), "pc"},
    {"GetOfferSetup", Transfer::Get, COMMAND("00", "0A"), "pc"},
    {"GetOfferFaultLog", Transfer::Get, COMMAND("00", "11"), "pc"},
    {"GetStatusRead", Transfer::Get, ":01106430808060", "pc"},
    {"GetStatusAnswer", Transfer::Get, ":60641030", "unit", 3},
    // A send of two programs: the unit fetches program 1, program 2, the setup.
    {"SendFirstChunk", Transfer::Send, ":101064900071", "pc"},
    {"SendMiddleChunk", Transfer::Send, ":101064901371", "pc"},
    {"SendFinalChunk", Transfer::Send, ":10106490FF71", "pc"},
    {"SendFirstChunkAck", Transfer::Send, ":0064109000A0", "unit"},
    {"SendMiddleChunkAck", Transfer::Send, ":0064109013A0", "unit"},
    {"SendFinalChunkAck", Transfer::Send, ":00641090FFA0", "unit"},
    {"SendDescriptor", Transfer::Send, ":101064900000", "pc"},
    {"SendListRequest", Transfer::Send, ":026410900070", "unit"},
    {"SendTakeProgram", Transfer::Send, COMMAND("01", "07"), "pc"},
    {"SendTakeSetup", Transfer::Send, COMMAND("00", "09"), "pc"},
    {"SendStatusRead", Transfer::Send, ":01106430808060", "pc"},
    {"SendStatusAnswer", Transfer::Send, ":60641030", "unit", 3},
};

#undef COMMAND

void PrintTo(const LossCase& c, std::ostream* out) { *out << c.name << " (" << c.sender << ": " << c.frame << ")"; }

json Exported(UnitsimProcess& unit, const std::string& file) {
  RunResult r = unit.ctl("export " + file);
  EXPECT_EQ(r.status, 0) << r.err;
  if (r.status != 0) return json();
  json project = json::parse(r.out);
  return {{"programs", project["programs"]}, {"alarmSpeed", project["alarmSpeed"]}};
}

bool SaysItFailed(const std::string& err) { return err.find("Transfer Failed!") != std::string::npos; }

class TargetedLoss : public ::testing::TestWithParam<LossCase> {};

TEST_P(TargetedLoss, EndsEqualOrFailed) {
  const LossCase& c = GetParam();
  UnitsimProcess unit;
  ASSERT_TRUE(unit.start({"--programs", "3"}));
  ASSERT_EQ(unit.control("remote off"), "ok");  // a send of fewer programs drops the rest
  WriteLineProject(unit.dir() / "HELD.prj", 2, 10);
  WriteLineProject(unit.dir() / "NEXT.prj", 2, 20);
  ASSERT_EQ(unit.ctl("send HELD.prj --port 1 --yes").status, 0);

  ASSERT_EQ(unit.control(std::string("lose ") + c.frame + " 1 " + c.sender + " skip " + std::to_string(c.skip)), "ok");
  RunResult run;
  std::string expected, received;
  if (c.transfer == Transfer::Get) {
    run = unit.ctl("get --port 1 -o GOT.prj");
    expected = "HELD.prj", received = "GOT.prj";
  } else {
    run = unit.ctl("send NEXT.prj --port 1 --yes");
    expected = "NEXT.prj", received = "BACK.prj";
  }
  const json trouble = json::parse(unit.control("dump status"))["trouble"];
  EXPECT_EQ(trouble["lossesPending"], 0) << "the transfer never sent that frame";
  EXPECT_EQ(trouble["framesLost"], 1);

  if (run.status != 0) {
    EXPECT_TRUE(SaysItFailed(run.err)) << "exit " << run.status << ": " << run.err;
    if (c.transfer == Transfer::Get) EXPECT_FALSE(fs::exists(unit.dir() / "GOT.prj"));
    return;
  }
  if (c.transfer == Transfer::Send) {
    RunResult back = unit.ctl("get --port 1 -o BACK.prj");
    ASSERT_EQ(back.status, 0) << back.err;
  }
  EXPECT_EQ(Exported(unit, expected), Exported(unit, received)) << run.err;
}

INSTANTIATE_TEST_SUITE_P(EveryFrameKind, TargetedLoss, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LossCase>& info) { return info.param.name; });

}  // namespace
