#pragma once
// Reading one frame from the port: characters until "]" or "#", within 3 s.

#include <chrono>
#include <string>

#include "link/port/SerialPort.h"

namespace serialbridge {

// Collects characters into a frame, testing each for a terminator.
class FrameAssembler {
 public:
  static constexpr std::size_t kLimit = 1023;  // what a 1024-character buffer holds
  enum class Step { More, Frame, Overflow };

  void clear() { frame_.clear(); }
  Step add(char c);
  const std::string& frame() const { return frame_; }

 private:
  std::string frame_;
};

inline constexpr std::chrono::milliseconds kFrameTimeLimit{3000};

// True with a frame in `frame`. Receive problems are reported ("ERROR") and
// count as nothing received, as do the time limit and an interrupt.
bool ReceiveFrame(SerialPort& port, std::string& frame, std::chrono::milliseconds limit = kFrameTimeLimit);

}  // namespace serialbridge
