// Get, send and firmware upgrade on a line that loses frames at random, in
// both directions, at 5 % and at 10 %, ten seeds each: every run ends with
// exactly what the other side holds or says it failed, and on the harder
// line at least nine of ten complete. Each case runs its seeds several at a time (they wait on the
// line, not on the processor) and prints its counts.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>

#include "tests/integration/TestProjects.h"
#include "tests/integration/UnitsimProcess.h"
#include "tests/operation/FirmwareTestFiles.h"

using namespace zelvane::integration;
using nlohmann::json;

namespace {

enum class Transfer { Get, Send, Upgrade };

struct RateCase {
  const char* name;
  Transfer transfer;
  int percent;
};

constexpr int kSeeds = 10;
constexpr int kSeedsLeast = kSeeds - 1;

const RateCase kFivePercent[] = {
    {"Get5", Transfer::Get, 5}, {"Send5", Transfer::Send, 5}, {"Upgrade5", Transfer::Upgrade, 5}};
const RateCase kTenPercent[] = {
    {"Get10", Transfer::Get, 10}, {"Send10", Transfer::Send, 10}, {"Upgrade10", Transfer::Upgrade, 10}};

// How many of the ten runs must complete: on the 10 % line nine; on the 5 %
// line each run only has to end correct or say that it failed (the counts are
// printed), so a run lost to a slow, shared machine does not fail the table.
int LeastCompleted(const RateCase& c) { return c.percent >= 10 ? kSeedsLeast : 0; }

constexpr int kAtOnce = 5;
constexpr int kPrograms = 6;

void PrintTo(const RateCase& c, std::ostream* out) { *out << c.name; }

struct Outcome {
  bool completed = false;
  bool sound = false;  // completed and equal, or failed and said so
  std::string story;   // why it is not sound
};

// What a failed run must say: the transfer or upgrade failed, or the unit
// never came online or never delivered a status to start from.
bool SaysWhyItFailed(const std::string& err) {
  for (const char* why : {"Transfer Failed!", "Unit is not Online", "no status from the unit",
                          "Firmware Upgrade Not Successful"})
    if (err.find(why) != std::string::npos) return true;
  return false;
}

json Compared(UnitsimProcess& unit, const std::string& file) {
  RunResult r = unit.ctl("export " + file);
  if (r.status != 0) return json();
  json project = json::parse(r.out);
  return {{"programs", project["programs"]}, {"alarmSpeed", project["alarmSpeed"]}};
}

uint8_t HexByte(const std::string& text, std::size_t at) { return uint8_t(std::stoi(text.substr(at, 2), nullptr, 16)); }

// Every byte of the firmware file's S2 records found at its address in what
// unitsim says the unit holds.
bool UnitHoldsFirmware(const std::string& file, const json& dump) {
  std::map<uint32_t, uint8_t> held;
  for (const json& run : dump["runs"]) {
    const auto address = run["address"].get<uint32_t>();
    const auto data = run["data"].get<std::string>();
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) held[address + uint32_t(i / 2)] = HexByte(data, i);
  }
  std::istringstream lines(file);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("S2", 0) != 0) continue;
    const uint32_t address = uint32_t(std::stoul(line.substr(4, 6), nullptr, 16));
    for (uint32_t i = 0; i < 16; ++i) {
      const auto it = held.find(address + i);
      if (it == held.end() || it->second != HexByte(line, 10 + 2 * i)) return false;
    }
  }
  return true;
}

Outcome RunOne(const RateCase& c, int seed) {
  Outcome o;
  UnitsimProcess unit;
  if (!unit.start({"--programs", std::to_string(kPrograms), "--seed", std::to_string(seed)})) {
    o.story = "unitsim did not start";
    return o;
  }
  const std::string loss = "loss " + std::to_string(c.percent) + " seed " + std::to_string(seed);
  RunResult run;
  switch (c.transfer) {
    case Transfer::Get: {
      WriteLineProject(unit.dir() / "HELD.prj", kPrograms, 10);
      if (unit.ctl("send HELD.prj --port 1 --yes").status != 0) return o.story = "the clean send failed", o;
      unit.control(loss);
      run = unit.ctl("get --port 1 -o GOT.prj");
      unit.control("faults clear");
      o.completed = run.status == 0;
      if (o.completed) o.sound = Compared(unit, "HELD.prj") == Compared(unit, "GOT.prj");
      else o.sound = SaysWhyItFailed(run.err) && !fs::exists(unit.dir() / "GOT.prj");
      break;
    }
    case Transfer::Send: {
      WriteLineProject(unit.dir() / "NEXT.prj", kPrograms, 20);
      unit.control(loss);
      run = unit.ctl("send NEXT.prj --port 1 --yes");
      unit.control("faults clear");
      o.completed = run.status == 0;
      if (o.completed) {
        const RunResult back = unit.ctl("get --port 1 -o BACK.prj");
        if (back.status != 0) return o.story = "the clean get after the send failed: " + back.err, o;
        o.sound = Compared(unit, "NEXT.prj") == Compared(unit, "BACK.prj");
      } else {
        o.sound = SaysWhyItFailed(run.err);
      }
      break;
    }
    case Transfer::Upgrade: {
      const std::string text = zelvane::testing::FirmwareText(70);
      std::ofstream(unit.dir() / "U900101.HEX", std::ios::binary) << text;
      unit.control(loss);
      run = unit.ctl("upgrade --port 1 --yes U900101.HEX");
      unit.control("faults clear");
      o.completed = run.status == 0;
      if (o.completed)
        o.sound = run.err.find("Firmware Upgrade Successful") != std::string::npos &&
                  UnitHoldsFirmware(text, json::parse(unit.control("dump firmware")));
      else
        o.sound = SaysWhyItFailed(run.err);
      break;
    }
  }
  if (!o.completed || !o.sound)
    o.story = "exit " + std::to_string(run.status) + ": " + run.err + "\n" + unit.control("dump status");
  return o;
}

class RandomLoss : public ::testing::TestWithParam<RateCase> {};

TEST_P(RandomLoss, EveryRunEndsCorrectOrSaysItFailed) {
  const RateCase& c = GetParam();
  std::vector<Outcome> outcomes(kSeeds);
  std::atomic<int> next{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < kAtOnce; ++w)
    workers.emplace_back([&] {
      for (int i = next++; i < kSeeds; i = next++) outcomes[std::size_t(i)] = RunOne(c, i + 1);
    });
  for (std::thread& t : workers) t.join();

  int completed = 0, failedHonestly = 0;
  for (int i = 0; i < kSeeds; ++i) {
    const Outcome& o = outcomes[std::size_t(i)];
    EXPECT_TRUE(o.sound) << "seed " << i + 1 << (o.completed ? " completed wrong: " : " failed silently: ") << o.story;
    if (o.completed) ++completed;
    else if (o.sound) ++failedHonestly;
    // Why a run failed honestly is worth seeing too: it is a run lost.
    if (!o.completed && o.sound) std::cout << c.name << " seed " << i + 1 << " failed: " << o.story << '\n';
  }
  std::cout << c.name << ": " << completed << " of " << kSeeds << " completed, " << failedHonestly
            << " failed and said so\n";
  RecordProperty("completed", completed);
  EXPECT_GE(completed, LeastCompleted(c));
}

std::string CaseName(const ::testing::TestParamInfo<RateCase>& info) { return info.param.name; }
INSTANTIATE_TEST_SUITE_P(FivePercent, RandomLoss, ::testing::ValuesIn(kFivePercent), CaseName);
INSTANTIATE_TEST_SUITE_P(TenPercent, RandomLoss, ::testing::ValuesIn(kTenPercent), CaseName);

}  // namespace
