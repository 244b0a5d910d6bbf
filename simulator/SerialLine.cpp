/*
 * Opens a serial device or creates a pseudo-terminal, cuts received characters into frames and
 * writes frames out at a chosen pace. OpenDevice() and CreatePty() are the ways to get a
 * SerialLine, which then owns the descriptor and, if one was made, the symlink until it is
 * destroyed. readInto() drains the descriptor into a FrameReader, whose queue is emptied with
 * take(). Pacing starts at 0, even for a device opened at a baud rate, so write() runs unpaced
 * until setPacing() is called.
 */
#include "simulator/SerialLine.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace unitsim {

namespace {

// B0 stands for a rate not in the table: OpenDevice() refuses it, and MakeRaw() leaves the speed
// as it is.
speed_t SpeedFor(int baud) {
  switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B0;
  }
}

bool MakeRaw(int fd, speed_t speed, std::string& error) {
  termios t{};
  if (tcgetattr(fd, &t) != 0) {
    error = std::string("cannot read the line settings: ") + std::strerror(errno);
    return false;
  }
  cfmakeraw(&t);
  t.c_cflag |= CLOCAL | CREAD;
  t.c_cflag &= ~(CSTOPB | PARENB);
  // With both at 0 a read does not wait for characters; on a device it returns 0 when none are
  // there, which readInto() takes as nothing more for now.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  if (speed != B0) cfsetspeed(&t, speed);
  if (tcsetattr(fd, TCSANOW, &t) != 0) {
    error = std::string("cannot set the line settings: ") + std::strerror(errno);
    return false;
  }
  return true;
}

// Makes `link` a symlink to `target`. A symlink already there is taken for one
// left by an earlier run and replaced; anything else belongs to someone else.
bool MakeLink(const std::string& target, const std::string& link, std::string& error) {
  // symlink() never overwrites, so an old link is removed and the call repeated; the path may
  // change in between, hence the three attempts.
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (symlink(target.c_str(), link.c_str()) == 0) return true;
    if (errno != EEXIST) break;
    struct stat info {};
    if (lstat(link.c_str(), &info) != 0) continue;  // gone meanwhile
    if (!S_ISLNK(info.st_mode)) {
      error = link + " is not a symbolic link; unitsim replaces only its own links (remove it or choose another --pty-link path)";
      return false;
    }
    if (unlink(link.c_str()) != 0 && errno != ENOENT) break;
  }
  error = "cannot make the link " + link + ": " + std::strerror(errno);
  return false;
}

std::string LinkTarget(const std::string& link) {
  char buffer[4096];
  const ssize_t n = readlink(link.c_str(), buffer, sizeof buffer);
  return n > 0 ? std::string(buffer, std::size_t(n)) : std::string();
}

}  // namespace

bool FrameReader::add(char c) {
  buffer_ += c;
  if (c == ']' || c == '#') {
    ready_.push_back(std::move(buffer_));
    // A moved-from string has no known content, so it is emptied for the next frame.
    buffer_.clear();
    return true;
  }
  // Checked after the end character, so a frame of exactly 1024 characters still counts.
  if (buffer_.size() >= kMaxFrame) {
    buffer_.clear();
    ++overruns_;
  }
  return false;
}

std::string FrameReader::take() {
  if (ready_.empty()) return {};
  std::string frame = std::move(ready_.front());
  ready_.pop_front();
  return frame;
}

std::vector<std::string> FrameReader::dropAllButNewest() {
  std::vector<std::string> older;
  while (ready_.size() > 1) {
    older.push_back(std::move(ready_.front()));
    ready_.pop_front();
  }
  return older;
}

SerialLine::~SerialLine() {
  // The link goes before the close: removeOwnLink() relies on the terminal's name not being reused
  // yet.
  if (!link_.empty()) removeOwnLink();
  if (fd_ >= 0) close(fd_);
}

void SerialLine::removeOwnLink() const {
  struct stat info {};
  if (lstat(link_.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return;
  if (info.st_dev != linkDevice_ || info.st_ino != linkInode_) return;
  // An inode number can come back for another link: the target tells them apart
  // (this terminal stays open, so no other line has its name).
  if (LinkTarget(link_) != device_) return;
  unlink(link_.c_str());
}

std::unique_ptr<SerialLine> SerialLine::OpenDevice(const std::string& path, int baud, std::string& error) {
  const speed_t speed = SpeedFor(baud);
  if (speed == B0) {
    error = "unsupported baud rate " + std::to_string(baud);
    return nullptr;
  }
  // O_NOCTTY keeps the device from becoming the controlling terminal; O_NONBLOCK keeps the open
  // from waiting for a carrier.
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  if (!MakeRaw(fd, speed, error)) {
    close(fd);
    return nullptr;
  }
  std::unique_ptr<SerialLine> line(new SerialLine);
  line->fd_ = fd;
  line->device_ = path;
  return line;
}

std::unique_ptr<SerialLine> SerialLine::CreatePty(const std::string& linkPath, std::string& error) {
  int master = -1, slave = -1;
  char name[256] = {};
  if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
    error = std::string("cannot create a pseudo-terminal: ") + std::strerror(errno);
    return nullptr;
  }
  // Raw on the far end from the start: a cooked terminal would echo our
  // frames back to us until the station sets its own mode.
  if (!MakeRaw(slave, B19200, error)) {
    close(master);
    close(slave);
    return nullptr;
  }
  // If this side kept the far end open, peerPresent() would never see a hangup.
  close(slave);
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  std::unique_ptr<SerialLine> line(new SerialLine);
  line->fd_ = master;
  line->pty_ = true;
  line->device_ = name;
  if (!linkPath.empty()) {
    // On failure the line's destructor closes the master; link_ is still empty, so it leaves the
    // path alone.
    if (!MakeLink(name, linkPath, error)) return nullptr;
    struct stat info {};
    if (lstat(linkPath.c_str(), &info) == 0) {
      line->linkDevice_ = info.st_dev;
      line->linkInode_ = info.st_ino;
      line->link_ = linkPath;
    }
  }
  return line;
}

bool SerialLine::peerPresent() const {
  if (!pty_) return true;
  pollfd p{fd_, POLLIN, 0};
  if (poll(&p, 1, 0) < 0) return false;
  return (p.revents & POLLHUP) == 0;
}

long long SerialLine::charTimeMicros(std::size_t chars) const {
  if (baud_ <= 0) return 0;
  return (long long)chars * 10LL * 1000000LL / baud_;  // start, 8 data and stop bit
}

bool SerialLine::write(std::string_view text) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  std::size_t done = 0;
  int stalls = 0;
  while (done < text.size()) {
    std::size_t due = text.size();
    if (baud_ > 0) {
      const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
      // Counted from the start of the frame, so a late wake-up is made up for. At 9600 baud, 5000
      // microseconds in, 4 characters have passed and the 1 extra lets a fifth go; at time 0 it
      // lets the first go at once.
      due = std::min(text.size(), std::size_t(elapsed * baud_ / 10 / 1000000) + 1);
    }
    if (due > done) {
      const ssize_t n = ::write(fd_, text.data() + done, due - done);
      if (n > 0) {
        done += std::size_t(n);
        stalls = 0;
        continue;
      }
      if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
      // The far end does not read: wait a little for room, then give up.
      pollfd p{fd_, POLLOUT, 0};
      // Ten waits of 100 ms without progress are borne; the eleventh ends the write, perhaps with
      // part of the frame already sent.
      if (poll(&p, 1, 100) <= 0 && ++stalls > 10) return false;
      continue;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(charTimeMicros(1)));
  }
  return true;
}

bool SerialLine::readInto(FrameReader& reader) {
  char buf[512];
  for (;;) {
    const ssize_t n = read(fd_, buf, sizeof buf);
    if (n > 0) {
      for (ssize_t i = 0; i < n; ++i) reader.add(buf[i]);
      continue;
    }
    // Nothing waiting on a device, but the end of a pseudo-terminal. Frames completed before stay
    // in the reader either way.
    if (n == 0) return !pty_;
    if (errno == EAGAIN || errno == EINTR) return true;
    return false;
  }
}

void SerialLine::discardInput() { tcflush(fd_, TCIFLUSH); }

}  // namespace unitsim
