#pragma once
// The far end of a pseudo-terminal, played by a test: it writes frames as a
// unit would and reads what the station sends back, frame by frame.

#include <pty.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

class PtyUnit {
 public:
  PtyUnit() {
    termios raw{};
    cfmakeraw(&raw);
    char name[128];
    if (openpty(&master_, &slave_, name, &raw, nullptr) == 0) device_ = name;
  }
  ~PtyUnit() {
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }
  PtyUnit(const PtyUnit&) = delete;
  PtyUnit& operator=(const PtyUnit&) = delete;

  bool ok() const { return !device_.empty(); }
  const std::string& device() const { return device_; }
  int slaveFd() const { return slave_; }

  void send(std::string_view text) {
    while (!text.empty()) {
      const ssize_t n = write(master_, text.data(), text.size());
      if (n <= 0) return;
      text.remove_prefix(std::size_t(n));
    }
  }

  // The next frame the station sent (through its closing "]"), or "" when
  // none is complete within `timeout`.
  std::string receive(std::chrono::milliseconds timeout = std::chrono::milliseconds(2000)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      if (const auto end = pending_.find(']'); end != std::string::npos) {
        std::string frame = pending_.substr(0, end + 1);
        pending_.erase(0, end + 1);
        return frame;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return {};
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, int(left.count()) + 1) <= 0) continue;
      char buffer[512];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n > 0) pending_.append(buffer, std::size_t(n));
    }
  }

  // Sends a frame and returns the station's answer.
  std::string exchange(std::string_view frame, std::chrono::milliseconds timeout = std::chrono::milliseconds(2000)) {
    send(frame);
    return receive(timeout);
  }

  // Whatever arrived but is not a whole frame, dropped.
  void drop() { pending_.clear(); }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string device_;
  std::string pending_;
};

// A device name that moves from one pseudo-terminal to another, as a USB
// adapter pulled and plugged in again comes back under the same name: a
// symlink renamed into place, so the name never points nowhere mid-change.
inline void PointDeviceNameAt(const std::string& name, const std::string& device) {
  const std::string fresh = name + ".new";
  std::remove(fresh.c_str());
  ASSERT_EQ(symlink(device.c_str(), fresh.c_str()), 0);
  ASSERT_EQ(std::rename(fresh.c_str(), name.c_str()), 0);
}
