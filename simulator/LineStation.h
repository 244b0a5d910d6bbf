#pragma once
// The master end of a point-to-point line: decides the next frame to send,
// takes apart the station's answer, hands records to the members this
// program plays (control unit, operator panel), passes records meant for
// others along as a ring would, keeps the token going with "[]" frames and
// "#" polls, and runs list uploads and fetches chunk by chunk.
// It does no I/O: the caller sends what nextFrame() returns and feeds back
// the answer (onFrame) or its absence (onSilence).

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "simulator/LineMember.h"
#include "simulator/ListTransfer.h"

namespace unitsim {

struct LineCounters {
  uint32_t framesSent = 0;
  uint32_t framesReceived = 0;
  uint32_t badFrames = 0;      // answers that failed the check
  uint32_t rejections = 0;     // our frames the station rejected with "?"
  uint32_t silences = 0;       // no answer in time
  uint32_t lateAnswers = 0;    // answers that came after their time-out, dropped
  uint32_t recordsPassed = 0;  // records passed along for other stations
  uint32_t listsSent = 0;
  uint32_t listsFetched = 0;
};

class LineStation {
 public:
  static constexpr Millis kAnswerTimeout = 1000;
  // After frames the station may rightly leave unanswered (the end of a list
  // it sent, records that only travel round the ring).
  static constexpr Millis kShortTimeout = 150;
  static constexpr std::size_t kMaxFrameChars = 1000;  // the station reads frames below 1024
  static constexpr int kMaxRecordsPerFrame = 3;        // the station handles three per frame

  void addMember(LineMember* member) { members_.push_back(member); }

  std::string nextFrame(Millis now);
  void onFrame(std::string_view frame, Millis now);
  void onSilence(Millis now);
  // How long to wait for the answer to the frame just sent.
  Millis answerTimeout() const { return answerTimeout_; }
  // Whether the last exchange was idle both ways (the caller may pause).
  bool idle() const { return idle_; }

  const LineCounters& counters() const { return counters_; }
  void countLateAnswers(std::size_t n) { counters_.lateAnswers += uint32_t(n); }
  bool listInProgress() const { return upload_.active() || download_.active(); }
  // Whether the station answers "#" polls; learnt from its answers.
  bool stationAnswersPolls() const { return pollsAnswered_; }

 private:
  LineMember* memberAt(uint8_t address) const;
  void handleRecords(std::string_view frame, Millis now);
  void dispatch(const Record& record, Millis now);
  std::string buildNormalFrame(Millis now);
  void finishDownload(Millis now);

  std::vector<LineMember*> members_;
  std::deque<std::string> answers_;   // our own records to send
  std::deque<std::string> passOn_;    // records travelling on to others
  std::vector<std::string> lastOwnSent_;
  bool requeued_ = false;
  char mark_ = 0;
  bool answerHadRecords_ = false;
  bool idle_ = false;
  bool sentIdle_ = false;
  bool sentPoll_ = false;
  bool pollsAnswered_ = true;
  Millis pollsRetryAt_ = 0;
  int idleFrames_ = 0;
  Millis answerTimeout_ = kAnswerTimeout;
  Millis fetchWishSince_ = -1;

  ListUpload upload_;
  LineMember* uploader_ = nullptr;
  ListDownload download_;
  LineMember* fetcher_ = nullptr;
  std::string chunkAckDue_;      // a repeated chunk outside a fetch: acknowledge it again
  bool finalAckDue_ = false;

  LineCounters counters_;
};

}  // namespace unitsim
