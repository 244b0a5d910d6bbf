#pragma once
// Which device a COM number stands for on this computer, whether it is there,
// and, when it cannot be opened, why: what a technician needs to hear instead
// of "communication failed".

#include <string>

namespace zelvane {

// The device COMn stands for when the program names none: what the
// environment variable SERIALBRIDGE_COMn says, else the platform's n-th
// serial device. Empty for a number outside 1..16.
std::string DefaultPortDevice(int comPort);
// The name of that default's source: "SERIALBRIDGE_COM1" when the
// environment chose it, else "default".
std::string DefaultPortSource(int comPort);
// The device the link really opens for COMn: the chosen one, else the default.
std::string PortDeviceInUse(int comPort, const std::string& chosen);

// Whether something answers to the device's name (a link to a device that
// went away does not).
bool DevicePresent(const std::string& device);

enum class OpenFailure {
  None,              // it opens now
  Absent,            // no such device
  Busy,              // held by another program
  PermissionDenied,  // this user may not use it
  NotSerial,         // there, but not a serial device
  Other,
};

// Looks at the device the way the link opens it and says why that failed.
// Opens it for a moment when it exists and is readable.
OpenFailure DiagnoseOpenFailure(const std::string& device);
// "no such device (is the adapter plugged in?)", "busy: held by another
// program", "permission denied: ..." with the hint that fixes it.
std::string OpenFailureText(OpenFailure failure);

}  // namespace zelvane
