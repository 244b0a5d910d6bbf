// How much the link costs: CPU time of the link thread on a silent line, and
// the turnaround from a unit frame's last character to the answer's first.
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "link/SerialBridge.h"
#include "link/codec/RecordCodec.h"

namespace {

double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Reads until a "]" arrives; false after `timeoutMs`.
bool ReadFrame(int fd, int timeoutMs) {
  char buffer[1100];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return false;
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    if (std::find(buffer, buffer + n, ']') != buffer + n) return true;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int silentSeconds = argc > 1 ? std::atoi(argv[1]) : 5;
  const int frames = argc > 2 ? std::atoi(argv[2]) : 1000;
  if (argc > 3 || silentSeconds < 1 || frames < 1) {
    std::fprintf(stderr, "usage: link_bench [SILENT_SECONDS (default 5) [FRAMES (default 1000)]]\n");
    return 2;
  }

  termios raw{};
  cfmakeraw(&raw);
  int master = -1, slave = -1;
  char name[128];
  if (openpty(&master, &slave, name, &raw, nullptr) != 0) {
    std::perror("openpty");
    return 1;
  }
  SetPortName(0, name);
  std::vector<uint8_t> map(768, 0), list(640, 0);
  if (OpenPort(0) != 1 || InitComPort(19200, 0) != 1) {
    std::fprintf(stderr, "cannot open %s\n", name);
    return 1;
  }
  NewList(list.data(), uint16_t(list.size()));
  NewMap(map.data());
  // Wait for the thread's first answer so its start-up is not measured.
  for (int i = 0; i < 100; ++i) {
    if (write(master, "[]", 2) == 2 && ReadFrame(master, 50)) break;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  tcflush(master, TCIFLUSH);

  // 1. Silent line: only the link thread runs while this thread sleeps.
  const double cpu0 = ProcessCpuMs();
  const auto wall0 = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(silentSeconds));
  const double cpuMs = ProcessCpuMs() - cpu0;
  const double wallS = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
  std::printf("silent line: %.3f ms CPU per s (%.1f s measured; goal <= 1 ms per s)\n", cpuMs / wallS, wallS);

  // 2. Turnaround: a data write from the unit, answered "[*]".
  const std::string frame = serialbridge::MakeFrame(serialbridge::MakeRecord(
      0x64, 0x10, 0x30, 0, 0x00, std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
  std::vector<double> micros;
  micros.reserve(std::size_t(frames));
  for (int i = 0; i < frames; ++i) {
    // The station pauses 10 ms between cycles; send when it listens again.
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    if (write(master, frame.data(), frame.size()) != ssize_t(frame.size())) return 1;
    const auto sent = std::chrono::steady_clock::now();
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 3000) <= 0) {
      std::fprintf(stderr, "no answer to frame %d\n", i);
      return 1;
    }
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - sent).count());
    if (!ReadFrame(master, 1000)) return 1;
  }
  std::sort(micros.begin(), micros.end());
  const double median = micros[micros.size() / 2];
  const double p99 = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
  std::printf("turnaround over %d frames: median %.3f ms, 99th percentile %.3f ms, max %.3f ms "
              "(goals <= 0.5 ms and <= 5 ms)\n",
              frames, median / 1e3, p99 / 1e3, micros.back() / 1e3);
  Close();
  close(master);
  close(slave);
  return 0;
}
