// The station memory as the link thread and the caller meet in it at the same
// moment: a list reset never lands between a chunk's check and its store, and
// a status write is never seen with its fresh sequence number but older bytes.
// Both need the two threads to meet inside a few hundred byte stores, so each
// test repeats the meeting many times; a fault shows within the first few
// hundred rounds.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "link/StationMemory.h"
#include "link/codec/RecordCodec.h"

using namespace serialbridge;

namespace {

constexpr int kRounds = 3000;
constexpr auto kTestBudget = std::chrono::seconds(5);

// The caller resets the list (ListSts with clear) just after chunk 0 was
// taken, while the link thread takes chunk 1: either the reset comes first
// and chunk 1 is refused, or chunk 1 is taken and the reset finds it. A reset
// that finds chunk 0 only and is then overwritten by chunk 1's status would
// leave the next list refused.
TEST(StationMemoryRace, ListResetIsNeverOverwrittenByAChunkTakenAtTheSameTime) {
  std::vector<uint8_t> list(640, 0);
  StationMemory memory;
  memory.setList(list.data(), uint16_t(list.size()));
  const std::vector<uint8_t> chunk(255, 0x5A);  // a long store widens the moment

  std::atomic<int> round{0};       // the round the link thread may start
  std::atomic<int> linkDone{-1};   // the last round the link thread finished
  std::atomic<bool> stop{false};
  std::thread link([&] {
    for (int r = 0; r < kRounds && !stop.load(); ++r) {
      while (round.load() != r && !stop.load()) std::this_thread::yield();
      memory.takeChunk(0, chunk);
      memory.takeChunk(1, chunk);
      linkDone.store(r);
    }
  });

  int overwritten = 0;
  int met = 0;
  const auto deadline = std::chrono::steady_clock::now() + kTestBudget;
  for (int r = 0; r < kRounds && overwritten == 0 && std::chrono::steady_clock::now() < deadline; ++r) {
    int16_t found = 0;
    // Reset as soon as chunk 0 is in (or the round is over already).
    while ((found = memory.listStatus(false)) == 0 && linkDone.load() != r) {
    }
    found = memory.listStatus(true);
    while (linkDone.load() != r) std::this_thread::yield();
    if (found == 1) {
      ++met;
      if (memory.listStatus(false) != 0) ++overwritten;
    }
    memory.listStatus(true);
    round.store(r + 1);
  }
  stop.store(true);
  link.join();
  EXPECT_EQ(overwritten, 0) << "of " << met << " resets that met chunk 1 on its way";
}

// The unit's status is 96 bytes from offset 0x30 of its image, with its
// sequence word at 0x32; the caller takes a status as new when that word
// moves. Every byte of status k is k here: a reader that sees sequence k must
// see no byte older than k.
TEST(StationMemoryRace, StatusWithAFreshSequenceNumberIsWhole) {
  constexpr uint8_t kStatusOffset = 0x30;
  constexpr std::size_t kStatusSize = 96;
  constexpr std::size_t kSeqLow = StationMemory::kAreaSize + kStatusOffset + 3;
  constexpr std::size_t kProgramCount = StationMemory::kAreaSize + kStatusOffset + 0x1B;
  constexpr std::size_t kCommandEcho = StationMemory::kAreaSize + kStatusOffset + 0x1D;
  constexpr std::size_t kLastByte = StationMemory::kAreaSize + kStatusOffset + kStatusSize - 1;
  std::vector<uint8_t> map(StationMemory::kMapSize, 0);
  StationMemory memory;
  memory.setMap(map.data());
  auto load = [&map](std::size_t i) { return std::atomic_ref<uint8_t>(map[i]).load(std::memory_order_acquire); };

  std::atomic<bool> stop{false};
  std::atomic<int> mixed{0};
  std::atomic<int> seen{0};
  std::thread reader([&] {
    while (!stop.load()) {
      const uint8_t seq = load(kSeqLow);
      const uint8_t count = load(kProgramCount);
      const uint8_t echo = load(kCommandEcho);
      const uint8_t last = load(kLastByte);
      if (int8_t(count - seq) < 0 || int8_t(echo - seq) < 0 || int8_t(last - seq) < 0) mixed.fetch_add(1);
      seen.fetch_add(1);
    }
  });
  while (seen.load() == 0) std::this_thread::yield();

  std::vector<uint8_t> status(kStatusSize);
  const auto deadline = std::chrono::steady_clock::now() + kTestBudget;
  int writes = 0;
  for (int k = 1; k <= kRounds && mixed.load() == 0 && std::chrono::steady_clock::now() < deadline; ++k, ++writes) {
    std::fill(status.begin(), status.end(), uint8_t(k));
    const int readsBefore = seen.load();
    memory.storeWrite(kUnitStation, kStatusOffset, status);
    // A read completed since: the writer is never more than two statuses
    // ahead of a read, so the bytes compare across their wrap.
    while (seen.load() == readsBefore) {
    }
  }
  stop.store(true);
  reader.join();
  EXPECT_EQ(mixed.load(), 0) << "of " << seen.load() << " reads during " << writes << " writes";
}

}  // namespace
