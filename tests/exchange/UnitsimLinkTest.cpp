// The core's session over the real SerialBridge and a pseudo-terminal, with
// the simulated unit at the far end: status reads complete, the converted
// status is the unit's, and a command is acknowledged.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "exchange/SerialBridgeLink.h"
#include "session/UnitCommand.h"
#include "session/UnitSession.h"
#include "link/SerialBridge.h"
#include "session/OperatorCommands.h"
#include "tests/support/ScriptedHost.h"
#include "tests/support/UnitsimChild.h"

namespace zelvane::testing {
namespace {

namespace fs = std::filesystem;

// unitsim as a child process on a fresh pseudo-terminal.
class UnitsimProcess {
 public:
  bool start(const fs::path& ptyLink) {
    m_pid = zelvane::testing::SpawnUnitsim({"--pty-link", ptyLink.string(), "--no-stdin"},
                                           (ptyLink.parent_path() / "unitsim.log").string());
    for (int i = 0; m_pid > 0 && i < 100 && !fs::exists(ptyLink); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return fs::exists(ptyLink);
  }
  ~UnitsimProcess() { zelvane::testing::StopChild(m_pid); }

 private:
  pid_t m_pid = -1;
};

// Ticks the session every 20 ms until done() or the limit.
template <typename Done>
bool TickUntil(UnitSession& session, Done done, int limitMs = 10000) {
  for (int waited = 0; waited < limitMs; waited += 20) {
    session.tick();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

TEST(UnitsimLink, StatusReadsAndCommandAcknowledgementOverTheLine) {
  const fs::path unitsim = zelvane::testing::TestBinDir() / "unitsim";
  if (!fs::exists(unitsim)) GTEST_SKIP() << "unitsim is not built";
  const fs::path dir = fs::temp_directory_path() / ("zelvane_core_line_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path line = dir / "line";
  {
    UnitsimProcess unit;
    ASSERT_TRUE(unit.start(line));
    SetPortName(0, line.c_str());

    SerialBridgeLink link;
    SteadyClock clock;
    ScriptedHost host;
    UnitSession session(link, clock, host);
    ASSERT_EQ(link.open(0), 1);
    session.attachLink();
    session.setSelectedUnit(0);
    LinkState& state = session.state();
    state.m_bPcControl = true;
    state.m_bOnline = true;  // as the handshake leaves it
    state.m_unitPresent[0] = 1;

    ASSERT_TRUE(TickUntil(session, [&] {
      return state.hasFlag(LF_STATUS_COMPLETE) && session.hasConvertedStatus(0);
    })) << "no status from the unit";
    EXPECT_EQ(session.status(0).statusSeq, session.convertedSeq(0));
    EXPECT_NE(session.status(0).unitMode, kUnitModeNeedsFirmware);
    EXPECT_TRUE(state.m_bOnline);

    ClearProductCount(session, 1);
    const uint8_t sequence = session.map().own(own::kCommandSeq);
    ASSERT_TRUE(TickUntil(session, [&] { return state.hasFlag(LF_CMD_TAKEN); }))
        << "command 12 was not acknowledged";
    EXPECT_EQ(session.map().statusByte(0, status_offset::kCmdEcho), sequence);
    EXPECT_TRUE(state.hasFlag(LF_CMD_DONE));
    EXPECT_TRUE(host.messages().empty());
    link.close();
    SetPortName(0, nullptr);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zelvane::testing
