/*
 * Acts out the unit's side of the line, one tick for each call of play. Queued records go one by
 * one to handle, which answers reads directly and passes commands to command. A command that moves
 * a list only notes what is wanted; a later record then triggers offer or startUpload. While an
 * upload runs, play stops handling records and counts down until the list is taken. The position
 * m_next is shared by both paths, so a record is either handled or lost, never both.
 */
#include "tests/exchange/UnitPlayer.h"

#include <algorithm>
#include <cstdlib>

namespace zelvane::testing {
namespace {

// The caller must make sure pos lies within the text, since substr throws beyond the end; handle
// checks the record's length first.
uint8_t HexAt(const std::string& s, std::size_t pos) {
  return static_cast<uint8_t>(std::strtoul(s.substr(pos, 2).c_str(), nullptr, 16));
}

// A text shorter than the prefix simply compares unequal, so short records need no length check
// here.
bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

std::vector<uint8_t> ValidList(uint8_t seed) {
  std::vector<uint8_t> list(640, 0);
  for (std::size_t i = 0; i < 600; ++i) list[i] = static_cast<uint8_t>(seed + i);
  list[639] = 1;
  unsigned sum = 0;
  for (uint8_t b : list) sum += b;
  // Byte 638 is still 0 while the sum is taken, so storing the negated sum there brings the total
  // to 0 modulo 256. With seed 0 the sum is 69109, which is 245 modulo 256, and the byte becomes
  // 11.
  list[638] = static_cast<uint8_t>(-sum);
  return list;
}

std::vector<int> UnitPlayer::commandCodes() const {
  std::vector<int> codes;
  for (const auto& c : commands) codes.push_back(c.code);
  return codes;
}

void UnitPlayer::play() {
  const auto& sent = m_link->sent();
  if (m_uploadLeft > 0) {
    // Moving m_next past these records keeps them from being handled once the upload is over.
    for (; m_next < sent.size(); ++m_next) lost.push_back(sent[m_next]);
    if (--m_uploadLeft == 0) {
      if (abandonFetches > 0) {
        --abandonFetches;
        m_link->endUpload(false);
        return;
      }
      // startUpload has already counted this fetch, so its number from 0 is fetchesBegun - 1.
      if (giveUpFetches.count(fetchesBegun - 1)) {
        m_link->endUpload(true, true);
        return;
      }
      FetchedList f{m_uploadCode, m_link->readList(), false};
      // Comparing with the copy from the start reveals whether the program touched its list buffer
      // while the unit was still reading it.
      f.changedDuringUpload = f.bytes != m_uploadStart;
      if (m_uploadCode == 7 && keepFetched) {
        // The count only grows: with 2 programs held, fetching program 4 makes it 4, while
        // fetching program 1 leaves it at 2.
        status.programCount = std::max<uint8_t>(status.programCount, static_cast<uint8_t>(m_fetchProgram));
        programLists[m_fetchProgram] = f.bytes;  // offered back as it was taken
      }
      if (m_uploadCode == 9 && keepFetched) setupList = f.bytes;
      fetched.push_back(std::move(f));
      m_link->endUpload();
    }
    return;
  }
  // The loop stops as soon as a record starts an upload. Records queued behind it are left for the
  // next call, which counts them as lost.
  for (; m_next < sent.size() && m_uploadLeft == 0; ++m_next) handle(sent[m_next]);
}

void UnitPlayer::startUpload(int code) {
  m_uploadCode = code;
  m_uploadStart = m_link->readList();
  // The countdown begins with the next play, so uploadTicks must be at least 1 for the upload to
  // end.
  m_uploadLeft = uploadTicks;
  ++fetchesBegun;
  m_link->beginUpload();
}

void UnitPlayer::handle(const std::string& r) {
  if (r == ":010064F0008010") {
    if (answerProbe) {
      std::vector<uint8_t> probe(16, 0);
      probe[4] = 0x64;
      probe[5] = 0x10;
      m_link->writeUnitBytes(0, 0xF0, probe);
    }
  } else if (r == ":010064A0008030") {
    std::vector<uint8_t> block(0x30, 0);
    block[4] = 0x21;
    block[0x1B] = 2;  // something the unit keeps in its block
    m_link->writeUnitBytes(0, 0xA0, block);
  } else if (StartsWith(r, ":01006430808060") || (StartsWith(r, ":01") && r.size() == 15 &&
                                                  r.substr(5) == "6430808060")) {
    if (answerReads) {
      m_link->answerStatus(0, status);
      // Only the read addressed to 00 also brings the panel's status; any other address is
      // answered for unit 0 alone.
      if (r.substr(3, 2) == "00") m_link->answerStatus(1, panelStatus);
    }
  } else if (StartsWith(r, ":10") && r.substr(5, 4) == "64B0" && r.size() >= 13 + 16) {
    // Data starts at character 13 with byte B0, so 12 characters on is the sequence in B6, 14 on
    // the code in B7, and 4 on the first parameter in B2.
    command(PlayedCommand{HexAt(r, 13 + 12), HexAt(r, 13 + 14), HexAt(r, 13 + 4), false});
  } else if (StartsWith(r, ":10") && r.substr(5, 4) == "64C0") {
    if (m_fetchAfterBlock && fetchLists) startUpload(m_fetchAfterBlock);
    // Cleared even when fetchLists is off, so a later block can't start a fetch for an old
    // command.
    m_fetchAfterBlock = 0;
  } else if (StartsWith(r, ":026464B60000") && r.size() >= 17) {
    command(PlayedCommand{HexAt(r, 13), HexAt(r, 15), 0, true});
  } else if (StartsWith(r, ":10") && r.substr(5) == "6490000001000000000000000000028000000000") {
    if (m_expectFetch && fetchLists) startUpload(m_expectFetch);
    m_expectFetch = 0;
  } else if (StartsWith(r, ":02") && r.substr(5) == "649000701028") {
    offer();
  }
}

void UnitPlayer::command(const PlayedCommand& c) {
  // The control block goes out again and again; a command is new only with a
  // new sequence number.
  uint8_t& last = c.panel ? m_lastPanelSeq : m_lastSeq;
  // Unit and panel sequences are tracked apart, so the same number on both paths still counts as
  // two commands.
  if (m_seenCommand[c.panel] && last == c.seq) return;
  m_seenCommand[c.panel] = true;
  if (c.code == 0) return;  // a block without a command
  last = c.seq;
  commands.push_back(c);
  // Without acknowledgement the command is still recorded and acted on; only the echo is withheld.
  if (acknowledge) {
    UnitStatus& s = c.panel ? panelStatus : status;
    s.cmdEcho = c.seq;
    s.cmdResult = result(c);
  }
  switch (c.code) {
    // Nothing is sent yet. The list goes out when the program's list request reaches offer.
    case 8: case 10: case 17:
      m_offerCode = c.code;
      m_offerParam = c.p1;
      break;
    case 7:
      m_expectFetch = c.code;  // after the descriptor
      m_fetchProgram = c.p1;
      break;
    case 9:
      m_fetchAfterBlock = 9;  // once the rest of the block is in
      break;
    case 34:
      if (!c.panel)
        m_expectFetch = 34;  // the control unit waits for the descriptor
      else if (fetchLists)
        startUpload(34);  // the panel's command comes alone
      break;
    case 6:
      status.runningProgram = c.p1;
      break;
    default:
      break;
  }
}

void UnitPlayer::offer() {
  std::vector<uint8_t> list;
  if (m_offerCode == 8) {
    int position = m_offerParam;
    // Asked for program 3 while list 2 is held, a stale answer delivers list 2. Without a list
    // before it, the count is kept for a later offer.
    if (staleNextPrograms > 0 && programLists.count(position - 1)) {
      --staleNextPrograms;
      --position;
    }
    auto it = programLists.find(position);
    list = it != programLists.end() ? it->second : ValidList(static_cast<uint8_t>(m_offerParam));
  } else if (m_offerCode == 10) {
    list = setupList.empty() ? ValidList(0xA0) : setupList;
  } else if (m_offerCode == 17) {
    list = faultLogList.empty() ? ValidList(0xF0) : faultLogList;
    // The newest entry carries the sequence the status reports.
    list[36] = static_cast<uint8_t>(status.faultLogSeq >> 8);
    list[37] = static_cast<uint8_t>(status.faultLogSeq);
  } else {
    return;
  }
  ++offers;
  if (spoilNextLists > 0) {
    --spoilNextLists;
    // Flipping bits with a nonzero mask always changes the byte, so a list that summed to 0 no
    // longer does.
    list[500] ^= 0x5A;
  }
  if (holdOffers) {
    // A held list already counts in offers and is already spoiled if that was asked for.
    heldOffer = list;
    return;
  }
  m_link->writeList(list);
}

}  // namespace zelvane::testing
