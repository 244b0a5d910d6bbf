#pragma once
// The Select Unit list: which listed units it shows, under which texts, and
// which unit an entry names.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelvane {

inline constexpr int kNetworkUnits = 16;

// The listed units as the network settings keep them.
struct UnitRoster {
  std::array<uint8_t, kNetworkUnits> inNetwork{};  // m_unitInNetwork
  std::array<std::string, kNetworkUnits> names;    // m_unitName, up to 16 characters
};

struct UnitSelectorEntries {
  std::vector<std::string> texts;  // "0  LINE A", "B  GLUE 2" ...
  int selected = -1;               // index into texts, -1 when none
};

// FillUnitSelector's content: one entry per listed unit in address order, the
// hexadecimal digit, two spaces and the name; the entry of `selUnit` selected.
UnitSelectorEntries FillUnitSelector(const UnitRoster& roster, int selUnit);

// The unit an entry names: its first character as a hexadecimal digit (upper
// case, as the list writes it). nullopt for anything else.
std::optional<int> UnitFromSelectorEntry(const std::string& entry);

}  // namespace zelvane
