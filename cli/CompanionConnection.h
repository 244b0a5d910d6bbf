#pragma once
// The companion's connection to a unit: the same composition of core and
// SerialBridge as the program, driven by a real 200 ms tick; questions
// answered from --yes, messages and progress on stderr.

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "exchange/Host.h"
#include "model/MorletDoc.h"
#include "session/TransferShell.h"
#include "session/UnitConnection.h"

namespace zelvanectl {

inline constexpr int kMinConnectSeconds = 1;
inline constexpr int kMaxConnectSeconds = 3600;

// The options every unit command takes.
struct UnitOptions {
  int port = 0;            // 1..16 (COM1..COM16)
  uint16_t units = CMorletDoc::kMetric;
  bool yes = false;        // answer questions yes (else the safe answer, no)
  bool steadyPace = false; // one machine step per 200 ms heartbeat, as for a slow unit
  int connectSeconds = 30;  // kMinConnectSeconds..kMaxConnectSeconds
  bool verbose = false;    // every connection step on stderr, not only the problems
  std::vector<std::string> rest;  // arguments the command reads itself
};

// Parses --port N, --units metric|english, --yes, --timeout S, --steady-pace, -v; the other
// arguments stay in `rest`. Returns an error text, empty when fine.
std::string ParseUnitOptions(const std::vector<std::string>& args, UnitOptions& options);

// Host of the companion: answers questions from the --yes flag and prints
// every message on stderr.
class CliHost : public zelvane::Host {
 public:
  CliHost(bool yes, std::ostream& err) : m_yes(yes), m_err(err) {}
  zelvane::Answer ask(const zelvane::Message& message) override;
  void beep() override {}
  CMorletDoc* activeProject() override { return m_project; }
  std::string activeWindowTitle() override { return m_title; }
  void setProjectTitle(const std::string& title) override { m_title = title; }

  void setProject(CMorletDoc* project, const std::string& title) {
    m_project = project;
    m_title = title;
  }
  // Messages shown with an error or stop icon, or a "Failed" title.
  int failuresShown() const { return m_failures; }

 private:
  bool m_yes;
  std::ostream& m_err;
  CMorletDoc* m_project = nullptr;
  std::string m_title;
  int m_failures = 0;
};

// The one project the companion works on; a get makes a fresh one.
class CliShell : public zelvane::TransferShell {
 public:
  CliShell(CliHost& host, uint16_t units) : m_host(host), m_units(units) {}
  bool replaceWithNewProject() override;
  CMorletDoc* project() { return m_project.get(); }
  void adopt(std::unique_ptr<CMorletDoc> project, const std::string& title);

 private:
  CliHost& m_host;
  uint16_t m_units;
  std::unique_ptr<CMorletDoc> m_project;
};

// The companion's connection to a unit: the program's own composition,
// driven by a real 200 ms tick from a loop that waits for what it needs.
class CompanionConnection {
 public:
  CompanionConnection(const UnitOptions& options, std::ostream& err);
  ~CompanionConnection();

  // Opens the port and runs ticks until the unit is online (or the time-out).
  // Prints the reason and returns false when it is not.
  bool connect();
  // One tick, paced to 200 ms after the previous one.
  void tick();
  // Ticks until a status read sent after coming online has been answered and
  // converted; false when the unit went offline or a read and the one asked
  // again after it both went unanswered.
  bool waitForStatus();

  zelvane::UnitSession& session() { return m_unit.session(); }
  zelvane::ProjectTransfer& transfer() { return m_unit.transfer(); }
  zelvane::FirmwareUpgrade& upgrade() { return m_unit.upgrade(); }
  const zelvane::PortWatch& portWatch() const { return m_unit.portWatch(); }
  CliShell& shell() { return m_shell; }
  CliHost& host() { return m_host; }

 private:
  UnitOptions m_options;
  std::ostream& m_err;
  CliHost m_host;
  CliShell m_shell;
  zelvane::UnitConnection m_unit;
  uint32_t m_lastTick = 0;
  bool m_ticked = false;
};

}  // namespace zelvanectl
