// The project's programs keep their addresses while others join or leave,
// and whoever holds one hears when it is replaced or taken out.
#include <gtest/gtest.h>

#include <vector>

#include "model/MorletDoc.h"

namespace {

CProgram Made(int32_t number) {
  CProgram p(number);
  p.Initialize();
  return p;
}

struct Recorder : ProgramWatcher {
  std::vector<int32_t> replaced, removed;
  void programReplaced(const CProgram& p) override { replaced.push_back(p.m_nNumber); }
  void programRemoved(const CProgram& p) override { removed.push_back(p.m_nNumber); }
};

TEST(ProgramStore, AProgramKeepsItsAddressWhileOthersJoinAndLeave) {
  CMorletDoc doc;
  doc.InsertProgram(Made(7));
  const CProgram* seven = &doc.m_programs[0];
  for (int32_t n = 0; n < 49; ++n)
    if (n != 7) doc.InsertProgram(Made(n));
  EXPECT_EQ(&doc.m_programs[7], seven);
  doc.m_programs.erase(doc.m_programs.begin() + 3);
  doc.m_programs.erase(doc.m_programs.begin());
  EXPECT_EQ(&doc.m_programs[5], seven);
  EXPECT_EQ(seven->m_nNumber, 7);
}

TEST(ProgramStore, WatchersHearOfReplacedAndRemovedProgramsButCopiesAreWatchedByNobody) {
  CMorletDoc doc;
  for (int32_t n : {0, 1, 2, 3}) doc.InsertProgram(Made(n));
  Recorder watcher;
  doc.m_programs.watch(&watcher);
  doc.m_programs.announceReplaced(doc.m_programs[2]);
  doc.m_programs.erase(doc.m_programs.begin() + 1);
  doc.m_programs.pop_back();
  EXPECT_EQ(watcher.replaced, (std::vector<int32_t>{2}));
  EXPECT_EQ(watcher.removed, (std::vector<int32_t>{1, 3}));

  CMorletDoc copy = doc;  // a scratch copy: its changes concern nobody watching the original
  copy.m_programs.clear();
  EXPECT_EQ(watcher.removed.size(), 2u);
  ASSERT_EQ(doc.m_programs.size(), 2u);
  EXPECT_NE(&copy, &doc);

  // Loading another project into the document takes every program out.
  CMorletDoc other;
  other.InsertProgram(Made(0));
  doc = other;
  EXPECT_EQ(watcher.removed, (std::vector<int32_t>{1, 3, 0, 2}));
  EXPECT_TRUE(doc.m_programs == other.m_programs);
  EXPECT_NE(&doc.m_programs[0], &other.m_programs[0]) << "copies are deep";

  doc.m_programs.unwatch(&watcher);
  doc.m_programs.clear();
  EXPECT_EQ(watcher.removed.size(), 4u);
}

}  // namespace
