/*
 * Turns the live state of the simulated unit into JSON values, reading through the pointers in
 * DumpSources. The unit pointer is used without a check, so it must be set; the panel, station,
 * faults and decoder callbacks may be left empty, and the output then goes without their part or
 * shows zero. Texts taken out of images pass through one conversion first, because JSON strings
 * have to be UTF-8.
 */
#include "simulator/JsonDump.h"

#include "simulator/StateFile.h"

namespace unitsim {

using json = nlohmann::ordered_json;

namespace {
constexpr std::size_t kDescriptionAt = 518;
constexpr std::size_t kDescriptionSize = 119;

// Texts in images are Windows-1252 bytes; JSON wants UTF-8.
std::string Latin(const std::string& bytes) {
  // ASCII bytes pass unchanged; a higher byte becomes a two-byte UTF-8 sequence, so 0xE4 comes out
  // as 0xC3 0xA4.
  std::string out;
  for (unsigned char c : bytes) {
    if (c < 0x80) {
      out += char(c);
    } else {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}
}  // namespace

json DumpPrograms(const DumpSources& s) {
  // Made an array explicitly, so that a unit without programs gives [] and not null.
  json list = json::array();
  UnitMemory& memory = s.unit->memory();
  for (int n = 1; n <= kMaxPrograms; ++n) {
    const ListImage* image = memory.program(n);
    // Empty positions are left out, so an index in the list is not a program number; readers must
    // use the "number" field.
    if (!image) continue;
    json p;
    p["number"] = n;
    p["description"] = Latin(GetText(*image, kDescriptionAt, kDescriptionSize));
    p["glue"] = {GetWord(*image, 506), GetWord(*image, 508)};
    p["skip"] = {GetWord(*image, 510), GetWord(*image, 512)};
    p["image"] = ToHex(*image);
    if (s.programJson) p["program"] = s.programJson(*image);
    list.push_back(p);
  }
  return {{"programCount", memory.programCount()}, {"runningProgram", memory.runningProgram}, {"programs", list}};
}

json DumpSetup(const DumpSources& s) {
  UnitMemory& memory = s.unit->memory();
  const ListImage list = memory.setupList();
  // The span points into the local list, which therefore has to stay alive until the image is
  // written out. The hex text covers just this setup part, while the decoder below gets the whole
  // list.
  const std::span<const uint8_t> image(list.data() + kSetupInList, kSetupImageSize);
  json j;
  j["received"] = memory.hasSetup();
  j["projectName"] = Latin(GetText(image, kProjectNameAt, 64));
  j["serialNumber"] = memory.serialNumber;
  j["manufacturer"] = memory.manufacturer;
  j["totalSeconds"] = memory.totalSeconds;
  j["configBurns"] = memory.configBurns;
  j["image"] = ToHex(image);
  if (s.setupJson) j["setup"] = s.setupJson(list);
  return j;
}

json DumpFaultLog(const DumpSources& s) {
  UnitMemory& memory = s.unit->memory();
  json entries = json::array();
  for (const FaultRecord& r : memory.faultLog())
    entries.push_back({{"fault", r.fault}, {"program", r.program}, {"lineSpeed", r.lineSpeed},
                       {"sequence", r.sequence}, {"totalSeconds", r.totalSeconds},
                       {"sinceStartSeconds", r.sinceStartSeconds}, {"warnLo", r.warnLo}, {"warnHi", r.warnHi}});
  return {{"faultLogSeq", memory.faultLogSeq()}, {"active", s.unit->faultActive()}, {"entries", entries}};
}

json DumpStatus(const DumpSources& s, Millis now) {
  ControlUnit& u = *s.unit;
  // Moves the line up to `now` before anything is read, so counts, rates and pulses belong to the
  // same moment. The status bytes are not refreshed here: that would start a new statusSeq, so the
  // sequence and command echo appear as last written.
  u.line().advance(now);
  RunningLine& line = u.line();
  json j;
  j["statusSeq"] = u.statusSeq();
  j["ready"] = u.ready();
  j["running"] = u.running();
  j["unitMode"] = u.unitMode();
  j["panelControl"] = u.panelControl();
  j["purgeBits"] = u.purgeBits();
  j["lineSpeed"] = line.speed();
  j["runningProgram"] = u.memory().runningProgram;
  j["programCount"] = u.memory().programCount();
  j["gearing"] = u.memory().gearing;
  j["encoder"] = line.encoderResolution;
  j["pulses"] = uint64_t(line.pulses());  // the encoder count the data selector reports
  j["counts"] = {line.trigger(0).count, line.trigger(1).count};
  j["rates"] = {line.rate(0), line.rate(1)};
  j["glued"] = {line.trigger(0).glued, line.trigger(1).glued};
  j["skipped"] = {line.trigger(0).skipped, line.trigger(1).skipped};
  j["cmdEcho"] = u.map().get(layout::kStatus + layout::kCmdEcho);
  j["cmdResult"] = u.map().get(layout::kStatus + layout::kCmdResult);
  j["faultActive"] = u.faultActive();
  j["warnLo"] = u.warnLo();
  j["warnHi"] = u.warnHi();
  j["firmwareBlocks"] = u.firmware().blocks();
  // Without a panel the key stays and reads 0, unlike "line" and "trouble" below, which are
  // missing altogether when their source is null.
  j["panelUpgrades"] = s.panel ? s.panel->upgradesCompleted() : 0;
  j["refusals"] = u.memory().refusals;
  if (s.station) {
    const LineCounters& c = s.station->counters();
    j["line"] = {{"framesSent", c.framesSent},   {"framesReceived", c.framesReceived},
                 {"badFrames", c.badFrames},     {"rejections", c.rejections},
                 {"silences", c.silences},       {"lateAnswers", c.lateAnswers},
                 {"recordsPassed", c.recordsPassed},
                 {"listsSent", c.listsSent},     {"listsFetched", c.listsFetched}};
  }
  if (s.faults) {
    j["trouble"] = {{"framesLost", s.faults->framesLost()},
                    {"framesDamaged", s.faults->framesDamaged()},
                    {"lossesPending", s.faults->pendingTargetedLosses()}};
  }
  return j;
}

json DumpFirmware(const DumpSources& s) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  json runs = json::array();
  uint32_t start = 0, next = 0;
  std::string data;
  auto close = [&] {
    if (!data.empty()) runs.push_back({{"address", start}, {"data", data}});
    data.clear();
  };
  // The map yields addresses in ascending order, so one that differs from `next` marks a gap and
  // starts a new run. Bytes at 0x000 to 0x0FF and 0x200 to 0x2FF give two runs of 512 hex
  // characters each.
  for (const auto& [address, byte] : s.unit->firmware().installed()) {
    if (data.empty() || address != next) {
      close();
      start = address;
    }
    data += kHex[byte >> 4];
    data += kHex[byte & 15];
    next = address + 1;
  }
  // The loop closes a run only when another begins, so the last one is written here; with nothing
  // installed this adds no run.
  close();
  // The two fields can describe different upgrades: the block count restarts with each new
  // session, while the runs keep showing the last one that completed.
  return {{"blocks", s.unit->firmware().blocks()}, {"runs", runs}};
}

}  // namespace unitsim
