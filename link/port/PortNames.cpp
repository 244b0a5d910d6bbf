// COMn -> device path: the program's choice, the environment, the platform default.
#include "link/port/PortNames.h"

#include <array>
#include <cstdlib>
#include <mutex>

namespace serialbridge {
namespace {

// Resolves a port index to a device path, trying the name stored by SetPortDevice, then the
// environment, then a platform default. The mutex guards only the stored names.
std::mutex g_namesMutex;
std::array<std::string, kPortCount> g_names;

}  // namespace

void SetPortDevice(int index, const char* device) {
  if (index < 0 || index >= kPortCount) return;
  std::lock_guard lock(g_namesMutex);
  // A std::string must not be assigned a null pointer, and an empty entry means nothing is set.
  g_names[index] = device ? device : "";
}

std::string PortDevice(int index) {
  if (index < 0 || index >= kPortCount) return {};
  {
    std::lock_guard lock(g_namesMutex);
    if (!g_names[index].empty()) return g_names[index];
  }
  const std::string variable = "SERIALBRIDGE_COM" + std::to_string(index + 1);
  if (const char* value = std::getenv(variable.c_str()); value && *value) return value;
#if defined(_WIN32)
  return "\\\\.\\COM" + std::to_string(index + 1);
#else
  // Numbering starts at 0 here, so COM1 is ttyS0.
  return "/dev/ttyS" + std::to_string(index);
#endif
}

}  // namespace serialbridge
