#pragma once
// The 640-byte image of one program as it travels to and from the unit:
// building it from the model, reading it back, and comparing a received
// image with the program in memory.

#include <cstdint>
#include <string>

class CMorletDoc;
class CProgram;

namespace zelvane {


constexpr int kProgramImageSize = 640;
constexpr int kProgramDescription = 518;
constexpr int kProgramDescriptionEnd = 637;  // position byte follows the text field
constexpr int kProgramPosition = 637;
constexpr int kProgramChecksum = 638;
constexpr int kImageMarkerOffset = 639;

// Where a received program image first differed (0 = not compared yet).
extern int g_nCompareItem;

// Project-wide values that travel in every program image.
struct ProgramImageContext {
  uint16_t programWord = 0;    // CMorletDoc::m_wProgramWord
  uint16_t operatingMode = 0;  // CMorletDoc::m_wOperatingMode
  int units = 0;               // CMorletDoc::m_wUnits: 0 metric, 1 English
};

// --- pure image functions (also used by the simulated unit) ---

// Builds the image of a program at a list position (1 = first after the
// factory program), checksum and marker included.
void BuildProgramImage(const CProgram& program, const ProgramImageContext& context, int position,
                       uint8_t* image);

// True when the image's 8-bit byte sum is 0.
bool ProgramImageChecksumOk(const uint8_t* image);

// True when every count, trigger source and bead type in the image is one
// the model can hold (bead count ≤ 24, trigger source 1..2, bead type ≤ 4).
bool ProgramImagePlausible(const uint8_t* image);

// Reads an image into a program (its beads rebuilt, its triggers and channels
// brought to two and four) and the project-wide values. Returns false, and
// changes nothing, for an implausible image.
bool ReadProgramImage(const uint8_t* image, int units, CProgram& program,
                      ProgramImageContext& context);

// 1 when the image matches the program, 0 at the first difference;
// g_nCompareItem tells where.
int CompareProgramImageWith(const uint8_t* image, const CProgram& program, int units);

// The description held by an image (read up to its field's end).
std::string ProgramImageDescription(const uint8_t* image);

}  // namespace zelvane
