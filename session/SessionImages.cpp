// The images of the active project on the session's list buffer.
#include "session/SessionImages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "exchange/ByteOrder.h"
#include "model/MorletDoc.h"
#include "model/ProjectArchive.h"
#include "model/ProjectLifecycle.h"
#include "session/UnitSession.h"

namespace zelvane {

namespace {

// The program at a list position, created (with the factory program before
// it) when a project read from the unit does not have it yet.
CProgram* ProgramForPosition(CMorletDoc& doc, int position) {
  if (position < 1 || position >= CMorletDoc::kMaxPrograms) return nullptr;
  if (CProgram* existing = doc.GetProgram(position)) return existing;
  if (doc.m_programs.empty()) {
    CProgram factory(CProgram::kFactoryNumber);
    factory.m_strDescription = CProgram::kFactoryDescription;
    factory.Initialize();
    doc.InsertProgram(std::move(factory));
  }
  while (static_cast<int>(doc.m_programs.size()) <= position) {
    const int32_t next = std::max<int32_t>(static_cast<int32_t>(doc.m_programs.size()),
                                           doc.m_programs.back().m_nNumber + 1);
    CProgram added(next);
    added.Initialize();
    doc.InsertProgram(std::move(added));
  }
  return doc.GetProgram(position);
}

ProgramImageContext ContextOf(const CMorletDoc& doc) {
  return {doc.m_wProgramWord, doc.m_wOperatingMode, doc.m_wUnits};
}

}  // namespace

bool EncodeProgramImage(UnitSession& session, int position) {
  CMorletDoc* doc = session.host().activeProject();
  if (!doc) return false;
  const CProgram* program = doc->GetProgram(position);
  if (!program) return false;
  uint8_t image[kProgramImageSize];
  BuildProgramImage(*program, ContextOf(*doc), position, image);
  session.writeListBuffer(image);
  return true;
}

int CompareProgramImage(UnitSession& session, int position) {
  CMorletDoc* doc = session.host().activeProject();
  if (!doc) return 0;
  const CProgram* program = doc->GetProgram(position);
  if (!program) return 0;
  uint8_t image[kProgramImageSize];
  session.readListBuffer(image);
  return CompareProgramImageWith(image, *program, doc->m_wUnits);
}

bool UnitHoldsProgram(UnitSession& session, int position) {
  CMorletDoc* doc = session.host().activeProject();
  if (!doc) return false;
  const CProgram* program = doc->GetProgram(position);
  if (!program) return false;
  uint8_t received[kProgramImageSize];
  session.readListBuffer(received);
  if (!ProgramImagePlausible(received) || received[kProgramPosition] != position) return false;
  uint8_t sent[kProgramImageSize];
  BuildProgramImage(*program, ContextOf(*doc), position, sent);
  return ProgramImageDescription(received) == ProgramImageDescription(sent) &&
         CompareProgramImageWith(received, *program, doc->m_wUnits) == 1;
}

ProgramDecodeResult DecodeProgramImage(UnitSession& session, int position, bool listUpdate) {
  CMorletDoc* doc = session.host().activeProject();
  if (!doc) return ProgramDecodeResult::NoProject;
  uint8_t image[kProgramImageSize];
  session.readListBuffer(image);
  if (!ProgramImagePlausible(image)) return ProgramDecodeResult::Bad;
  // An image of another position is a list left over from an earlier request
  // (a late repeat on the line): never store it in this place.
  if (image[kProgramPosition] != position) return ProgramDecodeResult::Bad;

  const CProgram* existing = doc->GetProgram(position);
  if (listUpdate) {
    if (existing) {
      // Following the unit's program change: the project's copy may carry
      // edits not yet sent. It stays as it is; a difference is only noted
      // (a renamed program counts as one too).
      const bool same = CompareProgramImageWith(image, *existing, doc->m_wUnits) != 0 &&
                        ProgramImageDescription(image) == existing->m_strDescription;
      session.state().setFlag(LF_PROGRAM_HANDLED);
      return same ? ProgramDecodeResult::KeptSame : ProgramDecodeResult::KeptDiffering;
    }
    const bool running = session.shownStatus().runningProgram == position;
    session.host().updateProgramListEntry(position, ProgramImageDescription(image), running);
  } else {
    if (existing && !CompareProgramImageWith(image, *existing, doc->m_wUnits)) {
      char text[640];
      std::snprintf(text, sizeof text,
                    "Program number %d which was read from the unit is different from the "
                    "existing program.  Do you wish to overwrite your existing program with the "
                    "program which was read from the unit?  If you answer yes, your existing "
                    "program will be overwritten.  If you answer no, the unit will continue to "
                    "run the currently active program and your program will not be "
                    "overwritten.(%d)",
                    position, g_nCompareItem);
      const Answer answer = session.ask(Message{"Program different from one in memory!", text,
                                                MessageIcon::Warning, MessageButtons::YesNo});
      if (answer != Answer::Yes) {
        session.state().setFlag(LF_PROGRAM_HANDLED);
        return ProgramDecodeResult::Declined;
      }
    }
  }

  CProgram* program = ProgramForPosition(*doc, position);
  if (!program) {
    session.state().setFlag(LF_PROGRAM_HANDLED);
    return ProgramDecodeResult::NoRoom;
  }
  ProgramImageContext context = ContextOf(*doc);
  ReadProgramImage(image, doc->m_wUnits, *program, context);
  doc->m_wProgramWord = context.programWord;
  doc->m_wOperatingMode = context.operatingMode;
  // A view showing the program (an open sheet, its undo history) must not go
  // on with what the program held before.
  if (existing) doc->m_programs.announceReplaced(*program);
  session.state().setFlag(LF_PROGRAM_HANDLED);
  return ProgramDecodeResult::Taken;
}


bool EncodeSetupImage(UnitSession& session) {
  CMorletDoc* doc = session.host().activeProject();
  if (!doc) return false;
  BuildSetupImage(*doc, ProjectNameFromTitle(session.host().activeWindowTitle()),
                  session.state().m_setupImage.data());
  return true;
}

bool UnitHoldsSetup(UnitSession& session) {
  uint8_t list[kListSize];
  session.readListBuffer(list);
  const uint8_t* received = list + kSetupImageInList;
  const uint8_t* sent = session.state().m_setupImage.data();
  // The speeds, the guns, the polarities and the re-enable mode lie together
  // (up to byte 158); then the project name and the mode bits.
  constexpr int kSettingsEnd = 159;
  const auto same = [&](int from, int to) { return std::memcmp(received + from, sent + from, std::size_t(to - from)) == 0; };
  return same(kSetupDisableSpeed, kSettingsEnd) &&
         same(kSetupProjectName, kSetupProjectNameEnd) && same(kSetupModeBits, kSetupModeBits + 1);
}

SetupDecodeResult DecodeSetupImage(UnitSession& session, const std::string& workingDirectory,
                                   IFileSystem& fs) {
  CMorletDoc* doc = session.host().activeProject();
  if (!doc) return SetupDecodeResult::NoProject;
  LinkState& state = session.state();
  uint8_t list[kListSize];
  session.readListBuffer(list);
  const uint8_t* image = list + kSetupImageInList;
  if (!SetupImagePlausible(image)) return SetupDecodeResult::Bad;

  std::memcpy(state.m_setupList.data(), list, kListSize);
  for (int offset : {0, 16}) {
    const uint32_t value = ReadBigEndian32(list + offset);
    std::memcpy(state.m_setupList.data() + offset, &value, sizeof value);
  }
  std::memcpy(state.m_setupImage.data(), image, kSetupImageSize);

  const std::string name = SetupProjectName(image);
  doc->SetTitle(name);
  session.host().setProjectTitle(name);
  state.m_strSideFilePath.clear();
  if (IsPlainFileName(name)) {
    const std::string path =
        (std::filesystem::path(workingDirectory) / (name + ".prj")).string() + ".aux";
    state.m_strSideFilePath = path;
    std::string bytes;
    if (fs.ReadAll(path, bytes) == FileError::kNone) {
      // Read into a scratch document so that a side file cut short leaves
      // the open project's texts as they were.
      CMorletDoc scratch;
      if (LoadSideArchive(bytes, scratch).bOk) {
        doc->m_strNotes = scratch.m_strNotes;
        doc->m_strAuthor = scratch.m_strAuthor;
        doc->m_strProductionLine = scratch.m_strProductionLine;
      }
    }
  }
  ReadSetupImage(image, *doc);
  return SetupDecodeResult::Stored;
}

SetupDecodeResult DecodeSetupImage(UnitSession& session) {
  std::error_code error;
  const std::string cwd = std::filesystem::current_path(error).string();
  return DecodeSetupImage(session, cwd, RealFileSystem());
}

}  // namespace zelvane
