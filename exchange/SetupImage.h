#pragma once
// The 256-byte image of the project-wide settings (the last quarter of the
// 640-byte setup list): building it from the project, reading it back with
// the project name and side file, and the unit identification it carries.

#include <cstdint>
#include <string>

class CMorletDoc;
class IFileSystem;

namespace zelvane {


constexpr int kSetupDisableSpeed = 8;
constexpr int kSetupAlarmSpeed = 10;
constexpr int kSetupSerialNumber = 164;
constexpr int kSetupSerialNumberEnd = 178;
constexpr int kSetupManufacturer = 178;
constexpr int kSetupManufacturerEnd = 186;
constexpr int kSetupProjectName = 186;
constexpr int kSetupProjectNameEnd = 250;
constexpr int kSetupModeBits = 253;
constexpr int kSetupChecksum = 254;
constexpr int kSetupMarker = 255;
constexpr int kMaxProjectName = 63;

// --- pure image functions ---

// The project name sent for a window title: at most 63 characters, the
// extension (last four characters) removed when the title has a ".".
std::string ProjectNameFromTitle(const std::string& title);

// Writes the project name and the setup fields of the document into an image
// that already holds what the unit sent last (bytes not listed stay), then
// the marker and the checksum.
void BuildSetupImage(const CMorletDoc& doc, const std::string& projectName, uint8_t* image);

// True when every curve point count in the image is at most 5.
bool SetupImagePlausible(const uint8_t* image);
bool SetupImageChecksumOk(const uint8_t* image);

// Stores the setup fields of an image into the document. False, and nothing
// changed, for an implausible image.
bool ReadSetupImage(const uint8_t* image, CMorletDoc& doc);

// Texts of the image, read only up to their fields' ends.
std::string SetupProjectName(const uint8_t* image);
std::string SetupSerialNumber(const uint8_t* image);
std::string SetupManufacturer(const uint8_t* image);

// True for a name that may become a file name: printable, no path separators
// or reserved characters, not "." or "..".
bool IsPlainFileName(const std::string& name);

struct LinkState;
// Unit data of the kept setup list: hours of operation in seconds, and the
// count of configuration writes.
uint32_t UnitHoursSeconds(const LinkState& state);
uint32_t UnitConfigBurns(const LinkState& state);

}  // namespace zelvane
