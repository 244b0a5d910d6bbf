#pragma once
// What the Transfer Status window shows besides the progress figures (which
// LinkState keeps and the tick turns into the bar and percentage): its status
// text, direction icon and OK button. The shell only copies these fields.

#include <string>

namespace zelvane {

enum class TransferIcon { Get, Send };

inline constexpr const char* kTransferInProgressText = "Transfer In Progress...";
inline constexpr const char* kTransferCompleteText = "Transfer Complete!";
inline constexpr const char* kTransferFailedText = "TRANSFER FAILED!";

struct TransferStatus {
  bool created = false;  // the window exists (made on first use)
  bool visible = false;
  std::string statusText = kTransferInProgressText;
  TransferIcon icon = TransferIcon::Get;
  bool okVisible = false;
  bool okEnabled = false;

  // Opens the window for a new transfer: text reset, OK hidden and disabled.
  void start(TransferIcon direction) {
    created = true;
    visible = true;
    icon = direction;
    statusText = kTransferInProgressText;
    okVisible = false;
    okEnabled = false;
  }
  // The transfer ended: its text, OK enabled.
  void finish(const char* text) {
    statusText = text;
    okEnabled = true;
  }
};

}  // namespace zelvane
