#pragma once
// A session under PC control with the transfers, network control and upgrade
// wired as the program wires them, a played unit behind the fake link, and a
// shell that makes new projects for gets.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "session/NetworkControl.h"
#include "session/PcControl.h"
#include "exchange/ProgramImage.h"
#include "session/ProjectTransfer.h"
#include "exchange/SetupImage.h"
#include "session/TransferShell.h"
#include "session/UnitSession.h"
#include "model/MorletDoc.h"
#include "session/FirmwareUpgrade.h"
#include "tests/exchange/UnitPlayer.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeLink.h"
#include "tests/support/ScriptedHost.h"

namespace zelvane::testing {

class TestShell : public TransferShell {
 public:
  explicit TestShell(ScriptedHost& host) : m_host(host) {}
  bool replaceWithNewProject() override {
    if (refuseNewProject) return false;
    projects.push_back(std::make_unique<CMorletDoc>());
    m_host.setActiveProject(projects.back().get());
    m_host.setWindowTitle("Zelvane" + std::to_string(projects.size()));
    return true;
  }
  bool autoLoad() const override { return autoload; }
  bool programSheetOpen() const override { return sheetOpen; }
  bool autoload = false;
  bool sheetOpen = false;
  bool refuseNewProject = false;
  std::vector<std::unique_ptr<CMorletDoc>> projects;

 private:
  ScriptedHost& m_host;
};

// A project with the factory program and `programs` more, each different.
inline std::unique_ptr<CMorletDoc> MakeProject(int programs) {
  auto doc = std::make_unique<CMorletDoc>();
  for (int n = 0; n <= programs; ++n) {
    CProgram p(n);
    p.Initialize();
    p.m_strDescription = n == 0 ? CProgram::kFactoryDescription : "PROGRAM " + std::to_string(n);
    if (n > 0) {
      p.m_channels[n % 4].m_beads = {CBead(10.0f + n, 5.0f), CBead(40.0f + n, 2.0f * n)};
      p.m_triggers[0].m_wGlueCount = static_cast<uint16_t>(n);
      p.m_channels[1].m_fOnTime = static_cast<float>(20 + n);
    }
    doc->m_programs.push_back(std::move(p));
  }
  doc->m_wAlarmSpeed = 77;
  return doc;
}

inline std::vector<uint8_t> ProgramList(const CMorletDoc& doc, int position) {
  std::vector<uint8_t> image(640);
  ProgramImageContext ctx{doc.m_wProgramWord, doc.m_wOperatingMode, doc.m_wUnits};
  BuildProgramImage(doc.m_programs[static_cast<std::size_t>(position)], ctx, position, image.data());
  return image;
}

inline std::vector<uint8_t> SetupList(const CMorletDoc& doc, const std::string& name) {
  std::vector<uint8_t> list(640, 0);
  BuildSetupImage(doc, name, list.data() + 384);
  return list;
}

// Every transfer test runs at both paces: one machine step per heartbeat, and
// steps between heartbeats as the program takes them at the answer pace.
class TransferTest : public ::testing::TestWithParam<Pace> {
 protected:
  TransferTest() {
    session.attachLink();
    session.state().m_bPcControl = true;
    session.setPace(GetParam());
    control.install();
  }

  // Where a completed handshake leaves the session, with a fresh status read.
  void goOnline() {
    session.setSelectedUnit(0);
    session.state().m_bOnline = true;
    session.state().m_unitPresent[0] = 1;
    session.state().m_unitInNetwork[0] = 1;
    tick(4);
  }
  // `n` heartbeats of 200 ms; at the answer pace with the steps between them.
  void tick(int n = 1) {
    tickUntil([] { return false; }, n);
  }
  // Heartbeats (and the steps between them) until `done` holds after a step,
  // at most `limit`; returns the heartbeats begun.
  int tickUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      session.tick();
      player.play();
      if (done()) return i + 1;
      if (session.pace() == Pace::Answers) {
        for (uint32_t t = 0; t < kHeartbeatMs; t += kAnswerStepMs) {
          clock.advance(kAnswerStepMs);
          session.advance();
          player.play();
          if (done()) return i + 1;
        }
      } else {
        clock.advance(kHeartbeatMs);
      }
    }
    return limit;
  }
  // Ticks while a transfer runs; returns the ticks used.
  int runTransfer(int limit = 3000) {
    int ticks = 0;
    while (session.state().transferActive() && ticks < limit) {
      tick();
      ++ticks;
    }
    return ticks;
  }
  // The unit holds `doc`'s programs and setup.
  void unitHolds(const CMorletDoc& doc, const std::string& name) {
    const int programs = static_cast<int>(doc.m_programs.size()) - 1;
    for (int n = 1; n <= programs; ++n) player.programLists[n] = ProgramList(doc, n);
    player.setupList = SetupList(doc, name);
    player.status.programCount = static_cast<uint8_t>(programs);
  }
  int count(int code) const {
    auto codes = player.commandCodes();
    return static_cast<int>(std::count(codes.begin(), codes.end(), code));
  }
  std::vector<std::string> lostRecords() const {
    std::vector<std::string> lost;
    for (const auto& r : player.lost)
      if (r.rfind(":106464D0", 0) != 0) lost.push_back(r);  // keep-alive may go
    return lost;
  }

  FakeLink link;
  FakeClock clock;
  ScriptedHost host;
  UnitSession session{link, clock, host};
  UnitPlayer player{link};
  TestShell shell{host};
  ProjectTransfer transfer{session, shell};
  NetworkControl network{session};
  FirmwareUpgrade upgrade{session, std::filesystem::path(), std::filesystem::path()};
  PcControl control{session, transfer, upgrade, network, shell};
};

inline std::string PaceName(const ::testing::TestParamInfo<Pace>& info) {
  return info.param == Pace::Steady ? "SteadyPace" : "AnswerPace";
}

}  // namespace zelvane::testing
