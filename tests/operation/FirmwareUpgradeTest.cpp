// The control unit and operator panel upgrade machines against a played unit.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "session/UnitSession.h"
#include "operation/FirmwareFile.h"
#include "session/FirmwareUpgrade.h"
#include "tests/exchange/UnitPlayer.h"
#include "tests/operation/FirmwareTestFiles.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeLink.h"
#include "tests/support/ScriptedHost.h"

using namespace zelvane;
using namespace zelvane::testing;

namespace {

class UpgradeTest : public ::testing::Test {
 protected:
  static std::filesystem::path TestDir() {
    return std::filesystem::temp_directory_path() /
           ("zelvane-upgrade-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  UpgradeTest() {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "prog");
    std::filesystem::create_directories(dir / "start");
    session.attachLink();
    session.setSelectedUnit(0);
    session.state().m_bPcControl = true;
    session.state().m_bOnline = true;
    session.state().m_unitPresent[0] = 1;
  }
  ~UpgradeTest() override { std::filesystem::remove_all(dir); }

  void writeFirmware(const char* name, const std::string& text) {
    std::ofstream(dir / "start" / name, std::ios::binary) << text;
  }

  // Runs ticks until the upgrade ends (or the limit); returns the ticks used.
  int run(int limit = 2000) {
    int ticks = 0;
    while (upgrade.running() && ticks < limit) {
      upgrade.Step();
      player.play();
      clock.advance(200);
      ++ticks;
    }
    return ticks;
  }

  int count(int code) const {
    auto codes = player.commandCodes();
    return static_cast<int>(std::count(codes.begin(), codes.end(), code));
  }

  std::filesystem::path dir = TestDir();
  FakeLink link;
  FakeClock clock;
  ScriptedHost host;
  UnitSession session{link, clock, host};
  UnitPlayer player{link};
  FirmwareUpgrade upgrade{session, dir / "prog", dir / "start"};
};

// The blocks a file must give, cut independently of the machine.
std::vector<UpgradeBlock> ExpectedBlocks(const std::string& text) {
  auto file = Bytes(text);
  std::vector<UpgradeBlock> blocks;
  int sent = 0;
  UpgradeBlock b{};
  while (!FillUpgradeBlock(file, sent, b)) blocks.push_back(b);
  return blocks;
}

}  // namespace

TEST_F(UpgradeTest, ControlUnitGetsEveryBlockThenTheFinalCommandAndRestart) {
  struct Case { int records; bool end; std::size_t blocks; };
  for (Case c : {Case{32, true, 1}, Case{40, true, 2}, Case{20, false, 1}}) {
    SCOPED_TRACE(c.records);
    player = UnitPlayer{link};
    host.clearMessages();
    const std::string text = FirmwareText(c.records, c.end);
    writeFirmware(kControlUnitFirmwareName, text);
    host.script({Answer::Yes});
    ASSERT_TRUE(upgrade.StartControlUnitUpgrade());
    EXPECT_EQ(host.messages().front().title, "Verify Upgrade");
    run();
    EXPECT_EQ(upgrade.outcome(), UpgradeOutcome::Succeeded);
    auto expected = ExpectedBlocks(text);
    ASSERT_EQ(player.fetched.size(), c.blocks);
    for (std::size_t i = 0; i < c.blocks; ++i) {
      EXPECT_TRUE(std::equal(expected[i].begin(), expected[i].end(), player.fetched[i].bytes.begin()));
      EXPECT_FALSE(player.fetched[i].changedDuringUpload);
    }
    EXPECT_EQ(count(34), static_cast<int>(c.blocks));
    EXPECT_EQ(player.commandCodes().back(), 37);
    EXPECT_EQ(count(35), 1);
    EXPECT_EQ(host.lastMessage().title, "Firmware Upgrade Successful");
    EXPECT_EQ(host.lastMessage().text, "The firmware upgrade was successful!");
    EXPECT_EQ(session.map().own(own::kCommandSeq), 0);
    EXPECT_EQ(session.state().m_nUpgradeCtlState, 0);
  }
}

TEST_F(UpgradeTest, InvalidOrMissingFileSendsNothing) {
  host.script({Answer::Yes});
  EXPECT_FALSE(upgrade.StartControlUnitUpgrade());
  EXPECT_EQ(host.lastMessage().title, "Cannot Perform Upgrade");
  EXPECT_EQ(host.lastMessage().text,
            "Cannot find the firmware upgrade file U900101.HEX.  This file must be located in the "
            "same directory as Zelvane.");
  EXPECT_EQ(host.lastMessage().icon, MessageIcon::Stop);

  std::string text = FirmwareText(40);
  text[46 * 20 + 43] ^= 1;  // a record checksum deep inside the file
  writeFirmware(kControlUnitFirmwareName, text);
  host.script({Answer::Yes});
  EXPECT_FALSE(upgrade.StartControlUnitUpgrade());
  EXPECT_EQ(host.lastMessage().text, "The firmware upgrade file U900101.HEX is not valid.");
  EXPECT_EQ(host.lastMessage().icon, MessageIcon::Stop);
  EXPECT_FALSE(upgrade.running());
  EXPECT_TRUE(link.sent().empty());
}

TEST_F(UpgradeTest, RejectedBlocksAndMissingAcknowledgementsEndInAnAbort) {
  writeFirmware(kControlUnitFirmwareName, FirmwareText(40));
  // A unit that refuses every block: the description repeats it forever.
  player.result = [](const PlayedCommand& c) { return c.code == 34 ? 1 : 0; };
  host.script({Answer::Yes});
  ASSERT_TRUE(upgrade.StartControlUnitUpgrade());
  int ticks = run();
  EXPECT_LT(ticks, 2000);
  EXPECT_EQ(upgrade.outcome(), UpgradeOutcome::NotSuccessful);
  EXPECT_EQ(count(34), kControlUnitFailureLimit + 1);
  EXPECT_EQ(host.lastMessage().title, "Firmware Upgrade Not Successful");
  EXPECT_EQ(count(35), 0);

  // A unit that never answers: four waits of 61 ticks.
  player = UnitPlayer{link};
  player.acknowledge = false;
  host.script({Answer::Yes});
  ASSERT_TRUE(upgrade.StartControlUnitUpgrade());
  ticks = run();
  EXPECT_EQ(upgrade.outcome(), UpgradeOutcome::NotSuccessful);
  EXPECT_GE(ticks, 4 * 61);
  EXPECT_LT(ticks, 4 * 61 + 20);
  EXPECT_EQ(count(34), 4);
}

TEST_F(UpgradeTest, RepeatedBlockLowersTheByteCountButNotThePercentage) {
  writeFirmware(kControlUnitFirmwareName, FirmwareText(70));
  bool refusedOnce = false;
  player.result = [&](const PlayedCommand& c) -> uint8_t {
    if (c.code == 34 && player.fetched.size() == 1 && !refusedOnce) return refusedOnce = true, 1;
    return 0;
  };
  host.script({Answer::Yes});
  ASSERT_TRUE(upgrade.StartControlUnitUpgrade());
  std::vector<std::pair<int, std::string>> seen;
  while (upgrade.running()) {
    upgrade.Step();
    auto p = upgrade.progress();
    if (p.visible) seen.emplace_back(upgrade.sent(), p.percent);
    player.play();
    clock.advance(200);
  }
  EXPECT_EQ(upgrade.outcome(), UpgradeOutcome::Succeeded);
  bool rewound = false;
  for (std::size_t i = 1; i < seen.size(); ++i) {
    rewound = rewound || seen[i].first < seen[i - 1].first;
    EXPECT_GE(std::stoi(seen[i].second), std::stoi(seen[i - 1].second));
  }
  EXPECT_TRUE(rewound);
  EXPECT_EQ(count(34), 4);  // three blocks, one of them twice
}

TEST_F(UpgradeTest, FinalCommandRejectedSendsNoRestart) {
  writeFirmware(kControlUnitFirmwareName, FirmwareText(5));
  player.result = [](const PlayedCommand& c) { return c.code == 35 ? 2 : 0; };
  host.script({Answer::Yes});
  ASSERT_TRUE(upgrade.StartControlUnitUpgrade());
  run();
  EXPECT_EQ(upgrade.outcome(), UpgradeOutcome::NotSuccessful);
  EXPECT_EQ(host.lastMessage().title, "Firmware Upgrade Not Successful");
  EXPECT_EQ(count(37), 0);
}

TEST_F(UpgradeTest, CancelStopsAtOnceAndTellsTheUnitNothing) {
  writeFirmware(kControlUnitFirmwareName, FirmwareText(200));
  host.script({Answer::Yes});
  ASSERT_TRUE(upgrade.StartControlUnitUpgrade());
  for (int i = 0; i < 12; ++i) {
    upgrade.Step();
    player.play();
  }
  const auto sentBefore = link.sent().size();
  upgrade.Cancel();
  EXPECT_EQ(host.lastMessage().title, "Firmware Upgrade Cancelled!");
  EXPECT_FALSE(upgrade.running());
  EXPECT_EQ(upgrade.outcome(), UpgradeOutcome::Cancelled);
  upgrade.Step();
  EXPECT_EQ(link.sent().size(), sentBefore);
}

TEST_F(UpgradeTest, PanelUpgradeUsesShortCommandsAndPutsTheAddressTableBack) {
  writeFirmware(kPanelFirmwareName, FirmwareText(40));
  host.script({Answer::No});  // the version 3.01 warning
  EXPECT_FALSE(upgrade.StartPanelUpgrade());
  ASSERT_EQ(host.messages().size(), 1u);
  EXPECT_EQ(host.lastMessage().title, "WARNING");

  host.script({Answer::Yes, Answer::Yes});
  ASSERT_TRUE(upgrade.StartPanelUpgrade());
  EXPECT_EQ(session.map().own(0xD1), 0x2F);
  run();
  EXPECT_EQ(upgrade.outcome(), UpgradeOutcome::Succeeded);
  EXPECT_EQ(player.fetched.size(), 2u);
  for (const auto& c : player.commands) EXPECT_TRUE(c.panel);
  EXPECT_EQ(player.commandCodes(), (std::vector<int>{34, 34, 35, 37}));
  EXPECT_EQ(session.map().own(0xD1), 0x11);
  EXPECT_EQ(session.map().own(0xDB), 0x1B);
  EXPECT_EQ(session.map().own(own::kCommandCode), 0);
}

TEST_F(UpgradeTest, PanelThatNeverAnswersIsAbortedAfterSixFailures) {
  writeFirmware(kPanelFirmwareName, FirmwareText(10));
  player.acknowledge = false;
  host.script({Answer::Yes, Answer::Yes});
  ASSERT_TRUE(upgrade.StartPanelUpgrade());
  run(5000);
  EXPECT_EQ(upgrade.outcome(), UpgradeOutcome::NotSuccessful);
  EXPECT_EQ(count(34), kPanelFailureLimit + 1);
  EXPECT_EQ(session.map().own(0xD1), 0x11);
}

// A block whose fetch broke off never reached the unit: it goes again, and
// the blocks the unit holds in the end are the file's, each once, in order.
TEST_F(UpgradeTest, BlockWhoseFetchBrokeOffIsSentAgain) {
  for (bool panel : {false, true}) {
    SCOPED_TRACE(panel ? "panel" : "control unit");
    player = UnitPlayer{link};
    player.abandonFetches = 1;
    const std::string text = FirmwareText(40);
    writeFirmware(panel ? kPanelFirmwareName : kControlUnitFirmwareName, text);
    if (panel) {
      host.script({Answer::Yes, Answer::Yes});
      ASSERT_TRUE(upgrade.StartPanelUpgrade());
    } else {
      host.script({Answer::Yes});
      ASSERT_TRUE(upgrade.StartControlUnitUpgrade());
    }
    run();
    EXPECT_EQ(upgrade.outcome(), UpgradeOutcome::Succeeded);
    const auto expected = ExpectedBlocks(text);
    ASSERT_EQ(player.fetched.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
      EXPECT_TRUE(std::equal(expected[i].begin(), expected[i].end(), player.fetched[i].bytes.begin())) << i;
    EXPECT_EQ(count(34), static_cast<int>(expected.size()) + 1);
  }
}

// A unit writing its flash may say nothing for a while after the final
// command. The machine waits for that same command (it sends it again with
// its own sequence number, which the unit has already taken) and never
// issues a second one, which a unit done with the upgrade rightly refuses.
// A unit that stays quiet ends the upgrade as not successful, with no
// restart, within four waits.
TEST_F(UpgradeTest, QuietUnitAfterTheFinalCommandGetsNoSecondOne) {
  struct Case {
    bool panel;
    int quietTicks;  // heartbeats without status answers once 35 arrived
    UpgradeOutcome outcome;
  };
  const Case cases[] = {
      {false, 70, UpgradeOutcome::Succeeded},   // 14 s
      {true, 70, UpgradeOutcome::Succeeded},
      {false, 100000, UpgradeOutcome::NotSuccessful},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.panel ? "panel" : "control unit") + ", quiet " + std::to_string(c.quietTicks));
    player = UnitPlayer{link};
    host.clearMessages();
    int finals = 0;
    player.result = [&](const PlayedCommand& played) -> uint8_t {
      if (played.code != 35) return 0;
      return ++finals == 1 ? 0 : 3;  // no upgrade runs any more
    };
    writeFirmware(c.panel ? kPanelFirmwareName : kControlUnitFirmwareName, FirmwareText(40));
    if (c.panel) {
      host.script({Answer::Yes, Answer::Yes});
      ASSERT_TRUE(upgrade.StartPanelUpgrade());
    } else {
      host.script({Answer::Yes});
      ASSERT_TRUE(upgrade.StartControlUnitUpgrade());
    }
    int ticks = 0;
    int quietFrom = -1;
    while (upgrade.running() && ticks < 2000) {
      upgrade.Step();
      player.play();
      if (quietFrom < 0 && count(35) > 0) quietFrom = ticks;
      player.answerReads = quietFrom < 0 || ticks - quietFrom >= c.quietTicks;
      clock.advance(200);
      ++ticks;
    }
    EXPECT_EQ(upgrade.outcome(), c.outcome) << host.lastMessage().title;
    EXPECT_EQ(count(35), 1);
    EXPECT_EQ(count(37), c.outcome == UpgradeOutcome::Succeeded ? 1 : 0);
    if (c.outcome == UpgradeOutcome::NotSuccessful) {
      EXPECT_EQ(host.lastMessage().title, "Firmware Upgrade Not Successful");
      EXPECT_LT(ticks - quietFrom, 4 * 61 + 20);
    }
  }
}

// A unit that went away (its device gone, or offline after unanswered reads)
// ends the upgrade after as long as a transfer would wait, with the failure
// message; coming back within that time lets it go on.
TEST_F(UpgradeTest, UpgradeEndsWhenTheUnitStaysOffline) {
  writeFirmware(kControlUnitFirmwareName, FirmwareText(200));
  host.script({Answer::Yes});
  ASSERT_TRUE(upgrade.StartControlUnitUpgrade());
  run(8);
  ASSERT_TRUE(upgrade.running());
  // Offline ticks as the PC-control step gives them: the machines are not stepped.
  for (int i = 0; i < kUpgradeOfflineTickLimit; ++i) upgrade.OfflineTick();
  upgrade.OnlineTick();
  for (int i = 0; i < kUpgradeOfflineTickLimit; ++i) upgrade.OfflineTick();
  EXPECT_TRUE(upgrade.running()) << "back online in time: the upgrade goes on";
  upgrade.OfflineTick();
  EXPECT_FALSE(upgrade.running());
  EXPECT_EQ(upgrade.outcome(), UpgradeOutcome::NotSuccessful);
  EXPECT_EQ(host.lastMessage().title, "Firmware Upgrade Not Successful");
  EXPECT_FALSE(upgrade.progress().visible);
}

// On a noisy line one block's fetch can take longer than the wait for it.
// While the unit goes on acknowledging chunks the fetch is moving and is
// waited for; a fetch that takes as long without a chunk is given up.
TEST_F(UpgradeTest, SlowFetchThatKeepsMovingIsWaitedFor) {
  for (bool moving : {true, false}) {
    SCOPED_TRACE(moving ? "chunks acknowledged" : "no chunk acknowledged");
    player = UnitPlayer{link};
    player.uploadTicks = 80;  // 16 s
    const std::string text = FirmwareText(40);
    writeFirmware(kControlUnitFirmwareName, text);
    host.script({Answer::Yes});
    ASSERT_TRUE(upgrade.StartControlUnitUpgrade());
    LinkStatistics statistics;
    for (int ticks = 0; upgrade.running() && ticks < 3000; ++ticks) {
      upgrade.Step();
      player.play();
      if (moving && player.uploading()) ++statistics.listChunksAcknowledged;
      link.setStatistics(statistics);
      clock.advance(200);
    }
    if (moving) {
      EXPECT_EQ(upgrade.outcome(), UpgradeOutcome::Succeeded);
      EXPECT_EQ(count(34), static_cast<int>(ExpectedBlocks(text).size()));
    } else {
      EXPECT_EQ(upgrade.outcome(), UpgradeOutcome::NotSuccessful);
    }
  }
}
