#pragma once
// The library's messages to the user: the handler they go through and the
// fixed texts of the result codes.

namespace serialbridge {

using MessageHandler = void (*)(const char* title, const char* text, void* context);

// nullptr restores the default (stderr).
void SetMessageHandlerFn(MessageHandler handler, void* context);
// Hands a message to the handler on the calling thread.
void ShowMessage(const char* title, const char* text);

struct CodeMessage {
  const char* title;
  const char* text;
};
// Title and text for a result code (any unknown code gets the catch-all).
CodeMessage MessageForCode(int code);

namespace Messages {
inline constexpr const char* kErrorTitle = "ERROR";
inline constexpr const char* kOopsTitle = "OOPS!";
inline constexpr const char* kUnknownPacket = "Did not account for this type of packet";
inline constexpr const char* kNoStatus = "Unable to get status of COM port.";
inline constexpr const char* kShortRead = "Not all bytes could be read from COM port.";
inline constexpr const char* kReceiveOverflow = "Out of memory in receive buffer";
}  // namespace Messages

}  // namespace serialbridge
