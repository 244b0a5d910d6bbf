#pragma once
// Plays the unit behind the fake link for the transfer and upgrade tests: it
// reads the records the program queued, answers status reads, echoes commands,
// offers program, setup and fault log lists, and fetches the program's lists.
// A fetch takes a few ticks, as on the line; what the program queues meanwhile
// is lost, as the link library empties its queue when an upload ends.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "exchange/UnitStatus.h"
#include "tests/support/FakeLink.h"

namespace zelvane::testing {

struct PlayedCommand {
  uint8_t seq = 0;
  uint8_t code = 0;
  uint8_t p1 = 0;
  bool panel = false;  // sent as the short command record
};

struct FetchedList {
  int code = 0;                 // command that made the unit fetch (7, 9, 34)
  std::vector<uint8_t> bytes;   // the list as it stood when the upload ended
  bool changedDuringUpload = false;
};

class UnitPlayer {
 public:
  // Starts with whatever the program queues from now on.
  explicit UnitPlayer(FakeLink& link) : m_link(&link), m_next(link.sent().size()) {}

  UnitStatus status;       // what unit 0 reports
  UnitStatus panelStatus;  // what the operator panel (image of unit 1) reports
  bool answerReads = true;
  bool answerProbe = true;
  bool acknowledge = true;
  bool fetchLists = true;
  int uploadTicks = 2;  // plays an upload lasts
  bool keepFetched = true;  // false: fetched programs are lost (a spoiled line)
  int abandonFetches = 0;   // the next N fetches break off: the station's upload is abandoned
  // Fetches (counted from 0 in the order they begin) that meet trouble on the
  // line and that the unit gives up, yet it acknowledges every chunk: the
  // station's upload completes, marked troubled, and the unit keeps what it held.
  std::set<int> giveUpFetches;
  int fetchesBegun = 0;
  std::function<uint8_t(const PlayedCommand&)> result = [](const PlayedCommand&) { return 0; };

  std::map<int, std::vector<uint8_t>> programLists;  // offered for command 8
  std::vector<uint8_t> setupList;                    // command 10
  std::vector<uint8_t> faultLogList;                 // command 17
  int spoilNextLists = 0;  // offers whose byte sum is spoiled
  int staleNextPrograms = 0;  // program offers answered with the list before (a late repeat)
  // Offers are kept here instead of arriving at once, for a test that lets
  // them trickle in chunk by chunk.
  bool holdOffers = false;
  std::vector<uint8_t> heldOffer;

  std::vector<PlayedCommand> commands;
  std::vector<FetchedList> fetched;
  std::vector<std::string> lost;  // queued while an upload ran
  int offers = 0;

  // Handles everything queued since the last call.
  void play();
  bool uploading() const { return m_uploadLeft > 0; }
  std::vector<int> commandCodes() const;

 private:
  void handle(const std::string& record);
  void command(const PlayedCommand& c);
  void offer();
  void startUpload(int code);

  FakeLink* m_link;
  std::size_t m_next;
  int m_offerCode = 0;
  int m_offerParam = 0;
  int m_expectFetch = 0;
  int m_fetchAfterBlock = 0;
  int m_fetchProgram = 0;
  int m_uploadLeft = 0;
  uint8_t m_lastSeq = 0;
  uint8_t m_lastPanelSeq = 0;
  bool m_seenCommand[2] = {false, false};
  int m_uploadCode = 0;
  std::vector<uint8_t> m_uploadStart;
};

// A 640-byte list whose bytes sum to 0 and whose last byte is 1, filled with
// `seed` so lists can be told apart.
std::vector<uint8_t> ValidList(uint8_t seed);

}  // namespace zelvane::testing
