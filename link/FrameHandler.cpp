// Handling the records of a received frame addressed to, or passing through, this station.
#include "link/FrameHandler.h"

#include "link/LinkMessages.h"
#include "link/StationMemory.h"

namespace serialbridge {
namespace {

void HandleOwnRecord(const Record& r, StationMemory& memory, ReplyText& reply, FrameEvents& events) {
  switch (r.type) {
    case RecordType::DataWrite:
      memory.storeWrite(r.source, r.offset, r.bytes());
      reply.add("*");
      break;
    case RecordType::ListRequest:
      // The receiver of the event reads data[0] and data[1], so a shorter request is dropped
      // without a reply.
      if (r.length >= 2) events.listRequested(r);
      break;
    case RecordType::ListChunk:
      // A repeated chunk is acknowledged again but not stored twice.
      memory.takeChunk(r.sequence, r.bytes());
      // Mark and record go in one call, so a full reply cannot hold the "*" without its chunk
      // acknowledgement.
      reply.add("*", MakeChunkAck(r.source, kPcStation, r.sequence));
      break;
    case RecordType::ReadRequest: {
      if (r.length < 1) break;
      uint8_t bytes[255];
      const uint8_t count = r.data[0];
      // The one-byte count cannot exceed the 255-byte buffer. If the read is refused, nothing is
      // added to the reply.
      if (!memory.readUnitImage(r.offset, count, bytes)) break;
      reply.add("*", MakeRecord(r.source, kPcStation, r.offset, 0x00, RecordType::DataWrite, {bytes, count}));
      break;
    }
    case RecordType::ChunkAck:
      reply.add("*");
      break;
    default:
      events.message(Messages::kOopsTitle, Messages::kUnknownPacket);
      break;
  }
}

}  // namespace

bool ReplyText::add(std::string_view mark, std::string_view record) {
  // The first addition also needs room for "[". Adding "*" twice to an empty reply gives "[*" and
  // then "[**"; the closing "]" is not added here.
  const std::size_t bracket = text_.empty() ? 1 : 0;
  if (text_.size() + bracket + mark.size() + record.size() > kRoom) return false;
  if (bracket) text_ += '[';
  text_ += mark;
  text_ += record;
  return true;
}

// The reply is not cleared here: records are appended to what it already holds, so the caller
// clears it between frames.
FrameVerdict HandleFrame(std::string_view frame, StationMemory& memory, ReplyText& reply, FrameEvents& events) {
  switch (ClassifyFrame(frame)) {
    case FrameKind::Idle: return FrameVerdict::Idle;
    case FrameKind::Poll: return FrameVerdict::Poll;
    case FrameKind::Records: break;
  }
  // Checked before any record is handled, so a damaged frame changes nothing in memory.
  if (!CheckFrame(frame)) {
    reply.reject();
    return FrameVerdict::Bad;
  }
  std::size_t pos = 0;
  Record record;
  // The count is tested first, so a fourth record is not even parsed. Skipped own records count
  // towards the three.
  for (int handled = 0; handled < kRecordsPerFrame && NextRecord(frame, pos, record); ++handled) {
    // Tested before the destination, so a record this station sent to itself is dropped rather
    // than handled.
    if (record.source == kPcStation) continue;  // our own record has come round: it ends here
    if (record.destination == kPcStation) {
      HandleOwnRecord(record, memory, reply, events);
    } else {
      reply.add("", record.text);  // travels on with our answer
    }
  }
  return FrameVerdict::Good;
}

}  // namespace serialbridge
