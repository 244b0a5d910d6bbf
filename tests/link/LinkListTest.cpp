// Lists over the line: downloads into the list buffer with ListSts, uploads
// of the list buffer with their exact acknowledgements, re-sends and ends.
#include "LinkFixture.h"

#include <thread>

using namespace serialbridge;

namespace {

std::vector<uint8_t> Filled(uint8_t value, std::size_t n = 16) { return std::vector<uint8_t>(n, value); }

std::string Chunk(uint8_t sender, uint8_t sequence, std::vector<uint8_t> bytes) {
  return MakeFrame(Rec(0x64, sender, 0x90, sequence, RecordType::ListChunk, std::move(bytes)));
}

class ListLink : public LinkFixture {
 protected:
  // The upload counters run for the library's lifetime; a test counts from
  // where they stood when it began.
  void SetUp() override {
    LinkFixture::SetUp();
    doneBefore_ = ListUploadsDone();
    completedBefore_ = ListUploadsCompleted();
    startedBefore_ = ListUploadsStarted();
    troubledBefore_ = ListUploadsTroubled();
  }
  int32_t UploadsStarted() const { return ListUploadsStarted() - startedBefore_; }
  int32_t UploadsTroubled() const { return ListUploadsTroubled() - troubledBefore_; }
  int32_t UploadsDone() const { return ListUploadsDone() - doneBefore_; }
  int32_t UploadsCompleted() const { return ListUploadsCompleted() - completedBefore_; }
  bool WaitForUploads(int32_t count) {
    for (int i = 0; i < 400; ++i) {
      if (UploadsDone() == count) return true;
      std::this_thread::sleep_for(5ms);
    }
    return false;
  }
  void PutDescriptor(uint8_t at, uint16_t first, uint16_t second) {
    SetMapByte(at + 8, uint8_t(first >> 8));
    SetMapByte(at + 9, uint8_t(first));
    SetMapByte(at + 14, uint8_t(second >> 8));
    SetMapByte(at + 15, uint8_t(second));
  }
  std::string QueueRecord() {
    char text[32] = ":010064F0008010";
    EXPECT_EQ(SendPkt(text), 1);
    return text;
  }

  int32_t doneBefore_ = 0;
  int32_t completedBefore_ = 0;
  int32_t startedBefore_ = 0;
  int32_t troubledBefore_ = 0;
};

TEST_F(ListLink, DownloadStoresEachChunkOnceAndCountsProgress) {
  ASSERT_EQ(ListSts(1), 0);
  EXPECT_EQ(unit.exchange(Chunk(0x10, 0x00, Filled(0xA0))), "[*:0010649000A05C]");
  EXPECT_EQ(unit.exchange(Chunk(0x10, 0x01, Filled(0xA1))), "[*" + MakeChunkAck(0x10, 0x64, 0x01) + "]");
  EXPECT_EQ(unit.exchange(Chunk(0x10, 0x01, Filled(0xEE))), "[*" + MakeChunkAck(0x10, 0x64, 0x01) + "]")
      << "a repeated chunk is acknowledged again";
  EXPECT_EQ(unit.exchange(Chunk(0x10, 0x02, Filled(0xA2))), "[*" + MakeChunkAck(0x10, 0x64, 0x02) + "]");
  EXPECT_EQ(ListSts(0), 3);
  EXPECT_EQ(unit.exchange(Chunk(0x2F, 0xFF, Filled(0xAF))), "[*" + MakeChunkAck(0x2F, 0x64, 0xFF) + "]");
  EXPECT_EQ(ListSts(0), 255);
  EXPECT_EQ(unit.exchange(Chunk(0x10, 0x00, Filled(0x55))), "[*:0010649000A05C]");

  for (std::size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(ListByte(i), 0xA0);
    EXPECT_EQ(ListByte(16 + i), 0xA1) << "the repeat was not stored";
    EXPECT_EQ(ListByte(32 + i), 0xA2);
    EXPECT_EQ(ListByte(624 + i), 0xAF) << "the final chunk lands at 624";
    EXPECT_EQ(ListByte(48 + i), 0x00);
  }
  EXPECT_EQ(ListSts(1), 255);
  EXPECT_EQ(ListSts(0), 0);
}

// After the caller's reset only the start of a new list counts: the final
// chunk of the list before, repeated because our acknowledgement was lost,
// and the tail of a list the caller gave up on are acknowledged, as the unit
// needs, but stored nowhere and complete nothing.
TEST_F(ListLink, LateChunksOfAnEarlierListCompleteNothing) {
  ListSts(1);
  unit.exchange(Chunk(0x10, 0x00, Filled(0x11)));
  unit.exchange(Chunk(0x10, 0xFF, Filled(0x1F)));
  ASSERT_EQ(ListSts(1), 255);

  EXPECT_EQ(unit.exchange(Chunk(0x10, 0xFF, Filled(0xEE))), "[*" + MakeChunkAck(0x10, 0x64, 0xFF) + "]");
  EXPECT_EQ(ListSts(0), 0) << "a repeated final chunk is not a new list";
  EXPECT_EQ(unit.exchange(Chunk(0x10, 0x05, Filled(0xEE))), "[*" + MakeChunkAck(0x10, 0x64, 0x05) + "]");
  EXPECT_EQ(ListSts(0), 0) << "a chunk from the middle of a list is not its start";
  EXPECT_EQ(ListByte(624), 0x1F);
  EXPECT_EQ(ListByte(80), 0x00);

  unit.exchange(Chunk(0x10, 0x00, Filled(0x21)));
  EXPECT_EQ(ListSts(0), 1);
  unit.exchange(Chunk(0x10, 0x02, Filled(0xEE)));
  EXPECT_EQ(ListSts(0), 1) << "a gap is not filled by a later chunk";
  unit.exchange(Chunk(0x10, 0x01, Filled(0x22)));
  unit.exchange(Chunk(0x10, 0xFF, Filled(0x2F)));
  EXPECT_EQ(ListSts(0), 255);
  EXPECT_EQ(ListByte(0), 0x21);
  EXPECT_EQ(ListByte(16), 0x22);
  EXPECT_EQ(ListByte(32), 0x00);
  EXPECT_EQ(ListByte(624), 0x2F);
}

TEST_F(ListLink, DownloadNeverWritesPastTheRegisteredLength) {
  NewList(list(), 100);
  ListSts(1);
  for (uint8_t n = 0; n < 6; ++n) unit.exchange(Chunk(0x10, n, Filled(0xC0)));
  EXPECT_EQ(unit.exchange(Chunk(0x10, 0x06, Filled(0xC6))), "[*" + MakeChunkAck(0x10, 0x64, 0x06) + "]");
  EXPECT_EQ(unit.exchange(Chunk(0x10, 0xFF, Filled(0xCF))), "[*" + MakeChunkAck(0x10, 0x64, 0xFF) + "]");
  for (std::size_t i = 96; i < 100; ++i) EXPECT_EQ(ListByte(i), 0xC6);
  for (std::size_t i = 100; i < kListSize; ++i) ASSERT_EQ(ListByte(i), 0x00) << i;
}

TEST_F(ListLink, UploadSendsChunksUntilEachExactAcknowledgement) {
  for (std::size_t i = 0; i < kListSize; ++i) SetListByte(i, uint8_t(i * 3 + 1));
  PutDescriptor(0x40, 0x0010, 0x0020);  // starts at 0x30
  auto listBytes = [&](std::size_t from) {
    std::vector<uint8_t> bytes;
    for (std::size_t i = 0; i < 16; ++i) bytes.push_back(ListByte(from + i));
    return bytes;
  };
  auto chunk = [&](uint8_t sequence, std::size_t from) {
    return MakeFrame(Rec(0x10, 0x64, 0x90, sequence, RecordType::ListChunk, listBytes(from)));
  };
  QueueRecord();
  ASSERT_EQ(UploadsDone(), 0);

  EXPECT_EQ(unit.exchange(MakeFrame(Rec(0x64, 0x10, 0x40, 0, RecordType::ListRequest, {16, 3}))), chunk(0x00, 0x30));
  // Anything but the exact acknowledgement travels on; after five the chunk comes again.
  const std::string notTheAck[] = {"[]", "[*:0064109000A05C]", "[:0064109001A05B]",
                                   "[:0064119000A05B]", MakeFrame(Rec(0x2F, 0x10, 0x00, 0, 0x80, {1}))};
  for (const std::string& frame : notTheAck) EXPECT_EQ(unit.exchange(frame), frame);
  EXPECT_EQ(unit.receive(), chunk(0x00, 0x30)) << "re-sent with the same number";

  EXPECT_EQ(unit.exchange("[:0064109000A05C]"), chunk(0x01, 0x40));
  EXPECT_EQ(unit.exchange(MakeFrame(MakeChunkAck(0x64, 0x10, 0x01))), chunk(0xFF, 0x50)) << "the last is FF";
  unit.send(MakeFrame(MakeChunkAck(0x64, 0x10, 0xFF)));
  ASSERT_TRUE(WaitForUploads(1));
  EXPECT_EQ(UploadsCompleted(), 1);
  EXPECT_EQ(unit.exchange("[]"), "[]") << "the queue was emptied at the end of the upload";
}

// An upload is counted as begun at once, and at its end as troubled when any
// chunk had to wait for more than its first answer: a requester that gave up
// its fetch acknowledges the rest without keeping it, so a completed upload
// that met trouble is one whose list the caller cannot trust.
TEST_F(ListLink, UploadsBegunAndTroubledAreCounted) {
  PutDescriptor(0x40, 0x0000, 0x0000);
  const auto chunk = [](uint8_t sequence) {
    return MakeFrame(Rec(0x10, 0x64, 0x90, sequence, RecordType::ListChunk, Filled(0)));
  };
  const auto ack = [](uint8_t sequence) { return MakeFrame(MakeChunkAck(0x64, 0x10, sequence)); };
  const std::string request = MakeFrame(Rec(0x64, 0x10, 0x40, 0, RecordType::ListRequest, {16, 2}));

  EXPECT_EQ(unit.exchange(request), chunk(0x00));
  EXPECT_EQ(UploadsStarted(), 1) << "begun before its first chunk is answered";
  EXPECT_EQ(UploadsDone(), 0);
  EXPECT_EQ(unit.exchange(ack(0x00)), chunk(0xFF));
  unit.send(ack(0xFF));
  ASSERT_TRUE(WaitForUploads(1));
  EXPECT_EQ(UploadsTroubled(), 0) << "a clean upload";

  EXPECT_EQ(unit.exchange(request), chunk(0x00));
  EXPECT_EQ(unit.exchange(ack(0x00)), chunk(0xFF));
  EXPECT_EQ(unit.exchange(ack(0x00)), ack(0x00)) << "a repeated acknowledgement travels on";
  unit.send(ack(0xFF));
  ASSERT_TRUE(WaitForUploads(2));
  EXPECT_EQ(UploadsCompleted(), 2);
  EXPECT_EQ(UploadsStarted(), 2);
  EXPECT_EQ(UploadsTroubled(), 1) << "completed, but not cleanly";
}

// A list of one chunk: that chunk is the last, so it is numbered FF.
TEST_F(ListLink, PanelUploadEndsWithItsReadRequest) {
  PutDescriptor(0x20, 0x0000, 0x0000);
  EXPECT_EQ(unit.exchange(MakeFrame(Rec(0x64, 0x2F, 0x20, 0, RecordType::ListRequest, {8, 1}))),
            MakeFrame(Rec(0x2F, 0x64, 0x90, 0xFF, RecordType::ListChunk, Filled(0, 8))));
  EXPECT_EQ(unit.exchange(MakeFrame(MakeChunkAck(0x64, 0x2F, 0xFF))), "[:012F644C0080049C]");
  ASSERT_TRUE(WaitForUploads(1));
  EXPECT_EQ(UploadsCompleted(), 1);
}

TEST_F(ListLink, SilentRequesterIsGivenUpAfterThreeRounds) {
  PutDescriptor(0x20, 0x0000, 0x0000);
  const std::string queued = QueueRecord();
  const std::string chunk0 = MakeFrame(Rec(0x2F, 0x64, 0x90, 0x00, RecordType::ListChunk, Filled(0)));
  EXPECT_EQ(unit.exchange(MakeFrame(Rec(0x64, 0x2F, 0x20, 0, RecordType::ListRequest, {16, 2}))), chunk0);
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 5; ++i) EXPECT_EQ(unit.exchange("[]"), "[]");
    if (round < 2) EXPECT_EQ(unit.receive(), chunk0) << "round " << round;
  }
  ASSERT_TRUE(WaitForUploads(1));
  EXPECT_EQ(UploadsCompleted(), 0) << "an abandoned upload ended but did not complete";
  EXPECT_EQ(unit.receive(300ms), "") << "no read request after an abandoned upload";
  EXPECT_EQ(unit.exchange("[]"), "[]") << "the line is answered again, the queue is empty";
}

TEST_F(ListLink, CloseDoesNotWaitForAnUnfinishedUpload) {
  PutDescriptor(0x20, 0x0000, 0x0000);
  EXPECT_FALSE(unit.exchange(MakeFrame(Rec(0x64, 0x10, 0x20, 0, RecordType::ListRequest, {16, 40}))).empty());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Close(), 1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s) << "not the 45 s of unanswered rounds";
  EXPECT_EQ(UploadsDone(), 1);
  EXPECT_EQ(UploadsCompleted(), 0);
}

TEST_F(ListLink, UploadRequestsOutsideTheListAreIgnored) {
  struct Case { const char* name; uint8_t descriptor; uint16_t start; std::vector<uint8_t> data; };
  const Case cases[] = {
      {"reaches past the list", 0x20, 0x0270, {16, 2}},
      {"start alone past the list", 0x20, 0xFFFF, {1, 1}},
      {"chunk size 0", 0x20, 0, {0, 4}},
      {"chunk count 0", 0x20, 0, {16, 0}},
      {"descriptor leaves the own area", 0xF8, 0, {16, 1}},
      {"no chunk count given", 0x20, 0, {16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.descriptor + 15 < 256) PutDescriptor(c.descriptor, c.start, 0);
    EXPECT_EQ(unit.exchange(MakeFrame(Rec(0x64, 0x10, c.descriptor, 0, RecordType::ListRequest, c.data)), 200ms), "");
    EXPECT_EQ(UploadsDone(), 0);
  }
  EXPECT_EQ(unit.exchange("[]"), "[]");
}

}  // namespace

namespace {

// A caller may free its list once the link is closed. A reopened link must
// write nothing into it, nor into the old map, before it is given new ones; its
// upload counters go on from where they stood, so that a transfer which
// compares them with an earlier reading cannot take a reopen for an upload.
TEST_F(ListLink, ReopenedLinkForgetsTheOldMapAndListAndKeepsCounting) {
  PutDescriptor(0x20, 0x0000, 0x0000);
  unit.exchange(MakeFrame(Rec(0x64, 0x10, 0x20, 0, RecordType::ListRequest, {16, 1})));
  unit.send(MakeFrame(MakeChunkAck(0x64, 0x10, 0xFF)));
  ASSERT_TRUE(WaitForUploads(1));
  ASSERT_EQ(Close(), 1);
  EXPECT_EQ(SendReg(0x30), -1) << "no port";

  std::vector<uint8_t> newMap(kMapSize, 0);
  ASSERT_EQ(OpenPort(0), 1);
  ASSERT_EQ(InitComPort(19200, 0), 1);
  NewMap(newMap.data());
  Synchronise();
  EXPECT_EQ(UploadsDone(), 1);
  EXPECT_EQ(UploadsCompleted(), 1);

  ListSts(1);
  EXPECT_EQ(unit.exchange(Chunk(0x10, 0x00, Filled(0x77))), "[*:0010649000A05C]");
  EXPECT_EQ(unit.exchange(MakeFrame(Rec(0x64, 0x10, 0x30, 0, RecordType::DataWrite, {0x42}))), "[*]");
  EXPECT_EQ(ListByte(0), 0x00) << "the old list was written after Close";
  EXPECT_EQ(MapByte(256 + 0x30), 0x00) << "the old map was written after Close";
  EXPECT_EQ(std::atomic_ref<uint8_t>(newMap[256 + 0x30]).load(), 0x42);
  ASSERT_EQ(Close(), 1);
}

}  // namespace
