// Measures a full project send and get (49 programs and the setup) between
// zelvanectl and unitsim pacing its line as 19200 baud would, at the answer
// pace and at the steady pace, and prints the wall times beside the time the
// line itself needs for the list bytes; then the wall time of "zelvanectl
// status" against that unit and against a line where nobody answers.
//
//   build/bin/bench_transfer [programs]

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "model/MorletDoc.h"
#include "model/ProjectLifecycle.h"

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double kBaud = 19200.0;
constexpr double kBitsPerChar = 10.0;  // start, 8 data, stop
// One list is 40 chunks; each chunk frame "[:10SS649071" + 32 data digits +
// checksum + "]" is 49 characters, and its acknowledgement frame 17.
constexpr double kCharsPerList = 40.0 * (49 + 17);

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

fs::path BinDir() { return fs::read_symlink("/proc/self/exe").parent_path(); }

struct Run {
  int status = -1;
  double wall = 0;      // process start to end
  double transfer = 0;  // first progress line to end (the handshake left out)
  std::string lastLine;
};

// Runs zelvanectl, timing its progress lines as they arrive.
Run Companion(const fs::path& dir, const std::string& args, const char* progressPrefix,
              const char* port = "pty") {
  const std::string command = "cd '" + dir.string() + "' && SERIALBRIDGE_COM1='" +
                              (dir / port).string() + "' '" + (BinDir() / "zelvanectl").string() +
                              "' " + args + " 2>&1";
  Run run;
  const auto start = Clock::now();
  auto firstProgress = Clock::time_point{};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char line[4096];
  while (std::fgets(line, sizeof line, pipe)) {
    run.lastLine = line;
    if (firstProgress == Clock::time_point{} && std::string(line).rfind(progressPrefix, 0) == 0)
      firstProgress = Clock::now();
  }
  const int rc = pclose(pipe);
  const auto end = Clock::now();
  run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  run.wall = Seconds(end - start);
  run.transfer = firstProgress == Clock::time_point{} ? 0 : Seconds(end - firstProgress);
  return run;
}

void WriteProject(const fs::path& path, int programs) {
  CMorletDoc doc;
  for (int n = 0; n <= programs; ++n) {
    CProgram p(n);
    p.Initialize();
    p.m_strDescription = n == 0 ? CProgram::kFactoryDescription : "BENCH " + std::to_string(n);
    if (n > 0) {
      auto& beads = p.m_channels[static_cast<std::size_t>(n % 4)].m_beads;
      beads.clear();
      for (int b = 0; b < 24; ++b) beads.emplace_back(10.0f + 20 * b, 8.0f);
    }
    doc.m_programs.push_back(std::move(p));
  }
  SaveProject(doc, path.string());
}

void Print(const char* what, const char* pace, const Run& run, int lists) {
  const double line = lists * kCharsPerList * kBitsPerChar / kBaud;
  std::printf("%-5s %-7s exit %d  wall %7.1f s  (after the handshake %7.1f s)  line time for %d lists %6.1f s  ratio %.2f\n",
              what, pace, run.status, run.wall, run.transfer, lists, line,
              line > 0 ? run.transfer / line : 0.0);
}

// A terminal nobody answers on, for the companion's silent-line figure.
fs::path SilentLine(const fs::path& dir, int& master) {
  int slave = -1;
  char name[256];
  if (openpty(&master, &slave, name, nullptr, nullptr) != 0) return {};
  close(slave);
  const fs::path link = dir / "silent";
  fs::create_symlink(name, link);
  return link;
}

}  // namespace

int main(int argc, char** argv) {
  const int programs = argc > 1 ? std::atoi(argv[1]) : 49;
  char pattern[] = "/tmp/zelvane-bench-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const fs::path dir = pattern;
  WriteProject(dir / "BENCH.prj", programs);

  std::vector<std::string> args = {(BinDir() / "unitsim").string(), "--pty-link", (dir / "pty").string(),
                                   "--baud", "19200", "--no-stdin"};
  std::vector<char*> argv2;
  for (auto& a : args) argv2.push_back(a.data());
  argv2.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t sim = -1;
  if (posix_spawn(&sim, argv2[0], &actions, nullptr, argv2.data(), environ) != 0) return 1;
  posix_spawn_file_actions_destroy(&actions);
  for (int i = 0; i < 100 && !fs::exists(dir / "pty"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

  std::printf("unitsim at 19200 baud, %d programs of 24 beads each\n", programs);
  bool ok = true;
  for (const char* pace : {"", " --steady-pace"}) {
    const char* name = *pace ? "steady" : "answers";
    const Run send = Companion(dir, std::string("send BENCH.prj --port 1 --yes") + pace, "send: ");
    Print("send", name, send, programs + 1);  // programs and the setup
    const Run get = Companion(dir, std::string("get --port 1 -o BACK.prj") + pace, "get: ");
    Print("get", name, get, programs + 2);  // programs, setup and fault log
    ok = ok && send.status == 0 && get.status == 0;
  }
  for (const char* pace : {"", " --steady-pace"}) {
    const Run status = Companion(dir, std::string("status --port 1") + pace, "");
    std::printf("status %-7s exit %d  wall %5.2f s\n", *pace ? "steady" : "answers", status.status, status.wall);
  }
  int master = -1;
  if (!SilentLine(dir, master).empty()) {
    const Run none = Companion(dir, "status --port 1 --timeout 12", "", "silent");
    std::printf("status on a silent line (--timeout 12): exit %d after %.1f s: %s", none.status, none.wall,
                none.lastLine.c_str());
  }
  if (master >= 0) close(master);

  kill(sim, SIGTERM);
  waitpid(sim, nullptr, 0);
  std::error_code ec;
  fs::remove_all(dir, ec);
  return ok ? 0 : 1;
}
