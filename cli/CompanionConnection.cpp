/*
 * Holds a command-line conversation with one unit: the arguments become options, and these set the
 * port, the pace and the answers given to questions. The constructor joins host, shell and unit,
 * connect() opens the port and waits for the unit to come online, and waitForStatus() then waits
 * for a status newer than the one at hand. Both waits move the session on by calling tick(), which
 * also keeps the spacing between heartbeats. Questions and messages raised on the way end up in
 * the error stream, with failures counted.
 */
#include "cli/CompanionConnection.h"

#include <chrono>
#include <ostream>
#include <thread>

#include "operation/FirmwareFile.h"
#include "session/StatusPoll.h"

namespace zelvanectl {

using namespace zelvane;

// Returns an empty string on success, otherwise the text for the user. Parsing stops at the first
// bad argument, with the options before it already stored, so the caller must not use them after
// an error.
std::string ParseUnitOptions(const std::vector<std::string>& args, UnitOptions& options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i past the value, so the main loop does not read it again as an option. In "--port
    // --yes" the word "--yes" is taken as the port and then refused.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--port") {
      if (!value(v)) return "--port needs a number 1..16";
      try {
        options.port = std::stoi(v);
      } catch (...) {
        options.port = 0;
      }
      // Comparing with the text turns away what stoi lets through: "7x" and "07" both parse as 7,
      // but neither equals "7". Text that stoi throws on has become 0 and fails the range.
      if (options.port < 1 || options.port > 16 || std::to_string(options.port) != v)
        return "--port needs a number 1..16, not \"" + v + "\"";
    } else if (a == "--units") {
      if (!value(v)) return "--units needs metric or english";
      if (v == "metric")
        options.units = CMorletDoc::kMetric;
      else if (v == "english")
        options.units = CMorletDoc::kEnglish;
      else
        return "--units needs metric or english, not \"" + v + "\"";
    } else if (a == "--yes") {
      options.yes = true;
    } else if (a == "-v" || a == "--verbose") {
      options.verbose = true;
    } else if (a == "--steady-pace") {
      options.steadyPace = true;
    } else if (a == "--timeout") {
      const std::string expected = "--timeout needs seconds " + std::to_string(kMinConnectSeconds) + ".." +
                                   std::to_string(kMaxConnectSeconds);
      if (!value(v)) return expected;
      int seconds = 0;
      try {
        seconds = std::stoi(v);
      } catch (...) {
        seconds = 0;
      }
      if (seconds < kMinConnectSeconds || seconds > kMaxConnectSeconds || std::to_string(seconds) != v)
        return expected + ", not \"" + v + "\"";
      options.connectSeconds = seconds;
    } else {
      // Anything not recognised, a mistyped option included, is left for the caller to judge.
      options.rest.push_back(a);
    }
  }
  if (options.port == 0) return "--port N is required (1..16 for COM1..COM16)";
  return {};
}

// Never waits for the user: the answer comes from the message's buttons and m_yes alone. The count
// of failures does not depend on the answer.
Answer CliHost::ask(const Message& message) {
  m_err << message.title << ": " << message.text;
  if (message.icon == MessageIcon::Error || message.icon == MessageIcon::Stop ||
      message.title.find("Not Successful") != std::string::npos ||
      message.title.find("Failed") != std::string::npos)
    ++m_failures;
  Answer answer = Answer::Ok;
  switch (message.buttons) {
    case MessageButtons::Ok:
      break;
    case MessageButtons::OkCancel:
      answer = m_yes ? Answer::Ok : Answer::Cancel;
      break;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
      answer = m_yes ? Answer::Yes : Answer::No;
      m_err << (m_yes ? " [yes]" : " [no: give --yes to answer yes]");
      break;
  }
  m_err << "\n";
  return answer;
}

bool CliShell::replaceWithNewProject() {
  // m_project owns the document and the host gets a plain pointer. The assignment destroys the
  // previous project, so the host must be given the new one straight after.
  m_project = std::make_unique<CMorletDoc>(m_units);
  m_host.setProject(m_project.get(), "Untitled");
  return true;
}

void CliShell::adopt(std::unique_ptr<CMorletDoc> project, const std::string& title) {
  m_project = std::move(project);
  m_host.setProject(m_project.get(), title);
}

// The shell is built on the host, and the unit on both, so the class must declare them in that
// order. The listener keeps this object's address, so the connection must stay where it was built.
CompanionConnection::CompanionConnection(const UnitOptions& options, std::ostream& err)
    : m_options(options),
      m_err(err),
      m_host(options.yes, err),
      m_shell(m_host, options.units),
      m_unit(m_host, m_shell, ProgramDirectory(), std::filesystem::current_path().string()) {
  // The steps go out as they happen, so a silent line is not a silent
  // program: the problems always, the rest with -v.
  session().connectionLog().setListener([this](const ConnectionStep& step) {
    if (m_options.verbose || step.problem) m_err << FormatStep(step) << std::endl;
  });
  session().state().m_bPcControl = true;
  session().setPace(options.steadyPace ? Pace::Steady : Pace::Answers);
}

// Closes the unit while the host and shell it was given still exist; members are destroyed only
// after this body.
CompanionConnection::~CompanionConnection() { m_unit.close(); }

// One heartbeat; at the answer pace the machines also step every few
// milliseconds while it is not yet due.
void CompanionConnection::tick() {
  Clock& clock = m_unit.clock();
  if (m_ticked) {
    const uint32_t due = m_lastTick + kHeartbeatMs;
    // The signed difference survives the wrap of the 32-bit clock: with due at 0x10 and now at
    // 0xFFFFFFF0 the wait is 32 ms. The first call skips this block and ticks at once.
    for (int32_t wait; (wait = static_cast<int32_t>(due - clock.now_ms())) > 0;) {
      if (session().pace() != Pace::Answers) {
        std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        break;
      }
      // The last nap is cut to what is left, so stepping does not push the heartbeat late.
      std::this_thread::sleep_for(std::chrono::milliseconds(std::min<int32_t>(wait, kAnswerStepMs)));
      session().advance();
    }
  }
  // Counted from the actual time, not from the due time: after a late heartbeat the next one is a
  // full interval away, with no burst to catch up.
  m_lastTick = clock.now_ms();
  m_ticked = true;
  m_unit.watchPort();  // a device that goes away says so at once
  session().tick();
}

bool CompanionConnection::connect() {
  // The device the environment names for the port, or the platform's.
  if (!m_unit.open(m_options.port, {})) return false;  // said once, by the log: which device, and why
  m_unit.network().SetPcControl();
  // Five heartbeats to the second, which holds only while kHeartbeatMs is 200: a limit of 12 s
  // gives 60 ticks.
  const int64_t ticks = int64_t{m_options.connectSeconds} * 5;
  for (int64_t i = 0; i < ticks && !session().state().m_bOnline; ++i) tick();
  if (!session().state().m_bOnline) {
    m_err << "COM" << m_options.port << ": Unit is not Online (no answer within "
          << m_options.connectSeconds << " s)\n";
    return false;
  }
  return true;
}

bool CompanionConnection::waitForStatus() {
  const int unit = session().shownUnit();
  // Taken before the first tick, so a status converted earlier does not count as the answer. The
  // test below is for a different number, not a larger one, so a wrap of the 16-bit counter does
  // no harm.
  const uint16_t before = session().convertedSeq(unit);
  const LinkState& state = session().state();
  // A read whose answer went astray is asked again only after its time-out,
  // so the wait outlasts one lost read and gives up at the second. The
  // bound on heartbeats only guards against a stuck clock.
  constexpr int kUnansweredReads = 2;
  constexpr int64_t kMostTicks = (kUnansweredReads * int64_t{kStatusReadTimeoutMs} + 4000) / kHeartbeatMs;
  for (int64_t i = 0; i < kMostTicks; ++i) {
    tick();
    if (session().hasConvertedStatus(unit) && session().convertedSeq(unit) != before &&
        state.hasFlag(LF_STATUS_VALID))
      return true;
    // Checked after the success test, so a status that arrives on this very heartbeat still wins.
    if (!state.m_bOnline || state.m_nPollRetries >= kUnansweredReads) return false;
  }
  return false;
}

}  // namespace zelvanectl
