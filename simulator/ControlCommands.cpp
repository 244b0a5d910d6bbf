/*
 * Splits a line of text into words and turns it into calls on the simulated unit, its running
 * line, the line faults or the dump functions. ControlCommands::execute compares the first word
 * with the command names in turn; a branch checks its arguments before it changes anything and
 * returns the reply. The parsers in the anonymous namespace only report success or failure, and
 * execute words the error. The targets must hold a unit and the line faults before execute is
 * called; panel, save, quit and the dump formatter may be left empty.
 */
#include "simulator/ControlCommands.h"

#include <cmath>
#include <sstream>
#include <vector>

namespace unitsim {

namespace {

struct CommandHelp {
  const char* usage;
  const char* text;
};

// Help text only: execute does not read this table, so a new command needs a row here and a branch
// there.
const CommandHelp kCommands[] = {
    {"speed M", "line speed in m/min (one decimal; negative runs backwards)"},
    {"jog MM", "move the line by MM millimetres at once (products pass, the encoder counts)"},
    {"program N [unsaved]", "switch the running program as on the operator panel; 'unsaved' sets the not-saved flag"},
    {"fault N | fault clear", "raise fault N (logged in the fault log) / clear the active fault"},
    {"warning K on|off | warnings clear", "set or clear warning K (1..64) / clear all warnings"},
    {"mode N | mode auto", "report unitMode N / report the mode the unit is really in"},
    {"answer CODE [COUNT]", "answer the next COUNT commands (default 1) with cmdResult CODE, without carrying them out"},
    {"ignore N", "do not acknowledge the next N commands at all"},
    {"reject N [panel]", "refuse the next N firmware blocks (of the control unit, or of the panel)"},
    {"control panel|pc", "who drives run and purge: the operator panel or the PC's control block"},
    {"run on|off", "the panel's run switch (counts under panel control)"},
    {"remote on|off", "remote-enable input"},
    {"permissive on|off", "run permissive input (losing it while running logs fault 1)"},
    {"disabled on|off", "report a stopped unit as disabled rather than not enabled"},
    {"ioboard on|off", "optional I/O board present"},
    {"gearing P", "the unit's stored encoder gearing, pulses per mm"},
    {"encoder P", "the real encoder resolution, pulses per mm (what autoscale measures)"},
    {"product T LENGTH PITCH", "products on trigger T (1, 2): length and spacing in mm (PITCH 0: none)"},
    {"drop F", "lose fraction F (0..1) of the frames, both ways"},
    {"corrupt F", "damage fraction F (0..1) of the frames, both ways"},
    {"loss P [unit|pc] [seed S]", "lose P percent (0..100) of the frames sent by the unit, the PC or both, at random (from seed S)"},
    {"damage P [unit|pc] [seed S]", "damage P percent (0..100) of the frames sent by the unit, the PC or both, at random (from seed S)"},
    {"silent S", "say nothing and hear nothing for S seconds"},
    {"lose TEXT [N] [pc|unit] [skip K]", "lose the next N frames (default 1) containing TEXT ('.' is any character), sent by the PC, the unit or either, after letting K such frames through"},
    {"faults clear", "end drop, corrupt, silence and pending losses"},
    {"commerror parity|overrun|frame|noise N", "add N to the unit's communication error counter (data selector 5)"},
    {"restart", "power the unit off and on"},
    {"dump programs|setup|faults|status|firmware", "print what the unit holds, as one line of JSON"},
    {"save", "write the state file now (with --state)"},
    {"help", "this list"},
    {"quit", "save the state and end unitsim"},
};

// Matches lower case only. The comma expressions store the value and then return true, whichever
// way the switch goes; an unknown word leaves value alone.
bool OnOff(const std::string& word, bool& value) {
  if (word == "on" || word == "1" || word == "yes") return value = true, true;
  if (word == "off" || word == "0" || word == "no") return value = false, true;
  return false;
}

// std::stod throws on text that is no number or out of range, which ends as false here. It also
// stops at the first character it cannot use, so the length check is what refuses "12x", and
// isfinite refuses "inf" and "nan". value may have been overwritten even when the result is false.
bool Number(const std::string& word, double& value) {
  try {
    std::size_t used = 0;
    value = std::stod(word, &used);
    return used == word.size() && std::isfinite(value);
  } catch (...) {
    return false;
  }
}

// Goes through double, so "5.0" and "1e3" pass as whole numbers. Both limits are inclusive and are
// checked before the cast to long. On failure value is untouched, so a caller can keep its default
// in it.
bool Integer(const std::string& word, long& value, long low, long high) {
  double v = 0;
  if (!Number(word, v) || v != std::floor(v) || v < low || v > high) return false;
  value = long(v);
  return true;
}

}  // namespace

std::string ControlCommands::Help() {
  std::ostringstream out;
  for (const CommandHelp& c : kCommands) {
    out << "  " << c.usage;
    // Pads the usage to 36 columns: "program N [unsaved]" has 19 characters and gets 17 spaces.
    for (std::size_t n = std::string(c.usage).size(); n < 36; ++n) out << ' ';
    out << c.text << '\n';
  }
  return out.str();
}

// Words are split at white space and there is no quoting, so an argument cannot contain a space.
// The variables d, n and on are scratch space shared by the branches, filled by the parsers inside
// the conditions.
std::string ControlCommands::execute(const std::string& line, Millis now) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string word; in >> word;) w.push_back(word);
  if (w.empty()) return "error: empty command";
  ControlUnit& unit = *t_.dump.unit;
  const std::string& cmd = w[0];
  // A missing word reads as empty text, so a test such as arg(1) == "clear" needs no length check
  // first.
  const auto arg = [&](std::size_t i) { return i < w.size() ? w[i] : std::string(); };
  const auto bad = [&](const std::string& what) { return "error: " + what + " (try: help)"; };
  double d = 0;
  long n = 0;
  bool on = false;

  if (cmd == "help") {
    // Semicolons replace the line breaks because a command gets exactly one line back.
    std::string help = Help();
    for (char& c : help)
      if (c == '\n') c = ';';
    return help;
  }
  if (cmd == "speed") {
    // The unit takes tenths of m/min in 16 signed bits: 12.5 becomes 125. The limit of 3276.7 is
    // 32767 tenths, so the cast cannot overflow.
    if (w.size() != 2 || !Number(w[1], d) || std::abs(d) > 3276.7) return bad("speed takes m/min, -3276.7..3276.7");
    unit.setLineSpeed(int16_t(std::lround(d * 10)), now);
    return "ok";
  }
  if (cmd == "jog") {
    if (w.size() != 2 || !Number(w[1], d) || d < 0 || d > 1e7) return bad("jog takes a distance in mm");
    unit.jog(d, now);
    return "ok";
  }
  if (cmd == "program") {
    if (w.size() < 2 || !Integer(w[1], n, 0, kMaxPrograms) || (w.size() == 3 && w[2] != "unsaved") || w.size() > 3)
      return bad("program takes a number 0..49 and optionally 'unsaved'");
    // A third word has already been checked to be 'unsaved', so the word count alone gives the
    // flag. Number 0 passes without a stored program.
    if (!unit.selectProgramOnPanel(int(n), w.size() == 3)) return "error: the unit holds no program " + w[1];
    return "ok";
  }
  if (cmd == "fault") {
    // Tested before the number check, which would refuse the word. The comma expression makes the
    // call and then yields the reply.
    if (arg(1) == "clear") return unit.clearFault(), "ok";
    if (w.size() != 2 || !Integer(w[1], n, 1, 255)) return bad("fault takes a number 1..255 or 'clear'");
    unit.raiseFault(uint8_t(n), now);
    return "ok";
  }
  if (cmd == "warnings" && arg(1) == "clear") return unit.clearWarnings(), "ok";
  if (cmd == "warning") {
    if (w.size() != 3 || !Integer(w[1], n, 1, 64) || !OnOff(w[2], on)) return bad("warning takes 1..64 and on|off");
    unit.setWarning(int(n), on);
    return "ok";
  }
  if (cmd == "mode") {
    // An empty override lets unitMode work out the mode from the unit's state again.
    if (arg(1) == "auto") return unit.setModeOverride(std::nullopt), "ok";
    if (w.size() != 2 || !Integer(w[1], n, 0, 255)) return bad("mode takes 0..255 or 'auto'");
    unit.setModeOverride(uint8_t(n));
    return "ok";
  }
  if (cmd == "answer") {
    // Stays 1 when no count is given, because the third word is parsed only if it is there.
    long count = 1;
    if (w.size() < 2 || w.size() > 3 || !Integer(w[1], n, 0, 255) || (w.size() == 3 && !Integer(w[2], count, 0, 1000000)))
      return bad("answer takes a code 0..255 and a count");
    unit.forceAnswer(uint8_t(n), int(count));
    return "ok";
  }
  if (cmd == "ignore") {
    if (w.size() != 2 || !Integer(w[1], n, 0, 1000000)) return bad("ignore takes a count");
    unit.ignoreCommands(int(n));
    return "ok";
  }
  if (cmd == "reject") {
    if (w.size() < 2 || w.size() > 3 || !Integer(w[1], n, 0, 1000000) || (w.size() == 3 && w[2] != "panel"))
      return bad("reject takes a count and optionally 'panel'");
    if (w.size() == 3) {
      // The panel is optional; without one the command fails rather than falling back to the
      // control unit's blocks.
      if (!t_.dump.panel) return "error: no panel";
      t_.dump.panel->rejectFirmwareBlocks(int(n));
    } else {
      unit.rejectFirmwareBlocks(int(n));
    }
    return "ok";
  }
  if (cmd == "control") {
    if (arg(1) != "panel" && arg(1) != "pc") return bad("control takes panel or pc");
    unit.setPanelControl(arg(1) == "panel");
    return "ok";
  }
  if (cmd == "run" || cmd == "remote" || cmd == "permissive" || cmd == "disabled" || cmd == "ioboard") {
    // These five switches share one check, and OnOff also takes 1, 0, yes and no.
    if (w.size() != 2 || !OnOff(w[1], on)) return bad(cmd + " takes on or off");
    if (cmd == "run") unit.setPanelRun(on);
    if (cmd == "remote") unit.setRemoteEnabled(on);
    // Takes the time because losing this input while running logs a fault.
    if (cmd == "permissive") unit.setRunPermissive(on, now);
    if (cmd == "disabled") unit.setDisabledText(on);
    if (cmd == "ioboard") unit.setIoBoard(on);
    return "ok";
  }
  if (cmd == "gearing" || cmd == "encoder") {
    if (w.size() != 2 || !Number(w[1], d) || d < 0.001 || d > 99.999) return bad(cmd + " takes pulses per mm, 0.001..99.999");
    // Stored as pulses per mm times 1000: 2.5 becomes 2500. The limits 0.001 and 99.999 become 1
    // and 99999, the same range that Autoscale accepts.
    const uint32_t value = uint32_t(std::lround(d * 1000));
    // The two values are independent: gearing is what the unit has stored, encoder is what the
    // line really counts with. Setting them apart gives autoscale a difference to find.
    if (cmd == "gearing") unit.memory().gearing = value;
    else unit.line().encoderResolution = value;
    return "ok";
  }
  if (cmd == "product") {
    double length = 0, pitch = 0;
    // A pitch above 0 but below the length would make products overlap, so length 200 with pitch
    // 150 is refused. The trigger is 1 or 2 here and 0 or 1 on the line.
    if (w.size() != 4 || !Integer(w[1], n, 1, 2) || !Number(w[2], length) || !Number(w[3], pitch) || length <= 0 ||
        pitch < 0 || (pitch > 0 && pitch < length))
      return bad("product takes a trigger 1|2, a length and a pitch (0 or at least the length) in mm");
    unit.line().trigger(int(n) - 1).productLengthMm = length;
    unit.line().trigger(int(n) - 1).pitchMm = pitch;
    return "ok";
  }
  if (cmd == "drop" || cmd == "corrupt") {
    if (w.size() != 2 || !Number(w[1], d) || d < 0 || d > 1) return bad(cmd + " takes a fraction 0..1");
    if (cmd == "drop") t_.faults->setDrop(d);
    else t_.faults->setCorrupt(d);
    return "ok";
  }
  if (cmd == "loss" || cmd == "damage") {
    // The optional words are taken from left to right, and next is the index of the first word not
    // yet used. "loss 5 unit seed 7" moves it from 2 to 3 to 5, which equals the word count. A
    // word left over makes the two differ, and the command is refused before the faults are
    // touched. An empty sender stands for both sides.
    std::optional<FrameSender> sender;
    long seed = -1;
    std::size_t next = 2;
    bool ok = w.size() >= 2 && Number(w[1], d) && d >= 0 && d <= 100;
    if (ok && w.size() > next && (w[next] == "pc" || w[next] == "unit"))
      sender = w[next] == "pc" ? FrameSender::Station : FrameSender::Unit, ++next;
    if (ok && w.size() == next + 2 && w[next] == "seed" && Integer(w[next + 1], n, 0, 0xFFFFFFFFL))
      seed = n, next += 2;
    if (!ok || w.size() != next) return bad(cmd + " takes a percentage 0..100, unit or pc, and seed S");
    // seed is still -1 when none was given, and then the random generator is not reseeded.
    if (seed >= 0) t_.faults->reseed(uint32_t(seed));
    // Percent becomes the fraction that setDrop and setCorrupt take: 5 gives 0.05.
    if (cmd == "loss") t_.faults->setDrop(d / 100, sender);
    else t_.faults->setCorrupt(d / 100, sender);
    return "ok";
  }
  if (cmd == "silent") {
    if (w.size() != 2 || !Number(w[1], d) || d < 0 || d > 86400) return bad("silent takes seconds");
    // Passes an end time on the same clock as now, not a duration: 1.5 seconds gives now + 1500.
    t_.faults->silentUntil(now + Millis(d * 1000));
    return "ok";
  }
  if (cmd == "lose") {
    LineFaults::TargetedLoss loss;
    loss.text = arg(1);
    std::size_t next = 2;
    // A word that is not a count from 1 to 1000 is not an error yet: it stays in place for the
    // sender and skip tests, and the size check below refuses it if they do not take it either.
    // "lose AB pc skip 2" therefore keeps the default count.
    if (w.size() > next && Integer(w[next], n, 1, 1000)) loss.count = int(n), ++next;
    if (w.size() > next && (w[next] == "pc" || w[next] == "unit"))
      loss.sender = w[next] == "pc" ? FrameSender::Station : FrameSender::Unit, ++next;
    if (w.size() == next + 2 && w[next] == "skip" && Integer(w[next + 1], n, 0, 100000)) loss.skip = int(n), next += 2;
    if (loss.text.empty() || w.size() != next)
      return bad("lose takes a text, a count 1..1000, pc or unit, and skip K");
    t_.faults->loseMatching(std::move(loss));
    return "ok";
  }
  if (cmd == "faults" && arg(1) == "clear") return t_.faults->clear(), "ok";
  if (cmd == "commerror") {
    static const char* const kinds[] = {"parity", "overrun", "frame", "noise"};
    // The index in kinds is the counter number in addCommErrors and the word order of data
    // selector 5, so the order of the names must not change.
    int kind = -1;
    for (int i = 0; i < 4; ++i)
      if (arg(1) == kinds[i]) kind = i;
    if (w.size() != 3 || kind < 0 || !Integer(w[2], n, 1, 65535))
      return bad("commerror takes parity, overrun, frame or noise and a count 1..65535");
    unit.addCommErrors(kind, uint16_t(n));
    return "ok";
  }
  if (cmd == "restart") return unit.restart(now), "ok";
  if (cmd == "dump") {
    const std::string what = arg(1);
    // Without a formatter the JSON library's dump() is used, which writes a single line when no
    // indent is given.
    const auto text = [&](const nlohmann::ordered_json& j) { return t_.dump.text ? t_.dump.text(j) : j.dump(); };
    if (what == "programs") return text(DumpPrograms(t_.dump));
    if (what == "setup") return text(DumpSetup(t_.dump));
    if (what == "faults") return text(DumpFaultLog(t_.dump));
    if (what == "status") return text(DumpStatus(t_.dump, now));
    if (what == "firmware") return text(DumpFirmware(t_.dump));
    return bad("dump takes programs, setup, faults, status or firmware");
  }
  if (cmd == "save") {
    if (!t_.save) return "error: no state file (start with --state FILE)";
    // An empty text from the callback means the file was saved; other text is the reason it was
    // not.
    const std::string error = t_.save();
    return error.empty() ? "ok" : "error: " + error;
  }
  if (cmd == "quit") {
    // The callback has to return for the reply to be given, so it should only ask for the end.
    if (t_.quit) t_.quit();
    return "ok";
  }
  // Also reached by 'warnings' and 'faults' without 'clear', as their branches test both words.
  return bad("unknown command '" + cmd + "'");
}

}  // namespace unitsim
