#pragma once
// Drives the simulated unit frame by frame as the station would answer it.

#include <string>
#include <vector>

#include "link/codec/RecordCodec.h"
#include "simulator/ControlUnit.h"
#include "simulator/LineStation.h"
#include "simulator/OperatorPanel.h"

namespace unitsim::test {

using namespace serialbridge;

inline std::string Rec(uint8_t dd, uint8_t ss, uint8_t aa, uint8_t type, std::vector<uint8_t> data, uint8_t bb = 0) {
  return MakeRecord(dd, ss, aa, bb, type, data);
}
inline std::string ReadReq(uint8_t dd, uint8_t aa, uint8_t n) { return Rec(dd, kPcStation, aa, RecordType::ReadRequest, {n}); }
inline std::string Write(uint8_t dd, uint8_t aa, std::vector<uint8_t> data) { return Rec(dd, kPcStation, aa, RecordType::DataWrite, std::move(data)); }

inline std::vector<Record> Records(const std::string& frame) {
  std::vector<Record> out;
  std::size_t pos = 0;
  Record r;
  while (NextRecord(frame, pos, r)) out.push_back(r);
  return out;
}

// A control unit and a panel on a line station, with a clock the test moves.
struct SimUnit {
  UnitMemory memory;
  RunningLine line;
  ControlUnit unit{memory, line};
  OperatorPanel panel;
  LineStation station;
  Millis now = 1000;
  std::vector<std::string> events;

  SimUnit() {
    station.addMember(&unit);
    station.addMember(&panel);
    unit.setEventSink([this](const std::string& e) { events.push_back(e); });
    station.nextFrame(now);  // the unit opens the line
    command(0, 0);            // the station's first block after its handshake
  }
  // The station answers the unit's last frame; returns the unit's next frame.
  std::string answer(const std::string& frame, Millis step = 20) {
    now += step;
    station.onFrame(frame, now);
    return station.nextFrame(now);
  }
  std::string silence(Millis step = 1000) {
    now += step;
    station.onSilence(now);
    return station.nextFrame(now);
  }
  // Answers idle until the unit sends something that is not idle.
  std::string untilBusy(int limit = 50) {
    std::string f;
    for (int i = 0; i < limit; ++i) {
      f = answer("[]");
      if (f != "[]" && f != "#") return f;
    }
    return f;
  }
  // A control block with one command (the station's three records).
  std::string command(uint8_t seq, uint8_t code, std::vector<uint8_t> params = {}, uint8_t runByte = 0) {
    std::vector<uint8_t> a0(16, 0), b0(16, 0), c0(16, 0);
    a0[0] = runByte;
    a0[4] = 0x64;
    for (std::size_t i = 0; i < params.size() && i < 4; ++i) b0[2 + i] = params[i];
    b0[6] = seq;
    b0[7] = code;
    answer(MakeFrame(Write(0x10, 0xA0, a0)));
    answer(MakeFrame(Write(0x10, 0xB0, b0)));
    return answer(MakeFrame(Write(0x10, 0xC0, c0)));
  }
  uint8_t status(int field) { return unit.refreshStatus(now).get(layout::kStatus + field); }
};

}  // namespace unitsim::test
