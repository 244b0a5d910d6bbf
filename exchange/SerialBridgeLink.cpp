/*
 * Turns the calls of a Link into calls of the SerialBridge library's global functions, passing
 * arguments through and handing most result codes back unchanged. The class keeps one flag of its
 * own, set once a port is both opened and initialised and cleared by close(). Only sendPacket()
 * and statistics() convert data on the way, between C++ strings or fields and the library's raw
 * buffers.
 */
#include "exchange/SerialBridgeLink.h"

#include <cstring>
#include <vector>

#include "link/SerialBridge.h"

namespace zelvane {

SerialBridgeLink::~SerialBridgeLink() { close(); }

int16_t SerialBridgeLink::open(int portIndex, int baud) {
  const int16_t opened = OpenPort(portIndex);
  if (opened != 1) return opened;
  const int16_t initialised = InitComPort(baud, 0);
  if (initialised != 1) {
    // The port is already open here, so it is released before the set-up code is returned.
    Close();
    return initialised;
  }
  m_open = true;
  return 1;
}

void SerialBridgeLink::close() {
  Close();
  m_open = false;
}

void SerialBridgeLink::setPortDevice(int portIndex, const std::string& device) {
  SetPortName(portIndex, device.empty() ? nullptr : device.c_str());
}

int16_t SerialBridgeLink::sendPacket(const std::string& text) {
  // The library writes the checksum after the text: two characters and the
  // terminator of room.
  std::vector<char> writable(text.begin(), text.end());
  // SendPkt gets a private copy because it writes into its argument; a text of 5 characters gives
  // 8 bytes.
  writable.resize(text.size() + 3, '\0');
  return SendPkt(writable.data());
}

int16_t SerialBridgeLink::flushQueue() { return CCommand(11, 0); }

int16_t SerialBridgeLink::listStatus(bool clear) { return ListSts(clear ? 1 : 0); }

void SerialBridgeLink::newList(uint8_t* buffer, uint16_t length) { NewList(buffer, length); }

void SerialBridgeLink::newMap(uint8_t* map) { NewMap(map); }

int32_t SerialBridgeLink::listUploadsDone() { return ListUploadsDone(); }

int32_t SerialBridgeLink::listUploadsCompleted() { return ListUploadsCompleted(); }
int32_t SerialBridgeLink::listUploadsStarted() { return ListUploadsStarted(); }
int32_t SerialBridgeLink::listUploadsTroubled() { return ListUploadsTroubled(); }

LinkStatistics SerialBridgeLink::statistics() {
  SerialBridgeStatistics raw{};
  // The size is filled in before the call, as the library receives only a pointer.
  raw.size = sizeof raw;
  LinkStatistics out;
  if (GetLinkStatistics(&raw) != 1) return out;
  out.portOpen = raw.portOpen != 0;
  // strnlen stops at the array's end, even when the name fills it without a terminator.
  out.device.assign(raw.device, strnlen(raw.device, sizeof raw.device));
  out.baudRate = raw.baudRate;
  out.stopBits = raw.stopBits;
  out.framesReceived = raw.framesReceived;
  out.framesSent = raw.framesSent;
  out.checksumFailures = raw.checksumFailures;
  out.recordsQueued = raw.recordsQueued;
  out.msSinceGoodFrame = raw.msSinceGoodFrame;
  out.listChunksAcknowledged = raw.listChunksAcknowledged;
  return out;
}

}  // namespace zelvane
