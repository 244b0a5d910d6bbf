// Firmware upgrades of unitsim by zelvanectl that meet trouble on the line:
// a block whose fetch broke off, a unit quiet after the final command, a
// device that goes away. Each upgrade either ends with exactly the file's
// firmware in the unit, or says it was not successful; none runs on forever.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <map>
#include <thread>

#include "tests/integration/UnitsimProcess.h"
#include "tests/operation/FirmwareTestFiles.h"

using namespace zelvane::integration;
using nlohmann::json;

namespace {

constexpr int kRecords = 80;  // three blocks: 32, 32 and 16 records
constexpr const char* kNotSuccessful = "Firmware Upgrade Not Successful";

// Every byte the file loads, by address (its packets are full: no padding).
std::map<uint32_t, uint8_t> FileImage() {
  std::map<uint32_t, uint8_t> image;
  for (int r = 0; r < kRecords; ++r)
    for (int i = 0; i < 16; ++i) image[0x400000u + 16u * r + i] = uint8_t(r * 7 + i);
  return image;
}

std::map<uint32_t, uint8_t> UnitImage(UnitsimProcess& unit) {
  std::map<uint32_t, uint8_t> image;
  const json dump = json::parse(unit.control("dump firmware"));
  for (const json& run : dump["runs"]) {
    const uint32_t start = run["address"];
    const std::string data = run["data"];
    for (std::size_t i = 0; i + 1 < data.size(); i += 2)
      image[start + uint32_t(i / 2)] = uint8_t(std::stoul(data.substr(i, 2), nullptr, 16));
  }
  return image;
}

class UpgradeTrouble : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(unit.start());
    std::ofstream(unit.dir() / "U900101.HEX", std::ios::binary) << zelvane::testing::FirmwareText(kRecords);
  }
  void lose(const std::string& what) { ASSERT_EQ(unit.control("lose " + what), "ok") << what; }
  // The upgrade, under a bound of its own, so that one that never ends fails
  // the test (exit 124) instead of hanging it.
  RunResult upgrade() {
    const fs::path out = unit.dir() / "ctl.out";
    const fs::path err = unit.dir() / "ctl.err";
    const std::string command = "cd '" + unit.dir().string() + "' && SERIALBRIDGE_COM1='" + unit.pty().string() +
                                "' timeout 180 '" + (BinDir() / "zelvanectl").string() +
                                "' upgrade --port 1 --yes U900101.HEX >'" + out.string() + "' 2>'" + err.string() + "'";
    RunResult r;
    const int rc = std::system(command.c_str());
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.out = UnitsimProcess::Slurp(out);
    r.err = UnitsimProcess::Slurp(err);
    return r;
  }
  void expectCompleteOrNotSuccessful(const RunResult& run) {
    if (run.status == 0) {
      const auto image = UnitImage(unit);
      EXPECT_TRUE(image == FileImage()) << "reported complete with " << image.size() << " of " << FileImage().size()
                                        << " bytes in the unit: " << run.err;
    } else {
      EXPECT_EQ(run.status, 1) << run.err;
      EXPECT_NE(run.err.find(kNotSuccessful), std::string::npos) << run.err;
      EXPECT_TRUE(UnitImage(unit).empty()) << "a failed upgrade installs nothing";
    }
  }

  UnitsimProcess unit;
};

// The unit gives up fetching block 2 (its chunk 05 lost twice, four repeats
// of its acknowledgement of chunk 04 lost) and then acknowledges the later
// chunks without storing them: the upload looks complete, the block is not
// in the unit.
TEST_F(UpgradeTrouble, BlockWhoseFetchBrokeOffIsNeverReportedInstalled) {
  lose(":101064900571 2 pc skip 1");
  lose(":0064109004A0 4 unit skip 10");
  const RunResult run = upgrade();
  EXPECT_EQ(json::parse(unit.control("dump status"))["trouble"]["lossesPending"], 0) << "the losses never met";
  expectCompleteOrNotSuccessful(run);
}

// The unit's answers to the status reads that would bring the final
// command's acknowledgement (sequence 4 after three blocks, result 0) are
// lost twice: the unit is quiet about it for more than 20 s.
TEST_F(UpgradeTrouble, QuietUnitAfterTheFinalCommand) {
  lose(std::string(":60641030....") + std::string(58, '.') + "0400 2 unit");
  const RunResult run = upgrade();
  EXPECT_EQ(json::parse(unit.control("dump status"))["trouble"]["lossesPending"], 0) << "the losses never met";
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(UnitImage(unit) == FileImage());
}

// The device goes away at the first progress line: the upgrade ends as
// not successful, as a get or send does, instead of waiting for the device.
TEST_F(UpgradeTrouble, DeviceThatGoesAwayEndsTheUpgrade) {
  RunResult run;
  std::thread companion([&] { run = upgrade(); });
  const auto progressShown = [&] {
    return UnitsimProcess::Slurp(unit.dir() / "ctl.err").find("bytes transferred") != std::string::npos;
  };
  for (int i = 0; i < 300 && !progressShown(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(progressShown()) << UnitsimProcess::Slurp(unit.dir() / "ctl.err");
  unit.stop();
  companion.join();
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find(kNotSuccessful), std::string::npos) << run.err;
}

}  // namespace
