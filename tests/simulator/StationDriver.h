#pragma once
// The PC's side played by the real SerialBridge library against a unitsim
// process on a pseudo-terminal: starts unitsim, points COM1 at its terminal,
// queues records with SendPkt and reads what the unit wrote into the map.
// Talks to unitsim's control socket for faults and dumps.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "link/SerialBridge.h"
#include "link/codec/RecordCodec.h"
#include "tests/support/UnitsimChild.h"

namespace unitsim::test {

namespace fs = std::filesystem;

inline std::string Hex(const std::vector<uint8_t>& bytes) {
  std::string s;
  serialbridge::AppendHexBytes(s, bytes);
  return s;
}

class StationDriver : public ::testing::Test {
 protected:
  static constexpr std::size_t kUnitArea = 256;

  void SetUp() override {
    char pattern[] = "/tmp/unitsim-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }

  void TearDown() override {
    Close();
    // A unit that crashed, leaked or tripped a sanitizer ends with another status.
    if (pid_ > 0) EXPECT_EQ(stopUnit(), 0) << "unitsim did not end cleanly";
    if (HasFailure()) {  // what the unit said about it
      std::ifstream in(tracePath());
      for (std::string line; std::getline(in, line);)
        if (line.rfind("unitsim: ", 0) == 0) std::cerr << line << '\n';
    }
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Starts unitsim with the given extra options and opens COM1 on its terminal.
  void startUnit(std::vector<std::string> extra = {}) {
    spawnUnit(std::move(extra));
    if (HasFatalFailure()) return;
    SetPortName(0, pty().c_str());
    ASSERT_EQ(OpenPort(0), 1);
    ASSERT_EQ(InitComPort(19200, 0), 1);
    map_.fill(0);
    map_[0xF8] = 0x14;  // answer polls, as the program does
    map_[0xF5] = 0x64;
    NewMap(map_.data());
    NewList(list_.data(), uint16_t(list_.size()));
    open_ = true;
  }

  // Starts unitsim alone; nothing opens its terminal yet.
  void spawnUnit(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--pty-link", pty(), "--control", socketPath(), "--no-stdin", "-vv"};
    args.insert(args.end(), extra.begin(), extra.end());
    pid_ = zelvane::testing::SpawnUnitsim(args, tracePath());
    ASSERT_GT(pid_, 0) << "unitsim could not be started";
    ASSERT_TRUE(waitUntil([&] { return fs::exists(pty()) && fs::exists(socketPath()); }, 5000))
        << "unitsim did not come up";
  }

  // SIGTERM, and the exit status unitsim ended with.
  int stopUnit() {
    if (pid_ <= 0) return -1;
    Close();
    const int status = zelvane::testing::StopChild(pid_);
    pid_ = -1;
    return status;
  }

  void Close() {
    if (!open_) return;
    ::Close();
    SetPortName(0, nullptr);
    open_ = false;
  }

  std::string pty() const { return (dir_ / "com1").string(); }
  std::string socketPath() const { return (dir_ / "control").string(); }
  std::string tracePath() const { return (dir_ / "unitsim.log").string(); }
  std::string statePath() const { return (dir_ / "unit.json").string(); }

  // The unit's frames as unitsim traced them.
  std::vector<std::string> sentFrames() const {
    std::ifstream in(tracePath());
    std::vector<std::string> frames;
    for (std::string line; std::getline(in, line);)
      if (line.rfind("unitsim > ", 0) == 0) frames.push_back(line.substr(10));
    return frames;
  }

  // One control command; its one-line answer.
  std::string control(const std::string& command) { return zelvane::testing::UnitsimControl(socketPath(), command); }

  static bool waitUntil(const std::function<bool()>& done, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  }

  // Queues a record text (":" LL DD SS AA BB TT data) with SendPkt.
  void queue(const std::string& record) {
    std::vector<char> text(record.begin(), record.end());
    text.resize(record.size() + 3, '\0');
    ASSERT_EQ(SendPkt(text.data()), 1) << record;
  }

  uint8_t unitByte(int offset) {
    return std::atomic_ref<uint8_t>(map_[kUnitArea + std::size_t(offset)]).load(std::memory_order_relaxed);
  }
  void setUnitByte(int offset, uint8_t v) {
    std::atomic_ref<uint8_t>(map_[kUnitArea + std::size_t(offset)]).store(v, std::memory_order_relaxed);
  }
  uint8_t panelByte(int offset) {
    return std::atomic_ref<uint8_t>(map_[2 * kUnitArea + std::size_t(offset)]).load(std::memory_order_relaxed);
  }
  uint16_t statusSeq() { return uint16_t(unitByte(0x32) << 8 | unitByte(0x33)); }
  uint8_t cmdEcho() { return unitByte(0x30 + 0x1D); }
  uint8_t cmdResult() { return unitByte(0x30 + 0x1E); }
  uint8_t listByte(std::size_t i) { return std::atomic_ref<uint8_t>(list_[i]).load(std::memory_order_relaxed); }
  void setListByte(std::size_t i, uint8_t v) { std::atomic_ref<uint8_t>(list_[i]).store(v, std::memory_order_relaxed); }

  // A status read; true when statusSeq changed within the time.
  bool readStatus(int ms = 3000) {
    const uint16_t before = statusSeq();
    queue(":01006430808060");
    return waitUntil([&] { return statusSeq() != before; }, ms);
  }

  // The three control block records with one command.
  void controlBlock(uint8_t seq, uint8_t code, std::vector<uint8_t> params = {}, uint8_t runByte = 0) {
    std::vector<uint8_t> a0(16, 0), b0(14, 0), c0(16, 0);
    a0[0] = runByte;
    a0[4] = 0x64;
    for (std::size_t i = 0; i < params.size() && i < 4; ++i) b0[i] = params[i];
    b0[4] = seq;
    b0[5] = code;
    queue(":101064A00000" + Hex(a0));
    queue(":101064B00000" + std::string("0001") + Hex(b0));
    queue(":101064C00000" + Hex(c0));
  }

  // Issues a command and reads status until it is acknowledged.
  bool command(uint8_t seq, uint8_t code, std::vector<uint8_t> params = {}, uint8_t runByte = 0) {
    controlBlock(seq, code, params, runByte);
    for (int i = 0; i < 20; ++i) {
      readStatus(1000);
      if (cmdEcho() == seq) return true;
    }
    return false;
  }

  // The transfer descriptor the program writes before each list.
  void queueDescriptor() { queue(":10106490000001000000000000000000028000000000"); }

  fs::path dir_;
  pid_t pid_ = -1;
  bool open_ = false;
  alignas(8) std::array<uint8_t, 17 * 256> map_{};
  alignas(8) std::array<uint8_t, 640> list_{};
};

}  // namespace unitsim::test
