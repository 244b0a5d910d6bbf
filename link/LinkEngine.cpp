// The link thread's cycle and the list upload.
#include "link/LinkEngine.h"

#include "link/FrameReceiver.h"
#include "link/LinkMessages.h"
#include "link/PortHolder.h"
#include "link/SendQueue.h"
#include "link/StationMemory.h"

namespace serialbridge {

LinkEngine::LinkEngine(LinkShared shared) : shared_(shared) {}

LinkEngine::~LinkEngine() { stop(); }

void LinkEngine::start() {
  if (thread_.joinable()) return;
  running_.store(true, std::memory_order_release);
  thread_ = std::thread([this] { run(); });
}

void LinkEngine::stop() {
  {
    std::lock_guard lock(wakeMutex_);
    running_.store(false, std::memory_order_release);
  }
  wake_.notify_all();
  {
    std::lock_guard lock(portMutex_);
    if (port_) port_->interrupt();
  }
  if (thread_.joinable()) thread_.join();
}

void LinkEngine::run() {
  frame_.reserve(SendQueue::kSlotSize);
  outgoing_.reserve(2 * SendQueue::kSlotSize);
  alive_ = true;
  lastGood_ = Clock::now();
  bool first = true;
  while (running()) {
    cycle(first);
    first = false;
    pause(kCyclePause);
  }
  std::lock_guard lock(portMutex_);
  port_.reset();
}

void LinkEngine::cycle(bool first) {
  {
    std::shared_ptr<SerialPort> port = shared_.ports.get();
    std::lock_guard lock(portMutex_);
    port_ = std::move(port);
    if (!running() && port_) port_->interrupt();  // stop() came between the check and here
  }
  if (first && port_) port_->discardInput();  // what waited before we started is stale

  reply_.clear();
  if ((shared_.memory.ownByte(StationMemory::kPollAnswerByte) >> 4) == 1) shared_.pollAnswer.store(true);
  // Only a frame that fails the check ends "alive"; a silent line keeps the bit.
  if (alive_) {
    shared_.memory.setLinkAlive(true);
  } else if (Clock::now() - lastGood_ > kAliveHold) {
    shared_.memory.setLinkAlive(false);
  }

  if (receive(frame_)) {
    const FrameVerdict verdict = HandleFrame(frame_, shared_.memory, reply_, *this);
    if (verdict != FrameVerdict::Bad) shared_.counters.soundFrame();
    switch (verdict) {
      case FrameVerdict::Idle:
        idleDue_ = true;
        break;
      case FrameVerdict::Poll:
        if (shared_.pollAnswer.load()) pollDue_ = true;
        break;
      case FrameVerdict::Bad:
        alive_ = false;
        shared_.counters.checksumFailed();
        break;
      case FrameVerdict::Good:
        alive_ = true;
        lastGood_ = Clock::now();
        break;
    }
  }
  sendEndOfCycle();
}

bool LinkEngine::receive(std::string& frame) {
  if (port_) return receiveCounted(frame);
  // No port: nothing can arrive; wait out the frame time quietly.
  pause(kFrameTimeLimit);
  return false;
}

bool LinkEngine::receiveCounted(std::string& frame) {
  if (!ReceiveFrame(*port_, frame)) return false;
  shared_.counters.framesReceived.fetch_add(1, std::memory_order_relaxed);
  return true;
}

bool LinkEngine::write(std::string_view text) {
  if (!port_) return false;
  if (!port_->write(text)) {
    shared_.counters.writesFailed.fetch_add(1, std::memory_order_relaxed);
    return false;
  }
  shared_.counters.framesSent.fetch_add(1, std::memory_order_relaxed);
  return true;
}

void LinkEngine::sendEndOfCycle() {
  if (shared_.queue.takeFirst(outgoing_)) {
    // A due poll or idle answer waits for a cycle with nothing queued.
    const std::size_t prefix = reply_.empty() ? 1 : reply_.text().size();
    outgoing_.insert(0, reply_.empty() ? std::string_view("[") : std::string_view(reply_.text()));
    // The device may be away for a moment (an adapter pulled and plugged in
    // again): the port opens it again by itself, and the record waits for
    // that instead of being lost with the write. The answer to this cycle's
    // frame is not kept: it is stale by then.
    if (!write(outgoing_)) shared_.queue.putBack(std::string_view(outgoing_).substr(prefix));
    return;
  }
  if (!reply_.empty()) {
    outgoing_ = reply_.text();
    outgoing_ += ']';
    write(outgoing_);
    return;
  }
  if (pollDue_) write("[]");
  if (idleDue_) write("[]");
  pollDue_ = idleDue_ = false;
}

void LinkEngine::pause(std::chrono::milliseconds time) {
  std::unique_lock lock(wakeMutex_);
  wake_.wait_for(lock, time, [this] { return !running(); });
}

void LinkEngine::listRequested(const Record& request) {
  const auto plan = shared_.memory.planUpload(request.offset, request.data[0], request.data[1]);
  if (!plan || !port_) return;
  const uint8_t requester = request.source;
  const uint8_t size = plan->chunkSize;
  uint16_t total = plan->total;
  std::size_t sent = 0;
  // The last chunk of a list is always numbered FF, also when it is the only one.
  uint8_t sequence = total == size ? kFinalChunk : 0;
  int unansweredRounds = 0;
  uint8_t bytes[255];
  std::string chunk, expected, frame;

  while (total != 0 && running()) {
    if (!shared_.memory.readList(plan->start + sent, size, bytes)) break;  // the list was replaced
    chunk = MakeFrame(MakeRecord(requester, kPcStation, kChunkAckOffset, sequence, RecordType::ListChunk, {bytes, size}));
    expected = MakeFrame(MakeChunkAck(kPcStation, requester, sequence));
    port_->discardInput();
    write(chunk);
    bool answered = false;
    for (int wait = 0; wait < kAckWaits && running(); ++wait) {
      if (!receiveCounted(frame)) continue;
      if (frame == expected) {
        shared_.counters.soundFrame();
        answered = true;
        break;
      }
      write(frame);  // not ours to answer: it travels on
    }
    if (answered) {
      total = uint16_t(total - size);
      sent += size;
      sequence = total == size ? kFinalChunk : uint8_t(sequence + 1);
      unansweredRounds = 0;
    } else if (++unansweredRounds == kUnansweredRounds) {
      break;  // the requester has gone away; free the line and the list buffer
    }
  }

  // The send queue is emptied before the count grows, so a caller that sees
  // the count grow can queue new records without losing them.
  shared_.queue.clear();
  port_->discardInput();
  if (total == 0 && requester == kPanelStation) write("[:012F644C0080049C]");
  if (total == 0) shared_.uploadsCompleted.fetch_add(1);
  shared_.uploadsDone.fetch_add(1);
  pause(kCyclePause);
}

void LinkEngine::message(const char* title, const char* text) { ShowMessage(title, text); }

}  // namespace serialbridge
