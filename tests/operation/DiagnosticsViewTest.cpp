// The service windows' decisions: which key reveals which hidden button, the
// unit's answers to the data selector, and the link library's figures.
#include "session/DiagnosticsView.h"

#include <cstring>

#include "exchange/StationMap.h"
#include "operation/ServiceKeys.h"
#include "tests/exchange/SessionFixture.h"

namespace zelvane::testing {
namespace {

// The remembered key travels through the caller, who passes in the one kept from the last press
// and stores the one handed back. F9 hands back 9, and F11 toggles Reset when that 9 comes in with
// it, clearing the memory again.
TEST(ServiceKeys, EachKeyTogglesItsButtonAndOnlyF9ThenF11Resets) {
  struct Case {
    int lastKey, key;
    ServiceButton toggle;
    // 0 means nothing is pending. A second F9 keeps the 9, so F9, F9, F11 still resets, while F5
    // in between drops it.
    int remembered;
  };
  const Case cases[] = {
      {0, 5, ServiceButton::Comm, 0},        {0, 6, ServiceButton::Diagnostics, 0},
      {0, 7, ServiceButton::Team, 0},        {0, 8, ServiceButton::Restart, 0},
      {0, 9, ServiceButton::None, 9},        {9, 11, ServiceButton::Reset, 0},
      {0, 11, ServiceButton::None, 0},       {9, 0, ServiceButton::None, 0},   // another key breaks it
      {9, 9, ServiceButton::None, 9},        {9, 5, ServiceButton::Comm, 0},
      {0, 1, ServiceButton::None, 0},        {0, 10, ServiceButton::None, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "last " << c.lastKey << " key F" << c.key);
    const ServiceKeyResult r = ServiceKeyPress(c.key, c.lastKey);
    EXPECT_EQ(r.toggle, c.toggle);
    EXPECT_EQ(r.lastKey, c.remembered);
  }
}

class DiagnosticsViewTest : public SessionTest {
 protected:
  DiagnosticsViewTest() { goOnline(0); }
  // Writes straight into the session's copy of unit 0's status, bypassing the link. It leaves
  // LF_STATUS_VALID alone, so a test has to set that flag itself before any text appears.
  void answer(int selector, uint8_t valid, std::array<uint16_t, 4> words) {
    UnitStatus& s = session.statusCopy(0);
    s.dataEcho = static_cast<uint8_t>(selector);
    s.dataValid = valid;
    for (int i = 0; i < 4; ++i) s.dataWindow[i] = words[i];
  }
};

TEST_F(DiagnosticsViewTest, LiveValuesOnlyFromTheAnswerToTheirOwnSelector) {
  SelectUnitData(session, kSelectCommErrors);
  EXPECT_EQ(session.map().own(own::kDataSelect), kSelectCommErrors);
  // The last word comes out as -1 below because the words are shown as signed 16-bit numbers.
  answer(kSelectCommErrors, 1, {1, 2, 3, 0xFFFF});
  EXPECT_FALSE(CommErrorTexts(session)) << "no status has been read yet";
  session.state().setFlag(LF_STATUS_VALID);
  EXPECT_EQ(*CommErrorTexts(session), (std::array<std::string, 4>{"1", "2", "3", "-1"}));
  EXPECT_FALSE(EncoderCountText(session)) << "the window holds the answer to another selector";
  // The selector in the own map still asks for the comm errors here. The echo in the status
  // decides which text may use the window, so an answer to one selector is not shown as the value
  // of another.
  answer(kSelectEncoderCount, 1, {0, 0, 1234, 0});
  EXPECT_EQ(*EncoderCountText(session), "1234");
  answer(kSelectEncoderCount, 0, {0, 0, 99, 0});
  EXPECT_FALSE(EncoderCountText(session)) << "an answer the unit marks invalid";
}

TEST_F(DiagnosticsViewTest, IdentityFromTheLastGet) {
  LinkState& s = session.state();
  // Eight bytes take the terminating zero along with the 7 characters, so the text ends inside its
  // field.
  std::memcpy(s.m_setupImage.data() + 164, "SN-4711", 8);
  std::memcpy(s.m_setupImage.data() + 178, "VELTRA", 7);
  // 7384 s is 2 h (7200 s) plus 184 s, which gives 3 min; the remaining 4 s are not shown.
  const uint32_t seconds = 7384, burns = 42;
  std::memcpy(s.m_setupList.data(), &seconds, 4);
  std::memcpy(s.m_setupList.data() + 16, &burns, 4);
  const UnitIdentity id = DescribeUnitIdentity(s);
  EXPECT_EQ(id.serialNumber, "SN-4711");
  EXPECT_EQ(id.manufacturer, "VELTRA");
  EXPECT_EQ(id.hours, "2");
  EXPECT_EQ(id.minutes, "3");
  EXPECT_EQ(id.configBurns, "42");
}

TEST_F(DiagnosticsViewTest, LinkDetailsComeThroughTheLinkSeam) {
  LinkStatistics stats;
  stats.portOpen = true;
  stats.device = "/tmp/unit-link";
  stats.baudRate = 19200;
  // This is a code and not a count: 0 is shown as 1 stop bit below.
  stats.stopBits = 0;
  stats.framesReceived = 120;
  stats.framesSent = 118;
  stats.checksumFailures = 2;
  stats.recordsQueued = 1;
  // 260 ms is 0.26 s and is rounded to one decimal, 0.3; cutting the digit off would give 0.2.
  stats.msSinceGoodFrame = 260;
  link.setStatistics(stats);
  const LinkDetails d = DescribeLinkDetails(session.link().statistics());
  EXPECT_EQ(d.portOpen, "Yes");
  EXPECT_EQ(d.port, "/tmp/unit-link");
  EXPECT_EQ(d.baudRate, "19200");
  EXPECT_EQ(d.stopBits, "1");
  EXPECT_EQ(d.irq, "n/a");
  EXPECT_EQ(d.ioBase, "n/a");
  EXPECT_EQ(d.outputBuffer, "1 record");
  EXPECT_EQ(d.framesReceived, "120");
  EXPECT_EQ(d.framesSent, "118");
  EXPECT_EQ(d.checksumFailures, "2");
  EXPECT_EQ(d.lastGoodFrame, "0.3 s ago");

  // Statistics with nothing filled in give words instead of zeros for the baud rate, the stop bits
  // and the last good frame.
  const LinkDetails closed = DescribeLinkDetails(LinkStatistics{});
  EXPECT_EQ(closed.portOpen, "No");
  EXPECT_EQ(closed.baudRate, "not set");
  EXPECT_EQ(closed.stopBits, "not set");
  EXPECT_EQ(closed.lastGoodFrame, "none yet");
}

}  // namespace
}  // namespace zelvane::testing
