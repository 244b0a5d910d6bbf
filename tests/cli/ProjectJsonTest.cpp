/*
 * Checks that a project survives the trip to JSON text and back, and that bad input is refused
 * without touching the target. Round trips run through ProjectToJson(), DumpProjectJson(),
 * json::parse() and ProjectFromJson(), then compare stored archives or float bits, because ==
 * fails for NaN and cannot tell -0.0 from 0.0. The refusal tests damage one spot in a good
 * document and expect an exact message with the path of the field. Expected key names, number
 * spellings and messages are written out literally, so a change to any of them shows up here.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>

#include "cli/ProjectJson.h"
#include "model/ProjectArchive.h"
#include "tests/model/SampleProjects.h"

using nlohmann::json;

namespace {

// Through the text form, as a file would carry it.
json ThroughText(const ProjectJsonValue& value) { return json::parse(DumpProjectJson(value)); }

// Copies the bytes, which is the defined way to see a float's bit pattern in C++; a pointer cast
// would break the aliasing rules.
uint32_t Bits(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  return bits;
}

// The reverse of Bits(): 0x3F800000 gives 1.0f. It is the way to make a NaN with a chosen payload.
float FromBits(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

}  // namespace

// Runs four projects through the text form: a default one, two samples and one filled with awkward
// values.
TEST(ProjectJson, ExportThenImportReproducesEveryFieldBitForBit) {
  CMorletDoc special = RichProject();
  CGunComp& gun = special.m_gunComps[0];
  // The ends of the float range: the smallest denormal, the largest value, the smallest normal one
  // with a minus sign, then NaN and infinity, for which JSON has no number.
  gun.m_fOnComp = {std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
                   -std::numeric_limits<float>::min(), std::numeric_limits<float>::quiet_NaN(),
                   -std::numeric_limits<float>::infinity()};
  // -0.0f checks that the sign of zero is kept. 16777217 is 2^24 + 1, which a float cannot hold,
  // so the literal already is 16777216.
  gun.m_fOffComp = {-0.0f, 16777217.0f, 1e-7f, 3.4e38f, std::numeric_limits<float>::infinity()};
  // Bytes 81, 8D, 8F, 90 and 9D have no character assigned in Windows-1252, yet they must come
  // back unchanged, as must the quotes, the backslash and the tab, which JSON has to escape.
  special.m_strNotes = "\x80\x81\x8D\x8F\x90\x9D\xFF quotes \"\\ and\ttabs";
  for (const CMorletDoc& doc : {CMorletDoc(), RichProject(), FullProject(), special}) {
    CMorletDoc back;
    JsonReadResult read = ProjectFromJson(ThroughText(ProjectToJson(doc)), back);
    // Stops the test here, since comparing a project that was not read would only add misleading
    // failures.
    ASSERT_TRUE(read.bOk) << read.message;
    // Comparing the stored bytes covers what the archive holds without naming fields; the side
    // archive is compared on its own.
    EXPECT_EQ(StoreProjectArchive(back), StoreProjectArchive(doc));
    EXPECT_EQ(StoreSideArchive(back), StoreSideArchive(doc));
  }
}

// Pins the outer form that readers of the file rely on: key names, their order, nesting and the
// spelling of numbers.
TEST(ProjectJson, KeysAndNestingAreTheInterface) {
  ProjectJsonValue value = ProjectToJson(RichProject());
  std::vector<std::string> keys;
  for (auto& [key, unused] : value.items()) keys.push_back(key);
  // Comparing vectors makes the order of the keys count, not just their presence.
  EXPECT_EQ(keys, (std::vector<std::string>{
                      "reserved1", "operatingMode", "autoStart", "programWord", "reserved2",
                      "reserved3", "reserved4", "alarmSpeed", "disableSpeed", "reenableMode",
                      "triggerPolarity", "latch", "remoteRecall", "purgeHammer", "remoteOutputs",
                      "remoteInputs", "notes", "author", "productionLine", "gunComps", "programs"}));
  // The index is the place in the array, not the program number: the second entry holds program 3.
  const auto& program = value["programs"][1];
  EXPECT_EQ(program["number"], 3);
  const auto& channel = value["programs"][2]["channels"][1];
  EXPECT_EQ(channel["trigger"], 2);
  // Compares the text because the value alone would not show the spelling: 10.1f widened to double
  // would print as 10.100000381469727.
  EXPECT_EQ(DumpProjectJson(channel["beads"][1]["origin"]), "10.1");
  EXPECT_EQ(channel["gunComp"]["speed"].size(), 5u);
  EXPECT_EQ(value["programs"][2]["triggers"][1]["skipCount"], 3);
  EXPECT_EQ(DumpProjectJson(value["programs"][2]["runUps"][1]["pct"], -1), "[0,10,20,30,255]");
  EXPECT_EQ(DumpProjectJson(value["disableSpeed"]), "0.1");
  // One third takes eight digits to identify the float, and a whole number in a float field keeps
  // its ".0".
  EXPECT_EQ(DumpProjectJson(value["gunComps"][1]["triggerOffset"], -1), "[0.33333334,65535.0]");
  EXPECT_EQ(value["notes"], "Notes\r\nwith lines and caf\xC3\xA9");  // UTF-8
}

// Every float is written as the shortest text that reads back as the same float, and reads
// back bit for bit.
TEST(ProjectJson, FloatsAreShortestTextAndExact) {
  // The fixed seed gives the same values on every run, so a failure can be repeated.
  std::mt19937 random(20261216);
  CGunComp gun;
  // A complete component serves as the template; the loop replaces just onComp[2] in it.
  json gunJson = json::parse(DumpProjectJson(GunCompToJson(gun)));
  // Random bit patterns, after values whose double spelling is longer than their float one.
  const float known[] = {-1.0100825e+20f, 9.223771e+14f, 0.1f, 1.0f / 3.0f, 16777217.0f,
                         std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max()};
  for (int i = 0; i < 20000; ++i) {
    // The seven known values come first, then random patterns, which reach all exponents evenly
    // instead of crowding around ordinary sizes.
    float value = i < int(std::size(known)) ? known[i] : FromBits(random());
    // Infinity and NaN have no plain number text; other tests cover them.
    if (!std::isfinite(value)) continue;
    std::string text = DumpProjectJson(FloatToJson(value));
    char shortest[64];
    // Without a precision, to_chars() gives the shortest text that reads back as the same float,
    // which is the yardstick for the digit count below.
    auto end = std::to_chars(shortest, shortest + 64, value).ptr;
    float parsed = 0;
    // Parsing straight to float shows that the text alone identifies the value, before the
    // importer is involved.
    std::from_chars(text.data(), text.data() + text.size(), parsed);
    ASSERT_EQ(Bits(parsed), Bits(value)) << text;
    // Significant digits of the mantissa: the JSON writer may spell 9.223771e+14 as
    // 922377100000000.0, which is the same decimal.
    auto digits = [](std::string_view s) {
      std::string mantissa;
      // The exponent is cut off first, as its digits say nothing about precision; sign and decimal
      // point are skipped.
      for (char c : s.substr(0, s.find_first_of("eE")))
        if (c >= '0' && c <= '9') mantissa += c;
      // Zeros at both ends only place the decimal point. 922377100000000.0 becomes 9223771, seven
      // digits, the same as 9.223771e+14.
      size_t first = mantissa.find_first_not_of('0');
      // Zero has no significant digit and counts as 0.
      if (first == std::string::npos) return size_t(0);
      return mantissa.find_last_not_of('0') - first + 1;
    };
    // Only surplus digits can fail here; too few would already have failed the bit comparison.
    ASSERT_LE(digits(text), digits(std::string_view(shortest, size_t(end - shortest)))) << text;
    // Now the same text goes through the importer, which must arrive at the same bits.
    gunJson["onComp"][2] = json::parse(text);
    ASSERT_TRUE(GunCompFromJson(gunJson, gun).bOk);
    ASSERT_EQ(Bits(gun.m_fOnComp[2]), Bits(value)) << text;
  }
}

// Limits are mostly tried one step outside, such as 25 beads where 24 fit or 65536 where 65535 is
// the top. Indexes in the messages count from 0. For program numbers the later entry is blamed:
// after the swap the numbers begin 3, 0, so programs[1] is named.
TEST(ProjectJson, ImportRefusesWhatTheModelCannotHoldNamingTheField) {
  const json good = ThroughText(ProjectToJson(RichProject()));
  struct Case {
    std::function<void(json&)> breakIt;
    std::string message;
  } cases[] = {
      {[](json& j) { j["gunComps"].erase(0); }, "gunComps: must have exactly 4 elements"},
      {[](json& j) { j["programs"][0]["channels"].push_back(j["programs"][0]["channels"][0]); },
       "programs[0].channels: must have exactly 4 elements"},
      {[](json& j) { j["programs"][1]["triggers"].erase(1); },
       "programs[1].triggers: must have exactly 2 elements"},
      {[](json& j) { j["programs"][2]["runUps"].erase(1); },
       "programs[2].runUps: must have exactly 2 elements"},
      {[](json& j) {
         // Fills up to 25 beads, one more than a channel may have.
         auto& beads = j["programs"][0]["channels"][3]["beads"];
         while (beads.size() < 25) beads.push_back(beads[0]);
       },
       "programs[0].channels[3].beads: must have 0 to 24 elements"},
      {[](json& j) {
         while (j["programs"].size() < 51) j["programs"].push_back(j["programs"][0]);
       },
       "programs: must have 0 to 50 elements"},
      {[](json& j) { j["gunComps"][2]["points"] = 6; }, "gunComps[2].points: must be 0 to 5"},
      {[](json& j) { j["programs"][2]["runUps"][0]["points"] = 6; },
       "programs[2].runUps[0].points: must be 0 to 5"},
      {[](json& j) { j["programs"][1]["channels"][0]["trigger"] = 3; },
       "programs[1].channels[0].trigger: must be 1 to 2"},
      {[](json& j) { j["programs"][1]["channels"][0]["trigger"] = 0; },
       "programs[1].channels[0].trigger: must be 1 to 2"},
      {[](json& j) { j["programs"][1]["channels"][2]["beadType"] = 5; },
       "programs[1].channels[2].beadType: must be 0 to 4"},
      {[](json& j) { j["alarmSpeed"] = 65536; }, "alarmSpeed: must be 0 to 65535"},
      {[](json& j) { j["reserved2"] = -1; }, "reserved2: must be 0 to 255"},
      {[](json& j) { j["reserved1"] = 2147483648LL; }, "reserved1: must be -2147483648 to 2147483647"},
      {[](json& j) { j["autoStart"] = 1.5; }, "autoStart: must be an integer"},
      {[](json& j) { j["disableSpeed"] = "fast"; }, "disableSpeed: must be a number"},
      {[](json& j) { j["disableSpeed"] = 1e39; }, "disableSpeed: out of the range of a 32-bit float"},
      {[](json& j) { j.erase("latch"); }, "latch: missing"},
      {[](json& j) { j["gunComps"][0]["speed"].push_back(1); }, "gunComps[0].speed: must have exactly 5 elements"},
      {[](json& j) { j["triggerPolarity"] = 1; }, "triggerPolarity: must be an array"},
      {[](json& j) { j["author"] = "\xE2\x98\x83 snowman"; },
       "author: contains a character that Windows-1252 cannot hold"},
      {[](json& j) { j["programs"][2]["description"] = "\xE6\x97\xA5"; },
       "programs[2].description: contains a character that Windows-1252 cannot hold"},
      {[](json& j) { j["programs"][0]["channels"][0]["beads"][0] = 1; },
       "programs[0].channels[0].beads[0]: must be an object"},
      {[](json& j) { j = json::array(); }, "document: must be an object"},
      // Programs stay in ascending, unique numbers with the factory program first.
      {[](json& j) { j["programs"][1]["number"] = 0; },
       "programs[1].number: must be above 0, the number of the program before it"},
      {[](json& j) { j["programs"][2]["number"] = 3; },
       "programs[2].number: must be above 3, the number of the program before it"},
      {[](json& j) { std::swap(j["programs"][0], j["programs"][1]); },
       "programs[1].number: must be above 3, the number of the program before it"},
      {[](json& j) { j["programs"][0]["number"] = -1; }, "programs[0].number: must be 0 to 2147483647"},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh copy, so the damage of one does not reach the next.
    json broken = good;
    c.breakIt(broken);
    // The target starts with known contents, so that a half-done import would show in the archive
    // comparison.
    CMorletDoc doc = FactoryProject();
    JsonReadResult read = ProjectFromJson(broken, doc);
    // EXPECT lets the remaining cases run after a failure.
    EXPECT_FALSE(read.bOk) << c.message;
    EXPECT_EQ(read.message, c.message);
    EXPECT_EQ(StoreProjectArchive(doc), StoreProjectArchive(FactoryProject())) << "left untouched";
  }
}

TEST(ProjectJson, HandTypedNumbersTakeTheNearestFloat) {
  CGunComp gun;
  json value = json::parse(GunCompToJson(gun).dump());
  // The first number has more digits than a float can keep, and the second is a JSON integer in a
  // float field. Both are accepted.
  value["triggerOffset"] = {0.123456789012345, 400};
  ASSERT_TRUE(GunCompFromJson(value, gun).bOk);
  EXPECT_EQ(gun.m_fTriggerOffset[0], 0.123456789012345f);
  EXPECT_EQ(gun.m_fTriggerOffset[1], 400.0f);
}

// NaN bit patterns survive export and import: the canonical quiet NaN is written "nan" as
// always, any other NaN carries its bits (x86 arithmetic makes 0xFFC00000), so a project
// holding them comes back byte for byte.
TEST(ProjectJson, NanPatternsRoundTripBitForBit) {
  CMorletDoc doc = RichProject();
  doc.m_fDisableSpeed = FromBits(0xFFC00000);
  // After the plain quiet NaN come one with the quiet bit clear, one with all bits set and one
  // that differs from the plain form in its last bit only.
  doc.m_gunComps[0].m_fOnComp = {std::numeric_limits<float>::quiet_NaN(), FromBits(0x7FA00001),
                                 FromBits(0xFFFFFFFF), FromBits(0x7FC00001), 1.0f};
  doc.m_programs[2].m_channels[1].m_beads[0].m_fOrigin = FromBits(0xFF800001);
  const ProjectJsonValue value = ProjectToJson(doc);
  EXPECT_EQ(value["disableSpeed"], "nan:0xFFC00000");
  // Only the first NaN may use the short "nan"; the others need their eight digits, in upper case.
  EXPECT_EQ(DumpProjectJson(value["gunComps"][0]["onComp"], -1),
            R"(["nan","nan:0x7FA00001","nan:0xFFFFFFFF","nan:0x7FC00001",1.0])");
  EXPECT_EQ(value["programs"][2]["channels"][1]["beads"][0]["origin"], "nan:0xFF800001");

  CMorletDoc back;
  JsonReadResult read = ProjectFromJson(ThroughText(value), back);
  ASSERT_TRUE(read.bOk) << read.message;
  EXPECT_EQ(StoreProjectArchive(back), StoreProjectArchive(doc));
  // Names the field directly, where the archive comparison would only say that some bytes differ.
  EXPECT_EQ(Bits(back.m_fDisableSpeed), 0xFFC00000u);

  // Hand-written forms: lower-case digits, and the canonical pattern spelt out.
  json gun = json::parse(DumpProjectJson(GunCompToJson(CGunComp())));
  // The exporter writes upper-case digits, but the importer takes lower case as well.
  gun["onComp"][0] = "nan:0xffc00000";
  // The long spelling of the canonical pattern is valid too and gives the same bits as "nan".
  gun["onComp"][1] = "nan:0x7FC00000";
  gun["onComp"][2] = "nan";
  CGunComp read2;
  ASSERT_TRUE(GunCompFromJson(gun, read2).bOk);
  EXPECT_EQ(Bits(read2.m_fOnComp[0]), 0xFFC00000u);
  EXPECT_EQ(Bits(read2.m_fOnComp[1]), 0x7FC00000u);
  EXPECT_EQ(Bits(read2.m_fOnComp[2]), Bits(std::numeric_limits<float>::quiet_NaN()));
}

TEST(ProjectJson, MalformedNanFormsAreRefusedNamingTheField) {
  // For text that starts with "nan:" but has the wrong shape: seven or nine digits, no "0x", a
  // capital X, a space or a non-hex character. The forms with a sign have the right length, so
  // they catch a number parser that would accept a sign.
  const std::string form = R"(gunComps[0].onComp[3]: must be "nan:0x" and the 8 hex digits of a NaN)";
  // For well-formed digits whose bits are no NaN: 0x3F800000 is 1.0 and 0x7F800000 is infinity,
  // whose mantissa is zero. "NaN" in capitals matches neither form and gets the ordinary number
  // message.
  const std::string notNan = "gunComps[0].onComp[3]: the bits ";
  struct Case {
    const char* text;
    std::string message;
  } cases[] = {
      {"nan:", form},
      {"nan:0x", form},
      {"nan:0xFFC0000", form},
      {"nan:0xFFC000000", form},
      {"nan:FFC00000", form},
      {"nan:0XFFC00000", form},
      {"nan:0xFFC0000G", form},
      {"nan:0x-FC00000", form},
      {"nan:0x+FC00000", form},
      {"nan: 0xFFC00000", form},
      {"nan:0x3F800000", notNan + "0x3F800000 are not a NaN"},
      {"nan:0x7F800000", notNan + "0x7F800000 are not a NaN"},
      {"NaN", "gunComps[0].onComp[3]: must be a number"},
  };
  const json good = ThroughText(ProjectToJson(RichProject()));
  for (const auto& c : cases) {
    json broken = good;
    // Replaces one number by the text, so the path in the message must end in onComp[3].
    broken["gunComps"][0]["onComp"][3] = c.text;
    CMorletDoc doc = FactoryProject();
    JsonReadResult read = ProjectFromJson(broken, doc);
    EXPECT_FALSE(read.bOk) << c.text;
    EXPECT_EQ(read.message, c.message) << c.text;
    // The good parts of the document must not have been taken over either.
    EXPECT_EQ(StoreProjectArchive(doc), StoreProjectArchive(FactoryProject())) << "left untouched";
  }
}
