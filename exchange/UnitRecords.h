#pragma once
// The record texts this program hands to the link library, each up to its data
// (the library appends the checksum). Unit numbers are 0..15; the caller makes
// sure a unit is selected before addressing one.

#include <array>
#include <cstdint>
#include <string>

namespace zelvane {

class StationMap;

// The three data writes that carry the control block 0xA0..0xCF to the unit.
// The B0 record carries the block counter with its two bytes exchanged.
std::array<std::string, 3> ControlBlockRecords(const StationMap& map, int unit);

// Clear faults: command sequence and code 11 for every station, no block.
std::string ClearFaultsRecord(uint8_t sequence);
// A command record addressed to this station (it circulates and is dropped).
std::string OwnCommandRecord(uint8_t sequence, uint8_t code);
// Keep-alive record addressed to this station.
std::string KeepAliveRecord();
// Probe: every unit answers with its bytes 0xF0..0xFF.
std::string ProbeRecord();
// Status read: 0x60 bytes at 0x30 from every unit, or from one unit.
std::string StatusReadAllRecord();
std::string StatusReadUnitRecord(int unit);
// Read back the control block 0xA0..0xCF from every unit.
std::string ControlBlockReadRecord();
// Transfer descriptor written into the unit's bytes 0x90..0x9F.
std::string TransferDescriptorRecord(int unit);
// List request: 40 chunks of 16 bytes.
std::string ListRequestRecord(int unit);

}  // namespace zelvane
