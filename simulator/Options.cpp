/*
 * Turns the command line into an Options record and supplies the help text. Parsing goes left to
 * right and stops at the first bad argument with a message in error, leaving the options before it
 * already stored. Rules between options are checked after the loop, so their order on the command
 * line does not matter.
 */
#include "simulator/Options.h"

#include <cstdlib>

#include "simulator/ControlCommands.h"

namespace unitsim {

namespace {
// The whole text must be a decimal number: "12x" stops at the x and fails. Empty text needs its
// own test, since strtol then leaves end on the terminator as it does after a full number.
bool ToInt(const std::string& text, long low, long high, long& value) {
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, 10);
  return !text.empty() && *end == '\0' && value >= low && value <= high;
}
}  // namespace

bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument whatever it looks like, so "--state -v" names a file "-v". Advancing
    // i keeps the loop from reading the value as an option.
    const auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    // Reports a missing value through value() and a bad one with its range: "--programs 50" gives
    // "--programs takes a number 0..49, not '50'".
    const auto number = [&](long low, long high, long& out) {
      std::string text;
      if (!value(text)) return false;
      if (!ToInt(text, low, high, out)) {
        error = a + " takes a number " + std::to_string(low) + ".." + std::to_string(high) + ", not '" + text + "'";
        return false;
      }
      return true;
    };
    long n = 0;
    if (a == "-h" || a == "--help") {
      // Parsing goes on after this, so a wrong option later on still makes the call fail.
      o.help = true;
    } else if (a == "--pty-link") {
      if (!value(o.ptyLink)) return false;
    } else if (a == "--device") {
      if (!value(o.device)) return false;
    } else if (a == "--baud") {
      if (!number(0, 115200, n)) return false;
      o.baud = int(n);
    } else if (a == "--state") {
      if (!value(o.statePath)) return false;
    } else if (a == "--programs") {
      if (!number(0, 49, n)) return false;
      o.programs = int(n);
    } else if (a == "--control") {
      if (!value(o.controlPath)) return false;
    } else if (a == "--no-stdin") {
      o.readStdin = false;
    } else if (a == "--unit") {
      // The upper limit keeps the station address, 0x10 + N, within 0x10..0x1F, away from the
      // panel at 0x2F.
      if (!number(0, 15, n)) return false;
      o.unit = int(n);
    } else if (a == "--seed") {
      if (!number(0, 2147483647, n)) return false;
      // The range starts at 0, so the conversion to unsigned keeps the value.
      o.seed = unsigned(n);
    } else if (a == "--parent") {
      if (!number(1, 2147483647, o.parentPid)) return false;
    } else if (a == "-v" || a == "--verbose") {
      ++o.verbose;
    } else if (a == "-vv") {
      // Needs its own case because short options are not split up: "-vv" equals "-v -v", while
      // "-vvv" is unknown.
      o.verbose += 2;
    } else {
      error = "unknown option '" + a + "'";
      return false;
    }
  }
  // An empty path counts as not given. Having neither is accepted, as the usage text describes.
  if (!o.device.empty() && !o.ptyLink.empty()) {
    error = "--device and --pty-link exclude each other";
    return false;
  }
  return true;
}

// The ranges and defaults here are plain text, so a changed limit in ParseOptions() or a changed
// default has to be repeated by hand. The list of control commands comes from
// ControlCommands::Help() instead and follows that code by itself.
std::string UsageText() {
  return "Usage: unitsim [options]\n"
         "\n"
         "A simulated glue pattern controller on a serial line: it is the master of the line,\n"
         "answers the PC station's reads and writes, acts on every unit command, offers and\n"
         "takes programs, setup and fault log as lists, takes firmware blocks, plays the\n"
         "operator panel (station 2F) and simulates a running line.\n"
         "\n"
         "The line (one of):\n"
         "  --pty-link PATH     create a pseudo-terminal and leave a symlink to it at PATH\n"
         "                      (point the station's COM port there, e.g. SERIALBRIDGE_COM1=PATH);\n"
         "                      a symlink already there is replaced, anything else is refused;\n"
         "                      at the end the link is removed if it is still the one made\n"
         "  --device PATH       use a real serial device (8N1 at --baud, default 19200)\n"
         "  (neither: a pseudo-terminal is created and its name printed)\n"
         "  --baud N            pace characters as a line of N baud would (0 = no pacing; default)\n"
         "\n"
         "The unit:\n"
         "  --state FILE        load the unit's memory from FILE and save it there on exit\n"
         "                      (programs, setup, fault log, counters); a bad file stops unitsim\n"
         "                      and is left untouched\n"
         "  --programs N        seed N demonstration programs (0..49), replacing stored ones\n"
         "  --unit N            answer as unit N, station 0x10 + N (default 0)\n"
         "\n"
         "Control:\n"
         "  --control PATH      also take control commands on a unix socket at PATH\n"
         "  --no-stdin          do not read commands from stdin (stdin at its end is fine too)\n"
         "  --seed N            seed for the random line trouble (default 1)\n"
         "  --parent PID        end (as on SIGTERM) when process PID, the one that started\n"
         "                      unitsim, ends in any way; refused when PID is not (or no\n"
         "                      longer) unitsim's parent (Linux)\n"
         "  -v, --verbose       report what the unit does on stderr; twice: every frame too\n"
         "  -h, --help          this text\n"
         "\n"
         "Control commands (one per line on stdin or the socket; each answered with one line:\n"
         "\"ok\", one line of JSON, or \"error: ...\"):\n" +
         ControlCommands::Help() +
         "\n"
         "unitsim runs unattended (stdin closed or /dev/null) and ends cleanly on SIGTERM or\n"
         "SIGINT, saving --state.\n";
}

}  // namespace unitsim
