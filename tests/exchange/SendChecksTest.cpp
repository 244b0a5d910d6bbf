// The numbering rule of a send: each program must carry its place in the list.
#include <gtest/gtest.h>

#include "model/MorletDoc.h"
#include "session/SendChecks.h"

using namespace zelvane;

namespace {

CMorletDoc Numbered(std::initializer_list<int> numbers) {
  CMorletDoc doc;
  for (int n : numbers) doc.m_programs.emplace_back(n);
  return doc;
}

}  // namespace

TEST(SendChecks, ProgramNumberingGapNamesTheFirstGap) {
  struct Case {
    CMorletDoc doc;
    int last;
    std::string gap;
  } cases[] = {
      {Numbered({0, 1, 2, 3}), 3, ""},
      {Numbered({0, 1, 2, 5}), 2, ""},  // the gap lies past what is sent
      {Numbered({0, 1, 3}), 2,
       "Program 3 follows program 1: program 2 is missing, so program 3 would be stored on the unit as program 2."},
      {Numbered({0, 4, 9}), 2,
       "Program 4 follows program 0: programs 1 to 3 are missing, so program 4 would be stored on the unit as "
       "program 1."},
      {Numbered({1, 2}), 1,
       "The project has no factory program (program 0), so program 2 would be stored on the unit as program 1."},
      {Numbered({}), 3, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ProgramNumberingGap(c.doc, c.last), c.gap);
}
