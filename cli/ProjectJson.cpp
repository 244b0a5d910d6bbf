/*
 * Turns projects, single programs and gun compensations into JSON and back, keeping each float's
 * exact value and converting text between the model's Windows-1252 and JSON's UTF-8. Writing
 * builds a value tree with floats widened to double, and the dump step narrows them again to print
 * their shortest text. Reading walks the tree through Field, which carries the path of the current
 * value and throws FieldError at the first fault. Guarded runs every read on a copy and turns that
 * exception into a result, so a refused document leaves the caller's object as it was.
 */
#include "cli/ProjectJson.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "model/Windows1252.h"

using nlohmann::json;

namespace {

// ---- model -> JSON ----

std::string ShortestFloatText(float value) {
  // With no precision given, to_chars writes the fewest digits that read back as the same float,
  // so 0.1f gives "0.1". Such text is far shorter than 64 characters, which is why ec is not
  // looked at.
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}

// Elements are widened to int64_t so that byte and word arrays alike end up as plain JSON
// integers.
template <typename T, size_t N>
ProjectJsonValue IntArray(const std::array<T, N>& values) {
  ProjectJsonValue array = ProjectJsonValue::array();
  for (T v : values) array.push_back(static_cast<int64_t>(v));
  return array;
}

// Goes through FloatToJson because an element may be a NaN or an infinity, which a JSON number
// cannot express.
template <size_t N>
ProjectJsonValue FloatArray(const std::array<float, N>& values) {
  ProjectJsonValue array = ProjectJsonValue::array();
  for (float v : values) array.push_back(FloatToJson(v));
  return array;
}

// The number of beads is not written as a field of its own; ReadChannel takes it from the length
// of the "beads" array. The keys must stay the same as those ReadChannel asks for, since a missing
// one is an error there.
ProjectJsonValue ChannelToJson(const CChannel& channel) {
  ProjectJsonValue beads = ProjectJsonValue::array();
  for (const CBead& bead : channel.m_beads)
    beads.push_back({{"origin", FloatToJson(bead.m_fOrigin)}, {"length", FloatToJson(bead.m_fLength)}});
  return {{"trigger", channel.m_nTrigger},
          {"beadType", channel.m_wBeadType},
          {"interval", FloatToJson(channel.m_fInterval)},
          {"onTime", FloatToJson(channel.m_fOnTime)},
          {"activateSpeed", FloatToJson(channel.m_fActivateSpeed)},
          {"glueSavings", channel.m_nGlueSavings},
          {"beginMargin", FloatToJson(channel.m_fBeginMargin)},
          {"endMargin", FloatToJson(channel.m_fEndMargin)},
          {"beads", beads},
          {"gunComp", GunCompToJson(channel.m_gunComp)}};
}

ProjectJsonValue TriggerToJson(const CTrigger& trigger) {
  return {{"minDistance", FloatToJson(trigger.m_fMinDistance)},
          {"maxDistance", FloatToJson(trigger.m_fMaxDistance)},
          {"reserved1", trigger.m_lReserved1},
          {"palletizing", trigger.m_lPalletizing},
          {"glueCount", trigger.m_wGlueCount},
          {"skipCount", trigger.m_wSkipCount}};
}

// Both arrays are written in full, whatever m_nPoints says: entries past the points in use survive
// a round trip, and ReadIntArray insists on the full length.
ProjectJsonValue RunUpToJson(const CRunUp& runUp) {
  return {{"points", runUp.m_nPoints},   {"purgePct", runUp.m_nPurgePct},
          {"minPct", runUp.m_nMinPct},   {"maxPct", runUp.m_nMaxPct},
          {"speed", IntArray(runUp.m_wSpeed)}, {"pct", IntArray(runUp.m_nPct)}};
}

// ---- JSON -> model ----

// A NaN other than the canonical quiet one is written with its bits, so that a project
// holding one (x86 arithmetic makes 0xFFC00000) comes back byte for byte.
constexpr std::string_view kNanPrefix = "nan:";

// Nine characters hold the 8 digits and the terminating zero. Leading zeros are kept because
// NanWithBits accepts exactly 8 digits.
std::string NanHex(uint32_t bits) {
  char text[9];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(bits));
  return text;
}

// A fault in the JSON, with the path of the field it concerns.
struct FieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The reading position: a JSON value and the path that names it in messages.
class Field {
 public:
  // Only a reference to the value is kept, so the parsed document must outlive every Field made
  // from it. The path is an own copy.
  Field(const json& value, std::string path) : m_value(value), m_path(std::move(path)) {}

  // The root has an empty path and is called "document", as in "document: must be an object".
  [[noreturn]] void Fail(const std::string& what) const {
    throw FieldError((m_path.empty() ? std::string("document") : m_path) + ": " + what);
  }

  // Steps into a member and extends the path, so that a missing "speed" in the second gun reads
  // "gunComps[1].speed: missing". The error is thrown directly instead of through Fail, which
  // would name the parent. Keys that no reader asks for are ignored.
  Field operator[](const char* key) const {
    if (!m_value.is_object()) Fail("must be an object");
    auto found = m_value.find(key);
    std::string path = m_path.empty() ? key : m_path + "." + key;
    if (found == m_value.end()) throw FieldError(path + ": missing");
    return Field(*found, path);
  }

  // The array's elements; its size must lie within [minSize, maxSize].
  std::vector<Field> Elements(size_t minSize, size_t maxSize) const {
    // Type and size are settled before any element is built, so an oversized array is refused
    // without making a Field for each entry.
    if (!m_value.is_array()) Fail("must be an array");
    size_t size = m_value.size();
    if (size < minSize || size > maxSize) {
      if (minSize == maxSize) Fail("must have exactly " + std::to_string(minSize) + " elements");
      Fail("must have " + std::to_string(minSize) + " to " + std::to_string(maxSize) + " elements");
    }
    std::vector<Field> elements;
    for (size_t i = 0; i < size; ++i)
      elements.emplace_back(m_value[i], m_path + "[" + std::to_string(i) + "]");
    return elements;
  }

  // Accepts JSON integers only; 5.0 is a float and is refused. The unsigned case has to come first
  // because is_number_integer is also true for unsigned values.
  int64_t Integer(int64_t minimum, int64_t maximum) const {
    int64_t value = 0;
    if (m_value.is_number_unsigned()) {
      uint64_t u = m_value.get<uint64_t>();
      // Checked before the cast, which would otherwise wrap: 18446744073709551615 would become -1
      // and could pass a range that allows negatives.
      if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) OutOfRange(minimum, maximum);
      value = static_cast<int64_t>(u);
    } else if (m_value.is_number_integer()) {
      value = m_value.get<int64_t>();
    } else {
      Fail("must be an integer");
    }
    if (value < minimum || value > maximum) OutOfRange(minimum, maximum);
    return value;
  }

  // Takes a number, whole or fractional, or one of the strings FloatToJson writes for values JSON
  // has no number for: "nan", "nan:0x" with bits, "inf" and "-inf".
  float Float() const {
    if (m_value.is_string()) {
      const std::string& s = m_value.get_ref<const std::string&>();
      if (s == "nan") return std::numeric_limits<float>::quiet_NaN();
      if (s.starts_with(kNanPrefix)) return NanWithBits(s.substr(kNanPrefix.size()));
      if (s == "inf") return std::numeric_limits<float>::infinity();
      if (s == "-inf") return -std::numeric_limits<float>::infinity();
      Fail("must be a number");
    }
    if (!m_value.is_number()) Fail("must be a number");
    double value = m_value.get<double>();
    // Beyond half a step above the largest float a number would round to infinity.
    if (std::fabs(value) >= 3.4028235677973366e38) Fail("out of the range of a 32-bit float");
    return FloatFromJsonNumber(value);
  }

  // The model stores one byte per character, so text with a character outside Windows-1252 is
  // refused instead of being altered.
  std::string Text() const {
    if (!m_value.is_string()) Fail("must be a string");
    std::string bytes;
    if (!Utf8ToWindows1252(m_value.get_ref<const std::string&>(), bytes))
      Fail("contains a character that Windows-1252 cannot hold");
    return bytes;
  }

 private:
  // The NaN whose bits are given as "0x" and exactly 8 hex digits.
  float NanWithBits(std::string_view digits) const {
    // The prefix is skipped by hand because from_chars in base 16 does not understand "0x". It
    // would also stop quietly at the first foreign character, hence the check that all 8 are hex
    // digits.
    uint32_t bits = 0;
    const bool hex = digits.size() == 10 && digits.starts_with("0x") &&
                     digits.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string_view::npos;
    if (!hex || std::from_chars(digits.data() + 2, digits.data() + digits.size(), bits, 16).ec != std::errc())
      Fail("must be \"nan:0x\" and the 8 hex digits of a NaN");
    const float value = std::bit_cast<float>(bits);
    // Eight valid digits can still be an ordinary number or an infinity: 0x7F800000 is +inf and is
    // refused here, while 0xFFC00000 passes.
    if (!std::isnan(value)) Fail("the bits " + std::string(digits.substr(0, 2)) + std::string(NanHex(bits)) + " are not a NaN");
    return value;
  }

  [[noreturn]] void OutOfRange(int64_t minimum, int64_t maximum) const {
    Fail("must be " + std::to_string(minimum) + " to " + std::to_string(maximum));
  }

  const json& m_value;
  std::string m_path;
};

// The array must have exactly N elements, and the upper limit follows from the element type, for
// example 65535 for a uint16_t. That makes the cast lossless; negative numbers are refused.
template <typename T, size_t N>
void ReadIntArray(const Field& field, std::array<T, N>& out) {
  auto elements = field.Elements(N, N);
  for (size_t i = 0; i < N; ++i)
    out[i] = static_cast<T>(elements[i].Integer(0, std::numeric_limits<T>::max()));
}

template <size_t N>
void ReadFloatArray(const Field& field, std::array<float, N>& out) {
  auto elements = field.Elements(N, N);
  for (size_t i = 0; i < N; ++i) out[i] = elements[i].Float();
}

uint8_t ReadByte(const Field& f) { return static_cast<uint8_t>(f.Integer(0, 0xFF)); }
uint16_t ReadWord(const Field& f) { return static_cast<uint16_t>(f.Integer(0, 0xFFFF)); }
// Also used for switches such as "latch", so a stored value other than 0 or 1 comes back
// unchanged.
int32_t ReadLong(const Field& f) {
  return static_cast<int32_t>(f.Integer(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// "points" may be less than kMaxPoints, yet the arrays must have their full length.
void ReadGunComp(const Field& f, CGunComp& gun) {
  ReadFloatArray(f["triggerOffset"], gun.m_fTriggerOffset);
  gun.m_nPoints = static_cast<uint8_t>(f["points"].Integer(0, CGunComp::kMaxPoints));
  ReadIntArray(f["speed"], gun.m_wSpeed);
  ReadFloatArray(f["onComp"], gun.m_fOnComp);
  ReadFloatArray(f["offComp"], gun.m_fOffComp);
  gun.m_wMode = ReadWord(f["mode"]);
}

// Triggers are numbered from 1 here, so 0 is refused. The beads are cleared first because the
// channel may already hold some, and the new ones are appended.
void ReadChannel(const Field& f, CChannel& channel) {
  channel.m_nTrigger = static_cast<uint8_t>(f["trigger"].Integer(1, 2));
  channel.m_wBeadType = static_cast<uint16_t>(f["beadType"].Integer(0, CChannel::kRandomLength));
  channel.m_fInterval = f["interval"].Float();
  channel.m_fOnTime = f["onTime"].Float();
  channel.m_fActivateSpeed = f["activateSpeed"].Float();
  channel.m_nGlueSavings = ReadByte(f["glueSavings"]);
  channel.m_fBeginMargin = f["beginMargin"].Float();
  channel.m_fEndMargin = f["endMargin"].Float();
  channel.m_beads.clear();
  for (const Field& bead : f["beads"].Elements(0, CChannel::kMaxBeads))
    channel.m_beads.emplace_back(bead["origin"].Float(), bead["length"].Float());
  ReadGunComp(f["gunComp"], channel.m_gunComp);
}

void ReadTrigger(const Field& f, CTrigger& trigger) {
  trigger.m_fMinDistance = f["minDistance"].Float();
  trigger.m_fMaxDistance = f["maxDistance"].Float();
  trigger.m_lReserved1 = ReadLong(f["reserved1"]);
  trigger.m_lPalletizing = ReadLong(f["palletizing"]);
  trigger.m_wGlueCount = ReadWord(f["glueCount"]);
  trigger.m_wSkipCount = ReadWord(f["skipCount"]);
}

void ReadRunUp(const Field& f, CRunUp& runUp) {
  runUp.m_nPoints = static_cast<uint8_t>(f["points"].Integer(0, CRunUp::kMaxPoints));
  runUp.m_nPurgePct = ReadByte(f["purgePct"]);
  runUp.m_nMinPct = ReadByte(f["minPct"]);
  runUp.m_nMaxPct = ReadByte(f["maxPct"]);
  ReadIntArray(f["speed"], runUp.m_wSpeed);
  ReadIntArray(f["pct"], runUp.m_nPct);
}

// Channels and triggers are emptied and rebuilt, with the exact counts enforced by Elements. The
// run-ups are a fixed set and are overwritten in place.
void ReadProgram(const Field& f, CProgram& program) {
  // A number below 0 would sort before the factory program.
  program.m_nNumber = static_cast<int32_t>(f["number"].Integer(0, std::numeric_limits<int32_t>::max()));
  program.m_strDescription = f["description"].Text();
  program.m_channels.clear();
  for (const Field& channel : f["channels"].Elements(CProgram::kChannels, CProgram::kChannels))
    ReadChannel(channel, program.m_channels.emplace_back());
  program.m_triggers.clear();
  for (const Field& trigger : f["triggers"].Elements(CProgram::kTriggers, CProgram::kTriggers))
    ReadTrigger(trigger, program.m_triggers.emplace_back());
  auto runUps = f["runUps"].Elements(CProgram::kRunUps, CProgram::kRunUps);
  for (size_t i = 0; i < runUps.size(); ++i) ReadRunUp(runUps[i], program.m_runUp[i]);
}

// Members not read here, such as m_bNewProject, keep the value the target had before; Import sets
// that one itself afterwards.
void ReadProject(const Field& f, CMorletDoc& doc) {
  doc.m_lReserved1 = ReadLong(f["reserved1"]);
  doc.m_wOperatingMode = ReadWord(f["operatingMode"]);
  doc.m_wAutoStart = ReadWord(f["autoStart"]);
  doc.m_wProgramWord = ReadWord(f["programWord"]);
  doc.m_bReserved2 = ReadByte(f["reserved2"]);
  doc.m_lReserved3 = ReadLong(f["reserved3"]);
  doc.m_lReserved4 = ReadLong(f["reserved4"]);
  doc.m_wAlarmSpeed = ReadWord(f["alarmSpeed"]);
  doc.m_fDisableSpeed = f["disableSpeed"].Float();
  doc.m_wReenableMode = ReadWord(f["reenableMode"]);
  ReadIntArray(f["triggerPolarity"], doc.m_wTrigPolarity);
  doc.m_bLatch = ReadLong(f["latch"]);
  doc.m_bRemoteRecall = ReadLong(f["remoteRecall"]);
  doc.m_bPurgeHammer = ReadLong(f["purgeHammer"]);
  doc.m_wRemoteOutputs = ReadWord(f["remoteOutputs"]);
  doc.m_wRemoteInputs = ReadWord(f["remoteInputs"]);
  doc.m_strNotes = f["notes"].Text();
  doc.m_strAuthor = f["author"].Text();
  doc.m_strProductionLine = f["productionLine"].Text();
  doc.m_gunComps.clear();
  for (const Field& gun : f["gunComps"].Elements(CMorletDoc::kGuns, CMorletDoc::kGuns))
    ReadGunComp(gun, doc.m_gunComps.emplace_back());
  doc.m_programs.clear();
  for (const Field& program : f["programs"].Elements(0, CMorletDoc::kMaxPrograms)) {
    ReadProgram(program, doc.m_programs.emplace_back());
    // The list is kept in ascending, unique numbers with the factory program first: a get
    // or a send works by list position and counts on it.
    const size_t count = doc.m_programs.size();
    // Compares the program just read with the one before it, so the first has nothing to meet.
    // Numbers 0, 3, 3 fail at the third with "programs[2].number: must be above 3, the number of
    // the program before it".
    if (count > 1 && doc.m_programs[count - 1].m_nNumber <= doc.m_programs[count - 2].m_nNumber)
      program["number"].Fail("must be above " + std::to_string(doc.m_programs[count - 2].m_nNumber) +
                             ", the number of the program before it");
  }
}

// Reads into a copy and moves it over the target only after the whole read has succeeded. A fault
// in the last program therefore discards everything read before it. Only FieldError becomes a
// result; other exceptions pass through to the caller.
template <typename Target, typename ReadFn>
JsonReadResult Guarded(const json& value, Target& target, ReadFn read) {
  Target result = target;
  try {
    read(Field(value, ""), result);
  } catch (const FieldError& error) {
    return {false, error.what()};
  }
  target = std::move(result);
  return {};
}

}  // namespace

// The float whose shortest text reads as this double: exactly the value that was written.
// A number typed by hand that no float writes as such takes the nearest float.
float FloatFromJsonNumber(double value) {
  // Field::Float lets through doubles slightly above the largest float; they are clamped here so
  // that the cast stays within the float range.
  constexpr float kMax = std::numeric_limits<float>::max();
  float nearest = value > kMax ? kMax : value < -kMax ? -kMax : static_cast<float>(value);
  // The decimal text was rounded once to a double and is rounded again to a float, which can land
  // one step beside the float that wrote it, so both neighbours are tried too. For 0.1 the nearest
  // float prints "0.1", which reads back equal, and is taken at once.
  for (float candidate : {nearest, std::nextafter(nearest, -INFINITY), std::nextafter(nearest, INFINITY)}) {
    std::string text = ShortestFloatText(candidate);
    double back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    // Exact comparison is intended. For 0.123456789 the nearest float prints 0.12345679, no
    // candidate matches, and the nearest is returned.
    if (back == value) return candidate;
  }
  return nearest;
}

// NaNs and infinities become strings. The usual quiet NaN is plain "nan"; another one keeps its
// sign and payload, as in "nan:0xFFC00000".
ProjectJsonValue FloatToJson(float value) {
  if (std::isnan(value)) {
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    if (bits == std::bit_cast<uint32_t>(std::numeric_limits<float>::quiet_NaN())) return "nan";
    return std::string(kNanPrefix) + "0x" + NanHex(bits);
  }
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  // Widening is exact but brings extra digits: 0.1f becomes about 0.10000000149. DumpProjectJson
  // removes them again; the value's own dump() would print them.
  return static_cast<double>(value);
}

namespace {

// Narrowing loses nothing for values made by FloatToJson. 20 is written as "20.0", while text with
// an exponent, such as "1e+20", is left alone.
void AppendFloatText(std::string& out, double value) {
  std::string text = ShortestFloatText(static_cast<float>(value));
  // Keep a fraction on whole numbers so that readers see a float, as nlohmann writes them.
  if (text.find_first_of(".eEni") == std::string::npos) text += ".0";
  out += text;
}

// Walks the tree itself so that floats go through AppendFloatText. A negative indent puts
// everything on one line, without a space after the colon; an indent of 2 puts 6 spaces before a
// value at level 3.
void AppendJson(std::string& out, const ProjectJsonValue& value, int indent, int depth) {
  auto newline = [&](int level) {
    if (indent < 0) return;
    out += '\n';
    out.append(static_cast<size_t>(indent * level), ' ');
  };
  if (value.is_object() && !value.empty()) {
    out += '{';
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (!first) out += ',';
      first = false;
      newline(depth + 1);
      // The key is dumped as a JSON string to get its quotes and escapes.
      out += ProjectJsonValue(it.key()).dump();
      out += indent < 0 ? ":" : ": ";
      AppendJson(out, it.value(), indent, depth + 1);
    }
    newline(depth);
    out += '}';
  } else if (value.is_array() && !value.empty()) {
    out += '[';
    bool first = true;
    for (const auto& element : value) {
      if (!first) out += ',';
      first = false;
      newline(depth + 1);
      AppendJson(out, element, indent, depth + 1);
    }
    newline(depth);
    out += ']';
  } else if (value.is_number_float()) {
    AppendFloatText(out, value.get<double>());
  } else {
    // Integers, strings, booleans and null end here, and so do empty objects and arrays, which
    // stay "{}" and "[]" on one line. dump() throws on invalid UTF-8, one reason the model's text
    // is converted before it enters the tree.
    out += value.dump();
  }
}

}  // namespace

// No line break follows the last bracket; Export adds its own.
std::string DumpProjectJson(const ProjectJsonValue& value, int indent) {
  std::string out;
  AppendJson(out, value, indent, 0);
  return out;
}

ProjectJsonValue GunCompToJson(const CGunComp& gun) {
  return {{"triggerOffset", FloatArray(gun.m_fTriggerOffset)},
          {"points", gun.m_nPoints},
          {"speed", IntArray(gun.m_wSpeed)},
          {"onComp", FloatArray(gun.m_fOnComp)},
          {"offComp", FloatArray(gun.m_fOffComp)},
          {"mode", gun.m_wMode}};
}

ProjectJsonValue ProgramToJson(const CProgram& program) {
  ProjectJsonValue channels = ProjectJsonValue::array();
  for (const CChannel& channel : program.m_channels) channels.push_back(ChannelToJson(channel));
  ProjectJsonValue triggers = ProjectJsonValue::array();
  for (const CTrigger& trigger : program.m_triggers) triggers.push_back(TriggerToJson(trigger));
  ProjectJsonValue runUps = ProjectJsonValue::array();
  for (const CRunUp& runUp : program.m_runUp) runUps.push_back(RunUpToJson(runUp));
  return {{"number", program.m_nNumber},
          {"description", Windows1252ToUtf8(program.m_strDescription)},
          {"channels", channels},
          {"triggers", triggers},
          {"runUps", runUps}};
}

// Each key here has its counterpart in ReadProject, which treats a missing one as an error, so a
// field must be added or renamed in both. The gun compensations are written as many as there are,
// but reading demands exactly kGuns.
ProjectJsonValue ProjectToJson(const CMorletDoc& doc) {
  ProjectJsonValue guns = ProjectJsonValue::array();
  for (const CGunComp& gun : doc.m_gunComps) guns.push_back(GunCompToJson(gun));
  ProjectJsonValue programs = ProjectJsonValue::array();
  for (const CProgram& program : doc.m_programs) programs.push_back(ProgramToJson(program));
  return {{"reserved1", doc.m_lReserved1},
          {"operatingMode", doc.m_wOperatingMode},
          {"autoStart", doc.m_wAutoStart},
          {"programWord", doc.m_wProgramWord},
          {"reserved2", doc.m_bReserved2},
          {"reserved3", doc.m_lReserved3},
          {"reserved4", doc.m_lReserved4},
          {"alarmSpeed", doc.m_wAlarmSpeed},
          {"disableSpeed", FloatToJson(doc.m_fDisableSpeed)},
          {"reenableMode", doc.m_wReenableMode},
          {"triggerPolarity", IntArray(doc.m_wTrigPolarity)},
          {"latch", doc.m_bLatch},
          {"remoteRecall", doc.m_bRemoteRecall},
          {"purgeHammer", doc.m_bPurgeHammer},
          {"remoteOutputs", doc.m_wRemoteOutputs},
          {"remoteInputs", doc.m_wRemoteInputs},
          {"notes", Windows1252ToUtf8(doc.m_strNotes)},
          {"author", Windows1252ToUtf8(doc.m_strAuthor)},
          {"productionLine", Windows1252ToUtf8(doc.m_strProductionLine)},
          {"gunComps", guns},
          {"programs", programs}};
}

JsonReadResult ProjectFromJson(const json& value, CMorletDoc& doc) {
  return Guarded(value, doc, ReadProject);
}

// Checks the program on its own; that its number fits between its neighbours is tested only when a
// whole project is read.
JsonReadResult ProgramFromJson(const json& value, CProgram& program) {
  return Guarded(value, program, ReadProgram);
}

JsonReadResult GunCompFromJson(const json& value, CGunComp& gun) {
  return Guarded(value, gun, ReadGunComp);
}
