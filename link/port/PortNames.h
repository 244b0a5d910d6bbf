#pragma once
// Which device "COMn" means on this machine.

#include <string>

namespace serialbridge {

inline constexpr int kPortCount = 16;

// index 0..15 is COM1..COM16. An empty or null device restores the default.
void SetPortDevice(int index, const char* device);
// The device set for the port, else $SERIALBRIDGE_COMn, else the platform's
// n-th serial device. Empty for an index outside 0..15.
std::string PortDevice(int index);

}  // namespace serialbridge
