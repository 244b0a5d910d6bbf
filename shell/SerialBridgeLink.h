#pragma once
#include <string>

#include "exchange/Link.h"

namespace zelvane {

// The core's Link over the SerialBridge exports: the production link of the
// program. (Plain C++: it would serve the companion as well.)
class SerialBridgeLink : public Link {
 public:
  int16_t sendPacket(const std::string& text) override;
  int16_t flushQueue() override;
  int16_t listStatus(bool clear) override;
  void newList(uint8_t* buffer, uint16_t length) override;
  void newMap(uint8_t* map) override;
  int32_t listUploadsDone() override;

  // Points COMn (1..16) at a device ("" = the library's default, which the
  // environment variable SERIALBRIDGE_COMn can set), opens it and sets it to
  // 19200 baud, 8N1. False when the port cannot be opened or set up.
  static bool openPort(int comPort, const std::string& device);
  // Stops the link thread and closes the port.
  static void closePort();
};

}  // namespace zelvane
