// Measures one 200 ms tick of the core: 16 units present and answering every
// status read, the status conversion, the lamps and alarm, the run-state and
// enabling rules, and the Monitor window's data fields and fault/warning list.
// Prints the median and the 99th percentile of the tick's cost.
//
// The link is the test double (queued records are only recorded) and the
// clock is a fake one, so the deliberate 10 ms pauses after each control-block
// record are not part of the figure: they wait for the line, not for the CPU.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "session/UnitSession.h"
#include "model/MorletDoc.h"
#include "operation/EnablingRules.h"
#include "session/MonitorView.h"
#include "session/OperatorCommands.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeLink.h"
#include "tests/support/ScriptedHost.h"

using namespace zelvane;
using namespace zelvane::testing;

int main(int argc, char** argv) {
  const int ticks = argc > 1 ? std::max(100, std::atoi(argv[1])) : 20000;
  FakeLink link;
  FakeClock clock;
  ScriptedHost host;
  UnitSession session(link, clock, host);
  session.attachLink();
  session.setSelectedUnit(0);
  LinkState& state = session.state();
  state.m_bPcControl = true;
  state.m_bOnline = true;
  state.m_bAudibleAlarm = true;
  for (int n = 0; n < 16; ++n) state.m_unitPresent[n] = 1;

  CMorletDoc doc;
  CProgram factory(0);
  factory.Initialize();
  doc.InsertProgram(factory);
  CProgram running(1);
  running.Initialize();
  running.m_triggers[0].m_wSkipCount = 3;
  doc.InsertProgram(running);
  host.setActiveProject(&doc);
  state.m_nRunningProgram = 1;

  std::vector<UnitStatus> units(16);
  for (int n = 0; n < 16; ++n) {
    units[n].statusFlags = kFlagReady | kFlagRemoteEnabled | (n == 5 ? kFlagFault : 0);
    units[n].statusFlags2 = kFlag2Warning | kFlag2RunPermissive;
    units[n].warnBitsLo = 0x00010005u << (n % 4);
    units[n].warnBitsHi = n;
    units[n].lineSpeed = static_cast<int16_t>(1000 + n);
    units[n].count1 = 1234567u * (n + 1);
  }

  MonitorView monitor;
  std::vector<double> micros;
  micros.reserve(ticks);
  volatile int sink = 0;
  for (int t = 0; t < ticks; ++t) {
    // The units answer between ticks, as the link thread would.
    for (int n = 0; n < 16; ++n) {
      units[n].count1 += 1;
      units[n].warnBitsHi ^= (t % 50 == 0) ? 1u : 0u;
      link.answerStatus(n, units[n]);
    }
    link.clearSent();
    clock.advance(200);

    const auto start = std::chrono::steady_clock::now();
    session.tick();
    const RunStateView run = UpdateRunState(session);
    RefreshMonitorView(session, &doc, true, monitor);
    const ProjectFacts facts{true, doc.m_wOperatingMode};
    sink += CanRunOrStop(state) + CanAutoscale(state, facts) + CanPurge(state) +
            CanTransferProject(state) + CanUpgradeFirmware(state) + CanClearFromMonitor(state) +
            run.enabled + static_cast<int>(monitor.faultsAndWarnings.size());
    const auto end = std::chrono::steady_clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  std::sort(micros.begin(), micros.end());
  const double median = micros[micros.size() / 2];
  const double p99 = micros[static_cast<size_t>(micros.size() * 0.99)];
  std::printf("core tick, 16 units present, Monitor decisions computed: %d ticks\n", ticks);
  std::printf("  median %.1f us, 99th percentile %.1f us, max %.1f us (goal <= 200 us)\n", median,
              p99, micros.back());
  std::printf("  list entries on the last refresh: %zu, beeps: %d\n",
              monitor.faultsAndWarnings.size(), host.beeps());
  return sink < 0 ? 1 : 0;
}
