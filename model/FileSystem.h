#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Far above any project or side file (real ones stay under 100 KB): a larger file is not
// one of ours, and reading it whole could exhaust the memory.
inline constexpr std::size_t kMaxProjectFileBytes = 16 * 1024 * 1024;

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
  kTooLarge,    // above kMaxProjectFileBytes; not read
  kHardLinked,  // a save would split the file from its other hard links
};

// The message for a file error, with the path in place of %1.
std::string FileErrorText(FileError error, const std::string& path);

// IFileSystem: the few file operations a project needs, behind an interface so that tests
// can make a save fail at any step.
class IFileSystem {
 public:
  virtual ~IFileSystem() = default;
  // Reads the whole file; one above kMaxProjectFileBytes gives kTooLarge before anything
  // is read.
  virtual FileError ReadAll(const std::string& path, std::string& bytes) = 0;
  // The file a save of `path` replaces: symbolic links are followed to the file they finally
  // name (which need not exist yet), so that the links keep pointing at the saved project.
  // kHardLinked when that file has other names, which a replacement would leave behind.
  virtual FileError ResolveSaveTarget(const std::string& path, std::string& target) = 0;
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
  FileError ResolveSaveTarget(const std::string& path, std::string& target) override;
  FileError WriteTemporary(const std::string& besidePath, std::string_view bytes,
                           std::string& tempPath) override;
  FileError Rename(const std::string& from, const std::string& to) override;
  FileError Remove(const std::string& path) override;
  bool Exists(const std::string& path) override;
};

// Maps an errno value to the kind of file error.
FileError FileErrorFromErrno(int error);
