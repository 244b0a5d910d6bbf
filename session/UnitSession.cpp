#include "session/UnitSession.h"

#include "exchange/SharedBytes.h"
#include "session/TickSchedule.h"

namespace zelvane {

namespace {

// Marks a step as running for as long as it lasts, so that a nested event
// loop inside it cannot start another.
class StepRunning {
 public:
  explicit StepRunning(bool& flag) : m_flag(flag) { m_flag = true; }
  ~StepRunning() { m_flag = false; }
  StepRunning(const StepRunning&) = delete;
  StepRunning& operator=(const StepRunning&) = delete;

 private:
  bool& m_flag;
};

}  // namespace

UnitSession::UnitSession(Link& link, Clock& clock, Host& host)
    : m_link(link), m_clock(clock), m_host(host), m_log(clock) {}

void UnitSession::attachLink() {
  m_map.initialiseOwnArea(selectedUnit());
  m_link.newMap(m_map.data());
  m_link.newList(listBufferForLink(), kListSize);
}

void UnitSession::restartConnection() {
  m_state.clearFlag(LF_PROBE_SENT | LF_PROBE_ANSWERED | LF_CMDS_SENT | LF_POLL_PENDING | LF_STATUS_COMPLETE |
                    LF_STATUS_VALID | LF_BLOCK_READ_PENDING | LF_BLOCK_RECEIVED);
  m_state.m_nPollRetries = 0;
  m_state.m_bOnline = false;
  // What the units said over the old port is no base for telling a fresh
  // status from a stale one: a unit that was restarted counts its sequence
  // from the start again and could meet the old value.
  for (int unit = 0; unit < kUnitCount; ++unit) resetUnitStatus(unit);
}

void UnitSession::setSelectedUnit(int unit) {
  m_state.m_nSelUnit = SanitiseUnitNumber(unit);
  m_map.setOwn(own::kDestination, static_cast<uint8_t>(kFirstUnitStation + shownUnit()));
}

const UnitStatus& UnitSession::status(int unit) const {
  return m_status[IsUnitNumber(unit) ? unit : 0];
}

UnitStatus& UnitSession::statusCopy(int unit) { return m_status[IsUnitNumber(unit) ? unit : 0]; }

uint16_t UnitSession::convertedSeq(int unit) const {
  return IsUnitNumber(unit) ? m_convertedSeq[unit] : 0;
}

void UnitSession::setConvertedSeq(int unit, uint16_t seq) {
  if (IsUnitNumber(unit)) m_convertedSeq[unit] = seq;
}

bool UnitSession::hasConvertedStatus(int unit) const {
  return IsUnitNumber(unit) && m_converted[unit];
}

void UnitSession::markConverted(int unit, bool converted) {
  if (IsUnitNumber(unit)) m_converted[unit] = converted;
}

void UnitSession::resetUnitStatus(int unit) {
  if (!IsUnitNumber(unit)) return;
  m_map.clearStatus(unit);
  m_status[unit] = UnitStatus{};
  m_convertedSeq[unit] = 0;
  m_converted[unit] = false;
  m_state.m_wLastSeq[unit] = 0;
}

void UnitSession::readListBuffer(uint8_t* out) const {
  LoadSharedBytes(m_state.m_listBuffer.data(), kListSize, out);
}

void UnitSession::writeListBuffer(const uint8_t* in) {
  StoreSharedBytes(m_state.m_listBuffer.data(), kListSize, in);
}

uint8_t UnitSession::listByte(int offset) const {
  if (offset < 0 || offset >= kListSize) return 0;
  return LoadShared(m_state.m_listBuffer.data() + offset);
}

void UnitSession::setListByte(int offset, uint8_t value) {
  if (offset < 0 || offset >= kListSize) return;
  StoreShared(m_state.m_listBuffer.data() + offset, value);
}

Answer UnitSession::ask(const Message& message) {
  struct Open {
    int& count;
    explicit Open(int& c) : count(c) { ++count; }
    ~Open() { --count; }
  } open(m_openQuestions);
  return m_host.ask(message);
}

void UnitSession::inform(const std::string& title, const std::string& text, MessageIcon icon) {
  ask(Message{title, text, icon, MessageButtons::Ok});
}

void UnitSession::tick() {
  ++m_tickCount;
  m_view.beeps = 0;
  coreStep();
  UpdateTickView(*this);
}

void UnitSession::advance() {
  if (m_pace != Pace::Answers || !m_machineStep || !m_state.m_bPcControl || stepBlocked()) return;
  const StepRunning running(m_inCoreStep);
  m_machineStep(*this);
}

void UnitSession::coreStep() {
  // A question opened by an earlier tick runs a nested event loop in which
  // the timer keeps firing; the link work waits until it is answered.
  if (stepBlocked()) {
    ++m_skippedCoreSteps;
    return;
  }
  const StepRunning running(m_inCoreStep);
  if (m_state.m_bPcControl) {
    if (m_pcControlStep)
      m_pcControlStep(*this);
    else
      BasicPcControlStep(*this);
  } else {
    PanelControlStep(*this);
  }
}

}  // namespace zelvane
