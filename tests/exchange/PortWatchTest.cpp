// The watch over the serial device: a device that goes away takes the unit
// offline at once and is opened again once it is back; a missing device is
// opened as soon as it appears; a busy one is left alone.

#include <set>

#include "session/PortWatch.h"
#include "tests/exchange/SessionFixture.h"

using namespace zelvane;
using namespace zelvane::testing;

namespace {

class PortWatchTest : public SessionTest {
 protected:
  std::set<std::string> present{"/dev/ttyUSB0"};
  PortWatch watch{session, [this](const std::string& device) { return present.count(device) > 0; }};
  std::string lastStep() const { return session.connectionLog().steps().back().text; }
};

TEST_F(PortWatchTest, DeviceThatGoesAwayIsReportedAndOpenedAgainWhenBack) {
  watch.opened(1, "/dev/ttyUSB0", 19200);
  EXPECT_EQ(lastStep(), "COM1 = /dev/ttyUSB0 opened at 19200 baud");
  goOnline();
  EXPECT_FALSE(watch.check());
  EXPECT_EQ(watch.summary(), "COM1 = /dev/ttyUSB0: online");

  present.clear();  // pulled
  const int flushes = link.flushCount();
  EXPECT_FALSE(watch.check());
  EXPECT_FALSE(session.state().m_bOnline) << "offline at once, not after seven unanswered reads";
  EXPECT_GT(link.flushCount(), flushes);
  EXPECT_EQ(watch.condition(), PortWatch::Condition::Gone);
  EXPECT_EQ(lastStep(), "/dev/ttyUSB0 went away (adapter unplugged?): offline, waiting for it to come back");
  EXPECT_TRUE(session.connectionLog().steps().back().problem);
  EXPECT_EQ(watch.summary(), "COM1 = /dev/ttyUSB0: device gone, waiting for it");
  clock.advance(60000);
  EXPECT_FALSE(watch.check());

  present.insert("/dev/ttyUSB0");  // plugged in again
  EXPECT_TRUE(watch.check());
  EXPECT_EQ(lastStep(), "/dev/ttyUSB0 is back");

  // Its permissions may come a moment later: a failed open is tried again,
  // not more often than every 2 s.
  watch.openFailed(1, "/dev/ttyUSB0", OpenFailure::PermissionDenied);
  EXPECT_FALSE(watch.check());
  clock.advance(kReopenRetryMs);
  EXPECT_TRUE(watch.check());
  watch.opened(1, "/dev/ttyUSB0", 19200);
  EXPECT_EQ(watch.summary(), "COM1 = /dev/ttyUSB0: offline");
}

// The port the link still holds opens the device again by itself: the owner
// says so, and the return is told once, not on every heartbeat after it.
TEST_F(PortWatchTest, DeviceBackOnAPortThatReopenedByItselfIsToldOnce) {
  watch.opened(1, "/dev/ttyUSB0", 19200);
  present.clear();
  EXPECT_FALSE(watch.check());
  present.insert("/dev/ttyUSB0");
  EXPECT_TRUE(watch.check());
  watch.resumed();
  for (int heartbeat = 0; heartbeat < 5; ++heartbeat) EXPECT_FALSE(watch.check());
  EXPECT_EQ(lastStep(), "/dev/ttyUSB0 is back");
  EXPECT_EQ(session.connectionLog().steps().back().repeats, 1);
  EXPECT_EQ(watch.condition(), PortWatch::Condition::Open);
  present.clear();  // and a second pull is noticed like the first
  EXPECT_FALSE(watch.check());
  EXPECT_EQ(watch.condition(), PortWatch::Condition::Gone);
}

TEST_F(PortWatchTest, OnlyAMissingDeviceIsWaitedFor) {
  struct Case {
    OpenFailure why;
    bool waited;
    const char* summary;
  } cases[] = {
      {OpenFailure::Absent, true, "COM2 = /dev/ttyACM0: not open (no such device)"},
      {OpenFailure::Busy, false, "COM2 = /dev/ttyACM0: not open (busy)"},
      {OpenFailure::PermissionDenied, false, "COM2 = /dev/ttyACM0: not open (permission denied)"},
  };
  for (const Case& c : cases) {
    watch.closed();
    present.clear();
    watch.openFailed(2, "/dev/ttyACM0", c.why);
    EXPECT_EQ(watch.summary(), c.summary);
    EXPECT_EQ(lastStep(), "COM2 = /dev/ttyACM0 could not be opened: " + OpenFailureText(c.why));
    clock.advance(kReopenRetryMs);
    EXPECT_FALSE(watch.check()) << "not there yet";
    present.insert("/dev/ttyACM0");
    EXPECT_EQ(watch.check(), c.waited) << c.summary;
  }
}

}  // namespace
