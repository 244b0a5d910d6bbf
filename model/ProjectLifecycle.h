#pragma once
#include <string>
#include <vector>

#include "model/FileSystem.h"
#include "model/MorletDoc.h"

// New, open and save of a project document, without windows: the Qt shell and the
// command-line companion both call these and show the messages they return, in order.

enum class MessageIcon { kNone, kExclamation, kStop };

struct ProjectMessage {
  std::string text;
  MessageIcon icon = MessageIcon::kExclamation;
};

struct ProjectResult {
  bool bOk = true;
  std::vector<ProjectMessage> messages;  // shown one after the other, even on success
};

inline constexpr const char* kFailedToSaveDocument = "Failed to save document.";
inline constexpr const char* kTemplateFileName = "template.prj";
inline constexpr const char* kTemplateFailedMessage =
    "Unable to open project file template.prj!  If you wish to create projects using a "
    "template, you need to create a project named template.prj.  New project will be "
    "created from default values.";

// The side file that carries notes, author and production line: the path plus ".aux".
std::string SideFilePath(const std::string& projectPath);

// The file system of the operating system.
IFileSystem& RealFileSystem();

// A plain new document: constructed defaults, no path, not modified.
ProjectResult NewProjectFromDefaults(CMorletDoc& doc);

// A new document from "template.prj" in workingDirectory, with the texts of its own side
// file. If the template cannot be loaded, the result carries the file's own message and
// then the template message, and doc is a plain new document; either way bOk is true,
// because a project is created. A template project is not modified, has no path and is not
// a new project (its view opens on the programs).
ProjectResult NewProjectFromTemplate(CMorletDoc& doc, const std::string& workingDirectory,
                                     IFileSystem& fs = RealFileSystem());

// Opens path into doc. On failure doc is untouched and the result carries the message; on
// success doc holds the project, is not modified and takes the path and title. A 0-byte
// file gives a project with the constructed defaults that is still a new project. A missing
// side file gives empty texts without a message; a side file cut short fails the open. A
// project or side file above kMaxProjectFileBytes fails with "Unexpected file format."
// without being read.
ProjectResult OpenProject(CMorletDoc& doc, const std::string& path,
                          IFileSystem& fs = RealFileSystem());

// Saves doc as path and its side file. Both files are written to temporaries in the same
// folder and moved into place only when both are complete; on any failure the previous
// files stay as they were and doc keeps its modified flag, path and title. A path that is a
// symbolic link saves into the file the link names (the link stays); a file with other hard
// links is not replaced (kHardLinked), since the other names would keep the old contents.
ProjectResult SaveProject(CMorletDoc& doc, const std::string& path,
                          IFileSystem& fs = RealFileSystem());
