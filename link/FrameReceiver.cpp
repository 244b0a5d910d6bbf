// Receiving a frame character by character, sleeping in the port between them.
#include "link/FrameReceiver.h"

#include "link/LinkMessages.h"

namespace serialbridge {

// The terminator is kept in the frame and tested before the limit, so a "]" as character 1023
// still completes it. Clear the assembler after Frame or Overflow before adding more.
FrameAssembler::Step FrameAssembler::add(char c) {
  frame_ += c;
  if (c == ']' || c == '#') return Step::Frame;
  return frame_.size() >= kLimit ? Step::Overflow : Step::More;
}

// The deadline covers the whole frame, so slowly arriving characters do not extend it. `frame` is
// assigned only on success and otherwise keeps its old content, so test the result first. A
// partial frame is discarded on failure.
bool ReceiveFrame(SerialPort& port, std::string& frame, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  FrameAssembler assembler;
  for (;;) {
    char c;
    switch (port.readChar(c, deadline)) {
      case SerialPort::ReadStatus::Char:
        break;
      case SerialPort::ReadStatus::Timeout:
      case SerialPort::ReadStatus::Interrupted:
        return false;
      case SerialPort::ReadStatus::StatusError:
        ShowMessage(Messages::kErrorTitle, Messages::kNoStatus);
        return false;
      case SerialPort::ReadStatus::ReadError:
        ShowMessage(Messages::kErrorTitle, Messages::kShortRead);
        return false;
    }
    switch (assembler.add(c)) {
      case FrameAssembler::Step::More:
        continue;
      case FrameAssembler::Step::Frame:
        frame = assembler.frame();
        return true;
      case FrameAssembler::Step::Overflow:
        ShowMessage(Messages::kErrorTitle, Messages::kReceiveOverflow);
        return false;
    }
  }
}

}  // namespace serialbridge
