#pragma once
#include <string>
#include <string_view>

// Kinds of file error, each with the framework-style message the user sees.
enum class FileError {
  kNone,
  kGeneric,
  kNotFound,
  kBadPath,
  kTooManyOpenFiles,
  kAccessDenied,
  kHardIO,
  kSharingViolation,
  kDiskFull,
};

// The message for a file error, with the path in place of %1.
std::string FileErrorText(FileError error, const std::string& path);

// IFileSystem: the few file operations a project needs, behind an interface so that tests
// can make a save fail at any step.
class IFileSystem {
 public:
  virtual ~IFileSystem() = default;
  // Reads the whole file.
  virtual FileError ReadAll(const std::string& path, std::string& bytes) = 0;
  // Creates a new file beside `besidePath` (same folder), writes bytes, flushes them to the
  // disk and closes it; tempPath receives its name. On failure nothing is left behind.
  virtual FileError WriteTemporary(const std::string& besidePath, std::string_view bytes,
                                   std::string& tempPath) = 0;
  // Replaces `to` by `from` in one step.
  virtual FileError Rename(const std::string& from, const std::string& to) = 0;
  virtual FileError Remove(const std::string& path) = 0;
  virtual bool Exists(const std::string& path) = 0;
};

// The real files of the operating system (POSIX).
class PosixFileSystem : public IFileSystem {
 public:
  FileError ReadAll(const std::string& path, std::string& bytes) override;
  FileError WriteTemporary(const std::string& besidePath, std::string_view bytes,
                           std::string& tempPath) override;
  FileError Rename(const std::string& from, const std::string& to) override;
  FileError Remove(const std::string& path) override;
  bool Exists(const std::string& path) override;
};

// Maps an errno value to the kind of file error.
FileError FileErrorFromErrno(int error);
