#pragma once
// What the core needs from the link library: queue a record, empty the queue,
// watch and register the list buffer, register the station map. Production
// uses the SerialBridge exports; tests use a fake that plays the unit.

#include <cstdint>
#include <string>

namespace zelvane {

// What the link library reports about its port and traffic, for the
// communication diagnostics.
struct LinkStatistics {
  bool portOpen = false;
  std::string device;          // path of the port opened last
  int baudRate = 0;            // 0 before the port was set up
  int stopBits = -1;           // 0: 1, 1: 1.5, 2: 2 stop bits; -1 before set-up
  uint32_t framesReceived = 0;
  uint32_t framesSent = 0;
  uint32_t checksumFailures = 0;
  int recordsQueued = 0;
  int msSinceGoodFrame = -1;   // -1: no sound frame yet
  uint32_t listChunksAcknowledged = 0;  // chunks of this station's lists the units acknowledged
};

class Link {
 public:
  virtual ~Link() = default;

  // Queues a record text (up to its data; the library appends the checksum).
  virtual int16_t sendPacket(const std::string& text) = 0;
  // Discards every record still queued (CCommand code 11).
  virtual int16_t flushQueue() = 0;
  // The list download status; clear = true resets it to 0.
  virtual int16_t listStatus(bool clear) = 0;
  // Registers the list buffer (640 bytes, owned by the caller).
  virtual void newList(uint8_t* buffer, uint16_t length) = 0;
  // Registers the station map (17 × 256 bytes, owned by the caller).
  virtual void newMap(uint8_t* map) = 0;
  // How many list uploads to a station have ended since the link started.
  virtual int32_t listUploadsDone() = 0;
  // How many of those completed (the unit acknowledged every chunk); an ended
  // upload that did not complete is a fetch that broke off.
  virtual int32_t listUploadsCompleted() = 0;
  // How many uploads have begun; ahead of listUploadsDone while one runs.
  virtual int32_t listUploadsStarted() = 0;
  // How many ended uploads met trouble (a chunk sent again, an answer missing
  // or not the awaited acknowledgement): their lists may not have been kept.
  virtual int32_t listUploadsTroubled() = 0;
  // Port and traffic figures; a link that cannot tell reports a closed port.
  virtual LinkStatistics statistics() { return {}; }
};

}  // namespace zelvane
