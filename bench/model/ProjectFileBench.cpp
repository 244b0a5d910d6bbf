// Times loading and saving of the largest project the model allows (50 programs, 4 guns,
// 24 beads each, long texts): in memory, and through real files with the atomic save.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/ProjectArchive.h"
#include "model/ProjectLifecycle.h"

namespace {

// Fills the document in number order from 0 up to kMaxPrograms - 1. The descriptions cycle through
// the alphabet: program 25 gets 64 times 'z', and program 26 starts again at 'a'.
CMorletDoc FullProject() {
  CMorletDoc doc;
  doc.m_strNotes = std::string(1000, 'N');
  doc.m_strAuthor = std::string(32, 'A');
  doc.m_strProductionLine = std::string(32, 'L');
  for (int32_t number = 0; number < CMorletDoc::kMaxPrograms; ++number) {
    CProgram program(number);
    program.Initialize();
    program.m_strDescription = std::string(64, static_cast<char>('a' + number % 26));
    for (CChannel& channel : program.m_channels) {
      // Cleared first so that the gun ends with exactly kMaxBeads beads, whatever Initialize() put
      // there.
      channel.m_beads.clear();
      for (int i = 0; i < CChannel::kMaxBeads; ++i) channel.m_beads.emplace_back(5.0f * i, 2.0f);
    }
    doc.InsertProgram(program);
  }
  return doc;
}

// Runs fn `runs` times and prints the median and the fastest time per call.
void Measure(const char* name, int runs, const std::function<void()>& fn) {
  // There is no warm-up, so the first call counts like the others. runs must be at least 1,
  // because the median and front() need an element; with 200 runs the median is element 100, the
  // upper of the two middle values.
  std::vector<double> micros;
  for (int i = 0; i < runs; ++i) {
    auto start = std::chrono::steady_clock::now();
    fn();
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(micros.begin(), micros.end());
  std::printf("%-34s %6d runs  median %9.1f us  fastest %9.1f us\n", name, runs,
              micros[micros.size() / 2], micros.front());
}

}  // namespace

int main() {
  const CMorletDoc full = FullProject();
  const std::string bytes = StoreProjectArchive(full);
  const std::string side = StoreSideArchive(full);
  std::printf("full project: %zu programs, %zu bytes project file, %zu bytes side file\n",
              full.m_programs.size(), bytes.size(), side.size());

  Measure("store (memory)", 200, [&] { (void)StoreProjectArchive(full); });
  Measure("load (memory)", 200, [&] {
    // A fresh document for each run; making and destroying it is part of the time measured.
    CMorletDoc doc;
    if (!LoadProjectArchive(bytes, doc).bOk) std::abort();
  });

  std::string dir = (std::filesystem::temp_directory_path() / "zelvane-bench-XXXXXX").string();
  // mkdtemp replaces the X's inside dir itself, so the path below must be built after this call.
  if (!::mkdtemp(dir.data())) return 1;
  const std::string path = dir + "/full.prj";
  CMorletDoc saved = full;
  // The first run creates the file and the later ones save over it. The last one leaves the file
  // that the open runs below read, so this step has to come first.
  Measure("save (files, flushed to disk)", 30, [&] {
    if (!SaveProject(saved, path).bOk) std::abort();
  });
  Measure("open (files)", 200, [&] {
    CMorletDoc doc;
    if (!OpenProject(doc, path).bOk) std::abort();
  });
  std::filesystem::remove_all(dir);
  return 0;
}
