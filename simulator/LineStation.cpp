#include "simulator/LineStation.h"

namespace unitsim {

using namespace serialbridge;

namespace {

// Before fetching a list, the unit waits until the station's answers carry
// no queued records (its send queue is empty), so that the station's queue,
// which it empties after serving a list, holds nothing that would be lost.
// It does not wait longer than this.
constexpr Millis kFetchGate = 1500;
constexpr std::size_t kMaxPassOn = 32;
constexpr int kPollEvery = 8;            // one "#" poll among this many idle frames
constexpr Millis kPollRetryAfter = 30000;

bool IdleText(std::string_view body) { return body == "[]" || body == "[*]" || body == "*]" || body == "#"; }

}  // namespace

LineMember* LineStation::memberAt(uint8_t address) const {
  for (LineMember* m : members_)
    if (m->address() == address) return m;
  return nullptr;
}

std::string LineStation::nextFrame(Millis now) {
  for (LineMember* m : members_) m->tick(now);
  answerTimeout_ = kAnswerTimeout;
  sentIdle_ = false;
  sentPoll_ = false;
  ++counters_.framesSent;

  // A chunk the station repeated after we had finished with it: the station
  // waits for exactly this acknowledgement and nothing else.
  if (!chunkAckDue_.empty()) {
    std::string frame = MakeFrame(chunkAckDue_);
    chunkAckDue_.clear();
    answerTimeout_ = kShortTimeout;
    return frame;
  }
  if (download_.active()) {
    if (finalAckDue_) {
      finalAckDue_ = false;
      std::string frame = MakeFrame(download_.lastAck());
      download_.finish();
      fetcher_ = nullptr;
      answerTimeout_ = kShortTimeout;  // the station empties its queue and may say nothing
      return frame;
    }
    if (download_.started()) return MakeFrame(download_.lastAck());
    const char mark = mark_;
    mark_ = 0;
    return MakeFrame(download_.requestRecord(), mark);
  }
  if (upload_.active()) {
    const char mark = mark_;
    mark_ = 0;
    return MakeFrame(upload_.chunkRecord(), mark);
  }
  return buildNormalFrame(now);
}

std::string LineStation::buildNormalFrame(Millis now) {
  if (answers_.empty()) {
    for (LineMember* m : members_) {
      const auto wish = m->wantsFetch(now);
      if (!wish) continue;
      if (fetchWishSince_ < 0) fetchWishSince_ = now;
      if (!answerHadRecords_ || now - fetchWishSince_ >= kFetchGate) {
        fetchWishSince_ = -1;
        download_.start(m->address(), wish->from, wish->descriptorOffset, wish->purpose);
        fetcher_ = m;
        const char mark = mark_;
        mark_ = 0;
        return MakeFrame(download_.requestRecord(), mark);
      }
      break;
    }
  }

  std::string records;
  int count = 0;
  bool expectsAnswer = false;
  lastOwnSent_.clear();
  auto fill = [&](std::deque<std::string>& queue, bool own) {
    while (!queue.empty() && count < kMaxRecordsPerFrame &&
           records.size() + queue.front().size() + 3 <= kMaxFrameChars) {
      Record r;
      if (own && DecodeRecord(queue.front(), r) && r.destination == kPcStation) expectsAnswer = true;
      if (own) lastOwnSent_.push_back(queue.front());
      records += queue.front();
      queue.pop_front();
      ++count;
    }
  };
  fill(answers_, true);
  fill(passOn_, false);

  const char mark = mark_;
  mark_ = 0;
  if (count > 0) {
    idleFrames_ = 0;
    if (!expectsAnswer) answerTimeout_ = kShortTimeout;
    return MakeFrame(records, mark);
  }
  if (mark) {
    idleFrames_ = 0;
    return MakeFrame("", mark);
  }
  sentIdle_ = true;
  if (!pollsAnswered_ && now >= pollsRetryAt_) pollsAnswered_ = true;  // try polls again now and then
  if (pollsAnswered_ && ++idleFrames_ % kPollEvery == 0) {
    sentPoll_ = true;
    return "#";
  }
  return "[]";
}

void LineStation::onFrame(std::string_view frame, Millis now) {
  ++counters_.framesReceived;
  if (sentPoll_) pollsAnswered_ = true;
  answerHadRecords_ = false;

  std::string body(frame);
  const char mark = FrameMark(frame);
  if (mark == '?') {
    ++counters_.rejections;
    body.erase(1, 1);  // what follows the rejection is still read
    if (!upload_.active() && !download_.active() && !requeued_) {
      // Our last frame did not arrive intact: send its records again, once.
      for (auto it = lastOwnSent_.rbegin(); it != lastOwnSent_.rend(); ++it) answers_.push_front(*it);
      requeued_ = true;
    }
  } else {
    requeued_ = false;
  }

  idle_ = sentIdle_ && IdleText(body);
  const int ackedBefore = upload_.chunksAcknowledged();
  const bool wasFetching = download_.active() && !finalAckDue_;
  const std::string ackBefore = download_.lastAck();

  if (!IdleText(body) && body != "[]") {
    if (!CheckFrame(body)) {
      ++counters_.badFrames;
      mark_ = '?';
    } else {
      handleRecords(body, now);
    }
  }

  if (upload_.active() || uploader_) {
    if (upload_.chunksAcknowledged() == ackedBefore && upload_.active()) {
      if (!upload_.retry()) uploader_ = nullptr;
    } else if (!upload_.active()) {
      ++counters_.listsSent;
      uploader_ = nullptr;
    }
  }
  if (wasFetching && download_.active() && !finalAckDue_ && download_.lastAck() == ackBefore) {
    // No new chunk: the same acknowledgement (or the request) goes again.
    if (!download_.retry()) finishDownload(now);
  }
}

void LineStation::handleRecords(std::string_view frame, Millis now) {
  std::size_t pos = 0;
  Record record;
  while (NextRecord(frame, pos, record)) {
    answerHadRecords_ = true;
    dispatch(record, now);
  }
}

void LineStation::dispatch(const Record& record, Millis now) {
  // Our own records coming back round the ring end here.
  if (memberAt(record.source)) return;
  LineMember* target = memberAt(record.destination);

  if (target && record.type == RecordType::ChunkAck) {
    if (upload_.active() && target == uploader_ && record.source == upload_.requester())
      upload_.acknowledge(record.sequence);
    return;
  }
  if (target && record.type == RecordType::ListChunk) {
    if (download_.active() && target == fetcher_ && !finalAckDue_ && record.source == download_.from()) {
      download_.take(record);
      if (download_.gotFinal()) finishDownload(now);
    } else {
      chunkAckDue_ = MakeChunkAck(record.source, target->address(), record.sequence);
    }
    return;
  }
  if (target && record.type == RecordType::ListRequest) {
    mark_ = '*';
    if (upload_.active()) return;  // one list at a time; the station asks again
    const auto list = target->offeredList();
    if (list && upload_.start(target->address(), record.source, record.offset, *list, record.data[0],
                              record.data[1]))
      uploader_ = target;
    return;
  }

  std::vector<std::string> out;
  bool taken = false;
  if (target) {
    taken = target->handle(record, out, now);
  } else {
    for (LineMember* m : members_)
      if (m->takesAlso(record)) taken = m->handle(record, out, now) || taken;
    passOn_.emplace_back(record.text);
    ++counters_.recordsPassed;
    while (passOn_.size() > kMaxPassOn) passOn_.pop_front();
  }
  for (std::string& s : out) answers_.push_back(std::move(s));
  if (taken) mark_ = '*';
}

void LineStation::finishDownload(Millis now) {
  LineMember* member = fetcher_;
  std::string why;
  if (download_.gotFinal() && download_.whole(why)) {
    ++counters_.listsFetched;
    finalAckDue_ = true;  // the last acknowledgement still goes out
    if (member) member->fetched(download_.purpose(), download_.list(), {}, now);
    return;
  }
  if (why.empty()) why = "the station stopped sending the list";
  if (download_.gotFinal()) {
    finalAckDue_ = true;
  } else {
    download_.finish();
    fetcher_ = nullptr;
  }
  if (member) member->fetched(download_.purpose(), std::nullopt, why, now);
}

void LineStation::onSilence(Millis now) {
  ++counters_.silences;
  answerHadRecords_ = false;
  idle_ = false;
  if (sentPoll_) {
    pollsAnswered_ = false;
    pollsRetryAt_ = now + kPollRetryAfter;
  }
  if (upload_.active()) {
    if (!upload_.retry()) uploader_ = nullptr;
    return;
  }
  if (download_.active() && !finalAckDue_) {
    if (!download_.retry()) finishDownload(now);
  }
}

}  // namespace unitsim
