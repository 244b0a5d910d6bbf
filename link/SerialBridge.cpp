// The exported functions: thin wrappers over the library-wide state.
#include "link/SerialBridge.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "link/DirectOperations.h"
#include "link/LinkCounters.h"
#include "link/LinkEngine.h"
#include "link/LinkMessages.h"
#include "link/PortHolder.h"
#include "link/SendQueue.h"
#include "link/StationMemory.h"
#include "link/codec/RecordCodec.h"
#include "link/port/PortNames.h"

using namespace serialbridge;

namespace {

// Everything the library has: one port, one map, one list, one queue, one thread.
struct Library {
  std::mutex lifecycle;  // OpenPort, InitComPort, NewMap, Close
  PortHolder ports;
  StationMemory memory;
  SendQueue queue;
  std::atomic<bool> pollAnswer{false};
  std::atomic<int32_t> uploadsDone{0};
  std::atomic<int32_t> uploadsCompleted{0};
  // For the statistics export: what the port was opened and set up with, and
  // what the link thread has counted since.
  LinkCounters counters;
  std::mutex deviceMutex;
  std::string device;
  std::atomic<int32_t> baudRate{0};
  std::atomic<int32_t> stopBits{-1};
  std::unique_ptr<LinkEngine> engine;

  ~Library() {
    if (engine) engine->stop();
  }

  // Lets go of the port; the link thread, when it still holds it, is woken
  // and lets go at the end of its cycle, which closes it.
  void dropPort() {
    if (std::shared_ptr<SerialPort> old = ports.exchange(nullptr)) old->interrupt();
  }
};

Library& Lib() {
  static Library library;
  return library;
}

constexpr std::size_t kMaxPacketText = SendQueue::kSlotSize - 4;  // + checksum, "]" and terminator

}  // namespace

extern "C" {

int16_t OpenPort(int index) {
  Library& lib = Lib();
  std::lock_guard lock(lib.lifecycle);
  lib.dropPort();
  if (index < 0 || index >= kPortCount) return kErrOpenPort;
  const std::string device = PortDevice(index);
  std::unique_ptr<SerialPort> port = OpenSerialPort(device);
  if (!port) return kErrOpenPort;
  lib.ports.exchange(std::move(port));
  lib.counters.reset();
  lib.baudRate = 0;
  lib.stopBits = -1;
  {
    std::lock_guard deviceLock(lib.deviceMutex);
    lib.device = device;
  }
  return kResultOk;
}

int16_t InitComPort(int baud, int stopBits) {
  Library& lib = Lib();
  std::lock_guard lock(lib.lifecycle);
  std::shared_ptr<SerialPort> port = lib.ports.get();
  if (!port || port->configure(baud, stopBits) != kResultOk) {
    lib.dropPort();
    return kErrPortState;
  }
  lib.baudRate = baud;
  const int stopCode = stopBits & 0xFF;
  lib.stopBits = stopCode == 0 ? 0 : stopCode == 1 ? 1 : 2;
  if (port->enableReceiveEvents() != kResultOk) return kErrEventMask;
  lib.queue.clear();
  return kResultOk;
}

uint8_t* NewMap(uint8_t* map) {
  Library& lib = Lib();
  std::lock_guard lock(lib.lifecycle);
  // The upload counters are not reset: a caller compares them with what it
  // read before, and a reopened port must not make an upload look finished.
  lib.memory.setMap(map);
  if (!lib.engine) {
    lib.engine = std::make_unique<LinkEngine>(
        LinkShared{lib.ports, lib.memory, lib.queue, lib.pollAnswer, lib.uploadsDone, lib.uploadsCompleted,
                   lib.counters});
    lib.engine->start();
  }
  return map;
}

uint8_t* NewList(uint8_t* buffer, uint16_t length) {
  Lib().memory.setList(buffer, length);
  return buffer;
}

int16_t ListSts(int16_t clear) { return Lib().memory.listStatus(clear != 0); }

int16_t SendPkt(char* text) {
  if (!text) return kErrPacketSize;
  const std::size_t length = strnlen(text, kMaxPacketText + 1);
  if (length > kMaxPacketText) return kErrPacketSize;
  std::string record(text, length);
  if (!CompleteRecord(record)) return kErrPacketSize;
  if (!Lib().queue.push(record)) return kErrPacketSize;
  std::memcpy(text + length, record.data() + length, 2);
  text[length + 2] = '\0';
  return kResultOk;
}

int16_t CCommand(int16_t code, int32_t) {
  if (code == 11) {
    Lib().queue.clear();
  } else {
    ShowMessage(Messages::kOopsTitle, Messages::kUnknownPacket);
  }
  return 0;
}

int16_t Close(void) {
  Library& lib = Lib();
  std::lock_guard lock(lib.lifecycle);
  if (lib.engine) {
    lib.engine->stop();
    lib.engine.reset();
  }
  int16_t result = kResultOk;
  if (std::shared_ptr<SerialPort> port = lib.ports.exchange(nullptr)) {
    if (!port->close()) {
      lib.ports.exchange(port);  // still ours: a later Close tries again
      result = 0;
    }
  }
  lib.queue.clear();
  // The caller may free its list once the link is closed; a later NewMap
  // must not start a thread that writes chunks into it before NewList. The
  // map stays: NewMap always brings a new one for the thread, and the direct
  // operations, meant for a port without the thread, read the one given last.
  lib.memory.setList(nullptr, 0);
  return result;
}

int16_t WriteByte(const char* dest, const char* offset, const char* data) {
  return DirectWrite(Lib().ports.get().get(), dest, offset, data, 0);
}

int16_t WriteBit(const char* dest, const char* offset, const char* data, int kind) {
  return DirectWrite(Lib().ports.get().get(), dest, offset, data, kind);
}

int16_t ReadByte(const char* dest, const char* offset, char* buffer, int bit) {
  return DirectRead(Lib().ports.get().get(), dest, offset, buffer, bit);
}

int16_t SendReg(int offset) { return SendRegister(Lib().ports.get().get(), Lib().memory, offset); }

int16_t HexByte(const char* text, uint8_t* value) {
  uint8_t parsed = 0;
  const int16_t result = serialbridge::HexByte(text ? std::string_view(text) : std::string_view(), parsed);
  if (result == kResultOk && value) *value = parsed;
  return result;
}

int16_t HexWord(const char* text, uint16_t* value) {
  uint16_t parsed = 0;
  const int16_t result = serialbridge::HexWord(text ? std::string_view(text) : std::string_view(), parsed);
  if (result == kResultOk && value) *value = parsed;
  return result;
}

void ErrMsg(int code, char* text) {
  const CodeMessage message = MessageForCode(code);
  ShowMessage(message.title, message.text);
  if (text) std::strcpy(text, message.text);
}

void SetPortName(int index, const char* device) { SetPortDevice(index, device); }

void SetMessageHandler(void (*handler)(const char*, const char*, void*), void* context) {
  SetMessageHandlerFn(handler, context);
}

int32_t ListUploadsDone(void) { return Lib().uploadsDone.load(); }
int32_t ListUploadsCompleted(void) { return Lib().uploadsCompleted.load(); }

int16_t GetLinkStatistics(SerialBridgeStatistics* statistics) {
  // A caller built against the first version knows the fields up to writesFailed.
  constexpr std::size_t kFirstVersionSize = offsetof(SerialBridgeStatistics, writesFailed);
  if (!statistics || statistics->size < kFirstVersionSize) return kErrPacketSize;
  const std::size_t filled = std::min<std::size_t>(statistics->size, sizeof(SerialBridgeStatistics));
  Library& lib = Lib();
  SerialBridgeStatistics out{};
  out.size = sizeof out;
  out.portOpen = lib.ports.get() ? 1 : 0;
  {
    std::lock_guard deviceLock(lib.deviceMutex);
    const std::size_t length = std::min(lib.device.size(), sizeof out.device - 1);
    std::memcpy(out.device, lib.device.data(), length);
  }
  out.baudRate = lib.baudRate.load();
  out.stopBits = lib.stopBits.load();
  out.framesReceived = lib.counters.framesReceived.load();
  out.framesSent = lib.counters.framesSent.load();
  out.checksumFailures = lib.counters.checksumFailures.load();
  out.recordsQueued = static_cast<int32_t>(lib.queue.pending());
  out.msSinceGoodFrame = lib.counters.msSinceGoodFrame();
  out.writesFailed = lib.counters.writesFailed.load();
  out.size = static_cast<uint32_t>(filled);
  std::memcpy(statistics, &out, filled);
  return kResultOk;
}

}  // extern "C"
