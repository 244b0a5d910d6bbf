// zelvanectl over the real SerialBridge against unitsim on a pseudo-terminal:
// a project sent and read back, a firmware upgrade, and transfers on a line
// that spoils frames.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <map>
#include <sstream>

#include "model/MorletDoc.h"
#include "model/ProjectLifecycle.h"
#include "operation/UpgradeBlock.h"
#include "tests/integration/TestProjects.h"
#include "tests/integration/UnitsimProcess.h"
#include "tests/operation/FirmwareTestFiles.h"

using namespace zelvane::integration;
using nlohmann::json;

namespace {

json Export(UnitsimProcess& unit, const std::string& file) {
  RunResult r = unit.ctl("export " + file);
  EXPECT_EQ(r.status, 0) << r.err;
  return r.status == 0 ? json::parse(r.out) : json();
}

// The programs part of two exports, which is what the unit holds.
json Programs(const json& project) { return project.value("programs", json::array()); }

// A transfer that fails on a spoiling line says so: the transfer failed, or
// the unit never came online or never delivered a status to start from.
bool SaysWhyItFailed(const std::string& err) {
  for (const char* why : {"Transfer Failed!", "Unit is not Online", "no status from the unit"})
    if (err.find(why) != std::string::npos) return true;
  return false;
}

using ByteImage = std::map<uint32_t, uint8_t>;

uint8_t HexByte(const std::string& text, std::size_t at) { return uint8_t(std::stoi(text.substr(at, 2), nullptr, 16)); }

// Address -> byte of every S2 data record of a firmware file.
ByteImage FileImage(const std::string& text) {
  ByteImage image;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("S2", 0) != 0) continue;
    const uint32_t address = uint32_t(std::stoul(line.substr(4, 6), nullptr, 16));
    for (uint32_t i = 0; i < 16; ++i) image[address + i] = HexByte(line, 10 + 2 * i);
  }
  return image;
}

// What unitsim's "dump firmware" says the unit holds.
ByteImage UnitImage(const json& dump) {
  ByteImage image;
  for (const json& run : dump["runs"]) {
    const auto address = run["address"].get<uint32_t>();
    const auto data = run["data"].get<std::string>();
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) image[address + uint32_t(i / 2)] = HexByte(data, i);
  }
  return image;
}

}  // namespace

TEST(Unitsim, SendThenGetGivesBackTheSameProject) {
  UnitsimProcess unit;
  ASSERT_TRUE(unit.start());
  WriteLineProject(unit.dir() / "LINE4.prj", 10);
  RunResult sent = unit.ctl("send LINE4.prj --port 1 --yes");
  ASSERT_EQ(sent.status, 0) << sent.err;
  EXPECT_NE(sent.out.find("sent 10 programs"), std::string::npos) << sent.out;
  json dump = json::parse(unit.control("dump programs"));
  EXPECT_EQ(dump["programs"].size(), 10u);
  EXPECT_EQ(json::parse(unit.control("dump status"))["refusals"].size(), 0u);

  RunResult got = unit.ctl("get --port 1 -o GOT.prj");
  ASSERT_EQ(got.status, 0) << got.err;
  json a = Export(unit, "LINE4.prj");
  json b = Export(unit, "GOT.prj");
  EXPECT_EQ(Programs(a), Programs(b));
  // The setup fields travel too.
  EXPECT_EQ(a["alarmSpeed"], b["alarmSpeed"]);
  EXPECT_EQ(a["disableSpeed"], b["disableSpeed"]);
}

// With the unit's remote enable on (as unitsim starts) the unit cannot be
// made to drop programs a smaller project lacks: the companion refuses
// without --yes and, given --yes, sends with the warning, and the unit keeps
// its other programs as it said.
TEST(Unitsim, SendOfFewerProgramsWithRemoteEnableOnNeedsYesAndSaysTheUnitKeepsTheRest) {
  UnitsimProcess unit;
  ASSERT_TRUE(unit.start({"--programs", "5"}));
  WriteLineProject(unit.dir() / "SMALL.prj", 2);
  RunResult refused = unit.ctl("send SMALL.prj --port 1");
  EXPECT_EQ(refused.status, 1) << refused.err;
  EXPECT_NE(refused.err.find("programs 3 to 5 are kept on the unit"), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("[no: give --yes to answer yes]"), std::string::npos) << refused.err;
  RunResult sent = unit.ctl("send SMALL.prj --port 1 --yes");
  ASSERT_EQ(sent.status, 0) << sent.err;
  EXPECT_NE(sent.err.find("remote enable is on"), std::string::npos) << sent.err;
  EXPECT_EQ(json::parse(unit.control("dump programs"))["programs"].size(), 5u);
}

TEST(Unitsim, FirmwareUpgradeOfTheControlUnit) {
  UnitsimProcess unit;
  ASSERT_TRUE(unit.start());
  const std::string text = zelvane::testing::FirmwareText(70);
  std::ofstream(unit.dir() / "U900101.HEX", std::ios::binary) << text;
  RunResult r = unit.ctl("upgrade --port 1 --yes U900101.HEX");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("Firmware Upgrade Successful"), std::string::npos) << r.err;
  json status = json::parse(unit.control("dump status"));
  EXPECT_EQ(status["firmwareBlocks"], 3);  // 32 + 32 + 6 records
  EXPECT_NE(status["unitMode"], 9);
  EXPECT_EQ(status["refusals"].size(), 0u);

  // The unit holds every byte of the file at its address, and nothing else
  // but the zeros that fill a packet's unused records.
  const ByteImage file = FileImage(text);
  const ByteImage held = UnitImage(json::parse(unit.control("dump firmware")));
  ASSERT_EQ(file.size(), 70u * 16);
  for (const auto& [address, byte] : file) {
    const auto it = held.find(address);
    ASSERT_NE(it, held.end()) << "missing byte at " << std::hex << address;
    ASSERT_EQ(int(it->second), int(byte)) << "byte at " << std::hex << address;
  }
  for (const auto& [address, byte] : held)
    if (!file.count(address)) ASSERT_EQ(byte, 0) << "stray byte at " << std::hex << address;
}

// The unit's fetch of a block breaks off (three copies of one chunk lost):
// that block goes again, and the unit ends up with the whole file.
TEST(Unitsim, UpgradeWithABrokenBlockFetchSendsTheBlockAgain) {
  UnitsimProcess unit;
  ASSERT_TRUE(unit.start());
  const std::string text = zelvane::testing::FirmwareText(70);
  std::ofstream(unit.dir() / "U900101.HEX", std::ios::binary) << text;
  ASSERT_EQ(unit.control("lose :101064900571 3 pc"), "ok");
  RunResult r = unit.ctl("upgrade --port 1 --yes U900101.HEX");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("Firmware Upgrade Successful"), std::string::npos) << r.err;
  EXPECT_EQ(json::parse(unit.control("dump status"))["trouble"]["framesLost"], 3) << "the fault was not met";
  const ByteImage file = FileImage(text);
  const ByteImage held = UnitImage(json::parse(unit.control("dump firmware")));
  for (const auto& [address, byte] : file) {
    const auto it = held.find(address);
    ASSERT_NE(it, held.end()) << "missing byte at " << std::hex << address;
    ASSERT_EQ(int(it->second), int(byte)) << "byte at " << std::hex << address;
  }
}

TEST(Unitsim, InvalidFirmwareFileSendsNothing) {
  UnitsimProcess unit;
  ASSERT_TRUE(unit.start());
  std::string text = zelvane::testing::FirmwareText(40);
  text[46 * 33 + 20] = 'X';
  std::ofstream(unit.dir() / "U900101.HEX", std::ios::binary) << text;
  RunResult r = unit.ctl("upgrade --port 1 --yes U900101.HEX");
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("The firmware upgrade file U900101.HEX is not valid."), std::string::npos)
      << r.err;
  json status = json::parse(unit.control("dump status"));
  EXPECT_EQ(status["firmwareBlocks"], 0);
  EXPECT_NE(status["unitMode"], 9);
}

// The PC's acknowledgement of program 1's final chunk is lost: the unit sends
// that chunk again while the PC already asks for program 2. The late repeat
// must not pass for program 2: the get ends with every program in its place.
TEST(Unitsim, GetWithTheFinalAcknowledgementLostIsEqual) {
  UnitsimProcess unit;
  ASSERT_TRUE(unit.start());
  WriteLineProject(unit.dir() / "LINE4.prj", 4);
  ASSERT_EQ(unit.ctl("send LINE4.prj --port 1 --yes").status, 0);
  ASSERT_EQ(unit.control("lose :00106490FFA0 1 pc"), "ok");
  RunResult got = unit.ctl("get --port 1 -o GOT.prj");
  ASSERT_EQ(got.status, 0) << got.err;
  EXPECT_NE(got.out.find("received 4 programs"), std::string::npos) << got.out;
  EXPECT_EQ(json::parse(unit.control("dump status"))["trouble"]["framesLost"], 1) << "the fault was not met";
  EXPECT_EQ(Programs(Export(unit, "LINE4.prj")), Programs(Export(unit, "GOT.prj")));
}

// On a line that spoils one frame in twenty, a transfer either completes with
// exactly what the unit holds or says "Transfer Failed!"; it never reports a
// project as received that differs.
TEST(Unitsim, GetOnASpoilingLineIsEqualOrFails) {
  UnitsimProcess unit;
  ASSERT_TRUE(unit.start({"--seed", "7"}));
  WriteLineProject(unit.dir() / "LINE4.prj", 3);
  ASSERT_EQ(unit.ctl("send LINE4.prj --port 1 --yes").status, 0);
  ASSERT_EQ(unit.control("corrupt 0.05"), "ok");
  RunResult got = unit.ctl("get --port 1 -o GOT.prj");
  unit.control("faults clear");
  if (got.status == 0) {
    EXPECT_EQ(Programs(Export(unit, "LINE4.prj")), Programs(Export(unit, "GOT.prj")));
  } else {
    EXPECT_TRUE(SaysWhyItFailed(got.err)) << "exit " << got.status << ": " << got.err;
    EXPECT_FALSE(fs::exists(unit.dir() / "GOT.prj"));
  }
  EXPECT_NE(json::parse(unit.control("dump status"))["line"]["badFrames"], 0);
}

// A send on a spoiling line, checked by reading back on a clean one. The unit
// held more programs than are sent: with remote enable off it is told to
// drop the rest, so what comes back is exactly the project sent.
TEST(Unitsim, SendOnASpoilingLineIsEqualOrFails) {
  UnitsimProcess unit;
  ASSERT_TRUE(unit.start({"--seed", "11", "--programs", "6"}));
  ASSERT_EQ(unit.control("remote off"), "ok");
  WriteLineProject(unit.dir() / "NEXT.prj", 3);
  ASSERT_EQ(unit.control("corrupt 0.05"), "ok");
  RunResult sent = unit.ctl("send NEXT.prj --port 1 --yes");
  unit.control("faults clear");
  if (sent.status == 0) {
    ASSERT_EQ(unit.ctl("get --port 1 -o BACK.prj").status, 0);
    json a = Programs(Export(unit, "NEXT.prj")), b = Programs(Export(unit, "BACK.prj"));
    EXPECT_EQ(a.size(), b.size()) << sent.err << unit.control("dump status");
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) EXPECT_EQ(a[i], b[i]) << i;
  } else {
    EXPECT_TRUE(SaysWhyItFailed(sent.err)) << "exit " << sent.status << ": " << sent.err;
  }
}
