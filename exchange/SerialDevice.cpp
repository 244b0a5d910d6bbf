// POSIX device names and the reasons an open fails; another platform brings
// its own file beside this one.
#include "exchange/SerialDevice.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace zelvane {

namespace {
constexpr int kComPorts = 16;

std::string EnvironmentName(int comPort) { return "SERIALBRIDGE_COM" + std::to_string(comPort); }

// A variable that is set but empty counts as unset. The pointer refers to the environment's own
// storage, so callers copy it or only test it.
const char* EnvironmentDevice(int comPort) {
  const char* value = std::getenv(EnvironmentName(comPort).c_str());
  return value && *value ? value : nullptr;
}
}  // namespace

std::string DefaultPortDevice(int comPort) {
  if (comPort < 1 || comPort > kComPorts) return {};
  if (const char* device = EnvironmentDevice(comPort)) return device;
  // COM numbers start at 1 and ttyS numbers at 0: COM1 gives /dev/ttyS0 and COM16 gives
  // /dev/ttyS15.
  return "/dev/ttyS" + std::to_string(comPort - 1);
}

std::string DefaultPortSource(int comPort) {
  // Makes the same range and environment tests as DefaultPortDevice(), so the source named matches
  // the device chosen; change both together.
  if (comPort >= 1 && comPort <= kComPorts && EnvironmentDevice(comPort)) return EnvironmentName(comPort);
  return "default";
}

std::string PortDeviceInUse(int comPort, const std::string& chosen) {
  return chosen.empty() ? DefaultPortDevice(comPort) : chosen;
}

bool DevicePresent(const std::string& device) {
  struct stat info {};
  // stat follows symbolic links, so a link whose target is gone counts as absent.
  return !device.empty() && ::stat(device.c_str(), &info) == 0;
}

OpenFailure DiagnoseOpenFailure(const std::string& device) {
  if (!DevicePresent(device)) return OpenFailure::Absent;
  // O_NONBLOCK keeps the open from waiting for a carrier signal, and O_NOCTTY keeps the port from
  // becoming the program's controlling terminal.
  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    switch (errno) {
      // The device can vanish between the presence test and the open, so these codes also mean
      // absent.
      case ENOENT:
      case ENODEV:
      case ENXIO:
        return OpenFailure::Absent;
      case EACCES:
      case EPERM:
        return OpenFailure::PermissionDenied;
      case EBUSY:  // another program asked for it exclusively
        return OpenFailure::Busy;
      default:
        return OpenFailure::Other;
    }
  }
  // The terminal test comes before the lock, so an ordinary file is reported as not serial even
  // when it is locked. LOCK_NB makes a held lock fail at once instead of waiting, and closing the
  // descriptor releases a lock taken here.
  OpenFailure failure = OpenFailure::None;
  if (!isatty(fd))
    failure = OpenFailure::NotSerial;
  else if (flock(fd, LOCK_EX | LOCK_NB) != 0)
    failure = errno == EWOULDBLOCK ? OpenFailure::Busy : OpenFailure::Other;
  ::close(fd);
  return failure;
}

std::string OpenFailureText(OpenFailure failure) {
  switch (failure) {
    case OpenFailure::None:
      return "it opens now; choose the port again to use it";
    case OpenFailure::Absent:
      return "no such device (is the adapter plugged in?)";
    case OpenFailure::Busy:
      return "busy: held by another program (close the other terminal or serial tool)";
    case OpenFailure::PermissionDenied:
      return "permission denied: add your user to the dialout group "
             "(sudo usermod -aG dialout $USER) and log in again";
    case OpenFailure::NotSerial:
      return "not a serial device";
    case OpenFailure::Other:
      break;
  }
  return "the device refused to open";
}

}  // namespace zelvane
