#pragma once
// The library's one port, shared between the caller's thread and the link
// thread: whoever uses it keeps it alive for the duration of the use.

#include <memory>
#include <mutex>

#include "link/port/SerialPort.h"

namespace serialbridge {

class PortHolder {
 public:
  std::shared_ptr<SerialPort> get() const {
    std::lock_guard lock(mutex_);
    return port_;
  }
  // Returns the port that was held before.
  std::shared_ptr<SerialPort> exchange(std::shared_ptr<SerialPort> port) {
    std::lock_guard lock(mutex_);
    port_.swap(port);
    return port;
  }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<SerialPort> port_;
};

}  // namespace serialbridge
