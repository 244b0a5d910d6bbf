/*
 * Drives the exchange with the station: run() fetches a frame from station_, writes it, collects
 * an answer until a deadline and reports either the answer or the silence back. Waiting for the
 * line and pausing both happen in wait(), which also watches the signal pipe, stdin and the socket
 * clients, so commands are carried out in the middle of an exchange. Signals and stop() both end
 * in stopping_, which the loops test after each wait. InstallSignalHandlers() has to come before
 * run() for signals to end it this way.
 */
#include "simulator/UnitRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <thread>
#include <vector>

namespace unitsim {

namespace {

int g_signalPipe[2] = {-1, -1};

// Only write() is used because a handler may call nothing but async-signal-safe functions. If the
// pipe is full the byte is lost, which does no harm: the bytes already in it ask for the same
// stop.
void OnSignal(int) {
  const char c = 's';
  [[maybe_unused]] ssize_t n = write(g_signalPipe[1], &c, 1);
}

constexpr std::size_t kMaxControlLine = 4096;

// A reader that stops taking data is given up to a second at each blockage; after that the rest of
// the text is dropped, so that one stuck client cannot hold up the line for good.
void WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n > 0) {
      done += std::size_t(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      pollfd p{fd, POLLOUT, 0};
      if (poll(&p, 1, 1000) <= 0) return;
    } else {
      return;
    }
  }
}

}  // namespace

bool UnitRunner::InstallSignalHandlers(std::string& error) {
  if (pipe(g_signalPipe) != 0) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  // The write end must not block inside the signal handler.
  for (int fd : g_signalPipe) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  signal(SIGPIPE, SIG_IGN);  // a control client that went away
  return true;
}

UnitRunner::UnitRunner(SerialLine& line, LineStation& station, LineFaults& faults, ControlCommands& commands)
    : line_(line), station_(station), faults_(faults), commands_(commands) {}

UnitRunner::~UnitRunner() {
  for (auto& [fd, partial] : clients_) close(fd);
  if (listenFd_ >= 0) {
    close(listenFd_);
    unlink(socketPath_.c_str());
  }
}

// The steady clock keeps deadlines right when the system time is changed.
Millis UnitRunner::now() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool UnitRunner::listen(const std::string& path, std::string& error) {
  sockaddr_un addr{};
  // The path needs room for its terminating zero, so a length equal to the array is already too
  // long.
  if (path.size() >= sizeof addr.sun_path) {
    error = "control socket path too long: " + path;
    return false;
  }
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = std::string("cannot make a socket: ") + std::strerror(errno);
    return false;
  }
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  unlink(path.c_str());  // a socket left behind by an earlier run
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 8) != 0) {
    error = "cannot listen on " + path + ": " + std::strerror(errno);
    close(fd);
    return false;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  // Set only once everything has worked, so the destructor removes the socket file only if this
  // object is listening on it.
  listenFd_ = fd;
  socketPath_ = path;
  return true;
}

// With three answers waiting, keepNewest drops and counts two and leaves the third in reader_;
// without it all three go.
void UnitRunner::dropLateAnswers(bool keepNewest) {
  std::vector<std::string> late = reader_.dropAllButNewest();
  if (!keepNewest && reader_.hasFrame()) late.push_back(reader_.take());
  for (const std::string& frame : late) trace("late<", frame);
  station_.countLateAnswers(late.size());
}

void UnitRunner::trace(const char* direction, const std::string& frame) {
  if (trace_ >= 2) std::cerr << "unitsim " << direction << ' ' << frame << '\n';
}

void UnitRunner::run() {
  while (!stopping_) {
    Millis t = now();
    if (faults_.silent(t)) {
      if (wait(100, true)) {
        line_.readInto(reader_);
        reader_.clear();  // heard nothing
      }
      continue;
    }
    if (!line_.peerPresent()) {
      reader_.clear();
      // The line is left out of this wait: a hang-up counts as ready in wait(), which would return
      // at once and make this loop spin.
      wait(100, false);
      continue;
    }

    // A station that answered after our time-out would otherwise stay one
    // frame behind for good, its every answer taken for the next frame's:
    // like a real line master, we drop the answers that arrived before we speak.
    if (line_.readInto(reader_)) dropLateAnswers(false);

    const std::string frame = station_.nextFrame(t);
    // Damage is done to a copy, so the trace shows what really goes out. A lost frame still runs
    // into the time-out below, as it would on a real line.
    std::string out = frame;
    if (faults_.loseFrame(frame, FrameSender::Unit)) {
      trace("lost>", frame);
    } else {
      faults_.maybeDamage(out, FrameSender::Unit);
      trace(">", out);
      line_.write(out);
    }

    // The deadline is fixed once per frame; control commands and lost answers do not extend it.
    const Millis deadline = now() + station_.answerTimeout();
    bool answered = false;
    while (!stopping_ && !answered) {
      const Millis left = deadline - now();
      if (left <= 0) break;
      if (wait(left, true) && !line_.readInto(reader_)) break;  // the station closed its end
      // Of several answers waiting, the newest is the one to this frame.
      dropLateAnswers(true);
      while (reader_.hasFrame() && !answered) {
        std::string in = reader_.take();
        if (faults_.silent(now()) || faults_.loseFrame(in, FrameSender::Station)) {
          trace("lost<", in);
          continue;
        }
        faults_.maybeDamage(in, FrameSender::Station);
        trace("<", in);
        // The answer takes its characters' time on a real line.
        if (const long long us = line_.charTimeMicros(in.size()); us > 0)
          std::this_thread::sleep_for(std::chrono::microseconds(us));
        // The time is taken again here, after the pacing sleep, so the station object sees when
        // the answer was complete.
        station_.onFrame(in, now());
        answered = true;
      }
    }
    if (stopping_) break;
    if (!answered) {
      station_.onSilence(now());
      continue;
    }
    if (station_.idle() && idlePause_ > 0) wait(idlePause_, false);
  }
}

// Control input is served without ending the wait; line input, a stop or the time limit ends it.
// The descriptor list is rebuilt each round because clients come and go.
bool UnitRunner::wait(Millis ms, bool watchLine) {
  const Millis until = now() + ms;
  for (;;) {
    std::vector<pollfd> fds;
    // This entry stays at index 0 and the line, if watched, at index 1. Without handlers the
    // descriptor is -1, which poll() ignores.
    fds.push_back({g_signalPipe[0], POLLIN, 0});
    if (watchLine) fds.push_back({line_.fd(), POLLIN, 0});
    const std::size_t controlStart = fds.size();
    if (stdinOpen_) fds.push_back({STDIN_FILENO, POLLIN, 0});
    if (listenFd_ >= 0) fds.push_back({listenFd_, POLLIN, 0});
    for (auto& [fd, partial] : clients_) fds.push_back({fd, POLLIN, 0});

    // A negative time-out would make poll() wait without limit.
    const Millis left = std::max<Millis>(0, until - now());
    const int n = poll(fds.data(), fds.size(), int(left));
    if (n < 0 && errno != EINTR) return false;
    // The byte is not read out, so a signal that came before run() is still found by the first
    // wait.
    if (g_signalPipe[0] >= 0 && (fds[0].revents & POLLIN)) {
      stopping_ = true;
      return false;
    }
    bool lineReady = watchLine && (fds[1].revents & (POLLIN | POLLHUP | POLLERR));
    for (std::size_t i = controlStart; i < fds.size(); ++i) {
      if (!fds[i].revents) continue;
      if (fds[i].fd == listenFd_) acceptClient();
      else serveControl(fds[i].fd, fds[i].fd == STDIN_FILENO && stdinOpen_);
    }
    if (lineReady || stopping_ || now() >= until) return lineReady;
  }
}

// Accepts until none is left, which works because the listening socket does not block.
void UnitRunner::acceptClient() {
  for (;;) {
    const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return;
    // The subscript creates an empty buffer, and that entry is what makes wait() poll the client.
    clients_[fd];
  }
}

void UnitRunner::serveControl(int fd, bool isStdin) {
  std::string& buffer = isStdin ? stdinBuffer_ : clients_[fd];
  char chunk[1024];
  // One read per call: poll() has reported input, so this does not block, and whatever exceeds
  // 1024 bytes is reported again.
  const ssize_t n = read(fd, chunk, sizeof chunk);
  if (n <= 0) {
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    // End of input: stdin closed or a client gone. Unattended runs go on.
    if (isStdin) {
      stdinOpen_ = false;
    } else {
      close(fd);
      clients_.erase(fd);
    }
    return;
  }
  buffer.append(chunk, std::size_t(n));
  std::size_t end;
  // Reading "a\nb" runs "a" and keeps "b" until its line end arrives.
  while ((end = buffer.find('\n')) != std::string::npos) {
    std::string line = buffer.substr(0, end);
    buffer.erase(0, end + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const std::string reply = commands_.execute(line, now()) + "\n";
    WriteAll(isStdin ? STDOUT_FILENO : fd, reply);
    // Without its map entry the client's buffer is gone too, so the loop must not touch it again.
    if (!isStdin && !clients_.count(fd)) return;
  }
  // Complete lines are already taken out, so the limit applies to the unfinished rest alone.
  if (buffer.size() > kMaxControlLine) {
    buffer.clear();
    WriteAll(isStdin ? STDOUT_FILENO : fd, "error: command line too long\n");
  }
}

}  // namespace unitsim
