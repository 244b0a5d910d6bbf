/*
 * Builds three project documents in memory, each starting from FactoryProject, which inserts
 * program 0. RichProject adds programs 12 and 3 with awkward values, and FullProject adds the
 * numbers from 1 up to kMaxPrograms. A program is initialized first, then changed, then inserted.
 * Each call returns its own document by value, so a test can alter one freely.
 */
#include "tests/model/SampleProjects.h"

#include <cmath>

CMorletDoc FactoryProject() {
  CMorletDoc doc;
  CProgram factory(0);
  factory.Initialize();
  factory.m_strDescription = "Factory Program";
  doc.InsertProgram(factory);
  return doc;
}

CMorletDoc RichProject() {
  CMorletDoc doc = FactoryProject();
  doc.m_lReserved1 = -7;
  doc.m_wOperatingMode = 2;
  doc.m_wAutoStart = 1;
  doc.m_wProgramWord = 0xBEEF;
  doc.m_bReserved2 = 0xFE;
  doc.m_wTrigPolarity = {0, 1};
  doc.m_lReserved3 = 123456;
  doc.m_lReserved4 = -1;
  doc.m_wAlarmSpeed = 3999;
  doc.m_fDisableSpeed = 0.1f;
  doc.m_wReenableMode = 1;
  doc.m_bLatch = 1;
  doc.m_bPurgeHammer = 1;
  doc.m_bRemoteRecall = 0;
  doc.m_wRemoteOutputs = 3;
  doc.m_wRemoteInputs = 2;
  // \xE9 is one byte above 0x7F, so these notes are neither ASCII nor valid UTF-8. A hex escape
  // takes in all hex digits that follow, so text added behind it needs a separate literal.
  doc.m_strNotes = "Notes\r\nwith lines and caf\xE9";
  doc.m_strAuthor = "Author";
  doc.m_strProductionLine = "Line 7";
  doc.m_gunComps[2].m_nPoints = 3;
  doc.m_gunComps[2].m_wMode = 1;
  // -0.0f compares equal to 0.0f, so a lost sign shows up in a bitwise or sign check but not in
  // ==.
  doc.m_gunComps[2].m_fOnComp = {1.5f, 2000.0f, -0.0f, 1e-30f, 3.3f};
  doc.m_gunComps[1].m_fTriggerOffset = {1.0f / 3.0f, 65535.0f};
  CProgram program(12);
  program.Initialize();
  program.m_strDescription = std::string(300, 'd');
  CChannel& channel = program.m_channels[1];
  channel.m_nTrigger = 2;
  channel.m_wBeadType = 4;
  channel.m_fBeginMargin = -1.0f;
  channel.m_fEndMargin = 12.75f;
  channel.m_nGlueSavings = 99;
  for (int i = 0; i < 5; ++i) channel.m_beads.emplace_back(10.0f * i + 0.1f, 2.5f);
  channel.m_gunComp.m_nPoints = 5;
  program.m_triggers[1] = {100.0f, 4000.0f, 9, 1, 1000, 3};
  program.m_runUp[1].m_nPoints = 5;
  program.m_runUp[1].m_wSpeed = {0, 100, 200, 300, 65535};
  program.m_runUp[1].m_nPct = {0, 10, 20, 30, 255};
  doc.InsertProgram(program);
  // Number 3 goes in after 12, so the insertion order differs from the number order and the
  // numbers between them stay unused.
  CProgram gap(3);
  gap.Initialize();
  doc.InsertProgram(gap);
  return doc;
}

CMorletDoc FullProject() {
  CMorletDoc doc = FactoryProject();
  doc.m_strNotes = std::string(1000, 'N');
  doc.m_strAuthor = std::string(32, 'A');
  doc.m_strProductionLine = std::string(32, 'L');
  // Starts at 1 because FactoryProject has already put in program 0.
  for (int32_t number = 1; number < CMorletDoc::kMaxPrograms; ++number) {
    CProgram program(number);
    program.Initialize();
    program.m_strDescription = std::string(64, static_cast<char>('a' + number % 26));
    // Bead i starts at 5 * i plus a hundredth of the program number: in program 2, bead 1 starts
    // at 5.02 and is 3.0 long.
    for (CChannel& channel : program.m_channels)
      for (int i = 0; i < CChannel::kMaxBeads; ++i)
        channel.m_beads.emplace_back(5.0f * i + number * 0.01f, 2.0f + std::sqrt(float(i)));
    doc.InsertProgram(program);
  }
  return doc;
}
