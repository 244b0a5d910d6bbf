// Fuzz target for the project file and side file readers: any input must either be refused
// with a message or load into a project that writes out, reads back and writes out again
// to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/ProjectArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);

  CMorletDoc doc;
  ArchiveLoadResult loaded = LoadProjectArchive(bytes, doc);
  if (loaded.bOk) {
    std::string stored = StoreProjectArchive(doc);
    CMorletDoc again;
    if (!LoadProjectArchive(stored, again).bOk) std::abort();  // our own file refused
    if (StoreProjectArchive(again) != stored) std::abort();    // not byte-stable
  } else if (loaded.message != kUnexpectedFileFormat) {
    std::abort();
  }

  CMorletDoc side;
  ArchiveLoadResult sideLoaded = LoadSideArchive(bytes, side);
  if (sideLoaded.bOk) {
    CMorletDoc again;
    if (!LoadSideArchive(StoreSideArchive(side), again).bOk) std::abort();
    if (again.m_strNotes != side.m_strNotes || again.m_strAuthor != side.m_strAuthor ||
        again.m_strProductionLine != side.m_strProductionLine)
      std::abort();
  }
  return 0;
}
