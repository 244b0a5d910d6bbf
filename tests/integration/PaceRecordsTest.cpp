// The answer pace changes when the PC's records go out, never which ones or
// in what order: a get and a send at both paces, as unitsim heard them.
//
// What is clocked by time rather than by the transfer is left out of the
// comparison: the keep-alive (every 5.2 s), the status reads (a wait asks
// again every other step until its answer is in) and the rewrites of the
// control block between transfers; the control block's command (its
// parameters, sequence and code) stays in, once per change.

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "tests/integration/TestProjects.h"
#include "tests/integration/UnitsimProcess.h"

using namespace zelvane::integration;

namespace {

// The records the PC sent, in order, as they matter to a transfer.
std::vector<std::string> TransferRecords(const std::string& trace) {
  static const std::regex kRecord(":[0-9A-Fa-f]+");
  static const std::regex kTimed("^:(106464D0|01..6430808060|10..64A000|10..64C000)");
  static const std::regex kCommandBlock("^:10..64B00000....(.{12})");
  std::vector<std::string> records;
  std::string lastCommand;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("unitsim < ", 0) != 0) continue;  // what the PC sent
    for (auto it = std::sregex_iterator(line.begin(), line.end(), kRecord); it != std::sregex_iterator(); ++it) {
      const std::string record = it->str();
      if (std::regex_search(record, kTimed)) continue;
      std::smatch command;
      if (std::regex_search(record, command, kCommandBlock)) {
        if (command[1] != lastCommand) records.push_back("command " + command[1].str());
        lastCommand = command[1];
        continue;
      }
      records.push_back(record);
    }
  }
  return records;
}

// A get of the unit's two programs, then a send of another project.
std::vector<std::string> RecordsAt(const std::string& paceFlag) {
  UnitsimProcess unit;
  EXPECT_TRUE(unit.start({"--programs", "2", "-vv"}));
  WriteLineProject(unit.dir() / "PACE.prj", 2, 30);
  RunResult got = unit.ctl("get --port 1 -o GOT.prj " + paceFlag);
  EXPECT_EQ(got.status, 0) << got.err;
  RunResult sent = unit.ctl("send PACE.prj --port 1 --yes " + paceFlag);
  EXPECT_EQ(sent.status, 0) << sent.err;
  unit.stop();
  return TransferRecords(UnitsimProcess::Slurp(unit.dir() / "unitsim.log"));
}

TEST(Pace, SameRecordsInTheSameOrderAtBothPaces) {
  const std::vector<std::string> answers = RecordsAt("");
  const std::vector<std::string> steady = RecordsAt("--steady-pace");
  // Two program lists, setup and fault log fetched, two programs and the
  // setup sent: at least one acknowledgement or chunk per list chunk.
  EXPECT_GT(answers.size(), 7u * 40);
  EXPECT_EQ(answers, steady);
}

}  // namespace
