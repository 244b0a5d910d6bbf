#pragma once
// A running SerialBridge on one end of a pseudo-terminal and a scripted unit
// on the other, with guard bytes around the map and the list buffer.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "link/SerialBridge.h"
#include "link/codec/RecordCodec.h"
#include "PtyUnit.h"

using namespace std::chrono_literals;

// Every message the library reports.
class MessageLog {
 public:
  static void Collect(const char* title, const char* text, void* context) {
    auto* log = static_cast<MessageLog*>(context);
    std::lock_guard lock(log->mutex_);
    log->messages_.push_back(std::string(title) + ": " + text);
  }
  std::vector<std::string> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(messages_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> messages_;
};

// A record of the unit's, as text.
inline std::string Rec(uint8_t dest, uint8_t source, uint8_t offset, uint8_t sequence, uint8_t type,
                       std::vector<uint8_t> data = {}) {
  return serialbridge::MakeRecord(dest, source, offset, sequence, type, data);
}

class LinkFixture : public ::testing::Test {
 protected:
  static constexpr std::size_t kGuard = 32;
  static constexpr uint8_t kCanary = 0xA5;
  static constexpr std::size_t kMapSize = 768;
  static constexpr std::size_t kListSize = 640;

  // Set before SetUp to bring the port up without the link thread.
  bool startThread_ = true;

  void SetUp() override {
    ASSERT_TRUE(unit.ok());
    SetMessageHandler(&MessageLog::Collect, &log);
    SetPortName(0, unit.device().c_str());
    mapStore.assign(kGuard + kMapSize + kGuard, kCanary);
    std::fill_n(map(), kMapSize, 0);
    listStore.assign(kGuard + kListSize + kGuard, kCanary);
    std::fill_n(list(), kListSize, 0);
    ASSERT_EQ(OpenPort(0), 1);
    ASSERT_EQ(InitComPort(19200, 0), 1);
    NewList(list(), kListSize);
    if (startThread_) {
      NewMap(map());
      Synchronise();
    }
  }

  void TearDown() override {
    EXPECT_EQ(Close(), 1);
    for (std::size_t i = 0; i < kGuard; ++i) {
      EXPECT_EQ(mapStore[i], kCanary) << "below the map at " << i;
      EXPECT_EQ(mapStore[kGuard + kMapSize + i], kCanary) << "past the map at " << i;
      EXPECT_EQ(listStore[i], kCanary) << "below the list at " << i;
      EXPECT_EQ(listStore[kGuard + kListSize + i], kCanary) << "past the list at " << i;
    }
    SetPortName(0, nullptr);
    SetMessageHandler(nullptr, nullptr);
  }

  // The thread throws away what waited when it started; wait until it
  // answers, so nothing a test sends is lost to that.
  void Synchronise() {
    for (int i = 0; i < 100; ++i) {
      if (unit.exchange("[]", 60ms) == "[]") {
        while (!unit.receive(30ms).empty()) {
        }
        unit.drop();
        return;
      }
    }
    FAIL() << "the link thread never answered";
  }

  uint8_t* map() { return mapStore.data() + kGuard; }
  uint8_t* list() { return listStore.data() + kGuard; }
  uint8_t MapByte(std::size_t i) { return std::atomic_ref<uint8_t>(map()[i]).load(std::memory_order_relaxed); }
  void SetMapByte(std::size_t i, uint8_t v) { std::atomic_ref<uint8_t>(map()[i]).store(v, std::memory_order_relaxed); }
  uint8_t ListByte(std::size_t i) { return std::atomic_ref<uint8_t>(list()[i]).load(std::memory_order_relaxed); }
  void SetListByte(std::size_t i, uint8_t v) { std::atomic_ref<uint8_t>(list()[i]).store(v, std::memory_order_relaxed); }
  void ClearMap() {
    for (std::size_t i = 0; i < kMapSize; ++i) SetMapByte(i, 0);
  }

  PtyUnit unit;
  MessageLog log;
  std::vector<uint8_t> mapStore;
  std::vector<uint8_t> listStore;
};
