// How the demo's simulated unit ends when the demo is ended from outside. A
// signal that asks the demo to end (SIGTERM, SIGINT, SIGHUP) lets it stop
// unitsim and remove its temporary folder as on a normal end; a kill it
// cannot answer still ends unitsim, which follows its parent.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "shell/DemoUnit.h"
#include "shell/SignalExit.h"
#include "tests/support/UnitsimChild.h"

namespace {

namespace fs = std::filesystem;

struct DemoChild {
  pid_t pid = -1;
  pid_t unitsim = 0;
  std::string folder;
};

// The demo's start and end as zelvane --demo runs them, in a child process:
// the unit started, the signals caught, the event loop run, the unit stopped.
// The child tells unitsim's pid and the folder through a pipe once it is up.
DemoChild StartDemoChild() {
  int channel[2];
  if (pipe(channel) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(channel[0]);
    int status = 1;
    {
      int argc = 1;
      char name[] = "demo";
      char* argv[] = {name, nullptr};
      QCoreApplication app(argc, argv);
      zelvane::DemoUnit unit;
      QString error;
      const QString unitsim = QString::fromStdString((zelvane::testing::TestBinDir() / "unitsim").string());
      if (unit.start(unitsim, 2, &error)) {
        zelvane::SignalExit signalExit;
        const std::string line = std::to_string(unit.processId()) + " " + unit.folder().toStdString() + "\n";
        if (write(channel[1], line.data(), line.size()) == static_cast<ssize_t>(line.size())) {
          close(channel[1]);
          status = QCoreApplication::exec();
        }
        unit.stop();
      }
    }
    _exit(status);
  }
  close(channel[1]);
  std::string line;
  char c;
  while (read(channel[0], &c, 1) == 1 && c != '\n') line += c;
  close(channel[0]);
  DemoChild child;
  child.pid = pid;
  std::istringstream(line) >> child.unitsim >> child.folder;
  return child;
}

bool Running(pid_t pid) { return kill(pid, 0) == 0; }

// The exit status of a child that must end by itself; the limit only keeps a
// unitsim that does not from hanging the test (-1 then).
int StatusWhenEnded(pid_t pid) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) != pid) {
    if (std::chrono::steady_clock::now() > end) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class DemoUnitEnd : public ::testing::Test {
 protected:
  // Orphans come to this process, so a unitsim left behind can be seen and reaped.
  void SetUp() override { ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0); }
  void TearDown() override { Cleanup(); }
  void Cleanup() {
    if (m_demo.unitsim > 0 && Running(m_demo.unitsim)) {
      kill(m_demo.unitsim, SIGKILL);
      waitpid(m_demo.unitsim, nullptr, 0);
    }
    if (!m_demo.folder.empty()) fs::remove_all(m_demo.folder);
  }
  DemoChild m_demo;
};

TEST_F(DemoUnitEnd, SignalsThatAskTheDemoToEndStopUnitsimAndRemoveTheFolder) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    m_demo = StartDemoChild();
    ASSERT_GT(m_demo.unitsim, 0) << "the demo's unit did not start";
    ASSERT_TRUE(fs::exists(m_demo.folder));
    kill(m_demo.pid, signal);
    int status = 0;
    ASSERT_EQ(waitpid(m_demo.pid, &status, 0), m_demo.pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + signal) << status;
    // Stopped and reaped by the demo itself: no process, not even one waiting here.
    EXPECT_FALSE(Running(m_demo.unitsim));
    EXPECT_FALSE(fs::exists(m_demo.folder));
    Cleanup();
  }
}

TEST_F(DemoUnitEnd, AKilledDemoStillEndsItsUnitsim) {
  m_demo = StartDemoChild();
  ASSERT_GT(m_demo.unitsim, 0) << "the demo's unit did not start";
  kill(m_demo.pid, SIGKILL);
  waitpid(m_demo.pid, nullptr, 0);
  // unitsim is this process's child now; it ends by itself, cleanly.
  EXPECT_EQ(StatusWhenEnded(m_demo.unitsim), 0);
  EXPECT_FALSE(fs::exists(fs::symlink_status(m_demo.folder + "/unit-link"))) << "unitsim removed its link";
}

}  // namespace
