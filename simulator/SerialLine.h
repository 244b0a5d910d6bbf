#pragma once
// The unit's end of the line: a serial device, or a pseudo-terminal it
// creates (with a symlink at a stable path) for a station on the same
// machine. Writes can be paced to the character time of a real line.

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace unitsim {

// Collects received characters into frames: a frame ends with "]" or is the
// poll "#". Characters beyond the station's buffer size without an end are
// thrown away.
class FrameReader {
 public:
  static constexpr std::size_t kMaxFrame = 1024;
  // Adds a character; true when it completed a frame.
  bool add(char c);
  bool hasFrame() const { return !ready_.empty(); }
  // The oldest complete frame (empty when there is none).
  std::string take();
  // Removes the complete frames that are older than the newest one and
  // returns them; a frame still arriving stays.
  std::vector<std::string> dropAllButNewest();
  void clear() { buffer_.clear(), ready_.clear(); }
  unsigned overruns() const { return overruns_; }

 private:
  std::string buffer_;
  std::deque<std::string> ready_;
  unsigned overruns_ = 0;
};

class SerialLine {
 public:
  ~SerialLine();
  SerialLine(const SerialLine&) = delete;
  SerialLine& operator=(const SerialLine&) = delete;

  // Opens a serial device at `baud`, 8 data bits, no parity, 1 stop bit.
  static std::unique_ptr<SerialLine> OpenDevice(const std::string& path, int baud, std::string& error);
  // Creates a pseudo-terminal; `linkPath` (may be empty) becomes a symlink
  // to its device. The far end is set raw so nothing is echoed back. Only a
  // symlink already at `linkPath` (left by an earlier run) is replaced;
  // anything else there is refused. The link goes with the line, but only
  // while it is still the one made here.
  static std::unique_ptr<SerialLine> CreatePty(const std::string& linkPath, std::string& error);

  int fd() const { return fd_; }
  const std::string& deviceName() const { return device_; }
  // For a pseudo-terminal: whether a station has the far end open.
  bool peerPresent() const;

  // Characters per second of pacing (0 = as fast as the device takes them).
  void setPacing(int baud) { baud_ = baud; }
  int pacing() const { return baud_; }
  // Writes a frame, paced; false when the line would not take it.
  bool write(std::string_view text);
  // Reads what has arrived (non-blocking) into the reader; false on a
  // broken line (the far end of a pseudo-terminal went away).
  bool readInto(FrameReader& reader);
  // The time `chars` characters take on the paced line, in microseconds.
  long long charTimeMicros(std::size_t chars) const;
  // Throws away whatever has arrived and not been read.
  void discardInput();

 private:
  SerialLine() = default;
  int fd_ = -1;
  bool pty_ = false;
  std::string device_;
  // Removes link_ if it is still the symlink made for this terminal: another
  // unitsim may have taken the path over since, or someone put a file there.
  void removeOwnLink() const;

  std::string link_;
  unsigned long long linkDevice_ = 0;  // identity of the symlink made
  unsigned long long linkInode_ = 0;
  int baud_ = 0;
};

}  // namespace unitsim
