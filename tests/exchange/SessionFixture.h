#pragma once
// A session wired to the fake link, fake clock and scripted host.

#include <gtest/gtest.h>

#include "session/UnitSession.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeLink.h"
#include "tests/support/ScriptedHost.h"

namespace zelvane::testing {

class SessionTest : public ::testing::Test {
 protected:
  SessionTest() { session.attachLink(); }

  // Puts the session where a completed handshake leaves it.
  void goOnline(int unit = 0) {
    session.setSelectedUnit(unit);
    session.state().m_bPcControl = true;
    session.state().m_bOnline = true;
    session.state().m_unitPresent[unit] = 1;
  }

  FakeLink link;
  FakeClock clock;
  ScriptedHost host;
  UnitSession session{link, clock, host};
};

}  // namespace zelvane::testing
