/* SerialBridge: the serial link library. It owns the serial port and makes
 * this PC station 0x64 on the units' token-passing line: a link thread
 * answers every frame, stores what other stations write into the caller's
 * station map, takes and uploads lists through the caller's list buffer and
 * sends the caller's queued records one per frame.
 *
 * Results are 16-bit codes: 1 is success, negative codes have fixed texts
 * (ErrMsg). No exception crosses these functions. */
#ifndef SERIALBRIDGE_H
#define SERIALBRIDGE_H

#include <stdint.h>

#if defined(_WIN32)
#  define SERIALBRIDGE_API __declspec(dllexport)
#else
#  define SERIALBRIDGE_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Opens "COM1".."COM16" (index 0..15) for this process alone. A port that
 * another program holds fails like a missing one. 1, or -1. */
SERIALBRIDGE_API int16_t OpenPort(int index);
/* Baud rate, 8 data bits, no parity, stop bits 1 (0), 1.5 (1) or 2 (other;
 * only the low byte counts; where the platform has no 1.5, 2 is used);
 * received NUL bytes are dropped. Empties the send queue. 1, -2 (the port is
 * closed) or -3. */
SERIALBRIDGE_API int16_t InitComPort(int baud, int stopBits);
/* Registers the station map (at least 768 bytes, caller-owned: own area,
 * image of station 0x10, image of station 0x2F) and starts the link thread.
 * The thread writes map bytes as relaxed atomic byte stores; read them with
 * std::atomic_ref<uint8_t> (or equivalent) for a race-free reader. Called
 * while the thread runs it only switches the map. Returns the map. */
SERIALBRIDGE_API uint8_t* NewMap(uint8_t* map);
/* Registers the list buffer and its length. Chunks and uploads never touch
 * bytes at or past `length`. Returns the buffer. */
SERIALBRIDGE_API uint8_t* NewList(uint8_t* buffer, uint16_t length);
/* List download progress: 0 after a clear, n + 1 after chunk n, 255 after the
 * final chunk. A non-zero `clear` sets it to 0 after reading. */
SERIALBRIDGE_API int16_t ListSts(int16_t clear);
/* Completes ":" LL DD SS AA BB TT data with its checksum (two more characters
 * written into `text`) and queues it; the link thread sends one queued record
 * per frame it answers. With 19 records pending the queue is emptied first.
 * 1; -4 (text left alone, nothing queued) when the text is shorter than its
 * LL promises or too long for a queue slot (more than 1020 characters).
 * Safe in every state, also before InitComPort and after Close. */
SERIALBRIDGE_API int16_t SendPkt(char* text);
/* Code 11 empties the send queue; any other code reports "OOPS!". Returns 0. */
SERIALBRIDGE_API int16_t CCommand(int16_t code, int32_t unused);
/* Stops the link thread (within about 3.5 s, also during a list upload),
 * closes the port and empties the queue. 1, or 0 when closing the port
 * failed. Safe in every state and twice. */
SERIALBRIDGE_API int16_t Close(void);

/* Direct operations: write a framed record themselves and wait for the
 * answer. Meant for use while the link thread is not running. */
SERIALBRIDGE_API int16_t WriteByte(const char* dest, const char* offset, const char* data);
SERIALBRIDGE_API int16_t WriteBit(const char* dest, const char* offset, const char* data, int kind);
SERIALBRIDGE_API int16_t ReadByte(const char* dest, const char* offset, char* buffer, int bit);
SERIALBRIDGE_API int16_t SendReg(int offset);

SERIALBRIDGE_API int16_t HexByte(const char* text, uint8_t* value);
SERIALBRIDGE_API int16_t HexWord(const char* text, uint16_t* value);
/* Reports the code's message (through the message handler) and copies its
 * text into `text` (at least 1024 bytes; may be NULL). */
SERIALBRIDGE_API void ErrMsg(int code, char* text);

/* Additions for today's platforms: */

/* COMn (index 0..15) resolves to this device; NULL restores the default:
 * the environment variable SERIALBRIDGE_COMn, else /dev/ttyS<n-1>. */
SERIALBRIDGE_API void SetPortName(int index, const char* device);
/* Receives the library's messages ("ERROR", "OOPS!", ErrMsg). It is called on
 * the thread that met the problem, often the link thread, which must go on
 * answering the line: the handler has to return promptly (post the message
 * to the user-interface thread; never wait for a person). NULL restores the
 * default, which writes "title: text" to stderr. */
SERIALBRIDGE_API void SetMessageHandler(void (*handler)(const char* title, const char* text, void* context),
                                        void* context);
/* The number of list uploads (the unit fetching this station's list buffer)
 * that have ended since NewMap, completed or abandoned (the requester stopped
 * acknowledging, or Close). At the end of every upload the library empties
 * its send queue before this count grows, so once it has grown past the
 * value read before a transfer command was queued, the list buffer may be
 * rewritten and new records queued without being swept away. Requests the
 * library ignores (chunk size or count 0, or reaching past the list length)
 * are not counted. */
SERIALBRIDGE_API int32_t ListUploadsDone(void);
/* The number of those uploads that completed: every chunk acknowledged by the
 * requester. It grows before ListUploadsDone does, so a caller that sees the
 * ended count grow and this one stay knows the unit's fetch broke off and its
 * list never arrived whole. */
SERIALBRIDGE_API int32_t ListUploadsCompleted(void);

/* What the link has done since the port was last opened, for a
 * diagnostics window. The caller sets `size` to sizeof(SerialBridgeStatistics)
 * before the call; a later version of the library only adds fields at the
 * end and fills no more than `size` bytes. */
typedef struct SerialBridgeStatistics {
  uint32_t size;
  int32_t portOpen;          /* 1 while the library holds an open port */
  char device[256];          /* path of the port opened last, NUL-terminated */
  int32_t baudRate;          /* as set by InitComPort; 0 before */
  int32_t stopBits;          /* InitComPort's choice: 0 = 1, 1 = 1.5, 2 = 2; -1 before */
  uint32_t framesReceived;   /* frames read from the line, good or not */
  uint32_t framesSent;       /* frames this station wrote */
  uint32_t checksumFailures; /* received frames whose records failed the check */
  int32_t recordsQueued;     /* records waiting in the send queue */
  int32_t msSinceGoodFrame;  /* since the last frame that passed; -1 when none yet */
  /* Added in the second version: */
  uint32_t writesFailed;     /* frames that did not go out whole (the device away); a
                                record among them waits for the port to come back */
} SerialBridgeStatistics;
/* Fills `statistics` (see above). 1; -4 when it is NULL or its size is
 * smaller than the fields of the first version. Safe in every state. */
SERIALBRIDGE_API int16_t GetLinkStatistics(SerialBridgeStatistics* statistics);

#ifdef __cplusplus
}
#endif

#endif /* SERIALBRIDGE_H */
