#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/GunComp.h"
#include "model/Program.h"
#include "model/ProgramStore.h"

// CMorletDoc: the project: system settings of the line, the four guns' compensation and
// the numbered programs. It knows nothing of windows or files; the lifecycle functions
// (model/ProjectLifecycle.h) load and store it, the shell wraps it in its document.
class CMorletDoc {
 public:
  static constexpr int kGuns = 4;
  static constexpr int kMaxPrograms = 50;
  enum Units : uint16_t { kMetric = 0, kEnglish = 1 };

  // wUnits is the application's units setting at the time the document is made.
  explicit CMorletDoc(uint16_t wUnits = kMetric);

  // The program at position n (not number) for 0 < n < count; the factory program at
  // position 0 is never returned.
  CProgram* GetProgram(int n);
  const CProgram* GetProgram(int n) const;
  // Inserts before the first program with a higher number (at the end if none); returns
  // the new program's position.
  int InsertProgram(CProgram program);
  // Position of the program with this number, or -1.
  int FindProgram(int32_t nNumber) const;

  void SetModifiedFlag(bool bModified = true) { m_bModified = bModified; }
  bool IsModified() const { return m_bModified; }
  const std::string& GetPathName() const { return m_strPathName; }
  void SetPathName(const std::string& path);  // also sets the title to the file name
  const std::string& GetTitle() const { return m_strTitle; }
  void SetTitle(const std::string& title) { m_strTitle = title; }

  // Declaration order of the project's fields.
  bool m_bNewProject = true;
  std::string m_strNotes;  // side file, Windows-1252 bytes
  int32_t m_lReserved1 = 1;
  uint16_t m_wOperatingMode = 0;
  uint16_t m_wAutoStart = 0;  // 0 Manual, 1 Automatic
  uint16_t m_wUnits = kMetric;
  std::vector<CGunComp> m_gunComps;  // gun 1 .. gun 4
  // Ascending m_nNumber; position 0 the factory program. A program keeps its
  // address while others join or leave (see ProgramStore).
  ProgramStore m_programs;
  uint16_t m_wProgramWord = 0;
  uint8_t m_bReserved2 = 1;
  std::array<uint16_t, 2> m_wTrigPolarity{1, 1};  // 0 Normally Open, 1 Normally Closed
  int32_t m_lReserved3 = 0;
  int32_t m_lReserved4 = 1;
  uint16_t m_wAlarmSpeed = 0;        // 0.1 m/min
  float m_fDisableSpeed = 100.0f;    // 0.1 m/min
  uint16_t m_wReenableMode = 0;
  int32_t m_bLatch = 0;
  int32_t m_bPurgeHammer = 0;
  int32_t m_bRemoteRecall = 0;
  uint16_t m_wRemoteOutputs = 0;
  uint16_t m_wRemoteInputs = 0;
  std::string m_strAuthor;           // side file
  std::string m_strProductionLine;   // side file

 private:
  bool m_bModified = false;
  std::string m_strPathName;
  std::string m_strTitle;
};

// Compares everything the project file and side file carry (not units, path or flags).
bool SameProjectContents(const CMorletDoc& a, const CMorletDoc& b);
