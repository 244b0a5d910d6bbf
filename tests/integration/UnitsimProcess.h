#pragma once
// A unitsim process on a fresh pseudo-terminal in a temporary folder, its
// control socket, and zelvanectl runs pointed at it as COM1: the real
// SerialBridge and the real simulated unit, as a technician would meet them.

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

#include "tests/support/UnitsimChild.h"

namespace zelvane::integration {

namespace fs = std::filesystem;

inline fs::path BinDir() { return zelvane::testing::TestBinDir(); }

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
    std::vector<std::string> args = {"--pty-link", pty().string(), "--control", (m_dir / "ctl").string(), "--no-stdin"};
    args.insert(args.end(), extra.begin(), extra.end());
    m_pid = zelvane::testing::SpawnUnitsim(args, (m_dir / "unitsim.log").string());
    if (m_pid <= 0) return false;
    for (int i = 0; i < 100; ++i) {
      if (fs::exists(pty()) && fs::exists(m_dir / "ctl")) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  void stop() {
    zelvane::testing::StopChild(m_pid);
    m_pid = -1;
  }

  // One control command and its one-line answer.
  std::string control(const std::string& command) { return zelvane::testing::UnitsimControl((m_dir / "ctl").string(), command); }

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
