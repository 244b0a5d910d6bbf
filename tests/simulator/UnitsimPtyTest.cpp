// unitsim driven by the real SerialBridge over a pseudo-terminal: the reads
// of the handshake, status, commands, lists both ways, line trouble, and the
// state file across runs.
#include <nlohmann/json.hpp>
#include <poll.h>
#include <termios.h>

#include "StationDriver.h"
#include "exchange/ProgramImage.h"
#include "session/SessionImages.h"
#include "session/UnitSession.h"
#include "model/MorletDoc.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeLink.h"
#include "tests/support/ScriptedHost.h"
#include "simulator/StateFile.h"
#ifdef UNITSIM_COMPANION_JSON
#include "cli/ProjectJson.h"
#endif

namespace unitsim::test {
namespace {

using nlohmann::json;
using namespace serialbridge;

class UnitsimPty : public StationDriver {};

TEST_F(UnitsimPty, HandshakeReadsAndChangingStatusSeq) {
  startUnit();
  // Probe: byte F5 of unit 0's image, cleared first, comes back non-zero.
  setUnitByte(0xF5, 0);
  queue(":010064F0008010");
  ASSERT_TRUE(waitUntil([&] { return unitByte(0xF5) != 0; }, 10000));
  EXPECT_EQ(unitByte(0xF5), 0x10);
  // Control block read-back: byte A4, cleared first, comes back non-zero.
  setUnitByte(0xA4, 0);
  queue(":010064A0008030");
  ASSERT_TRUE(waitUntil([&] { return unitByte(0xA4) != 0; }, 10000));
  // Every status read brings a new statusSeq.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(readStatus()) << "read " << i;
  EXPECT_EQ(stopUnit(), 0);
}

TEST_F(UnitsimPty, ControlBlockCommandIsAcknowledged) {
  startUnit();
  ASSERT_EQ(control("jog 5000"), "ok");
  ASSERT_TRUE(readStatus());
  EXPECT_NE(unitByte(0x30 + 0x27), 0);  // count1 low byte: products passed
  ASSERT_TRUE(command(1, 12, {1}));    // clear the count of trigger 1
  EXPECT_EQ(cmdResult(), 0);
  ASSERT_TRUE(readStatus());
  EXPECT_EQ(unitByte(0x30 + 0x27), 0);
  // An answer code asked for through the control interface.
  ASSERT_EQ(control("answer 6"), "ok");
  ASSERT_TRUE(command(2, 2));
  EXPECT_EQ(cmdResult(), 6);
}

TEST_F(UnitsimPty, ProgramListDownloadedWithChunks00To26ThenFF) {
  startUnit({"--programs", "3"});
  ASSERT_TRUE(command(1, 8, {2}));  // offer program 2
  ListSts(1);
  setListByte(639, 0);
  queueDescriptor();
  queue(":021064900070" "1028");
  ASSERT_TRUE(waitUntil([&] { return listByte(639) != 0; }, 10000));
  EXPECT_EQ(ListSts(0), 255);

  const json programs = json::parse(control("dump programs"));
  ASSERT_EQ(programs["programs"].size(), 3u);
  std::array<uint8_t, 640> expected{};
  ASSERT_TRUE(FromHex(programs["programs"][1]["image"].get<std::string>(), expected));
  for (std::size_t i = 0; i < 640; ++i) ASSERT_EQ(listByte(i), expected[i]) << "byte " << i;

  // The unit's chunk records, in the order sent.
  std::vector<int> numbers;
  for (const std::string& frame : sentFrames()) {
    serialbridge::Record r;
    std::size_t pos = 0;
    while (serialbridge::NextRecord(frame, pos, r))
      if (r.type == serialbridge::RecordType::ListChunk) numbers.push_back(r.sequence);
  }
  ASSERT_EQ(numbers.size(), 40u);
  for (int n = 0; n < 39; ++n) EXPECT_EQ(numbers[std::size_t(n)], n);
  EXPECT_EQ(numbers.back(), 0xFF);
}

// The program's encoder at work: the image comes from the core's
// EncodeProgramImage on the active project.
std::array<uint8_t, 640> EncodeWithTheCore(const CMorletDoc& project, int position) {
  zelvane::testing::FakeLink link;
  zelvane::testing::FakeClock clock;
  zelvane::testing::ScriptedHost host;
  CMorletDoc doc = project;
  host.setActiveProject(&doc);
  zelvane::UnitSession session(link, clock, host);
  std::array<uint8_t, 640> image{};
  if (!zelvane::EncodeProgramImage(session, position)) return image;
  std::copy(session.state().m_listBuffer.begin(), session.state().m_listBuffer.end(), image.begin());
  return image;
}

TEST_F(UnitsimPty, ProgramUploadedWithCommand7ArrivesUnchanged) {
  startUnit();
  CMorletDoc project;
  CProgram factory(0);
  factory.Initialize();
  project.InsertProgram(factory);
  CProgram program(1);
  program.Initialize();
  program.m_strDescription = "Carton 12, top flap";
  program.m_channels[0].m_beads = {CBead(10, 25), CBead(60, 30), CBead(120, 5)};
  program.m_channels[1].m_nTrigger = 2;
  program.m_channels[1].m_beads = {CBead(44, 12)};
  program.m_triggers[0].m_wGlueCount = 3;
  program.m_triggers[0].m_wSkipCount = 2;
  program.m_triggers[0].m_lPalletizing = 1;
  project.InsertProgram(program);
  const std::array<uint8_t, 640> image = EncodeWithTheCore(project, 1);
  ASSERT_EQ(image[639], 1);
  for (std::size_t i = 0; i < image.size(); ++i) setListByte(i, image[i]);

  const int32_t uploads = ListUploadsDone();
  ASSERT_TRUE(command(1, 7, {1}));  // acknowledged before the list moves
  EXPECT_EQ(cmdResult(), 0);
  queueDescriptor();
  ASSERT_TRUE(waitUntil([&] { return ListUploadsDone() > uploads; }, 10000));

  const json dump = json::parse(control("dump programs"));
  ASSERT_EQ(dump["programs"].size(), 1u);
  const json& stored = dump["programs"][0];
  EXPECT_EQ(stored["number"], 1);
  EXPECT_EQ(stored["description"], "Carton 12, top flap");
  std::array<uint8_t, 640> received{};
  ASSERT_TRUE(FromHex(stored["image"].get<std::string>(), received));
  EXPECT_EQ(received, image);
#ifdef UNITSIM_COMPANION_JSON
  EXPECT_EQ(stored["program"], json::parse(DumpProjectJson(::ProgramToJson(program), -1)));
#endif
  ASSERT_TRUE(readStatus());
  EXPECT_EQ(unitByte(0x30 + 0x1B), 1);  // programCount
}

TEST_F(UnitsimPty, LineTroubleChangesWhatTheStationSeesAndTheUnitRecovers) {
  startUnit();
  ASSERT_TRUE(readStatus());
  // Every frame lost: no status arrives.
  ASSERT_EQ(control("drop 1"), "ok");
  EXPECT_FALSE(readStatus(1500));
  ASSERT_EQ(control("faults clear"), "ok");
  EXPECT_TRUE(readStatus(5000));
  // Every frame damaged: the station rejects them and nothing lands in its map.
  ASSERT_EQ(control("corrupt 1"), "ok");
  EXPECT_FALSE(readStatus(1500));
  ASSERT_EQ(control("faults clear"), "ok");
  EXPECT_TRUE(readStatus(5000));
  const json status = json::parse(control("dump status"));
  EXPECT_GT(status["line"]["rejections"].get<int>() + status["line"]["badFrames"].get<int>(), 0);
  // Silent for a second, then back.
  ASSERT_EQ(control("silent 1"), "ok");
  EXPECT_FALSE(readStatus(600));
  EXPECT_TRUE(readStatus(5000));
  // Commands ignored: no acknowledgement, then the next one is taken.
  ASSERT_TRUE(command(1, 11));
  ASSERT_EQ(control("ignore 1"), "ok");
  controlBlock(3, 11);
  for (int i = 0; i < 3; ++i) readStatus();
  EXPECT_NE(cmdEcho(), 3);
  EXPECT_TRUE(command(4, 11));
  EXPECT_EQ(stopUnit(), 0);
}

// A station that answers one frame twice (a due poll and a due idle answer
// both go out) or answers after the unit's time-out must not leave the line
// a frame behind for good: the unit drops the extra answers and the next
// read request is answered in the very next frame.
TEST_F(UnitsimPty, ExtraAnswersDoNotPutTheLineOutOfStep) {
  spawnUnit();
  const int fd = open(pty().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(fd, 0);
  termios t{};
  tcgetattr(fd, &t);
  cfmakeraw(&t);
  tcsetattr(fd, TCSANOW, &t);
  auto nextFrame = [&] {
    std::string frame;
    char c;
    while (waitUntil([&] { pollfd p{fd, POLLIN, 0}; return poll(&p, 1, 0) > 0; }, 3000) && read(fd, &c, 1) == 1) {
      frame += c;
      if (c == ']' || c == '#') break;
    }
    return frame;
  };
  auto say = [&](const std::string& text) { ASSERT_EQ(write(fd, text.data(), text.size()), ssize_t(text.size())); };

  for (int i = 0; i < 6; ++i) {
    ASSERT_FALSE(nextFrame().empty());
    say("[]");
    say("[]");
  }
  for (int i = 0; i < 4; ++i) {
    ASSERT_FALSE(nextFrame().empty());
    say("[]");
  }
  ASSERT_FALSE(nextFrame().empty());
  say(MakeFrame(MakeRecord(0x10, kPcStation, 0x30, 0, RecordType::ReadRequest, std::vector<uint8_t>{0x60})));
  bool answered = false;
  const std::string reply = nextFrame();
  std::size_t pos = 0;
  for (Record r; NextRecord(reply, pos, r);)
    answered = answered || (r.destination == kPcStation && r.type == RecordType::DataWrite && r.offset == 0x30);
  EXPECT_TRUE(answered) << "the answer to the read comes in the next frame, not " << reply;
  close(fd);
  const json status = json::parse(control("dump status"));
  EXPECT_GE(status["line"]["lateAnswers"].get<int>(), 1);
  EXPECT_EQ(stopUnit(), 0);
}

TEST_F(UnitsimPty, StateFileKeepsProgramsAcrossRuns) {
  startUnit({"--state", statePath(), "--programs", "2"});
  ASSERT_EQ(control("fault 5"), "ok");
  EXPECT_EQ(stopUnit(), 0);
  ASSERT_TRUE(fs::exists(statePath()));

  startUnit({"--state", statePath()});
  const json programs = json::parse(control("dump programs"));
  EXPECT_EQ(programs["programCount"], 2);
  const json faults = json::parse(control("dump faults"));
  ASSERT_EQ(faults["entries"].size(), 1u);
  EXPECT_EQ(faults["entries"][0]["fault"], 5);
  ASSERT_TRUE(readStatus());
  EXPECT_EQ(unitByte(0x30 + 0x1B), 2);
}

TEST(UnitsimState, BadStateFileStopsTheStartAndIsLeftAlone) {
  char pattern[] = "/tmp/unitsim-state-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  const fs::path state = dir / "unit.json";
  const std::string garbage = "{\"format\": \"unitsim-state\", \"version\": 1, \"programs\": {\"3\": \"12\"}}";
  std::ofstream(state) << garbage;
  const fs::path exe = fs::read_symlink("/proc/self/exe").parent_path() / "unitsim";
  const std::string cmd = exe.string() + " --no-stdin --state " + state.string() + " 2>" + (dir / "err").string();
  EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 2);
  std::ifstream in(state);
  std::string content((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(content, garbage);
  std::ifstream err(dir / "err");
  std::string message((std::istreambuf_iterator<char>(err)), {});
  EXPECT_NE(message.find("program 3"), std::string::npos) << message;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace unitsim::test
