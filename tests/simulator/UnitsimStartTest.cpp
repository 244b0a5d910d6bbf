// unitsim as a process: what its start and end do to the path of --pty-link,
// and --parent, which ends it with the program that started it.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "tests/support/UnitsimChild.h"

namespace unitsim::test {
namespace {

namespace fs = std::filesystem;
using zelvane::testing::SpawnUnitsim;
using zelvane::testing::StopChild;
using zelvane::testing::TestBinDir;

// Waits for something that must happen; the limit only keeps a broken unitsim
// from hanging the test.
bool Eventually(const std::function<bool()>& done, int ms = 10000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The exit status of a child that ends by itself (128 + signal when a signal
// ended it), or -1 when it did not end within the limit (it is killed then).
int StatusWhenEnded(pid_t pid) {
  int status = 0;
  if (!Eventually([&] { return waitpid(pid, &status, WNOHANG) == pid; })) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class UnitsimStart : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/unitsim-start-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  // Whatever a failed test left running goes with it.
  void TearDown() override {
    for (pid_t pid : running_) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string P(const std::string& name) const { return (dir_ / name).string(); }
  pid_t Track(pid_t pid) {
    if (pid > 0) running_.push_back(pid);
    return pid;
  }
  int Stop(pid_t pid) {
    std::erase(running_, pid);
    return StopChild(pid);
  }
  int Ended(pid_t pid) {
    std::erase(running_, pid);
    return StatusWhenEnded(pid);
  }

  // Starts unitsim on a link and a control socket; true once it is up (its
  // signal handlers are in place by the time the socket exists).
  pid_t Start(const std::string& link, const std::string& socket, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--pty-link", link, "--control", socket, "--no-stdin"};
    args.insert(args.end(), extra.begin(), extra.end());
    const pid_t pid = Track(SpawnUnitsim(args, P("unitsim.log")));
    EXPECT_GT(pid, 0);
    EXPECT_TRUE(Eventually([&] { return fs::exists(socket); })) << ReadFile(P("unitsim.log"));
    return pid;
  }

  fs::path dir_;
  std::vector<pid_t> running_;
};

// Anything at the link's path that is not a symbolic link is someone's file:
// unitsim refuses to start instead of deleting it.
TEST_F(UnitsimStart, PtyLinkRefusesToReplaceAnythingButASymlink) {
  std::ofstream(P("notes.txt")) << "precious";
  fs::create_directory(P("folder"));
  fs::create_directory(P("folder/inside"));
  ASSERT_EQ(mkfifo(P("pipe").c_str(), 0600), 0);
  for (const char* name : {"notes.txt", "folder", "pipe"}) {
    SCOPED_TRACE(name);
    fs::remove(P("unitsim.log"));
    const pid_t pid = Track(SpawnUnitsim({"--pty-link", P(name), "--no-stdin"}, P("unitsim.log")));
    ASSERT_GT(pid, 0);
    EXPECT_EQ(Ended(pid), 1);
    const std::string message = ReadFile(P("unitsim.log"));
    EXPECT_NE(message.find(P(name) + " is not a symbolic link"), std::string::npos) << message;
  }
  EXPECT_EQ(ReadFile(P("notes.txt")), "precious");
  EXPECT_TRUE(fs::is_directory(P("folder/inside")));
  EXPECT_EQ(fs::symlink_status(P("pipe")).type(), fs::file_type::fifo);
}

// A link left by an earlier run is replaced; at its end unitsim removes the
// link only while it is still the one it made: a second unitsim that took the
// path over keeps its link, and a file put there since stays.
TEST_F(UnitsimStart, PtyLinkAtTheEndIsRemovedOnlyWhileItIsTheOneMade) {
  const std::string link = P("com1");
  fs::create_symlink("/dev/pts/no-such-terminal", link);
  const pid_t first = Start(link, P("control1"));
  const fs::path firstPty = fs::read_symlink(link);
  EXPECT_NE(firstPty, "/dev/pts/no-such-terminal");
  const pid_t second = Start(link, P("control2"));
  const fs::path secondPty = fs::read_symlink(link);
  EXPECT_NE(secondPty, firstPty);

  EXPECT_EQ(Stop(first), 0);
  ASSERT_TRUE(fs::is_symlink(link)) << "the second unitsim's link was removed";
  EXPECT_EQ(fs::read_symlink(link), secondPty);

  fs::remove(link);
  std::ofstream(link) << "someone's file";
  EXPECT_EQ(Stop(second), 0);
  EXPECT_EQ(ReadFile(link), "someone's file");

  const pid_t third = Start(P("com3"), P("control3"));
  EXPECT_EQ(Stop(third), 0);
  EXPECT_FALSE(fs::exists(fs::symlink_status(P("com3")))) << "its own link is removed";
}

// With --parent, unitsim ends cleanly when the program that started it ends,
// however it ends (here: killed); without it, unitsim outlives its shell.
// This process adopts the orphans, so it can wait for them.
TEST_F(UnitsimStart, ParentOptionEndsUnitsimWithItsParent) {
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  const std::string unitsim = (TestBinDir() / "unitsim").string();
  const std::string script = unitsim + " --pty-link " + P("bound") + " --control " + P("c1") +
                             " --no-stdin --parent $$ 2>>" + P("unitsim.log") + " & echo $! >" + P("bound.pid") +
                             "; " + unitsim + " --pty-link " + P("free") + " --control " + P("c2") +
                             " --no-stdin 2>>" + P("unitsim.log") + " & echo $! >" + P("free.pid") + "; wait";
  const pid_t shell = fork();
  ASSERT_GE(shell, 0);
  if (shell == 0) {
    execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  Track(shell);
  const bool up = Eventually([&] {
    return fs::exists(P("c1")) && fs::exists(P("c2")) && ReadFile(P("bound.pid")).ends_with('\n') &&
           ReadFile(P("free.pid")).ends_with('\n');
  });
  const pid_t bound = Track(std::stoi("0" + ReadFile(P("bound.pid"))));
  const pid_t unbound = Track(std::stoi("0" + ReadFile(P("free.pid"))));
  ASSERT_TRUE(up) << ReadFile(P("unitsim.log"));

  kill(shell, SIGKILL);
  EXPECT_EQ(Ended(shell), 128 + SIGKILL);
  EXPECT_EQ(Ended(bound), 0) << "a clean end, as on SIGTERM";
  EXPECT_FALSE(fs::exists(fs::symlink_status(P("bound"))));
  EXPECT_EQ(waitpid(unbound, nullptr, WNOHANG), 0) << "unitsim without --parent still runs";
  EXPECT_EQ(Stop(unbound), 0);

  // A parent that is not (or no longer) unitsim's: it does not start at all.
  const pid_t orphan = Track(SpawnUnitsim({"--pty-link", P("late"), "--no-stdin", "--parent", "1"}, P("unitsim.log")));
  EXPECT_EQ(Ended(orphan), 1);
  EXPECT_FALSE(fs::exists(fs::symlink_status(P("late"))));
  EXPECT_NE(ReadFile(P("unitsim.log")).find("--parent 1"), std::string::npos) << ReadFile(P("unitsim.log"));
}

}  // namespace
}  // namespace unitsim::test
