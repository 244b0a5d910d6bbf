#pragma once
// What the Transfer Status window shows: the shell only copies these fields
// into its progress bar, texts, icon and OK button.

#include <cstdint>
#include <string>

namespace zelvane {

enum class TransferIcon { Get, Send };

inline constexpr const char* kTransferInProgressText = "Transfer In Progress...";
inline constexpr const char* kTransferCompleteText = "Transfer Complete!";
inline constexpr const char* kTransferFailedText = "TRANSFER FAILED!";

struct TransferStatus {
  bool created = false;   // the window exists (made on first use)
  bool visible = false;
  uint16_t total = 0;     // progress range 0..total (m_wXferTotal)
  uint16_t done = 0;      // bar position (m_wXferDone)
  std::string statusText = kTransferInProgressText;
  TransferIcon icon = TransferIcon::Get;
  bool okVisible = false;
  bool okEnabled = false;

  // Opens the window for a new transfer: range, texts, OK hidden and disabled.
  void start(uint16_t newTotal) {
    created = true;
    visible = true;
    total = newTotal;
    done = 0;
    statusText = kTransferInProgressText;
    okVisible = false;
    okEnabled = false;
  }

  // The percentage text: 100 ÷ (total ÷ done) in floating point, 0 when nothing
  // is done, at most 100, shown with no decimals.
  std::string percentText() const;
};

}  // namespace zelvane
