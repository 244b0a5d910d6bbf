#pragma once
// A unitsim process on a fresh pseudo-terminal in a temporary folder, its
// control socket, and zelvanectl runs pointed at it as COM1: the real
// SerialBridge and the real simulated unit, as a technician would meet them.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace zelvane::integration {

namespace fs = std::filesystem;

inline fs::path BinDir() { return fs::read_symlink("/proc/self/exe").parent_path(); }

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

class UnitsimProcess {
 public:
  UnitsimProcess() {
    char pattern[] = "/tmp/zelvane-e2e-XXXXXX";
    if (mkdtemp(pattern)) m_dir = pattern;
  }
  ~UnitsimProcess() {
    stop();
    std::error_code ec;
    fs::remove_all(m_dir, ec);
  }
  UnitsimProcess(const UnitsimProcess&) = delete;
  UnitsimProcess& operator=(const UnitsimProcess&) = delete;

  const fs::path& dir() const { return m_dir; }
  fs::path pty() const { return m_dir / "pty"; }

  bool start(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {(BinDir() / "unitsim").string(), "--pty-link", pty().string(),
                                     "--control", (m_dir / "ctl").string(), "--no-stdin"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = (m_dir / "unitsim.log").string();
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const int rc = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    for (int i = 0; i < 100; ++i) {
      if (fs::exists(pty()) && fs::exists(m_dir / "ctl")) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  void stop() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
  }

  // One control command and its one-line answer.
  std::string control(const std::string& command) {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return "error: socket";
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string path = (m_dir / "ctl").string();
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      close(fd);
      return "error: connect";
    }
    const std::string line = command + "\n";
    if (write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
      close(fd);
      return "error: write";
    }
    std::string answer;
    char c;
    while (read(fd, &c, 1) == 1 && c != '\n') answer += c;
    close(fd);
    return answer;
  }

  // zelvanectl with COM1 pointed at the unit's terminal, run in the temp folder.
  RunResult ctl(const std::string& arguments) {
    const fs::path out = m_dir / "ctl.out";
    const fs::path err = m_dir / "ctl.err";
    const std::string command = "cd '" + m_dir.string() + "' && SERIALBRIDGE_COM1='" +
                                pty().string() + "' '" + (BinDir() / "zelvanectl").string() +
                                "' " + arguments + " >'" + out.string() + "' 2>'" + err.string() +
                                "'";
    RunResult r;
    const int rc = std::system(command.c_str());
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.out = Slurp(out);
    r.err = Slurp(err);
    return r;
  }

  static std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  fs::path m_dir;
  pid_t m_pid = -1;
};

}  // namespace zelvane::integration
