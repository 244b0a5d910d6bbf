// Arbitrary line bytes through what the station does with them: split into
// frames as the receiver does, checked, and handled against a map and a list
// buffer of exactly their sizes, so any stray byte is caught.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "link/FrameHandler.h"
#include "link/FrameReceiver.h"
#include "link/LinkMessages.h"
#include "link/StationMemory.h"
#include "link/codec/RecordCodec.h"

using namespace serialbridge;

namespace {

// Reads what an upload would send, chunk by chunk.
class UploadReader final : public FrameEvents {
 public:
  explicit UploadReader(StationMemory& memory) : memory_(memory) {}
  void listRequested(const Record& request) override {
    const auto plan = memory_.planUpload(request.offset, request.data[0], request.data[1]);
    if (!plan) return;
    uint8_t bytes[255];
    for (std::size_t sent = 0; sent < plan->total; sent += plan->chunkSize) {
      if (!memory_.readList(plan->start + sent, plan->chunkSize, bytes)) std::abort();  // planned bytes must be there
      const std::string chunk = MakeRecord(request.source, kPcStation, kChunkAckOffset, 0, RecordType::ListChunk,
                                           {bytes, plan->chunkSize});
      if (!CheckFrame(MakeFrame(chunk))) std::abort();
    }
  }
  void message(const char*, const char*) override {}

 private:
  StationMemory& memory_;
};

void Quiet(const char*, const char*, void*) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  SetMessageHandlerFn(&Quiet, nullptr);
  if (size < 2) return 0;
  // The first two bytes choose the registered list length, up to 640.
  const uint16_t listLength = uint16_t((data[0] << 8 | data[1]) % 641);
  std::vector<uint8_t> map(StationMemory::kMapSize);
  std::vector<uint8_t> list(listLength);
  StationMemory memory;
  memory.setMap(map.data());
  memory.setList(listLength ? list.data() : nullptr, listLength);
  UploadReader events(memory);

  FrameAssembler assembler;
  ReplyText reply;
  for (std::size_t i = 2; i < size; ++i) {
    if (data[i] == 0) continue;  // the port drops NULs
    switch (assembler.add(char(data[i]))) {
      case FrameAssembler::Step::More:
        continue;
      case FrameAssembler::Step::Overflow:
        assembler.clear();
        continue;
      case FrameAssembler::Step::Frame:
        break;
    }
    reply.clear();
    HandleFrame(assembler.frame(), memory, reply, events);
    if (reply.text().size() > ReplyText::kRoom) std::abort();
    assembler.clear();
  }
  return 0;
}
