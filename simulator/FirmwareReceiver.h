#pragma once
// Takes firmware blocks of 640 bytes (two packets of up to 256 data bytes
// each, with their checks) and decides at the end whether a complete,
// undamaged upgrade arrived.

#include <cstdint>
#include <map>
#include <string>

#include "simulator/ByteMap.h"

namespace unitsim {

class FirmwareReceiver {
 public:
  // Starts a session (the first block command); the unit then has no valid
  // firmware until the session completes.
  void begin();
  bool active() const { return active_; }

  // Checks one received block. Returns an empty text when the block is good,
  // else why it is not. A damaged block spoils the session unless the
  // refusal reaches the station (`reported`), which then sends it again.
  std::string take(const ListImage& block, bool reported = false);
  // A block the station announced never arrived; the next good block is
  // taken as that block sent again.
  void lost(const std::string& why);
  // The end command: true when every block was good, at least one came, and
  // none is still missing.
  bool finish();
  void abandon() { active_ = false; }

  // The firmware of the last upgrade that completed: every byte of every
  // packet that carried records, at the packet's address (a packet's unused
  // records are zero).
  using Image = std::map<uint32_t, uint8_t>;
  const Image& installed() const { return installed_; }

  int blocks() const { return blocks_; }
  long dataBytes() const { return dataBytes_; }
  const std::string& lastError() const { return lastError_; }

  // The check of a block, on its own (used by tests and the panel).
  static std::string CheckBlock(const ListImage& block, int& dataBytes);

 private:
  bool active_ = false;
  bool spoiled_ = false;
  bool missing_ = false;  // a fetch broke off and no block came since
  int blocks_ = 0;
  long dataBytes_ = 0;
  std::string lastError_;
  Image received_;   // this session's bytes
  Image installed_;
};

}  // namespace unitsim
