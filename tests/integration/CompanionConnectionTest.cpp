// zelvanectl's connection against unitsim on a pseudo-terminal: one frame
// lost while it comes online, or the device pulled for a few seconds in the
// middle of a get, costs time but never the command.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <thread>

#include "tests/integration/TestProjects.h"
#include "tests/integration/UnitsimProcess.h"

using namespace zelvane::integration;
using nlohmann::json;

namespace {

json Programs(UnitsimProcess& unit, const std::string& file) {
  RunResult r = unit.ctl("export " + file);
  EXPECT_EQ(r.status, 0) << r.err;
  return r.status == 0 ? json::parse(r.out).value("programs", json::array()) : json();
}

int Occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

int FramesLost(UnitsimProcess& unit) {
  return json::parse(unit.control("dump status"))["trouble"]["framesLost"].get<int>();
}

enum class Command { Status, Get, Send };

struct ConnectLoss {
  const char* name;
  Command command;
  const char* frame;  // the text the lost frame contains
  const char* sender;
  int skip;           // matching frames let through first
};

// The handshake (probe, status, control block) and the first status read
// once online, each answer lost once; the last is asked again only after the
// read's 10 s time-out.
const ConnectLoss kConnectLosses[] = {
    {"ProbeAnswer", Command::Status, ":106410F0", "unit", 0},
    {"HandshakeStatusAnswer", Command::Status, ":60641030", "unit", 0},
    {"ControlBlockAnswer", Command::Status, ":306410A0", "unit", 0},
    {"FirstStatusAnswerOnline", Command::Status, ":60641030", "unit", 1},
    {"FirstStatusAnswerOnlineBeforeGet", Command::Get, ":60641030", "unit", 1},
    {"FirstStatusAnswerOnlineBeforeSend", Command::Send, ":60641030", "unit", 1},
};

void PrintTo(const ConnectLoss& c, std::ostream* out) { *out << c.name; }

class CompanionConnectLoss : public ::testing::TestWithParam<ConnectLoss> {};

TEST_P(CompanionConnectLoss, CommandSucceedsAfterOneLostFrame) {
  const ConnectLoss& c = GetParam();
  UnitsimProcess unit;
  ASSERT_TRUE(unit.start({"--programs", "2"}));
  WriteLineProject(unit.dir() / "NEXT.prj", 2, 20);
  ASSERT_EQ(unit.control(std::string("lose ") + c.frame + " 1 " + c.sender + " skip " + std::to_string(c.skip)), "ok");
  RunResult run;
  switch (c.command) {
    case Command::Status:
      run = unit.ctl("status --port 1");
      EXPECT_NE(run.out.find("Programs:         2"), std::string::npos) << run.out;
      break;
    case Command::Get:
      run = unit.ctl("get --port 1 -o GOT.prj");
      break;
    case Command::Send:
      run = unit.ctl("send NEXT.prj --port 1 --yes");
      break;
  }
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(FramesLost(unit), 1) << "the frame was never sent";
  if (run.status != 0) return;
  if (c.command == Command::Get) {
    ASSERT_EQ(unit.ctl("get --port 1 -o AGAIN.prj").status, 0);
    EXPECT_EQ(Programs(unit, "GOT.prj"), Programs(unit, "AGAIN.prj"));
  }
  if (c.command == Command::Send) {
    ASSERT_EQ(unit.ctl("get --port 1 -o BACK.prj").status, 0);
    EXPECT_EQ(Programs(unit, "NEXT.prj"), Programs(unit, "BACK.prj"));
  }
}

INSTANTIATE_TEST_SUITE_P(HandshakeAndFirstStatus, CompanionConnectLoss, ::testing::ValuesIn(kConnectLosses),
                         [](const ::testing::TestParamInfo<ConnectLoss>& info) { return info.param.name; });

// The adapter pulled at the first program of a get and plugged in again 3 s
// later (unitsim ended and started again on the same path, holding the same
// programs): the handshake starts over at once, the get goes on and ends with
// what the unit holds, and -v says each change once.
TEST(CompanionDeviceAway, GetGoesOnAfterAThreeSecondPull) {
  UnitsimProcess unit;
  ASSERT_TRUE(unit.start({"--programs", "4"}));
  const RunResult before = unit.ctl("get --port 1 -o BEFORE.prj");
  ASSERT_EQ(before.status, 0) << before.err;

  RunResult run;
  std::thread get([&] { run = unit.ctl("get --port 1 -v -o GOT.prj"); });
  const auto err = unit.dir() / "ctl.err";
  bool started = false;
  for (int i = 0; i < 300 && !started; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    started = UnitsimProcess::Slurp(err).find("get: 1 of") != std::string::npos;
  }
  EXPECT_TRUE(started) << UnitsimProcess::Slurp(err);
  unit.stop();  // pulled: the pseudo-terminal goes with unitsim
  std::this_thread::sleep_for(std::chrono::seconds(3));
  const bool back = unit.start({"--programs", "4"});
  get.join();
  ASSERT_TRUE(back);

  EXPECT_EQ(run.status, 0) << run.err;
  const std::string device = unit.pty().string();
  EXPECT_EQ(Occurrences(run.err, device + " went away"), 1) << run.err;
  EXPECT_EQ(Occurrences(run.err, device + " is back"), 1) << run.err;
  // The device's return is met by a probe that reaches it, not by one that
  // went nowhere while it was away and is given up after its wait.
  EXPECT_EQ(Occurrences(run.err, "no answer after"), 0) << run.err;
  if (run.status == 0) EXPECT_EQ(Programs(unit, "GOT.prj"), Programs(unit, "BEFORE.prj"));
}

}  // namespace
