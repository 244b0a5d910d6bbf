/*
 * Hands the unit callables that decode program and setup images with the zelvane functions, and
 * builds demo images with the matching encoder. An image that fails the plausibility test or the
 * decoding gives a message from the check and null from the JSON makers. Without
 * UNITSIM_COMPANION_JSON, programs are shown by number and description alone, setups lack the
 * guns, and CompanionJsonText() returns a default JsonText.
 */
#include "simulator/UnitCodecs.h"

#include <string>

#include "exchange/ProgramImage.h"
#include "exchange/SetupImage.h"
#include "model/MorletDoc.h"
#include "simulator/UnitMemory.h"
#ifdef UNITSIM_COMPANION_JSON
#include "cli/ProjectJson.h"
#endif

namespace unitsim {

namespace {
// The unit stores positions in quarter millimetres; a metric reading keeps them whole.
constexpr int kMetric = 0;

bool Decode(const ListImage& image, CProgram& program) {
  // The reader is given just the images that pass this test first.
  if (!zelvane::ProgramImagePlausible(image.data())) return false;
  zelvane::ProgramImageContext context;
  return zelvane::ReadProgramImage(image.data(), kMetric, program, context);
}
}  // namespace

ProgramCheck ProgramImageCheck() {
  return [](const ListImage& image) -> std::string {
    CProgram program;
    if (!Decode(image, program)) return "the image does not hold a program (bead count, trigger or bead type out of range)";
    return {};
  };
}

ProgramJsonMaker ProgramImageToJson() {
  return [](const ListImage& image) -> nlohmann::ordered_json {
    CProgram program;
    if (!Decode(image, program)) return nullptr;
    // Set after decoding, from the image's own position byte, so the dump shows the position the
    // image names.
    program.m_nNumber = image[zelvane::kProgramPosition];
#ifdef UNITSIM_COMPANION_JSON
    return ::ProgramToJson(program);
#else
    nlohmann::ordered_json j;
    j["number"] = program.m_nNumber;
    j["description"] = program.m_strDescription;
    return j;
#endif
  };
}

SetupToJson SetupListToJson() {
  return [](const ListImage& list) -> nlohmann::ordered_json {
    // The image begins kSetupInList bytes into the list; the decoder is given a pointer to the
    // image itself.
    const uint8_t* image = list.data() + kSetupInList;
    CMorletDoc doc;
    if (!zelvane::SetupImagePlausible(image) || !zelvane::ReadSetupImage(image, doc)) return nullptr;
    nlohmann::ordered_json j;
    j["disableSpeed"] = doc.m_fDisableSpeed;
    j["alarmSpeed"] = doc.m_wAlarmSpeed;
    j["triggerPolarity"] = {doc.m_wTrigPolarity[0], doc.m_wTrigPolarity[1]};
    j["reenableMode"] = doc.m_wReenableMode;
#ifdef UNITSIM_COMPANION_JSON
    nlohmann::ordered_json guns = nlohmann::ordered_json::array();
    for (const CGunComp& g : doc.m_gunComps) guns.push_back(GunCompToJson(g));
    j["guns"] = guns;
#endif
    return j;
  };
}

JsonText CompanionJsonText() {
#ifdef UNITSIM_COMPANION_JSON
  return [](const nlohmann::ordered_json& j) { return DumpProjectJson(j, -1); };
#else
  return {};
#endif
}

ListImage DemoProgram(int number) {
  CProgram program(number);
  program.Initialize();
  program.m_strDescription = "Demo program " + std::to_string(number);
  for (int c = 0; c < 2 && c < int(program.m_channels.size()); ++c) {
    CChannel& channel = program.m_channels[std::size_t(c)];
    channel.m_nTrigger = uint8_t(c + 1);
    channel.m_beads.clear();
    // Varies the demo programs: for number 2 the first channel gets 3 beads with first values 30,
    // 90 and 150, the second channel 1 bead with 30.
    const int beads = 1 + (number + c) % 3;
    for (int i = 0; i < beads; ++i) channel.m_beads.emplace_back(float(20 + 60 * i + 5 * number), 40.0f);
  }
  // Every third program also palletizes: 4 glued, then 1 skipped.
  if (number % 3 == 0 && !program.m_triggers.empty()) {
    program.m_triggers[0].m_wGlueCount = 4;
    program.m_triggers[0].m_wSkipCount = 1;
    program.m_triggers[0].m_lPalletizing = 1;
  }
  ListImage image{};
  zelvane::BuildProgramImage(program, zelvane::ProgramImageContext{}, number, image.data());
  return image;
}

}  // namespace unitsim
