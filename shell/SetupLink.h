#pragma once
#include <cstdint>

namespace zelvane {

class ProgramLink;

// What the Setup and More Setup pages reach beyond the document: the control
// block that goes to the unit, the send-pending marks and the units setting.
class SetupLink {
 public:
  virtual ~SetupLink() = default;
  // Byte `index` (0..47) of the control block (own area 0xA0 + index).
  virtual uint8_t controlByte(int index) const = 0;
  virtual void setControlByte(int index, uint8_t value) = 0;
  // Edits of system settings not yet sent: m_bSendPending and m_bSystemChanged.
  virtual void markSendPending() = 0;
  // The control block holds the selected unit's own settings: the link is
  // online, so the block was read back from the unit and what changes in it
  // goes to the unit. Offline it holds what an earlier project, a page or the
  // defaults left there.
  virtual bool unitSettingsKnown() const { return false; }
  virtual int units() const = 0;          // g_nUnits
  virtual void setUnits(int units) = 0;
  // What the Programs page reaches (the unit session and transfers); none
  // where no unit can be reached.
  virtual ProgramLink* programLink() { return nullptr; }
};

// Control block bits the pages edit (byte 0 of the block).
constexpr uint8_t kCbPurgeHammer = 0x02;
constexpr uint8_t kCbWarningsLatch = 0x08;
constexpr uint8_t kCbAutoStart = 0x10;
constexpr uint8_t kCbRemoteRecall = 0x40;
constexpr int kCbRemoteOutputs = 26;
constexpr int kCbRemoteInputs = 27;

}  // namespace zelvane
