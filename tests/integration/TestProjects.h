#pragma once
// Projects for the end-to-end runs: programs that all differ, from each
// other and, with another seed, from a second project, in values the unit
// carries exactly.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/MorletDoc.h"
#include "model/ProjectLifecycle.h"

namespace zelvane::integration {

inline void WriteLineProject(const std::filesystem::path& path, int programs, int seed = 0,
                             const std::string& description = "LINE PROGRAM ") {
  CMorletDoc doc;
  for (int n = 0; n <= programs; ++n) {
    CProgram p(n);
    p.Initialize();
    p.m_strDescription = n == 0 ? CProgram::kFactoryDescription : description + std::to_string(seed + n);
    if (n > 0) {
      CChannel& ch = p.m_channels[static_cast<std::size_t>(n % 4)];
      ch.m_beads.clear();
      for (int b = 0; b < 1 + n % 5; ++b) ch.m_beads.emplace_back(10.0f + 30 * b + n + seed, 5.0f + b);
      p.m_triggers[0].m_wGlueCount = static_cast<uint16_t>(seed + n);
      p.m_channels[1].m_fOnTime = static_cast<float>(20 + n);
      p.m_channels[2].m_nTrigger = 2;
    }
    doc.m_programs.push_back(std::move(p));
  }
  doc.m_wAlarmSpeed = static_cast<uint16_t>(120 + seed);
  doc.m_fDisableSpeed = 55.0f;
  ASSERT_TRUE(SaveProject(doc, path.string()).bOk);
}

}  // namespace zelvane::integration
