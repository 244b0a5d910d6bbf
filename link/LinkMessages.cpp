// Message handler and code texts of the link library.
#include "link/LinkMessages.h"

#include <cstdio>
#include <mutex>

namespace serialbridge {
namespace {

// Keeps one handler and its context, shared by the whole process and guarded by a mutex, and
// passes messages to it on the calling thread. Until a handler is set, they go to stderr.
// MessageForCode uses none of that state: it returns pointers to string literals, which stay valid
// and must not be freed.
void WriteToStderr(const char* title, const char* text, void*) { std::fprintf(stderr, "%s: %s\n", title, text); }

std::mutex g_handlerMutex;
MessageHandler g_handler = &WriteToStderr;
void* g_context = nullptr;

}  // namespace

void SetMessageHandlerFn(MessageHandler handler, void* context) {
  std::lock_guard lock(g_handlerMutex);
  g_handler = handler ? handler : &WriteToStderr;
  // A null handler discards the given context too, so the default writer is never paired with a
  // caller's pointer.
  g_context = handler ? context : nullptr;
}

void ShowMessage(const char* title, const char* text) {
  MessageHandler handler;
  void* context;
  {
    // Only the copying is locked, so a handler may itself call ShowMessage or SetMessageHandlerFn
    // without deadlock. A call already past this block still uses the old pair after a
    // replacement.
    std::lock_guard lock(g_handlerMutex);
    handler = g_handler;
    context = g_context;
  }
  handler(title, text, context);
}

CodeMessage MessageForCode(int code) {
  static constexpr const char* kComm = "Communications Error";
  switch (code) {
    case -1: return {kComm, "Unable to open a handle to the COM port"};
    case -2: return {kComm, "Unable to get the COM port state"};
    case -3: return {kComm, "Unable to set the event mask on the COM port\nCannot determine when data is received."};
    case -4: return {kComm, "Bad packet size"};
    case -5: return {kComm, "The packet was not written to the Com port.\nWriteFile failed"};
    case -6: return {kComm, "No Acknowledgement was received from the UUT"};
    case -7: return {kComm, "No packets were received from the UUT"};
    case -8: return {kComm, "Attempted to send or receive a data length of zero"};
    case -9: return {kComm, "Attempted to send or receive a data passed the map boundary"};
    case -10: return {kComm, "Bad data length"};
    case -11: return {kComm, "Bad checksum"};
    case -12: return {"Conversion Error", "Data length incorrect for attempted conversion"};
    default: return {"Unknown Error", "Got no idea what the problem is this time.\nYour on your own pal!"};
  }
}

}  // namespace serialbridge
