/*
 * Converts between a project document and the 256-byte setup image, whose fields sit at fixed
 * offsets. Building overlays the document's values on an image that already has content, then
 * writes the checksum. Reading first tests the curve point counts and only then touches the
 * document. The text getters and the two unit counters work without a document, the counters from
 * the setup list kept in LinkState.
 */
#include "exchange/SetupImage.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "exchange/ImageBytes.h"
#include "exchange/LinkState.h"
#include "model/MorletDoc.h"
#include "model/ProjectArchive.h"
#include "model/ProjectLifecycle.h"

namespace zelvane {

namespace {

using namespace image;

constexpr int kGuns = 4;
// Each gun has a 36-byte record, the first at byte 12: trigger offsets at 12, speeds at 16, on and
// off compensation at 26 and 36, point count at 46, sent flag at 47. Gun 1's second trigger offset
// is thus at 12 + 36 + 2 = 50, and the fourth record ends at 155, just before kPolarity.
inline int GunOffset(int g, int trigger) { return 12 + 36 * g + 2 * trigger; }
inline int GunSpeed(int g, int k) { return 16 + 36 * g + 2 * k; }
inline int GunOnComp(int g, int k) { return 26 + 36 * g + 2 * k; }
inline int GunOffComp(int g, int k) { return 36 + 36 * g + 2 * k; }
inline int GunPoints(int g) { return 46 + 36 * g; }
inline int GunSent(int g) { return 47 + 36 * g; }
// Gun 0 has the highest bit, 0x80, and gun 3 has 0x10; the low four bits belong to no gun.
inline uint8_t GunModeBit(int g) { return static_cast<uint8_t>(0x80 >> g); }
constexpr int kPolarity = 156;
constexpr int kReenableMode = 158;

}  // namespace

std::string ProjectNameFromTitle(const std::string& title) {
  std::string name = title;
  // "Line7.abc" becomes "Line7", while a title of four characters or fewer stays whole, as the cut
  // would leave nothing.
  if (name.find('.') != std::string::npos && name.size() > 4) name.resize(name.size() - 4);
  if (name.size() > kMaxProjectName) name.resize(kMaxProjectName);
  return name;
}

void BuildSetupImage(const CMorletDoc& doc, const std::string& projectName, uint8_t* image) {
  // The field spans 64 bytes, from 186 up to 250, so 63 characters leave one byte over.
  PutText(image, kSetupProjectName, kSetupProjectNameEnd, projectName.substr(0, kMaxProjectName));
  // A document with fewer than four guns leaves the remaining records and their mode bits as they
  // were; guns beyond the fourth are not sent.
  const int guns = std::min(kGuns, static_cast<int>(doc.m_gunComps.size()));
  for (int g = 0; g < guns; ++g) {
    const CGunComp& gun = doc.m_gunComps[g];
    PutWord(image, GunOffset(g, 0), TruncatedWord(gun.m_fTriggerOffset[0]));
    PutWord(image, GunOffset(g, 1), TruncatedWord(gun.m_fTriggerOffset[1]));
    for (int k = 0; k < 5; ++k) {
      PutWord(image, GunSpeed(g, k), gun.m_wSpeed[k]);
      PutWord(image, GunOnComp(g, k), TruncatedWord(gun.m_fOnComp[k]));
      PutWord(image, GunOffComp(g, k), TruncatedWord(gun.m_fOffComp[k]));
    }
    image[GunPoints(g)] = gun.m_nPoints;
    image[GunSent(g)] = 1;
    // Sets or clears just this gun's bit, so the other bits of the shared byte survive.
    if (gun.m_wMode == CGunComp::kModeDistance)
      image[kSetupModeBits] |= GunModeBit(g);
    else
      image[kSetupModeBits] &= static_cast<uint8_t>(~GunModeBit(g));
  }
  PutWord(image, kSetupDisableSpeed, TruncatedWord(doc.m_fDisableSpeed));
  PutWord(image, kSetupAlarmSpeed, doc.m_wAlarmSpeed);
  image[kPolarity] = static_cast<uint8_t>(doc.m_wTrigPolarity[0]);
  image[kPolarity + 1] = static_cast<uint8_t>(doc.m_wTrigPolarity[1]);
  image[kReenableMode] = static_cast<uint8_t>(doc.m_wReenableMode);
  image[kSetupMarker] = 1;
  // Comes last because it covers the whole image, marker included; a byte changed afterwards needs
  // a new checksum.
  image[kSetupChecksum] = ChecksumFor(image, 256, kSetupChecksum);
}

bool SetupImagePlausible(const uint8_t* image) {
  for (int g = 0; g < kGuns; ++g)
    if (image[GunPoints(g)] > 5) return false;
  return true;
}

bool SetupImageChecksumOk(const uint8_t* image) { return ByteSum(image, 256) == 0; }

bool ReadSetupImage(const uint8_t* image, CMorletDoc& doc) {
  // Tested before the first assignment, which is what leaves the document unchanged on failure.
  // The checksum is a separate test, SetupImageChecksumOk().
  if (!SetupImagePlausible(image)) return false;
  doc.m_fDisableSpeed = GetSignedWord(image, kSetupDisableSpeed);
  doc.m_wAlarmSpeed = GetWord(image, kSetupAlarmSpeed);
  doc.m_wTrigPolarity[0] = image[kPolarity];
  doc.m_wTrigPolarity[1] = image[kPolarity + 1];
  doc.m_wReenableMode = image[kReenableMode];
  // The document ends up with exactly four guns: missing ones are added, further ones dropped.
  doc.m_gunComps.resize(kGuns);
  for (int g = 0; g < kGuns; ++g) {
    CGunComp& gun = doc.m_gunComps[g];
    gun.m_fTriggerOffset[0] = GetWord(image, GunOffset(g, 0));
    gun.m_fTriggerOffset[1] = GetWord(image, GunOffset(g, 1));
    for (int k = 0; k < 5; ++k) {
      gun.m_wSpeed[k] = GetWord(image, GunSpeed(g, k));
      gun.m_fOnComp[k] = GetWord(image, GunOnComp(g, k));
      gun.m_fOffComp[k] = GetWord(image, GunOffComp(g, k));
    }
    gun.m_nPoints = image[GunPoints(g)];
    gun.m_wMode = (image[kSetupModeBits] & GunModeBit(g)) ? CGunComp::kModeDistance
                                                           : CGunComp::kModeTime;
  }
  return true;
}

std::string SetupProjectName(const uint8_t* image) {
  return GetText(image, kSetupProjectName, kSetupProjectNameEnd);
}
std::string SetupSerialNumber(const uint8_t* image) {
  return GetText(image, kSetupSerialNumber, kSetupSerialNumberEnd);
}
std::string SetupManufacturer(const uint8_t* image) {
  return GetText(image, kSetupManufacturer, kSetupManufacturerEnd);
}

bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // As unsigned char, bytes from 0x80 up, such as those of UTF-8 letters, are not mistaken for
  // control characters. A zero byte is refused before strchr, which would otherwise match its own
  // terminator.
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F) return false;
    if (std::strchr("/\\:*?\"<>|", c)) return false;
  }
  return true;
}

uint32_t UnitHoursSeconds(const LinkState& state) {
  uint32_t value;
  // memcpy reads the four bytes without needing alignment and takes them in the host's byte order.
  std::memcpy(&value, state.m_setupList.data(), sizeof value);
  return value;
}

uint32_t UnitConfigBurns(const LinkState& state) {
  uint32_t value;
  // Bytes 16 to 19 of the list, read the same way as the hours.
  std::memcpy(&value, state.m_setupList.data() + 16, sizeof value);
  return value;
}

}  // namespace zelvane
