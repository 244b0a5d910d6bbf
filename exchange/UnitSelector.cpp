#include "exchange/UnitSelector.h"

namespace zelvane {

UnitSelectorEntries FillUnitSelector(const UnitRoster& roster, int selUnit) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  UnitSelectorEntries out;
  for (int n = 0; n < kNetworkUnits; ++n) {
    if (!roster.inNetwork[n]) continue;
    // Names come from the settings store; keep what the list shows to the
    // 16 characters the dialog allows.
    std::string name = roster.names[n].substr(0, 16);
    if (n == selUnit) out.selected = static_cast<int>(out.texts.size());
    out.texts.push_back(std::string(1, kDigits[n]) + "  " + name);
  }
  return out;
}

std::optional<int> UnitFromSelectorEntry(const std::string& entry) {
  if (entry.empty()) return std::nullopt;
  char c = entry[0];
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

}  // namespace zelvane
