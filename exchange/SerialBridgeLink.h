#pragma once
// The production Link: the SerialBridge exports. One per process, like the
// library's own state; open() also hands over the session's map and list.

#include <cstdint>
#include <string>

#include "exchange/Link.h"

namespace zelvane {

class SerialBridgeLink : public Link {
 public:
  ~SerialBridgeLink() override;

  // Opens COM(index + 1) and sets it up (8 data bits, no parity, 1 stop bit).
  // Returns the library's code: 1 on success, else a negative code.
  int16_t open(int portIndex, int baud = 19200);
  // Stops the link thread and closes the port. Safe in every state: the link
  // thread may run without a port (the map was handed over), so the library is
  // always told to close.
  void close();
  // Points COM(index + 1) at a device path; "" gives back the library's default.
  static void setPortDevice(int portIndex, const std::string& device);
  bool isOpen() const { return m_open; }

  int16_t sendPacket(const std::string& text) override;
  int16_t flushQueue() override;
  int16_t listStatus(bool clear) override;
  void newList(uint8_t* buffer, uint16_t length) override;
  void newMap(uint8_t* map) override;
  int32_t listUploadsDone() override;
  int32_t listUploadsCompleted() override;
  int32_t listUploadsStarted() override;
  int32_t listUploadsTroubled() override;
  LinkStatistics statistics() override;

 private:
  bool m_open = false;
};

}  // namespace zelvane
