/*
 * Packs a program into a 640-byte image of big-endian words, and unpacks or compares an image that
 * came back. The offset helpers below define one layout shared by building, checking, reading and
 * comparing, so a changed offset moves the field for all of them. Reading starts with the
 * plausibility test, while the checksum is a separate test that neither reading nor comparing
 * makes. Lengths pass through quarter millimetres and lose precision, which is why the comparison
 * allows a tolerance for them.
 */
#include "exchange/ProgramImage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "exchange/ImageBytes.h"
#include "model/Conversions.h"
#include "model/MorletDoc.h"

namespace zelvane {

// Restarted by each CompareProgramImageWith call and meaningful only when that call returned 0; a
// full match leaves it at 94.
int g_nCompareItem = 0;

namespace {

using namespace image;

// Offsets of the program image.
constexpr int kTriggerMax[2] = {4, 8};
constexpr int kTriggerMin[2] = {6, 10};
constexpr int kProgramWord = 12;
// Each channel has a 98-byte block: 24 origin words, 24 length words, trigger source, bead count.
// Channel 1 starts at 14 + 98 = 112, right behind channel 0's bead count at 111.
inline int BeadOrigin(int c, int i) { return 14 + 98 * c + 2 * i; }
inline int BeadLength(int c, int i) { return 62 + 98 * c + 2 * i; }
inline int TriggerSource(int c) { return 110 + 98 * c; }
inline int BeadCount(int c) { return 111 + 98 * c; }
inline int OnTime(int c) { return 406 + 8 * c; }
inline int ActivateSpeed(int c) { return 408 + 8 * c; }
inline int Interval(int c) { return 410 + 8 * c; }
inline int BeadType(int c) { return 412 + 8 * c; }
inline int GlueSavings(int c) { return 413 + 8 * c; }
inline int BeginMargin(int c) { return 438 + 8 * c; }
inline int EndMargin(int c) { return 440 + 8 * c; }
inline int TriggerSourceCopy(int c) { return 444 + 8 * c; }
inline int MarginsSet(int c) { return 445 + 8 * c; }
constexpr int kRunUpSpeed[2] = {470, 488};
constexpr int kRunUpPct[2] = {480, 498};
constexpr int kRunUpMax[2] = {485, 503};
constexpr int kRunUpMin[2] = {486, 504};
constexpr int kGlueCount[2] = {506, 508};
constexpr int kSkipCount[2] = {510, 512};
constexpr int kOperatingMode = 516;

constexpr int kChannels = 4;
constexpr int kMaxBeads = 24;
constexpr uint16_t kRandomLength = 4;

// Bead positions travel in quarter millimetres whatever the project's units.
uint16_t BeadToQmm(float value, int units) {
  // Inches are truncated, not rounded: 1 inch is 101.6 quarter millimetres and travels as 101,
  // which QmmToBead turns back into about 0.994.
  if (units == 1) return TruncatedWord(value * 25.4f * 4.0f);
  // Whole millimetres; a length past what the word holds keeps the largest
  // whole millimetre instead of wrapping round to the start of the product.
  const int64_t mm = std::clamp<int64_t>(RoundNearest(value), 0, 0xFFFF / 4);
  return static_cast<uint16_t>(mm * 4);
}

float QmmToBead(uint16_t qmm, int units) {
  const float mm = qmm / 4.0f;
  return units == 1 ? mm / 25.4f : mm;
}

// Absorbs what the conversion to words took off: a model value of 250.7 travels as 250 and still
// matches. NaN never matches.
bool WithinOne(float received, float model) {
  return received - 1.0f <= model && model <= received + 1.0f;
}

const CTrigger* TriggerAt(const CProgram& p, int t) {
  return t < static_cast<int>(p.m_triggers.size()) ? &p.m_triggers[t] : nullptr;
}

const CChannel* ChannelAt(const CProgram& p, int c) {
  return c < static_cast<int>(p.m_channels.size()) ? &p.m_channels[c] : nullptr;
}

// Random-length channels take their source from the copy. BuildProgramImage fills both places
// alike, but a received image may hold different values.
int UsedTriggerSource(const uint8_t* image, int c) {
  return image[BeadType(c)] == kRandomLength ? image[TriggerSourceCopy(c)]
                                              : image[TriggerSource(c)];
}

}  // namespace

void BuildProgramImage(const CProgram& program, const ProgramImageContext& context, int position,
                       uint8_t* image) {
  // Missing triggers and channels, unused beads and the gaps between fields are not written below
  // and rely on this zero. A missing channel thus keeps trigger source 0, which
  // ProgramImagePlausible rejects.
  std::memset(image, 0, kProgramImageSize);
  PutText(image, kProgramDescription, kProgramDescriptionEnd, program.m_strDescription);

  for (int t = 0; t < 2; ++t) {
    const CTrigger* trigger = TriggerAt(program, t);
    if (!trigger) continue;
    PutWord(image, kTriggerMax[t], TruncatedWord(trigger->m_fMaxDistance));
    PutWord(image, kTriggerMin[t], TruncatedWord(trigger->m_fMinDistance));
    PutWord(image, kGlueCount[t], trigger->m_wGlueCount);
    PutWord(image, kSkipCount[t], trigger->m_wSkipCount);
  }
  PutWord(image, kProgramWord, context.programWord);

  for (int c = 0; c < kChannels; ++c) {
    const CChannel* channel = ChannelAt(program, c);
    if (!channel) continue;
    const int beads = std::min(static_cast<int>(channel->m_beads.size()), kMaxBeads);
    if (channel->m_wBeadType == kRandomLength) {
      // A margin of -1 counts as not set, and the flag needs both. The bead count stays 0 for this
      // type, so ReadProgramImage restores no beads even though the loop below still writes those
      // the channel has.
      const bool bothSet = channel->m_fBeginMargin != -1.0f && channel->m_fEndMargin != -1.0f;
      image[MarginsSet(c)] = bothSet ? 1 : 0;
    } else {
      image[BeadCount(c)] = static_cast<uint8_t>(beads);
    }
    image[TriggerSource(c)] = channel->m_nTrigger;
    image[TriggerSourceCopy(c)] = channel->m_nTrigger;
    // The cast keeps two's complement, so -1 travels as 0xFFFF and GetSignedWord brings back -1.
    PutWord(image, BeginMargin(c), static_cast<uint16_t>(RoundNearest(channel->m_fBeginMargin)));
    PutWord(image, EndMargin(c), static_cast<uint16_t>(RoundNearest(channel->m_fEndMargin)));
    image[BeadType(c)] = static_cast<uint8_t>(channel->m_wBeadType);
    PutWord(image, OnTime(c), TruncatedWord(channel->m_fOnTime));
    PutWord(image, ActivateSpeed(c), TruncatedWord(channel->m_fActivateSpeed));
    PutWord(image, Interval(c), TruncatedWord(channel->m_fInterval));
    image[GlueSavings(c)] = channel->m_nGlueSavings;
    for (int i = 0; i < beads; ++i) {
      PutWord(image, BeadOrigin(c, i), BeadToQmm(channel->m_beads[i].m_fOrigin, context.units));
      PutWord(image, BeadLength(c, i), BeadToQmm(channel->m_beads[i].m_fLength, context.units));
    }
  }

  for (int r = 0; r < 2; ++r) {
    const CRunUp& runUp = program.m_runUp[r];
    for (int k = 0; k < 5; ++k) {
      PutWord(image, kRunUpSpeed[r] + 2 * k, runUp.m_wSpeed[k]);
      image[kRunUpPct[r] + k] = runUp.m_nPct[k];
    }
    image[kRunUpMax[r]] = runUp.m_nMaxPct;
    image[kRunUpMin[r]] = runUp.m_nMinPct;
  }
  image[kOperatingMode] = static_cast<uint8_t>(context.operatingMode);
  image[kProgramPosition] = static_cast<uint8_t>(position);
  // ProjectTransfer takes a nonzero last byte as the sign that a list has arrived.
  image[kImageMarkerOffset] = 1;
  // Must come last, because the sum covers the position and marker too. A low sum byte of 0x34
  // gives 0xCC, and together they make 0x100, zero in 8 bits.
  image[kProgramChecksum] = ChecksumFor(image, kProgramImageSize, kProgramChecksum);
}

bool ProgramImageChecksumOk(const uint8_t* image) {
  return ByteSum(image, kProgramImageSize) == 0;
}

bool ProgramImagePlausible(const uint8_t* image) {
  for (int c = 0; c < kChannels; ++c) {
    // A 25th origin would lie at 62 + 98 * c, on the first length word, so ReadProgramImage relies
    // on this limit for its bead loop.
    if (image[BeadCount(c)] > kMaxBeads) return false;
    if (image[BeadType(c)] > kRandomLength) return false;
    const int source = UsedTriggerSource(image, c);
    if (source < 1 || source > 2) return false;
  }
  return true;
}

std::string ProgramImageDescription(const uint8_t* image) {
  return GetText(image, kProgramDescription, kProgramDescriptionEnd);
}

bool ReadProgramImage(const uint8_t* image, int units, CProgram& program,
                      ProgramImageContext& context) {
  // Tested before the first assignment, so a refused image leaves program and context as they
  // were.
  if (!ProgramImagePlausible(image)) return false;
  context.programWord = GetWord(image, kProgramWord);
  context.operatingMode = image[kOperatingMode];
  context.units = units;
  program.m_strDescription = ProgramImageDescription(image);
  program.m_triggers.resize(2);
  program.m_channels.resize(kChannels);

  for (int t = 0; t < 2; ++t) {
    CTrigger& trigger = program.m_triggers[t];
    trigger.m_fMinDistance = GetWord(image, kTriggerMin[t]);
    trigger.m_fMaxDistance = GetWord(image, kTriggerMax[t]);
    trigger.m_wGlueCount = GetWord(image, kGlueCount[t]);
    trigger.m_wSkipCount = GetWord(image, kSkipCount[t]);
    // The image has no field of its own for this; a nonzero skip count decides it.
    trigger.m_lPalletizing = trigger.m_wSkipCount != 0 ? 1 : 0;
  }
  for (int c = 0; c < kChannels; ++c) {
    CChannel& channel = program.m_channels[c];
    channel.m_wBeadType = image[BeadType(c)];
    channel.m_nTrigger = static_cast<uint8_t>(UsedTriggerSource(image, c));
    // Signed reads bring back negative values that TruncatedWord stored as two's complement; the
    // interval is read unsigned and can reach 65535.
    channel.m_fOnTime = GetSignedWord(image, OnTime(c));
    channel.m_fActivateSpeed = GetSignedWord(image, ActivateSpeed(c));
    channel.m_fInterval = GetWord(image, Interval(c));
    channel.m_nGlueSavings = image[GlueSavings(c)];
    channel.m_fBeginMargin = GetSignedWord(image, BeginMargin(c));
    channel.m_fEndMargin = GetSignedWord(image, EndMargin(c));
    channel.m_beads.clear();
    const int beads = image[BeadCount(c)];
    for (int i = 0; i < beads; ++i)
      channel.m_beads.emplace_back(QmmToBead(GetWord(image, BeadOrigin(c, i)), units),
                                   QmmToBead(GetWord(image, BeadLength(c, i)), units));
  }
  for (int r = 0; r < 2; ++r) {
    CRunUp& runUp = program.m_runUp[r];
    for (int k = 0; k < 5; ++k) {
      runUp.m_wSpeed[k] = GetWord(image, kRunUpSpeed[r] + 2 * k);
      runUp.m_nPct[k] = image[kRunUpPct[r] + k];
    }
    runUp.m_nMaxPct = image[kRunUpMax[r]];
    runUp.m_nMinPct = image[kRunUpMin[r]];
  }
  return true;
}

int CompareProgramImageWith(const uint8_t* image, const CProgram& program, int units) {
  // Raised ahead of a test, so it names the one that failed: trigger 0 uses 1 to 4, trigger 1 uses
  // 5 to 8, and channel 0 starts at 9 with its bead type.
  g_nCompareItem = 0;
  for (int t = 0; t < 2; ++t) {
    // Used when the program lacks this trigger, so the image is compared with default values; it
    // must outlive the reference bound to it.
    const CTrigger fallback;
    const CTrigger& trigger = TriggerAt(program, t) ? *TriggerAt(program, t) : fallback;
    ++g_nCompareItem;
    if (!WithinOne(GetWord(image, kTriggerMin[t]), trigger.m_fMinDistance)) return 0;
    ++g_nCompareItem;
    if (!WithinOne(GetWord(image, kTriggerMax[t]), trigger.m_fMaxDistance)) return 0;
    ++g_nCompareItem;
    if (GetWord(image, kGlueCount[t]) != trigger.m_wGlueCount) return 0;
    ++g_nCompareItem;
    if (GetWord(image, kSkipCount[t]) != trigger.m_wSkipCount) return 0;
  }
  for (int c = 0; c < kChannels; ++c) {
    const CChannel fallback;
    const CChannel& channel = ChannelAt(program, c) ? *ChannelAt(program, c) : fallback;
    ++g_nCompareItem;
    if (image[BeadType(c)] != channel.m_wBeadType) return 0;
    ++g_nCompareItem;
    if (channel.m_fOnTime != static_cast<float>(GetSignedWord(image, OnTime(c)))) return 0;
    ++g_nCompareItem;
    if (!WithinOne(GetWord(image, Interval(c)), channel.m_fInterval)) return 0;
    ++g_nCompareItem;
    if (image[GlueSavings(c)] != channel.m_nGlueSavings) return 0;
    if (channel.m_wBeadType == kRandomLength) {
      // Margins do not raise the counter, so a difference here reports the glue savings number.
      // The continue also skips the reset to 50.
      if (!WithinOne(GetSignedWord(image, BeginMargin(c)), channel.m_fBeginMargin)) return 0;
      if (!WithinOne(GetSignedWord(image, EndMargin(c)), channel.m_fEndMargin)) return 0;
      continue;
    }
    ++g_nCompareItem;
    const int beads = image[BeadCount(c)];
    if (beads != static_cast<int>(channel.m_beads.size())) return 0;
    // The second limit keeps reads inside the bead area for an image that did not pass
    // ProgramImagePlausible, as the count byte can reach 255.
    for (int i = 0; i < beads && i < kMaxBeads; ++i) {
      ++g_nCompareItem;
      if (!WithinOne(QmmToBead(GetWord(image, BeadOrigin(c, i)), units),
                     channel.m_beads[i].m_fOrigin))
        return 0;
      ++g_nCompareItem;
      if (!WithinOne(QmmToBead(GetWord(image, BeadLength(c, i)), units),
                     channel.m_beads[i].m_fLength))
        return 0;
    }
    // Starts the next channel at 51 whatever the bead count here; as this repeats, the number
    // alone does not tell which channel differed.
    g_nCompareItem = 50;
  }
  // Run-up items are numbered 71 to 94: twenty speed and percentage tests that alternate between
  // the two run-ups at each step, then the maximum and minimum of each. Item 73, for example, is
  // the second run-up's first speed.
  g_nCompareItem = 70;
  for (int k = 0; k < 5; ++k) {
    for (int r = 0; r < 2; ++r) {
      ++g_nCompareItem;
      if (GetWord(image, kRunUpSpeed[r] + 2 * k) != program.m_runUp[r].m_wSpeed[k]) return 0;
      ++g_nCompareItem;
      if (image[kRunUpPct[r] + k] != program.m_runUp[r].m_nPct[k]) return 0;
    }
  }
  for (int r = 0; r < 2; ++r) {
    ++g_nCompareItem;
    if (image[kRunUpMax[r]] != program.m_runUp[r].m_nMaxPct) return 0;
    ++g_nCompareItem;
    if (image[kRunUpMin[r]] != program.m_runUp[r].m_nMinPct) return 0;
  }
  return 1;
}

}  // namespace zelvane
