#pragma once
// Takes firmware blocks of 640 bytes (two packets of up to 256 data bytes
// each, with their checks) and decides at the end whether a complete,
// undamaged upgrade arrived.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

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
  // A block the station announced never arrived whole. The blocks of an
  // image come in address order, so the missing one starts where the last
  // good block ended: the next good block fills the hole only when it starts
  // there or before (the same block sent again); one that starts beyond it
  // leaves the hole for good.
  void lost(const std::string& why);
  // The end command: true when every block was good, at least one came, and
  // no address of the image is missing.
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
  bool missing_ = false;  // a fetch broke off and no good block came since
  // Where the missing block starts: the end of the last good block (unknown
  // before the first one).
  std::optional<uint32_t> missingAt_;
  std::optional<uint32_t> lastEnd_;
  std::vector<uint32_t> holes_;  // addresses no block ever filled
  int blocks_ = 0;
  long dataBytes_ = 0;
  std::string lastError_;
  Image received_;   // this session's bytes
  Image installed_;
};

}  // namespace unitsim
