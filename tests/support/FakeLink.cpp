/*
 * Logs what the program sends, and lets a test play the unit by writing straight into the map and
 * list buffers the program registered. Only their pointers are kept, so the buffers must outlive
 * their use here; a write that finds no buffer or does not fit is dropped whole.
 */
#include "tests/support/FakeLink.h"

#include "exchange/SharedBytes.h"
#include "exchange/StationMap.h"

namespace zelvane::testing {

int16_t FakeLink::sendPacket(const std::string& text) {
  m_sent.push_back(text);
  m_queued.push_back(text);
  return 1;
}

int16_t FakeLink::flushQueue() {
  ++m_flushes;
  m_queued.clear();
  return 1;
}

int16_t FakeLink::listStatus(bool clear) {
  const int16_t value = m_listStatus;
  if (clear) m_listStatus = 0;
  return value;
}

void FakeLink::newList(uint8_t* buffer, uint16_t length) {
  m_list = buffer;
  m_listLength = length;
  ++m_newLists;
}

void FakeLink::newMap(uint8_t* map) { m_map = map; }

void FakeLink::writeUnitBytes(int unit, int offset, const std::vector<uint8_t>& bytes) {
  if (!m_map || !IsUnitNumber(unit) || offset < 0 ||
      offset + static_cast<int>(bytes.size()) > kAreaSize)
    return;
  // One area comes before that of unit 0, so unit 2 at offset 5 lands at 3 * kAreaSize + 5.
  StoreSharedBytes(m_map + (1 + unit) * kAreaSize + offset, bytes.size(), bytes.data());
}

void FakeLink::writeUnitByte(int unit, int offset, uint8_t value) {
  writeUnitBytes(unit, offset, {value});
}

void FakeLink::writeUnitStatus(int unit, const UnitStatus& status) {
  std::vector<uint8_t> wire(kStatusSize);
  EncodeUnitStatusBytes(status, wire.data());
  writeUnitBytes(unit, kStatusBase, wire);
}

void FakeLink::answerStatus(int unit, UnitStatus& status) {
  // Raised in the caller's own record, so a second call with it answers with the next number.
  ++status.statusSeq;
  writeUnitStatus(unit, status);
}

void FakeLink::writeList(const std::vector<uint8_t>& bytes) {
  if (!m_list || bytes.size() > m_listLength) return;
  StoreSharedBytes(m_list, bytes.size(), bytes.data());
}

std::vector<uint8_t> FakeLink::readList() const {
  std::vector<uint8_t> bytes(m_list ? m_listLength : 0);
  if (m_list) LoadSharedBytes(m_list, bytes.size(), bytes.data());
  return bytes;
}

}  // namespace zelvane::testing
