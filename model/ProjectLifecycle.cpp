#include "model/ProjectLifecycle.h"

#include "model/ProjectArchive.h"

namespace {

ProjectResult Failure(std::string text, MessageIcon icon = MessageIcon::kExclamation) {
  ProjectResult result;
  result.bOk = false;
  result.messages.push_back({std::move(text), icon});
  return result;
}

// Loads a project file and its side file into a fresh document, which is only handed
// over when everything was read.
ProjectResult LoadInto(CMorletDoc& fresh, const std::string& path, const std::string& sidePath,
                       IFileSystem& fs) {
  std::string bytes;
  FileError error = fs.ReadAll(path, bytes);
  if (error == FileError::kTooLarge) return Failure(kUnexpectedFileFormat);
  if (error != FileError::kNone) return Failure(FileErrorText(error, path));
  if (bytes.empty()) return {};  // nothing to read: the defaults stand, still a new project

  ArchiveLoadResult loaded = LoadProjectArchive(bytes, fresh);
  if (!loaded.bOk) return Failure(loaded.message);

  std::string sideBytes;
  fresh.m_strNotes.clear();
  // A side file that cannot be opened simply leaves the texts empty, without a message;
  // one far too large to be ours is as bad as one cut short.
  error = fs.ReadAll(sidePath, sideBytes);
  if (error == FileError::kTooLarge) return Failure(kUnexpectedFileFormat);
  if (error == FileError::kNone) {
    ArchiveLoadResult side = LoadSideArchive(sideBytes, fresh);
    if (!side.bOk) return Failure(side.message);
  }
  return {};
}

}  // namespace

std::string SideFilePath(const std::string& projectPath) { return projectPath + ".aux"; }

IFileSystem& RealFileSystem() {
  static PosixFileSystem fileSystem;
  return fileSystem;
}

ProjectResult NewProjectFromDefaults(CMorletDoc& doc) {
  doc = CMorletDoc(doc.m_wUnits);
  return {};
}

ProjectResult NewProjectFromTemplate(CMorletDoc& doc, const std::string& workingDirectory,
                                     IFileSystem& fs) {
  std::string path = workingDirectory;
  if (!path.empty() && path.back() != '/') path += '/';
  path += kTemplateFileName;

  CMorletDoc fresh(doc.m_wUnits);
  ProjectResult result = LoadInto(fresh, path, SideFilePath(path), fs);
  if (!result.bOk) {
    result.bOk = true;  // a project is made all the same, from the defaults
    result.messages.push_back({kTemplateFailedMessage, MessageIcon::kStop});
    doc = CMorletDoc(doc.m_wUnits);
    return result;
  }
  doc = std::move(fresh);
  return result;
}

ProjectResult OpenProject(CMorletDoc& doc, const std::string& path, IFileSystem& fs) {
  CMorletDoc fresh(doc.m_wUnits);
  ProjectResult result = LoadInto(fresh, path, SideFilePath(path), fs);
  if (!result.bOk) return result;
  fresh.SetModifiedFlag(false);
  fresh.SetPathName(path);
  doc = std::move(fresh);
  return result;
}

ProjectResult SaveProject(CMorletDoc& doc, const std::string& path, IFileSystem& fs) {
  const std::string sidePath = SideFilePath(path);
  const std::string projectBytes = StoreProjectArchive(doc);
  const std::string sideBytes = StoreSideArchive(doc);

  // A project reached through a symbolic link (often one on a shared folder) is replaced
  // where the link points: replacing the link would leave the real project stale. Both
  // files are checked before either is written. Messages name the paths as given.
  std::string projectTarget;
  std::string sideTarget;
  FileError error = fs.ResolveSaveTarget(path, projectTarget);
  if (error != FileError::kNone) return Failure(FileErrorText(error, path));
  error = fs.ResolveSaveTarget(sidePath, sideTarget);
  if (error != FileError::kNone) return Failure(FileErrorText(error, sidePath));

  std::string projectTemp;
  std::string sideTemp;
  error = fs.WriteTemporary(projectTarget, projectBytes, projectTemp);
  if (error != FileError::kNone) return Failure(FileErrorText(error, path));
  error = fs.WriteTemporary(sideTarget, sideBytes, sideTemp);
  if (error != FileError::kNone) {
    fs.Remove(projectTemp);
    return Failure(FileErrorText(error, sidePath));
  }

  // Both complete. The side file goes first: should the project file then fail to move,
  // the previous side file is put back, so the pair stays consistent.
  std::string previousSide;
  bool hadSide = fs.Exists(sideTarget);
  if (hadSide) error = fs.ReadAll(sideTarget, previousSide);
  if (hadSide && error != FileError::kNone) {
    // Cannot keep a copy to put back: do not touch the old pair at all.
    fs.Remove(projectTemp);
    fs.Remove(sideTemp);
    return Failure(FileErrorText(error == FileError::kTooLarge ? error : FileError::kAccessDenied, sidePath));
  }
  error = fs.Rename(sideTemp, sideTarget);
  if (error != FileError::kNone) {
    fs.Remove(projectTemp);
    fs.Remove(sideTemp);
    return Failure(FileErrorText(error, sidePath));
  }
  error = fs.Rename(projectTemp, projectTarget);
  if (error != FileError::kNone) {
    fs.Remove(projectTemp);
    std::string restoreTemp;
    if (!hadSide) {
      fs.Remove(sideTarget);
    } else if (fs.WriteTemporary(sideTarget, previousSide, restoreTemp) == FileError::kNone &&
               fs.Rename(restoreTemp, sideTarget) != FileError::kNone) {
      fs.Remove(restoreTemp);
    }
    return Failure(FileErrorText(error, path));
  }

  doc.SetModifiedFlag(false);
  doc.SetPathName(path);
  return {};
}
