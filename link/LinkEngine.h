#pragma once
// The link thread: one received frame per cycle, its answer, the caller's
// queued records one at a time, list uploads, the link-alive bit.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "link/FrameHandler.h"
#include "link/LinkCounters.h"
#include "link/port/SerialPort.h"

namespace serialbridge {

class PortHolder;
class SendQueue;
class SerialPort;
class StationMemory;

// Library-wide state the link thread works on.
struct LinkShared {
  PortHolder& ports;
  StationMemory& memory;
  SendQueue& queue;
  std::atomic<bool>& pollAnswer;        // once on, stays on
  std::atomic<int32_t>& uploadsDone;
  std::atomic<int32_t>& uploadsCompleted;
  LinkCounters& counters;
};

class LinkEngine final : private FrameEvents {
 public:
  explicit LinkEngine(LinkShared shared);
  ~LinkEngine() override;
  // Starts the thread.
  void start();
  // Clears the run flag, wakes every wait and joins the thread.
  void stop();

  static constexpr std::chrono::milliseconds kCyclePause{10};
  static constexpr std::chrono::milliseconds kAliveHold{30000};
  static constexpr int kAckWaits = 5;        // frames awaited for one chunk's acknowledgement
  static constexpr int kUnansweredRounds = 3; // then the requester is given up

 private:
  void run();
  void cycle(bool first);
  bool receive(std::string& frame);
  // Reads one frame from the port and counts it.
  bool receiveCounted(std::string& frame);
  // True when the whole text went out.
  bool write(std::string_view text);
  void sendEndOfCycle();
  void pause(std::chrono::milliseconds time);
  bool running() const { return running_.load(std::memory_order_acquire); }

  void listRequested(const Record& request) override;
  void message(const char* title, const char* text) override;

  LinkShared shared_;
  std::atomic<bool> running_{false};
  std::thread thread_;
  std::mutex wakeMutex_;
  std::condition_variable wake_;
  std::mutex portMutex_;                 // guards port_ against stop() from another thread
  std::shared_ptr<SerialPort> port_;     // the port of the current cycle

  // Link thread only.
  ReplyText reply_;
  std::string frame_;
  std::string outgoing_;
  bool alive_ = true;
  Clock::time_point lastGood_{};
  bool pollDue_ = false;
  bool idleDue_ = false;
};

}  // namespace serialbridge
