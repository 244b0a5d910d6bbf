// zelvanectl status, get, send and upgrade: the unit operations of the program,
// run over SerialBridge on the port given with --port.
#include <cstdio>
#include <iostream>
#include <memory>

#include "cli/CliCommand.h"
#include "cli/CompanionConnection.h"
#include "model/ProjectLifecycle.h"
#include "operation/FaultTables.h"
#include "operation/MonitorDecisions.h"
#include "operation/UnitStateText.h"

namespace zelvanectl {
namespace {

using zelvane::TransferOutcome;
using zelvane::UpgradeOutcome;

// Status for a wrong command line, the same value main returns for an unknown command. Failures
// after parsing return 1.
constexpr int kUsageError = 2;

// Returns the status so that a command can report and leave in one statement.
int Usage(std::ostream& err, const std::string& problem, const char* usage) {
  err << "zelvanectl: " << problem << "\nusage: zelvanectl " << usage << "\n";
  return kUsageError;
}

// Prints the messages whether or not the operation succeeded, then hands back its result for use
// in a condition.
bool ReportProject(const ProjectResult& result, std::ostream& err) {
  for (const ProjectMessage& m : result.messages) err << m.text << "\n";
  return result.bOk;
}

// Runs the transfer to its end, with its progress on stderr.
TransferOutcome RunTransfer(CompanionConnection& unit, const char* what, std::ostream& err) {
  // Held by reference so that the loop sees what tick() changes. The caller must have started the
  // transfer: with none active, the loop is skipped and the outcome is returned at once.
  const auto& state = unit.session().state();
  // No count of finished items equals -1, so the first progress line appears even at 0 done.
  int shown = -1;
  // The machines bound every wait; this only guards against a stuck process.
  for (int tick = 0; tick < 5 * 60 * 60 && state.transferActive(); ++tick) {
    unit.tick();
    // Prints when the count has moved, not on every tick. The tick that ends the transfer prints
    // nothing, so the last line may show less than the total.
    if (state.m_wXferDone != shown && state.transferActive()) {
      shown = state.m_wXferDone;
      err << what << ": " << shown << " of " << state.m_wXferTotal << " ("
          << zelvane::TransferPercentText(state.m_wXferTotal, state.m_wXferDone) << ")\n";
    }
  }
  // Still active here means that all 18000 ticks were used up. The transfer is failed explicitly
  // before its outcome is read.
  if (state.transferActive()) unit.transfer().TransferFailed();
  return unit.transfer().outcome();
}

// Online with a fresh status, or false after saying which of the two is missing.
bool ConnectWithStatus(CompanionConnection& unit, const UnitOptions& options, std::ostream& err) {
  // A failed connect() gets no message from this function; the text below covers a missing status
  // alone.
  if (!unit.connect()) return false;
  if (unit.waitForStatus()) return true;
  err << "COM" << options.port << ": no status from the unit\n";
  return false;
}

// Takes one status of the shown unit and prints it; nothing is polled after the first status has
// arrived.
int StatusCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  static const char* kUsage = "status --port N [--units metric|english] [--timeout S] [-v]";
  UnitOptions options;
  // An empty text means the options were accepted. Arguments left over end up in options.rest,
  // which each command must check itself.
  if (auto problem = ParseUnitOptions(args, options); !problem.empty())
    return Usage(err, problem, kUsage);
  if (!options.rest.empty()) return Usage(err, "unexpected \"" + options.rest[0] + "\"", kUsage);
  CompanionConnection unit(options, err);
  if (!ConnectWithStatus(unit, options, err)) return 1;
  auto& session = unit.session();
  const int n = session.shownUnit();
  const zelvane::UnitStatus& s = session.status(n);
  const auto state = zelvane::DescribeUnitState(s, true, session.state().m_bOnline);
  const auto speed = zelvane::FormatLineSpeed(s.lineSpeed, options.units == CMorletDoc::kEnglish);
  char fw[16];
  // The minor number is padded to two digits: major 2 and minor 5 give "2.05".
  std::snprintf(fw, sizeof fw, "%u.%02u", s.fwMajor, s.fwMinor);
  // The station address is 0x10 plus the unit number, so unit 1 shows as 0x11. std::hex stays set
  // on a stream, so std::dec must follow or the later numbers would print in hexadecimal.
  out << "Unit:             " << n << " (station 0x" << std::hex << (0x10 + n) << std::dec << ")\n"
      << "State:            " << state.text << "\n"
      << "Firmware:         " << fw << "\n"
      << "Running program:  " << int(s.runningProgram) << "\n"
      << "Programs:         " << int(s.programCount) << "\n"
      << "Remote enabled:   " << (s.remoteEnabled() ? "yes" : "no") << "\n"
      << "Line speed:       " << speed.value << " " << speed.label << "\n"
      << "Trigger 1:        rate " << s.rate1 << "/min, count " << zelvane::FormatCount(s.count1)
      << ", glued " << s.glued1 << ", skipped " << s.skipped1 << "\n"
      << "Trigger 2:        rate " << s.rate2 << "/min, count " << zelvane::FormatCount(s.count2)
      << ", glued " << s.glued2 << ", skipped " << s.skipped2 << "\n"
      << "Fault:            " << (s.faultActive() ? "active" : "none") << "\n";
  const auto warnings = zelvane::ActiveWarningTexts(s.warnBitsLo, s.warnBitsHi);
  // With no warnings the word "none" ends this line; otherwise it stays bare and each text follows
  // on an indented line of its own.
  out << "Warnings:         " << (warnings.empty() ? "none" : "") << "\n";
  for (const auto& w : warnings) out << "  " << w << "\n";
  return 0;
}

// Receives the unit's project into the shell and then saves it. Saving waits for a Complete
// outcome, so a broken transfer does not reach SaveProject.
int GetCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  static const char* kUsage = "get --port N -o FILE.prj [--units metric|english] [--yes] [-v]";
  UnitOptions options;
  if (auto problem = ParseUnitOptions(args, options); !problem.empty())
    return Usage(err, problem, kUsage);
  std::string output;
  // "-o" consumes the argument after it, and a later "-o" replaces an earlier one. As the last
  // argument it has no value and is reported as unexpected.
  for (std::size_t i = 0; i < options.rest.size(); ++i) {
    if (options.rest[i] == "-o" && i + 1 < options.rest.size())
      output = options.rest[++i];
    else
      return Usage(err, "unexpected \"" + options.rest[i] + "\"", kUsage);
  }
  if (output.empty()) return Usage(err, "-o FILE.prj is required", kUsage);
  CompanionConnection unit(options, err);
  if (!ConnectWithStatus(unit, options, err)) return 1;
  unit.transfer().GetProjectFromUnit();
  // The start call gives no result that is used here, so the session state tells whether a
  // transfer began.
  if (!unit.session().state().transferActive()) {
    err << "get: the transfer did not start\n";
    return 1;
  }
  if (RunTransfer(unit, "get", err) != TransferOutcome::Complete) return 1;
  // A borrowed pointer to the shell's project: do not delete it, and finish with it before unit
  // goes out of scope.
  CMorletDoc* doc = unit.shell().project();
  if (doc == nullptr || !ReportProject(SaveProject(*doc, output), err)) return 1;
  // One entry of the list is left out of the count, so 8 entries report 7 programs. The empty test
  // keeps the unsigned size from wrapping around at 0 - 1.
  out << "received " << (doc->m_programs.empty() ? 0 : doc->m_programs.size() - 1)
      << " programs and the setup into " << output << "\n";
  return 0;
}

// Loads the file, hands it to the shell, then connects and sends. The project is opened before the
// connection is made, so a file that cannot be read ends the command without contacting the unit.
int SendCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  static const char* kUsage = "send FILE.prj --port N [--units metric|english] [--yes] [-v]";
  UnitOptions options;
  if (auto problem = ParseUnitOptions(args, options); !problem.empty())
    return Usage(err, problem, kUsage);
  if (options.rest.size() != 1) return Usage(err, "one project file is needed", kUsage);
  const std::string path = options.rest[0];
  auto doc = std::make_unique<CMorletDoc>(options.units);
  if (!ReportProject(OpenProject(*doc, path), err)) return 1;
  // Taken before the move below, which leaves doc null.
  const std::string title = doc->GetTitle();
  CompanionConnection unit(options, err);
  // The shell takes ownership of the project. This must come before the transfer starts, because
  // SendProjectToUnit is given no document of its own.
  unit.shell().adopt(std::move(doc), title);
  if (!ConnectWithStatus(unit, options, err)) return 1;
  unit.transfer().SendProjectToUnit();
  if (!unit.session().state().transferActive()) {
    err << "send: nothing was sent\n";
    return 1;
  }
  if (RunTransfer(unit, "send", err) != TransferOutcome::Complete) return 1;
  // A final command (run program 0) may still be queued: let it go out.
  for (int i = 0; i < 5; ++i) unit.tick();
  // Fetched back from the shell because doc was moved into it.
  const CMorletDoc* sent = unit.shell().project();
  out << "sent " << (sent->m_programs.size() < 2 ? 0 : sent->m_programs.size() - 1)
      << " programs and the setup of " << path << "\n";
  return 0;
}

// Sends a firmware file to the control unit, or to the operator panel with --panel, and reports
// success when the outcome is Succeeded.
int UpgradeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  static const char* kUsage = "upgrade --port N [--panel] [--yes] FILE.HEX";
  UnitOptions options;
  if (auto problem = ParseUnitOptions(args, options); !problem.empty())
    return Usage(err, problem, kUsage);
  bool panel = false;
  std::string file;
  // --panel may stand before or after the file. The first other argument becomes the file, and a
  // second one is refused.
  for (const auto& a : options.rest) {
    if (a == "--panel")
      panel = true;
    else if (file.empty())
      file = a;
    else
      return Usage(err, "unexpected \"" + a + "\"", kUsage);
  }
  if (file.empty()) return Usage(err, "a firmware file is needed", kUsage);
  CompanionConnection unit(options, err);
  if (!ConnectWithStatus(unit, options, err)) return 1;
  auto& upgrade = unit.upgrade();
  // The file has to be set before either start call, since those take no arguments.
  upgrade.setFirmwareFile(file);
  const bool started = panel ? upgrade.StartPanelUpgrade() : upgrade.StartControlUnitUpgrade();
  if (!started) {
    err << "upgrade: not started\n";
    return 1;
  }
  int shown = -1;
  // The limit is 72000 ticks, four times that of a project transfer.
  for (int tick = 0; tick < 5 * 60 * 60 * 4 && upgrade.running(); ++tick) {
    unit.tick();
    auto p = upgrade.progress();
    // Prints once per new percentage. The starting value forms "-1%", which matches no real
    // progress, so the first visible one is shown. stoi reads up to the percent sign, "42%" giving
    // 42, and throws if the text does not start with a number.
    if (p.visible && p.percent != std::to_string(shown) + "%") {
      shown = std::stoi(p.percent);
      err << "upgrade: " << p.bytesSent << " of " << p.bytesTotal << " bytes transferred, "
          << p.percent << " complete\n";
    }
  }
  // Still running means the ticks ran out, so the upgrade is aborted before its outcome is judged.
  if (upgrade.running()) upgrade.AbortUpgrade();
  if (upgrade.outcome() != UpgradeOutcome::Succeeded) return 1;
  // A few more ticks after success, as SendCommand does after its transfer.
  for (int i = 0; i < 5; ++i) unit.tick();
  out << "firmware upgrade of the " << (panel ? "operator panel" : "control unit")
      << " completed: " << upgrade.total() << " bytes of " << file << "\n";
  return 0;
}

}  // namespace
}  // namespace zelvanectl

// The usage texts repeat the kUsage string inside each command: change both together. The order
// here is the order in the printed help.
std::vector<CliCommand> UnitCommands() {
  return {
      {"status", "status --port N [--units metric|english] [--timeout S] [-v]", zelvanectl::StatusCommand},
      {"get", "get --port N -o FILE.prj [--units metric|english] [--yes] [-v]", zelvanectl::GetCommand},
      {"send", "send FILE.prj --port N [--units metric|english] [--yes] [-v]", zelvanectl::SendCommand},
      {"upgrade", "upgrade --port N [--panel] [--yes] FILE.HEX", zelvanectl::UpgradeCommand},
  };
}
