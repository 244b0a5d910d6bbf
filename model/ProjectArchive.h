#pragma once
#include <string>
#include <string_view>

#include "model/MorletDoc.h"

// The project file and side file as byte streams: store a document into bytes and load
// bytes into a freshly constructed document. Files themselves are the lifecycle's business
// (model/ProjectLifecycle.h).

inline constexpr const char* kUnexpectedFileFormat = "Unexpected file format.";
inline constexpr const char* kFailedToOpenDocument = "Failed to open document.";

// Result of a load: ok, or the message to show (one of the two texts above).
struct ArchiveLoadResult {
  bool bOk = true;
  std::string message;
};

std::string StoreProjectArchive(const CMorletDoc& doc);
std::string StoreSideArchive(const CMorletDoc& doc);

// Loads a project file into doc, which must be freshly constructed: the settings, the
// programs, and the gun records that replace the constructed ones. Besides the stream's own
// faults it refuses contents that break the model's shape (gun, channel and trigger counts,
// bead and program limits, point counts, trigger sources, bead types, program numbers out of
// ascending order, repeated or below 0), because later code indexes with them. On failure doc holds partial contents and must be dropped.
ArchiveLoadResult LoadProjectArchive(std::string_view bytes, CMorletDoc& doc);

// Reads notes, author and production line; a stream cut short fails.
ArchiveLoadResult LoadSideArchive(std::string_view bytes, CMorletDoc& doc);
