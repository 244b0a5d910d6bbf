// A send that meets trouble on the line must end with the unit holding what
// was sent, or say it failed. The unit gives up fetching a list after its
// retries and then acknowledges the rest of the list without keeping it, so
// an upload whose chunks were all acknowledged may still have left the unit
// with its old program or setup.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/integration/TestProjects.h"
#include "tests/integration/UnitsimProcess.h"

using namespace zelvane::integration;
using nlohmann::json;

namespace {

struct TroubleCase {
  const char* name;
  const char* pace;            // extra companion argument
  std::vector<std::string> losses;
  bool unitGivesUp;            // the unit's log shows its fetch failing
};

// Chunk 05 of a list from the PC lost twice, then four later repeats of the
// unit's acknowledgement of chunk 04 lost: the unit gives up that list. The
// skips pick the list: program 2 of four (one list before it), or the setup
// (four before it).
const TroubleCase kCases[] = {
    {"Program2", "", {"lose :101064900571 2 pc skip 1", "lose :0064109004A0 4 unit skip 10"}, true},
    {"Program2SteadyPace", " --steady-pace", {"lose :101064900571 2 pc skip 1", "lose :0064109004A0 4 unit skip 10"}, true},
    {"Setup", "", {"lose :101064900571 2 pc skip 4", "lose :0064109004A0 4 unit skip 13"}, true},
    {"SetupSteadyPace", " --steady-pace", {"lose :101064900571 2 pc skip 4", "lose :0064109004A0 4 unit skip 13"}, true},
    // Twelve repeats of program 3's acknowledgement of chunk 04 lost: the
    // link keeps trying that chunk for longer than the send's wait, and the
    // send waits for the upload instead of starting the program again.
    {"LongUpload", "", {"lose :0064109004A0 12 unit skip 2"}, false},
};

void PrintTo(const TroubleCase& c, std::ostream* out) { *out << c.name; }

int Occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class SendTrouble : public ::testing::TestWithParam<TroubleCase> {};

TEST_P(SendTrouble, UnitHoldsWhatWasSentOrTheSendFails) {
  const TroubleCase& c = GetParam();
  UnitsimProcess unit;
  ASSERT_TRUE(unit.start({"--programs", "4", "-v"}));  // -v: what the unit does, in its log
  WriteLineProject(unit.dir() / "HELD.prj", 4, 10);
  ASSERT_EQ(unit.ctl("send HELD.prj --port 1 --yes").status, 0);
  // The same programs under new names, as a technician renames them.
  WriteLineProject(unit.dir() / "NEXT.prj", 4, 10, "NEW ");

  const std::size_t logBefore = UnitsimProcess::Slurp(unit.dir() / "unitsim.log").size();
  for (const std::string& loss : c.losses) ASSERT_EQ(unit.control(loss), "ok");
  const RunResult run = unit.ctl("send NEXT.prj --port 1 --yes" + std::string(c.pace));
  const std::string log = UnitsimProcess::Slurp(unit.dir() / "unitsim.log").substr(logBefore);
  EXPECT_EQ(json::parse(unit.control("dump status"))["trouble"]["lossesPending"], 0) << "the fault was not met";
  if (c.unitGivesUp) EXPECT_NE(log.find("list fetch failed"), std::string::npos) << log;

  ASSERT_EQ(run.status, 0) << run.err << log;
  const json programs = json::parse(unit.control("dump programs"))["programs"];
  ASSERT_EQ(programs.size(), 4u);
  for (int n = 1; n <= 4; ++n)
    EXPECT_EQ(programs[std::size_t(n - 1)]["description"], "NEW " + std::to_string(10 + n)) << log;
  EXPECT_EQ(json::parse(unit.control("dump setup"))["projectName"], "NEXT") << log;
  // A restart while the unit still fetched would have queued the command
  // again to no avail (swept away at the upload's end).
  EXPECT_EQ(Occurrences(log, "command 7 (3)"), 1) << log;
}

INSTANTIATE_TEST_SUITE_P(GivenUpOrSlowFetch, SendTrouble, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TroubleCase>& info) { return info.param.name; });

}  // namespace
