/*
 * Saves the unit's memory and the two product counts as JSON and reads them back. LoadState()
 * fills a separate UnitMemory, checks it as it goes and hands it over only when the whole file has
 * passed; SaveState() writes the same keys to a temporary file and renames it over the old one.
 * Program and setup images travel as hexadecimal text through ToHex() and FromHex(). A key added
 * to one function needs its counterpart in the other.
 */
#include "simulator/StateFile.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace unitsim {

using nlohmann::json;

namespace {
constexpr const char* kFormat = "unitsim-state";
// LoadState() accepts just this number, so raising it makes it refuse files saved before.
constexpr int kVersion = 1;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

template <class T>
T Field(const json& j, const char* name, T fallback) {
  // A missing key gives the fallback; a value of the wrong type makes get() throw, which fails the
  // load.
  if (!j.contains(name)) return fallback;
  return j.at(name).get<T>();
}
}  // namespace

std::string ToHex(std::span<const uint8_t> bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string text;
  text.reserve(bytes.size() * 2);
  // High half first: 0x3A becomes 3 and A.
  for (uint8_t b : bytes) text += digits[b >> 4], text += digits[b & 15];
  return text;
}

bool FromHex(const std::string& text, std::span<uint8_t> out) {
  // Checked first, so the loop cannot read past the text. After a bad digit, out may be partly
  // written; LoadState() passes local images that it then drops.
  if (text.size() != out.size() * 2) return false;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const int hi = HexValue(text[2 * i]), lo = HexValue(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    out[i] = uint8_t(hi << 4 | lo);
  }
  return true;
}

bool LoadState(const std::string& path, UnitMemory& memory, RunningLine& line, bool& existed, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  existed = bool(in);
  if (!in) return true;
  std::stringstream text;
  text << in.rdbuf();
  // Read into a fresh memory first: a bad file changes nothing.
  UnitMemory loaded;
  uint32_t counts[2] = {0, 0};
  // Parser errors, missing keys under at(), std::stoi on a key that is no number and the checks
  // here all throw types derived from std::exception, so one handler turns them into the message.
  try {
    const json j = json::parse(text.str());
    if (!j.is_object() || j.value("format", "") != kFormat) throw std::runtime_error("not a unitsim state file");
    if (j.value("version", 0) != kVersion) throw std::runtime_error("unknown state file version");
    loaded.serialNumber = Field<std::string>(j, "serialNumber", loaded.serialNumber);
    loaded.manufacturer = Field<std::string>(j, "manufacturer", loaded.manufacturer);
    loaded.totalSeconds = Field<uint32_t>(j, "totalSeconds", 0);
    loaded.configBurns = Field<uint32_t>(j, "configBurns", 0);
    loaded.gearing = Field<uint32_t>(j, "gearing", loaded.gearing);
    loaded.fwMajor = Field<uint8_t>(j, "firmwareMajor", loaded.fwMajor);
    loaded.fwMinor = Field<uint8_t>(j, "firmwareMinor", loaded.fwMinor);
    loaded.firmwareValid = Field<bool>(j, "firmwareValid", true);
    if (j.contains("counts")) {
      const auto& c = j.at("counts");
      if (!c.is_array() || c.size() != 2) throw std::runtime_error("counts: two numbers expected");
      counts[0] = c[0].get<uint32_t>();
      counts[1] = c[1].get<uint32_t>();
    }
    if (j.contains("programs")) {
      for (const auto& [key, value] : j.at("programs").items()) {
        const int number = std::stoi(key);
        if (number < 1 || number > kMaxPrograms) throw std::runtime_error("program number " + key + " out of range");
        ListImage image{};
        if (!FromHex(value.get<std::string>(), image))
          throw std::runtime_error("program " + key + ": 640 bytes of hexadecimal expected");
        loaded.storeProgram(number, image);
      }
    }
    // null is what SaveState() writes for a unit without a setup, so it is no error.
    if (j.contains("setup") && !j.at("setup").is_null()) {
      SetupImage image{};
      if (!FromHex(j.at("setup").get<std::string>(), image))
        throw std::runtime_error("setup: 256 bytes of hexadecimal expected");
      loaded.storeSetupImage(image);
    }
    std::deque<FaultRecord> log;
    uint16_t seq = 0;
    if (j.contains("faultLog")) {
      const auto& f = j.at("faultLog");
      seq = Field<uint16_t>(f, "sequence", 0);
      for (const auto& e : f.at("entries")) {
        FaultRecord r;
        // The one field an entry must have; the others default to 0.
        r.fault = e.at("fault").get<uint8_t>();
        r.program = Field<uint8_t>(e, "program", 0);
        r.lineSpeed = Field<int16_t>(e, "lineSpeed", 0);
        r.sequence = Field<uint16_t>(e, "sequence", 0);
        r.totalSeconds = Field<uint32_t>(e, "totalSeconds", 0);
        r.sinceStartSeconds = Field<uint32_t>(e, "sinceStartSeconds", 0);
        r.warnLo = Field<uint32_t>(e, "warnLo", 0);
        r.warnHi = Field<uint32_t>(e, "warnHi", 0);
        log.push_back(r);
      }
      if (log.size() > std::size_t(kFaultLogEntries)) throw std::runtime_error("fault log: more than ten entries");
    }
    loaded.restoreFaultLog(std::move(log), seq);
    // Read as int so the range check sees the real value: as a uint8_t, 300 would turn into 44 and
    // might pass.
    const int running = Field<int>(j, "runningProgram", 0);
    if (running < 0 || running > kMaxPrograms) throw std::runtime_error("runningProgram out of range");
    loaded.runningProgram = uint8_t(running);
  } catch (const std::exception& e) {
    error = path + ": " + e.what();
    return false;
  }
  // memory and line are untouched up to here. Without counts in the file both product counts
  // become 0.
  memory = std::move(loaded);
  line.trigger(0).count = counts[0];
  line.trigger(1).count = counts[1];
  return true;
}

bool SaveState(const std::string& path, const UnitMemory& memory, const RunningLine& line, std::string& error) {
  json j;
  j["format"] = kFormat;
  j["version"] = kVersion;
  j["serialNumber"] = memory.serialNumber;
  j["manufacturer"] = memory.manufacturer;
  j["totalSeconds"] = memory.totalSeconds;
  j["configBurns"] = memory.configBurns;
  j["gearing"] = memory.gearing;
  j["firmwareMajor"] = memory.fwMajor;
  j["firmwareMinor"] = memory.fwMinor;
  j["firmwareValid"] = memory.firmwareValid;
  j["runningProgram"] = memory.runningProgram;
  // Two numbers in braces make a JSON array, the form LoadState() asks for.
  j["counts"] = {line.trigger(0).count, line.trigger(1).count};
  json programs = json::object();
  // Positions without a program are left out, so the key, not the order, tells the position.
  for (int n = 1; n <= kMaxPrograms; ++n)
    if (const ListImage* p = memory.program(n)) programs[std::to_string(n)] = ToHex(*p);
  j["programs"] = programs;
  j["setup"] = memory.hasSetup() ? json(ToHex(memory.setupImage())) : json(nullptr);
  json entries = json::array();
  for (const FaultRecord& r : memory.faultLog())
    entries.push_back({{"fault", r.fault}, {"program", r.program}, {"lineSpeed", r.lineSpeed},
                       {"sequence", r.sequence}, {"totalSeconds", r.totalSeconds},
                       {"sinceStartSeconds", r.sinceStartSeconds}, {"warnLo", r.warnLo}, {"warnHi", r.warnHi}});
  j["faultLog"] = {{"sequence", memory.faultLogSeq()}, {"entries", entries}};

  // Beside the target, so the rename stays within one file system and replaces the old file in one
  // step.
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << j.dump(1) << '\n';
    // Forces buffered data out so a full disk shows in the check below; the end of the block then
    // closes the file before the rename.
    out.flush();
    if (!out) {
      error = "cannot write " + temp;
      std::remove(temp.c_str());
      return false;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    error = "cannot replace " + path;
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace unitsim
