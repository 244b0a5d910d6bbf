#pragma once
// One connection to the units: owns the link state and the station map, holds
// the link, clock and host it works through, keeps the host-order copies of
// the units' status, and runs the 200 ms tick.

#include <array>
#include <cstdint>
#include <functional>

#include "exchange/Clock.h"
#include "exchange/Host.h"
#include "exchange/Link.h"
#include "exchange/LinkState.h"
#include "exchange/StationMap.h"
#include "exchange/UnitStatus.h"
#include "session/ConnectionLog.h"
#include "session/TickView.h"

namespace zelvane {

// How often the handshake, transfer and upgrade machines take a step: on the
// 200 ms heartbeat only (steady), or also between heartbeats as soon as what
// they wait for may have arrived (answers). The records on the line and their
// order are the same at both paces; only the time between them differs.
enum class Pace { Steady, Answers };

// How often a caller at the answer pace calls advance() between heartbeats.
inline constexpr uint32_t kAnswerStepMs = 5;

class UnitSession {
 public:
  // One step of the work done under PC control (handshake, acknowledgement,
  // transfers, upgrade, idle alternation, purge). Installed by whoever
  // implements the transfers; the default runs BasicPcControlStep.
  using Step = std::function<void(UnitSession&)>;

  UnitSession(Link& link, Clock& clock, Host& host);
  UnitSession(const UnitSession&) = delete;
  UnitSession& operator=(const UnitSession&) = delete;

  LinkState& state() { return m_state; }
  const LinkState& state() const { return m_state; }
  StationMap& map() { return m_map; }
  const StationMap& map() const { return m_map; }
  Link& link() { return m_link; }
  Clock& clock() { return m_clock; }
  Host& host() { return m_host; }
  // The steps of the connection as the machines took them.
  ConnectionLog& connectionLog() { return m_log; }
  const ConnectionLog& connectionLog() const { return m_log; }

  // Hands the station map and the list buffer to the link and sets the own
  // bytes that go out with every answer. Call once the port is open (and
  // again after the port changed).
  void attachLink();
  // The port was opened anew: the records queued for the unit are gone, so
  // whatever waited for their answers (the handshake, a status read, the
  // control block read) starts over, offline, and what the units said over
  // the old port is forgotten.
  void restartConnection();

  // Selected unit 0..15, or kNoUnit.
  int selectedUnit() const { return SanitiseUnitNumber(m_state.m_nSelUnit); }
  bool hasSelectedUnit() const { return selectedUnit() != kNoUnit; }
  // The unit whose state the windows show: the selected one, unit 0 while
  // none is selected.
  int shownUnit() const { return hasSelectedUnit() ? selectedUnit() : 0; }
  // Selects a unit (out-of-range numbers select none) and points own byte 0xF4
  // at it.
  void setSelectedUnit(int unit);

  // Host-order status of a unit as last converted (unit 0's for numbers
  // outside 0..15).
  const UnitStatus& status(int unit) const;
  const UnitStatus& shownStatus() const { return status(shownUnit()); }
  UnitStatus& statusCopy(int unit);
  const std::array<UnitStatus, kUnitCount>& statuses() const { return m_status; }
  // statusSeq of the unit's map when its copy was last refreshed.
  uint16_t convertedSeq(int unit) const;
  void setConvertedSeq(int unit, uint16_t seq);
  bool hasConvertedStatus(int unit) const;
  void markConverted(int unit, bool converted);
  // Forgets everything received from a unit (map status, copy, last seq),
  // e.g. when another unit is selected.
  void resetUnitStatus(int unit);

  // Copies of the shared list buffer (the link thread reads and writes it).
  void readListBuffer(uint8_t* out) const;
  void writeListBuffer(const uint8_t* in);
  uint8_t listByte(int offset) const;
  void setListByte(int offset, uint8_t value);
  uint8_t* listBufferForLink() { return m_state.m_listBuffer.data(); }

  // The 200 ms heartbeat.
  void tick();
  void setPcControlStep(Step step) { m_pcControlStep = std::move(step); }

  // Between heartbeats, at the answer pace and under PC control: one step of
  // whatever machine is running (handshake, transfer, upgrade), as installed
  // by whoever implements them. Nothing at the steady pace.
  void advance();
  void setMachineStep(Step step) { m_machineStep = std::move(step); }
  void setPace(Pace pace) { m_pace = pace; }
  Pace pace() const { return m_pace; }

  // Questions asked through the session are counted, so that a tick arriving
  // while one is open (a nested event loop) does not run the core step again.
  Answer ask(const Message& message);
  void inform(const std::string& title, const std::string& text,
              MessageIcon icon = MessageIcon::None);
  bool questionOpen() const { return m_openQuestions > 0; }
  // A dialog of the program's own is open: a save prompt, a file dialog, the
  // New Project dialog, a page's message box. Its modal loop keeps the
  // heartbeat running, and the code that opened it still holds its project
  // window. A tick then still reads status and keeps the link going, but
  // starts no transfer and replaces no project; what fell due meanwhile is
  // done on the first tick after the dialog closed. The shell sets it before
  // every tick.
  void setDialogOpen(bool open) { m_dialogOpen = open; }
  bool dialogOpen() const { return m_dialogOpen; }
  void beep() { m_host.beep(); }

  // What the windows show, as decided by the last tick.
  const TickView& view() const { return m_view; }
  TickView& view() { return m_view; }

  // Ticks run so far, and ticks whose core step was skipped.
  uint64_t tickCount() const { return m_tickCount; }
  uint64_t skippedCoreSteps() const { return m_skippedCoreSteps; }

 private:
  void coreStep();
  // A step already runs further up the stack, or a question is open.
  bool stepBlocked() const { return m_inCoreStep || questionOpen(); }

  LinkState m_state;
  StationMap m_map;
  Link& m_link;
  Clock& m_clock;
  Host& m_host;
  ConnectionLog m_log;
  std::array<UnitStatus, kUnitCount> m_status{};
  std::array<uint16_t, kUnitCount> m_convertedSeq{};
  std::array<bool, kUnitCount> m_converted{};
  Step m_pcControlStep;
  Step m_machineStep;
  Pace m_pace = Pace::Steady;
  TickView m_view;
  int m_openQuestions = 0;
  bool m_dialogOpen = false;
  bool m_inCoreStep = false;
  uint64_t m_tickCount = 0;
  uint64_t m_skippedCoreSteps = 0;
};

}  // namespace zelvane
