#pragma once
// What this station does with one received frame: classify it, check it,
// store what is addressed to it and build the reply. No port is involved,
// so the whole path from line bytes to map bytes can be tested and fuzzed.

#include <string>
#include <string_view>

#include "link/codec/RecordCodec.h"

namespace serialbridge {

class StationMemory;

// The reply under construction. It never grows past what a 1024-character
// buffer holds with its closing "]": a record that would not fit is left out.
class ReplyText {
 public:
  static constexpr std::size_t kRoom = 1022;

  bool empty() const { return text_.empty(); }
  void clear() { text_.clear(); }
  const std::string& text() const { return text_; }
  // The rejection "[?" replaces whatever was there.
  void reject() { text_ = "[?"; }
  // Adds mark and record ("[" first when empty), all or nothing.
  bool add(std::string_view mark, std::string_view record = {});

 private:
  std::string text_;
};

// What handling a frame needs from the station beyond its reply.
class FrameEvents {
 public:
  virtual ~FrameEvents() = default;
  // A list request (TT 70, at least chunk size and count) addressed to this station.
  virtual void listRequested(const Record& request) = 0;
  virtual void message(const char* title, const char* text) = 0;
};

enum class FrameVerdict { Idle, Poll, Bad, Good };

// At most this many records of one frame are handled.
inline constexpr int kRecordsPerFrame = 3;

// Idle and poll frames are only classified; a frame that fails the check
// turns the reply into "[?"; a good frame has its records handled in order.
FrameVerdict HandleFrame(std::string_view frame, StationMemory& memory, ReplyText& reply, FrameEvents& events);

}  // namespace serialbridge
