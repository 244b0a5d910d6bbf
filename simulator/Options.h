#pragma once
// unitsim's command line.

#include <string>

namespace unitsim {

struct Options {
  std::string ptyLink;        // --pty-link PATH
  std::string device;         // --device PATH
  int baud = 0;               // --baud N: pace the line (and set a device's rate)
  std::string statePath;      // --state FILE
  int programs = -1;          // --programs N: seed demo programs
  std::string controlPath;    // --control PATH
  bool readStdin = true;      // --no-stdin turns it off
  int unit = 0;               // --unit N: answer as unit N (station 0x10 + N)
  unsigned seed = 1;          // --seed N for the line trouble
  int verbose = 0;            // -v: events, -vv: every frame
  long parentPid = 0;         // --parent PID: end when that process (the parent) ends
  bool help = false;
};

// Parses argv; false with a message in `error` on a bad command line.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error);
std::string UsageText();

}  // namespace unitsim
