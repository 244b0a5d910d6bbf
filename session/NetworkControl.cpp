/*
 * Keeps three linked choices in step with the session: who has control, which unit is selected,
 * and whether a scan is running. Selecting a unit, handing control to the panel and starting a
 * scan all clear m_bOnline in the shared LinkState. ScanTimerTick then treats that flag coming
 * back as the answer that ends a scan.
 */
#include "session/NetworkControl.h"

#include "session/UnitSession.h"

namespace zelvane {

NetworkControl::NetworkControl(UnitSession& session) : m_session(session) {}

void NetworkControl::FillUnitSelector() {
  const LinkState& s = m_session.state();
  UnitRoster roster;
  roster.inNetwork = s.m_unitInNetwork;
  roster.names = s.m_unitName;
  m_selector = zelvane::FillUnitSelector(roster, s.m_nSelUnit);
}

bool NetworkControl::SelectUnit(const std::string& entry) {
  const auto unit = UnitFromSelectorEntry(entry);
  if (!unit) return false;
  LinkState& s = m_session.state();
  // The queue is emptied while the old unit is still selected, so nothing queued for it is left
  // when the selection changes.
  m_session.link().flushQueue();
  m_session.setSelectedUnit(*unit);
  // Tested before the flag is cleared below, so the log gets an entry only when the link really
  // was online.
  if (s.m_bOnline)
    m_session.connectionLog().add(connection_step::Offline("unit " + std::to_string(*unit) + " selected"));
  s.m_bOnline = false;
  s.m_bFaultLogRead = false;
  m_session.resetUnitStatus(*unit);
  FillUnitSelector();
  return true;
}

void NetworkControl::SetPcControl() {
  m_session.state().m_bPcControl = true;
  StationMap& map = m_session.map();
  // Only the control bit is added; the other bits of this shared byte stay as they were.
  map.setOwn(own::kLinkControl, static_cast<uint8_t>(map.own(own::kLinkControl) | kLinkControlPcBit));
}

void NetworkControl::SetPanelControl() {
  LinkState& s = m_session.state();
  s.m_bPcControl = false;
  // All four state numbers return to 0 together, so no get, send or upgrade sequence keeps its
  // place while the panel has control.
  s.m_nGetState = 0;
  s.m_nSendState = 0;
  s.m_nUpgradeCtlState = 0;
  s.m_nUpgradePanelState = 0;
  if (s.m_bOnline) m_session.connectionLog().add(connection_step::Offline("the operator panel has control"));
  s.m_bOnline = false;
  StationMap& map = m_session.map();
  map.setOwn(own::kLinkControl,
             static_cast<uint8_t>(map.own(own::kLinkControl) & ~kLinkControlPcBit));
}

const char* NetworkControl::controlText() const {
  return m_session.state().m_bPcControl ? kPcHasControlText : kPanelHasControlText;
}

void NetworkControl::ScanNetwork() {
  LinkState& s = m_session.state();
  if (!s.m_bPcControl) return;  // the Scan! button is disabled then
  for (int n = 0; n < kNetworkUnits; ++n) {
    m_session.map().setUnit(n, own::kOwnAddress, 0);
    s.m_unitInNetwork[n] = 0;
    s.m_unitPresent[n] = 0;
  }
  if (s.m_bOnline) m_session.connectionLog().add(connection_step::Offline("network scan"));
  // Must be cleared before scanning begins: a flag left over from the old connection would end the
  // scan on its first timer tick.
  s.m_bOnline = false;
  m_scanning = true;
  m_scanFrame = 0;
}

bool NetworkControl::ScanTimerTick() {
  if (!m_scanning) return false;
  // Cycles through 0 to 4, so after four lit places the next tick gives (4 + 1) % 5 = 0 and the
  // animation starts over.
  m_scanFrame = (m_scanFrame + 1) % 5;
  if (!m_session.state().m_bOnline) return false;
  m_scanning = false;
  m_scanFrame = 0;
  FillUnitSelector();
  return true;
}

}  // namespace zelvane
