/*
 * Forwards the Link calls to the global functions of the SerialBridge library and keeps no state
 * of its own, so every instance works on the same port.
 */
#include "shell/SerialBridgeLink.h"

#include <vector>

#include "link/SerialBridge.h"

namespace zelvane {

int16_t SerialBridgeLink::sendPacket(const std::string& text) {
  // The library writes the two checksum characters and a terminator after the text.
  std::vector<char> buffer(text.begin(), text.end());
  // Two checksum characters and the terminator make three bytes: a text of 5 characters needs a
  // buffer of 8.
  buffer.resize(text.size() + 3, '\0');
  return SendPkt(buffer.data());
}

int16_t SerialBridgeLink::flushQueue() { return CCommand(11, 0); }
int16_t SerialBridgeLink::listStatus(bool clear) { return ListSts(clear ? 1 : 0); }
void SerialBridgeLink::newList(uint8_t* buffer, uint16_t length) { NewList(buffer, length); }
void SerialBridgeLink::newMap(uint8_t* map) { NewMap(map); }
int32_t SerialBridgeLink::listUploadsDone() { return ListUploadsDone(); }

bool SerialBridgeLink::openPort(int comPort, const std::string& device) {
  // The library is given indexes from 0, so COM1 is 0 and COM16 is 15.
  const int index = comPort - 1;
  if (index < 0 || index > 15) return false;
  SetPortName(index, device.empty() ? nullptr : device.c_str());
  if (OpenPort(index) != 1) return false;
  return InitComPort(19200, 0) == 1;
}

void SerialBridgeLink::closePort() { Close(); }

}  // namespace zelvane
