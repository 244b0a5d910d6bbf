// SerialPort on POSIX termios: raw 8N1/8N2, exclusive, event-driven receive,
// and back on its own after the device went away and came back.
#include "link/codec/RecordCodec.h"
#include "link/port/SerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>

namespace serialbridge {
namespace {

bool SpeedFor(int baud, speed_t& speed) {
  struct Entry { int baud; speed_t speed; };
  static constexpr Entry kSpeeds[] = {
      {300, B300},       {600, B600},       {1200, B1200},     {2400, B2400},     {4800, B4800},
      {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},   {115200, B115200},
      {230400, B230400},
  };
  for (const Entry& e : kSpeeds) {
    if (e.baud == baud) {
      speed = e.speed;
      return true;
    }
  }
  return false;
}

// How often a port whose device went away looks for it again.
constexpr auto kReopenInterval = std::chrono::milliseconds(500);

// The device opened for this process alone, or -1. Not shared: flock keeps
// out every other opener that asks (root included), TIOCEXCL every non-root
// opener that does not.
int OpenExclusive(const std::string& device) {
  if (device.empty()) return -1;
  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  if (!isatty(fd) || flock(fd, LOCK_EX | LOCK_NB) != 0 || ioctl(fd, TIOCEXCL) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int MillisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left <= 0 ? 0 : left > 60000 ? 60000 : int(left);
}

// A termios device opened by this process alone. Characters are read ahead in
// blocks (NULs dropped) and handed out one at a time, so the caller can test
// every character as it arrives without a system call per character.
//
// When the device hangs up (a USB adapter pulled, the far end of a
// pseudo-terminal gone) the port lets go of it at once, so that the device
// can come back under the same name, and opens that name again, with the same
// settings, while the caller waits for characters. The caller sees only a
// silent line in between.
class PosixSerialPort final : public SerialPort {
 public:
  PosixSerialPort(std::string device, int fd, int wakeRead, int wakeWrite)
      : device_(std::move(device)), fd_(fd), wakeRead_(wakeRead), wakeWrite_(wakeWrite) {}
  ~PosixSerialPort() override { close(); }

  int16_t configure(int baud, int stopBits) override {
    if (fd_ < 0) return kErrPortState;
    termios t{};
    if (tcgetattr(fd_, &t) != 0) return kErrPortState;
    speed_t speed;
    if (!SpeedFor(baud, speed)) return kErrPortState;
    cfmakeraw(&t);
    t.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    // termios offers 1 or 2 stop bits; 2 is what a receiver set for 1.5 accepts.
    if ((stopBits & 0xFF) != 0) t.c_cflag |= CSTOPB;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (cfsetispeed(&t, speed) != 0 || cfsetospeed(&t, speed) != 0) return kErrPortState;
    if (tcsetattr(fd_, TCSANOW, &t) != 0) return kErrPortState;
    baud_ = baud;
    stopBits_ = stopBits;
    return kResultOk;
  }

  int16_t enableReceiveEvents() override {
    if (fd_ < 0) return kErrEventMask;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 0) < 0 || (p.revents & POLLNVAL)) return kErrEventMask;
    return kResultOk;
  }

  ReadStatus readChar(char& c, Clock::time_point deadline) override {
    for (;;) {
      if (head_ < tail_) {
        c = buffer_[head_++];
        return ReadStatus::Char;
      }
      if (interrupted_.load(std::memory_order_acquire)) return ReadStatus::Interrupted;
      if (fd_ < 0) {
        const ReadStatus waited = waitForDevice(deadline);
        if (waited != ReadStatus::Char) return waited;
        continue;  // the device is back
      }
      const int wait = MillisecondsUntil(deadline);
      if (wait == 0) return ReadStatus::Timeout;
      pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
      const int ready = ::poll(fds, 2, wait);
      if (ready < 0) {
        if (errno == EINTR) continue;
        return ReadStatus::StatusError;
      }
      if (ready == 0) continue;
      if (fds[1].revents) return ReadStatus::Interrupted;
      const short events = fds[0].revents;
      // A hang-up (a pseudo-terminal's far end closed, a USB adapter pulled;
      // it also raises POLLERR) means nothing can arrive on this descriptor:
      // let go of the device and wait for it to come back, instead of
      // spinning on it or reporting an error every cycle.
      bool hungUp = (events & POLLHUP) != 0;
      if (events & POLLIN) {
        const ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
        if (n > 0) {
          keepNonNul(std::size_t(n));
          continue;
        }
        hungUp = hungUp || (n < 0 && (errno == EIO || errno == ENXIO || errno == ENODEV));
        if (!hungUp) return ReadStatus::ReadError;
      }
      if (hungUp) {
        letGoOfDevice();
        continue;
      }
      if (events & (POLLERR | POLLNVAL)) return ReadStatus::StatusError;
    }
  }

  bool write(std::string_view text) override {
    if (fd_ < 0) return false;  // the device is away; the line is silent until it is back
    // Generous: the time the text needs on the line, plus a second.
    const auto budget = std::chrono::milliseconds(1000 + text.size() * 10 * 1000 / std::size_t(baud_ ? baud_ : 9600));
    const auto deadline = Clock::now() + budget;
    while (!text.empty()) {
      const ssize_t n = ::write(fd_, text.data(), text.size());
      if (n > 0) {
        text.remove_prefix(std::size_t(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno != EAGAIN) return false;
      pollfd fds[2] = {{fd_, POLLOUT, 0}, {wakeRead_, POLLIN, 0}};
      const int wait = MillisecondsUntil(deadline);
      if (wait == 0 || ::poll(fds, 2, wait) <= 0 || fds[1].revents) return false;
    }
    return true;
  }

  void discardInput() override {
    if (fd_ >= 0) tcflush(fd_, TCIFLUSH);
    head_ = tail_ = 0;
  }

  void interrupt() override {
    interrupted_.store(true, std::memory_order_release);
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(wakeWrite_, &byte, 1);
  }

  bool close() override {
    if (wakeRead_ < 0) return true;
    bool ok = true;
    if (fd_ >= 0) {
      ioctl(fd_, TIOCNXCL);  // a port other processes still hold open stays usable for them
      // The descriptor is gone even when close reports an error (Linux
      // releases it before it reports EINTR or EIO); closing it again later
      // could close a descriptor that another part of the program has opened
      // meanwhile. So it is forgotten either way, and the error is only
      // reported.
      ok = ::close(fd_) == 0;
    }
    ::close(wakeRead_);
    ::close(wakeWrite_);
    fd_ = wakeRead_ = wakeWrite_ = -1;
    return ok;
  }

 private:
  void keepNonNul(std::size_t n) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
      if (buffer_[i] != '\0') buffer_[kept++] = buffer_[i];
    }
    head_ = 0;
    tail_ = kept;
  }

  void letGoOfDevice() {
    ::close(fd_);
    fd_ = -1;
    head_ = tail_ = 0;
    nextReopen_ = Clock::now() + kReopenInterval;
  }

  // Looks for the device under its name every kReopenInterval until the
  // deadline. Char: it is open again, with the settings it had.
  ReadStatus waitForDevice(Clock::time_point deadline) {
    for (;;) {
      if (Clock::now() >= nextReopen_) {
        nextReopen_ = Clock::now() + kReopenInterval;
        if (reopen()) return ReadStatus::Char;
      }
      const int wait = std::min(MillisecondsUntil(deadline), MillisecondsUntil(nextReopen_));
      if (MillisecondsUntil(deadline) == 0) return ReadStatus::Timeout;
      pollfd p{wakeRead_, POLLIN, 0};
      const int ready = ::poll(&p, 1, wait);
      if (ready > 0) return ReadStatus::Interrupted;
      if (ready < 0 && errno != EINTR) return ReadStatus::StatusError;
    }
  }

  bool reopen() {
    const int fd = OpenExclusive(device_);
    if (fd < 0) return false;
    fd_ = fd;
    if (baud_ != 0 && configure(baud_, stopBits_) != kResultOk) {
      ::close(fd_);
      fd_ = -1;
      return false;
    }
    tcflush(fd_, TCIFLUSH);  // whatever waited there was meant for nobody
    return true;
  }

  std::string device_;
  int fd_;
  int wakeRead_;
  int wakeWrite_;
  int baud_ = 0;
  int stopBits_ = 0;
  Clock::time_point nextReopen_{};
  std::atomic<bool> interrupted_{false};
  char buffer_[256];
  std::size_t head_ = 0;
  std::size_t tail_ = 0;
};

}  // namespace

std::unique_ptr<SerialPort> OpenSerialPort(const std::string& device) {
  const int fd = OpenExclusive(device);
  if (fd < 0) return nullptr;
  int wake[2];
  if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<PosixSerialPort>(device, fd, wake[0], wake[1]);
}

}  // namespace serialbridge
