#pragma once
// A link that records every queued record text and lets a test play the unit:
// write a unit's image or status into the registered station map, fill the
// registered list buffer, set the list status, count ended uploads.

#include <cstdint>
#include <string>
#include <vector>

#include "exchange/Link.h"
#include "exchange/UnitStatus.h"

namespace zelvane::testing {

class FakeLink : public Link {
 public:
  int16_t sendPacket(const std::string& text) override;
  int16_t flushQueue() override;
  int16_t listStatus(bool clear) override;
  void newList(uint8_t* buffer, uint16_t length) override;
  void newMap(uint8_t* map) override;
  int32_t listUploadsDone() override { return m_uploadsDone; }
  int32_t listUploadsCompleted() override { return m_uploadsCompleted; }
  int32_t listUploadsStarted() override { return m_uploadsStarted; }
  int32_t listUploadsTroubled() override { return m_uploadsTroubled; }
  LinkStatistics statistics() override { return m_statistics; }
  // What statistics() reports.
  void setStatistics(LinkStatistics statistics) { m_statistics = std::move(statistics); }

  // What the program queued (without checksums), oldest first; flushQueue
  // empties `queued` but keeps `sent`.
  const std::vector<std::string>& sent() const { return m_sent; }
  const std::vector<std::string>& queued() const { return m_queued; }
  void clearSent() { m_sent.clear(); }
  int flushCount() const { return m_flushes; }
  int newListCount() const { return m_newLists; }

  // --- playing the unit ---
  // Writes bytes into unit n's image at offset (bounds-checked).
  void writeUnitBytes(int unit, int offset, const std::vector<uint8_t>& bytes);
  void writeUnitByte(int unit, int offset, uint8_t value);
  // Writes a whole status record as the unit sends it (big-endian).
  void writeUnitStatus(int unit, const UnitStatus& status);
  // Answers a read: the same status with statusSeq increased by one.
  void answerStatus(int unit, UnitStatus& status);
  // Fills the registered list buffer from offset 0 (bounds-checked).
  void writeList(const std::vector<uint8_t>& bytes);
  std::vector<uint8_t> readList() const;
  void setListStatus(int16_t value) { m_listStatus = value; }
  // An upload begins: the unit has asked for the list.
  void beginUpload() { ++m_uploadsStarted; }
  // An upload ends; completed = false plays a fetch that broke off on the
  // line, troubled = true one that met trouble on the way (and may not have
  // been kept although every chunk was acknowledged).
  void endUpload(bool completed = true, bool troubled = false) {
    if (m_uploadsStarted == m_uploadsDone) ++m_uploadsStarted;
    if (completed) ++m_uploadsCompleted;
    if (troubled || !completed) ++m_uploadsTroubled;
    ++m_uploadsDone;
  }

  uint8_t* map() const { return m_map; }
  uint8_t* listBuffer() const { return m_list; }
  uint16_t listLength() const { return m_listLength; }

 private:
  std::vector<std::string> m_sent;
  std::vector<std::string> m_queued;
  int m_flushes = 0;
  int m_newLists = 0;
  int16_t m_listStatus = 0;
  int32_t m_uploadsDone = 0;
  int32_t m_uploadsCompleted = 0;
  int32_t m_uploadsStarted = 0;
  int32_t m_uploadsTroubled = 0;
  uint8_t* m_map = nullptr;
  uint8_t* m_list = nullptr;
  uint16_t m_listLength = 0;
  LinkStatistics m_statistics;
};

}  // namespace zelvane::testing
