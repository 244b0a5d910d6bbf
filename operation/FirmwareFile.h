#pragma once
// A firmware upgrade file ("U900101.HEX", "U900102.HEX"): S2 records of 16 data
// bytes, read whole and checked before the first block leaves for the unit.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zelvane {

inline constexpr const char* kControlUnitFirmwareName = "U900101.HEX";
inline constexpr const char* kPanelFirmwareName = "U900102.HEX";

// Every data record is exactly this long: "S2", count "14", six address digits,
// 32 data digits, two checksum digits, carriage return and line feed.
inline constexpr std::size_t kFirmwareRecordLength = 46;
inline constexpr std::size_t kFirmwareRecordDataBytes = 16;

// Why a firmware file was refused (the user sees one message; tests and the
// companion's verbose output see the reason).
struct FirmwareFileProblem {
  std::size_t offset = 0;  // character index where the problem was found
  std::string reason;
};

// The checked content of a firmware file: its raw text (the blocks are cut
// from it) and the number of data records before the end.
struct FirmwareFile {
  std::vector<uint8_t> text;
  std::size_t dataRecords = 0;
};

// Checks the whole text: every data record S2 with count 14, hexadecimal digits,
// a valid record checksum and CR LF; at least one data record; the records of one
// 16-record packet follow each other without address gaps (the unit loads a
// packet from its first address only); the data ends at an end record (S7, S8,
// S9, itself well formed) or exactly at the end of the text.
std::optional<FirmwareFileProblem> CheckFirmwareText(const std::vector<uint8_t>& text,
                                                     std::size_t* dataRecords = nullptr);

// Reads and checks a file. Returns nullopt with `problem` set when the file
// cannot be read (problem->reason "missing") or is not valid.
std::optional<FirmwareFile> ReadFirmwareFile(const std::filesystem::path& path,
                                             FirmwareFileProblem* problem = nullptr);

// Where the program looks for its data files (firmware, template): its own
// folder first, then the working directory it was started in. Returns the
// first existing path, or nullopt.
std::optional<std::filesystem::path> LocateDataFile(const std::string& name,
                                                    const std::filesystem::path& programDir,
                                                    const std::filesystem::path& startDir);

// The folder of the running executable (empty when it cannot be told).
std::filesystem::path ProgramDirectory();

}  // namespace zelvane
