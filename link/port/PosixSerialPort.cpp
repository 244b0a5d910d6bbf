// SerialPort on POSIX termios: raw 8N1/8N2, exclusive, event-driven receive.
#include "link/codec/RecordCodec.h"
#include "link/port/SerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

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

int MillisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left <= 0 ? 0 : left > 60000 ? 60000 : int(left);
}

// A termios device opened by this process alone. Characters are read ahead in
// blocks (NULs dropped) and handed out one at a time, so the caller can test
// every character as it arrives without a system call per character.
class PosixSerialPort final : public SerialPort {
 public:
  PosixSerialPort(int fd, int wakeRead, int wakeWrite) : fd_(fd), wakeRead_(wakeRead), wakeWrite_(wakeWrite) {}
  ~PosixSerialPort() override { close(); }

  int16_t configure(int baud, int stopBits) override {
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
    return kResultOk;
  }

  int16_t enableReceiveEvents() override {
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
      // A hang-up (a pseudo-terminal's far end closed; it also raises POLLERR)
      // means nothing can arrive: sleep out the deadline instead of spinning
      // on it or reporting an error every cycle.
      bool hungUp = (events & POLLHUP) != 0;
      if (events & POLLIN) {
        const ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
        if (n > 0) {
          keepNonNul(std::size_t(n));
          continue;
        }
        hungUp = hungUp || (n < 0 && errno == EIO);
        if (!hungUp) return ReadStatus::ReadError;
      }
      if (hungUp) return waitForInterrupt(deadline);
      if (events & (POLLERR | POLLNVAL)) return ReadStatus::StatusError;
    }
  }

  bool write(std::string_view text) override {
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
    tcflush(fd_, TCIFLUSH);
    head_ = tail_ = 0;
  }

  void interrupt() override {
    interrupted_.store(true, std::memory_order_release);
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(wakeWrite_, &byte, 1);
  }

  bool close() override {
    if (fd_ < 0) return true;
    ioctl(fd_, TIOCNXCL);  // a port other processes still hold open stays usable for them
    // The descriptor is gone even when close reports an error (Linux releases
    // it before it reports EINTR or EIO); closing it again later could close
    // a descriptor that another part of the program has opened meanwhile. So
    // it is forgotten either way, and the error is only reported.
    const bool ok = ::close(fd_) == 0;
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

  ReadStatus waitForInterrupt(Clock::time_point deadline) {
    for (;;) {
      const int wait = MillisecondsUntil(deadline);
      if (wait == 0) return ReadStatus::Timeout;
      pollfd p{wakeRead_, POLLIN, 0};
      const int ready = ::poll(&p, 1, wait);
      if (ready > 0) return ReadStatus::Interrupted;
      if (ready < 0 && errno != EINTR) return ReadStatus::StatusError;
    }
  }

  int fd_;
  int wakeRead_;
  int wakeWrite_;
  int baud_ = 0;
  std::atomic<bool> interrupted_{false};
  char buffer_[256];
  std::size_t head_ = 0;
  std::size_t tail_ = 0;
};

}  // namespace

std::unique_ptr<SerialPort> OpenSerialPort(const std::string& device) {
  if (device.empty()) return nullptr;
  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  // Not shared: flock keeps out every other opener that asks (root
  // included), TIOCEXCL every non-root opener that does not.
  if (!isatty(fd) || flock(fd, LOCK_EX | LOCK_NB) != 0 || ioctl(fd, TIOCEXCL) != 0) {
    ::close(fd);
    return nullptr;
  }
  int wake[2];
  if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<PosixSerialPort>(fd, wake[0], wake[1]);
}

}  // namespace serialbridge
