#pragma once
// The scheduling parts of the 200 ms tick: the link work under panel control
// and under PC control, and the view update that follows it.

namespace zelvane {

class UnitSession;

constexpr unsigned kKeepAliveEvery = 26;    // PC-control steps (5.2 s)
constexpr unsigned kPanelReadEvery = 6;     // ticks (1.2 s)
constexpr unsigned kSplashTicks = 16;

// Under panel control: a status read step every sixth tick, none while a
// firmware upgrade runs. Nothing else is sent.
void PanelControlStep(UnitSession& session);

// Queues the keep-alive record on every 26th call, online or not.
void QueueKeepAliveIfDue(UnitSession& session);

// With nothing else running: a status read step on one tick, the control
// block on the next.
void IdleAlternationStep(UnitSession& session);

// The PC-control step as far as the core goes without the transfers: the
// keep-alive, then while online the command acknowledgement, the idle
// alternation (when no transfer or upgrade runs) and the purge handling;
// while offline the offline purge refusal. The transfer engineer's step
// replaces it through UnitSession::setPcControlStep and calls these parts.
void BasicPcControlStep(UnitSession& session);

// Fills the session's TickView after the link work: Send blink, splash,
// transfer window, lamps, alarm beep.
void UpdateTickView(UnitSession& session);

}  // namespace zelvane
