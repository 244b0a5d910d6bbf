// The connection log as the machines write it: the handshake's steps in
// order, a silent unit's hint, and the loss of a unit that was online.

#include "tests/exchange/TransferFixture.h"

using namespace zelvane;
using namespace zelvane::testing;

namespace {

// Keeps the texts alone, without time, problem flag or repeat count, so that a whole log can be
// compared with a list of strings.
std::vector<std::string> StepTexts(const ConnectionLog& log) {
  std::vector<std::string> texts;
  for (const ConnectionStep& step : log.steps()) texts.push_back(step.text);
  return texts;
}

}  // namespace

TEST_P(TransferTest, HandshakeLogsEachStepInOrder) {
  // With no unit selected the handshake has to begin at the probe, which gives the full sequence
  // of steps.
  session.setSelectedUnit(kNoUnit);
  tickUntil([&] { return session.state().m_bOnline; }, 100);
  ASSERT_TRUE(session.state().m_bOnline);
  EXPECT_EQ(StepTexts(session.connectionLog()),
            (std::vector<std::string>{"probe sent", "unit 0 answered", "status complete", "control block read",
                                      "online"}));
  for (const ConnectionStep& step : session.connectionLog().steps()) EXPECT_FALSE(step.problem) << step.text;
}

TEST_P(TransferTest, SilentUnitGivesTheNoAnswerHintOnceCountingTheRounds) {
  player.answerProbe = false;
  // A tick is 0.2 s, so 160 ticks are 32 s. Each further round without an answer raises the repeat
  // count of the last step and adds no new one.
  tick(160);  // 32 s: three rounds of 10 s
  const auto& steps = session.connectionLog().steps();
  ASSERT_EQ(StepTexts(session.connectionLog()),
            (std::vector<std::string>{"probe sent",
                                      "no answer after 10 s: check the cable and that the unit is powered"}));
  EXPECT_TRUE(steps.back().problem);
  EXPECT_EQ(steps.back().repeats, 3);
  // The first eight characters are cut off before comparing; what follows begins with two spaces
  // and ends with the repeat count.
  EXPECT_EQ(FormatStep(steps.back()).substr(8),
            "  no answer after 10 s: check the cable and that the unit is powered (3 times)");

  // The unit is switched on: it answers the next probe, and the log goes on.
  player.answerProbe = true;
  tickUntil([&] { return session.state().m_bOnline; }, 200);
  EXPECT_EQ(session.connectionLog().steps().back().text, "online");
}

TEST_P(TransferTest, OnlineUnitThatFallsSilentIsReportedOfflineAfterSevenReads) {
  goOnline();
  // Drops the handshake's steps, so that the loss is the first entry.
  session.connectionLog().clear();
  player.answerReads = false;
  player.answerProbe = false;
  const int ticks = tickUntil([&] { return !session.state().m_bOnline; }, 600);
  ASSERT_FALSE(session.state().m_bOnline);
  // 10 s are 50 ticks, so this demands at least six full waits, 300 ticks; the seventh need not be
  // complete.
  EXPECT_GE(ticks, 6 * 50) << "seven reads of 10 s each";
  ASSERT_FALSE(session.connectionLog().steps().empty());
  const ConnectionStep& lost = session.connectionLog().steps().front();
  EXPECT_EQ(lost.text, "no answer to 7 status reads: offline");
  EXPECT_TRUE(lost.problem);
  EXPECT_EQ(session.connectionLog().steps().size(), 1u) << "single misses while online are not news";
}

TEST(ConnectionLog, KeepsTheNewestStepsAndTellsItsListenerOfEach) {
  FakeClock clock;
  ConnectionLog log(clock);
  std::vector<std::string> heard;
  log.setListener([&](const ConnectionStep& step) { heard.push_back(step.text + "/" + std::to_string(step.repeats)); });
  log.add("probe sent");
  clock.advance(10000);
  log.add("no answer", true);
  // The same text again is merged into the last step, but the listener is still called, now with a
  // count of 2.
  log.add("no answer", true);
  EXPECT_EQ(heard, (std::vector<std::string>{"probe sent/1", "no answer/1", "no answer/2"}));
  EXPECT_EQ(log.steps().back().atMs, clock.now_ms());
  const uint64_t before = log.revision();
  // Adding kMaxSteps new texts pushes out both earlier steps, so "step 0" becomes the oldest. The
  // revision keeps growing even when the size no longer does.
  for (std::size_t i = 0; i < ConnectionLog::kMaxSteps; ++i) log.add("step " + std::to_string(i));
  EXPECT_GT(log.revision(), before);
  ASSERT_EQ(log.steps().size(), ConnectionLog::kMaxSteps);
  EXPECT_EQ(log.steps().front().text, "step 0");
  EXPECT_EQ(log.steps().back().text, "step " + std::to_string(ConnectionLog::kMaxSteps - 1));
}
