#include "model/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <new>
#include <vector>

std::string FileErrorText(FileError error, const std::string& path) {
  const char* pattern = "An unexpected error occurred while accessing %1.";
  switch (error) {
    case FileError::kNone:
    case FileError::kGeneric: break;
    case FileError::kNotFound: pattern = "%1 was not found."; break;
    case FileError::kBadPath: pattern = "%1 contains an invalid path."; break;
    case FileError::kTooManyOpenFiles:
      pattern = "%1 could not be opened because there are too many open files."; break;
    case FileError::kAccessDenied: pattern = "Access to %1 was denied."; break;
    case FileError::kHardIO:
      pattern = "A hardware I/O error was reported while accessing %1."; break;
    case FileError::kSharingViolation:
      pattern = "A sharing violation occurred while accessing %1."; break;
    case FileError::kDiskFull: pattern = "Disk full while accessing %1."; break;
    case FileError::kTooLarge: pattern = "%1 is too large to be a project file."; break;
    case FileError::kHardLinked:
      pattern = "%1 cannot be replaced: it has other hard links, which a save would leave "
                "with the old contents. Save the project under another name."; break;
  }
  std::string text = pattern;
  size_t at = text.find("%1");
  text.replace(at, 2, path);
  return text;
}

FileError FileErrorFromErrno(int error) {
  switch (error) {
    case 0: return FileError::kNone;
    case ENOENT: return FileError::kNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL: return FileError::kBadPath;
    case EMFILE:
    case ENFILE: return FileError::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return FileError::kAccessDenied;
    case EIO: return FileError::kHardIO;
    case EBUSY:
    case ETXTBSY: return FileError::kSharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return FileError::kDiskFull;
    default: return FileError::kGeneric;
  }
}

namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : m_fd(fd) {}
  ~FileDescriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return m_fd; }
  // Closes now so that a failing close is reported instead of ignored.
  int Close() {
    int result = ::close(m_fd);
    m_fd = -1;
    return result;
  }

 private:
  int m_fd;
};

std::atomic<unsigned> g_temporaryCounter{0};

}  // namespace

FileError PosixFileSystem::ReadAll(const std::string& path, std::string& bytes) {
  // Opened without blocking so that a named pipe cannot hang the program;
  // only a regular file is read at all (a device could grow without end).
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) return FileErrorFromErrno(errno);
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return FileErrorFromErrno(errno);
  if (!S_ISREG(info.st_mode)) return FileError::kAccessDenied;
  // Weighed before reading, and again while reading in case the file grows meanwhile.
  if (static_cast<unsigned long long>(info.st_size) > kMaxProjectFileBytes) return FileError::kTooLarge;
  try {
    std::string result;
    result.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
      ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
      if (n < 0) {
        if (errno == EINTR) continue;
        return FileErrorFromErrno(errno);
      }
      if (n == 0) break;
      if (result.size() + static_cast<size_t>(n) > kMaxProjectFileBytes) return FileError::kTooLarge;
      result.append(buffer, static_cast<size_t>(n));
    }
    bytes = std::move(result);
  } catch (const std::bad_alloc&) {
    return FileError::kGeneric;
  }
  return FileError::kNone;
}

FileError PosixFileSystem::ResolveSaveTarget(const std::string& path, std::string& target) {
  constexpr int kMaxLinks = 40;  // as the kernel allows in one path
  std::string current = path;
  for (int link = 0; link <= kMaxLinks; ++link) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0) {
      if (errno != ENOENT) return FileErrorFromErrno(errno);
      target = current;  // the save creates it (a missing folder fails there, with its message)
      return FileError::kNone;
    }
    if (!S_ISLNK(info.st_mode)) {
      if (S_ISREG(info.st_mode) && info.st_nlink > 1) return FileError::kHardLinked;
      target = current;
      return FileError::kNone;
    }
    std::vector<char> buffer(4096);
    ssize_t n;
    while ((n = ::readlink(current.c_str(), buffer.data(), buffer.size())) == static_cast<ssize_t>(buffer.size()))
      buffer.resize(buffer.size() * 2);
    if (n < 0) return FileErrorFromErrno(errno);
    std::string next(buffer.data(), static_cast<size_t>(n));
    // A relative link is relative to the folder that holds it.
    if (!next.empty() && next.front() != '/') {
      size_t slash = current.find_last_of('/');
      if (slash != std::string::npos) next = current.substr(0, slash + 1) + next;
    }
    current = std::move(next);
  }
  return FileError::kBadPath;  // a loop of links
}

FileError PosixFileSystem::WriteTemporary(const std::string& besidePath, std::string_view bytes,
                                          std::string& tempPath) {
  int fdValue = -1;
  std::string name;
  for (int attempt = 0; attempt < 100 && fdValue < 0; ++attempt) {
    name = besidePath + ".~" + std::to_string(::getpid()) + "-" +
           std::to_string(g_temporaryCounter.fetch_add(1)) + ".tmp";
    fdValue = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fdValue < 0 && errno != EEXIST) return FileErrorFromErrno(errno);
  }
  if (fdValue < 0) return FileError::kGeneric;
  FileDescriptor fd(fdValue);
  auto fail = [&](int error) {
    fd.Close();
    ::unlink(name.c_str());
    return FileErrorFromErrno(error);
  };
  // The file that replaces an existing one keeps its permissions: a project
  // kept private stays private after a save.
  if (struct stat existing {}; ::stat(besidePath.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
                               ::fchmod(fd.get(), existing.st_mode & 07777) != 0)
    return fail(errno);
  size_t written = 0;
  while (written < bytes.size()) {
    ssize_t n = ::write(fd.get(), bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    written += static_cast<size_t>(n);
  }
  if (::fsync(fd.get()) != 0) return fail(errno);
  if (fd.Close() != 0) {
    int error = errno;
    ::unlink(name.c_str());
    return FileErrorFromErrno(error);
  }
  tempPath = name;
  return FileError::kNone;
}

FileError PosixFileSystem::Rename(const std::string& from, const std::string& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) return FileErrorFromErrno(errno);
  return FileError::kNone;
}

FileError PosixFileSystem::Remove(const std::string& path) {
  if (::unlink(path.c_str()) != 0) return FileErrorFromErrno(errno);
  return FileError::kNone;
}

bool PosixFileSystem::Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}
