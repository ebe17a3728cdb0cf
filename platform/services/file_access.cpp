#include "platform/services/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <cerrno>
#include <cstring>
#include <random>

#include "platform/data/platform_state.h"
#include "platform/data/private/codepage.h"
#include "platform/services/private/file_access.h"

namespace {

class SystemFileWrites : public FileWrites {
 public:
  ssize_t Write(int fd, const char* data, std::size_t size) override { return ::write(fd, data, size); }
  int Sync(int fd) override { return ::fsync(fd); }
};

// The system's words for an error, in the user's language as the C
// library has them, which need not be one code page 932 can write.
std::string SystemReason(int error) { return KeptWholeToCp932(QString::fromLocal8Bit(std::strerror(error))); }

FileFailure Failed(int error, std::string* reason) {
  *reason = SystemReason(error);
  return FileFailure::System;
}

// The path in the file system's own bytes.
QByteArray SystemPath(const char* path) { return QFile::encodeName(Cp932ToQString(path)); }

// The file a save replaces: a symbolic link's target, so that the link
// stays; any other path as it is.
QByteArray ReplacedFile(const QByteArray& path) {
  const QFileInfo info(QFile::decodeName(path));
  if (info.isSymLink() && info.exists()) return QFile::encodeName(info.canonicalFilePath());
  return path;
}

QByteArray FolderOf(const QByteArray& path) {
  const qsizetype slash = path.lastIndexOf('/');
  if (slash < 0) return QByteArrayLiteral(".");
  return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// A new file beside the target with a short name of its own (the target's
// name with a suffix would not fit where the target's name just does).
int CreateTemporaryBeside(const QByteArray& folder, QByteArray* temporary) {
  static std::mt19937 random{std::random_device{}()};
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    QByteArray name = folder + "/.velorin-";
    for (int k = 0; k < 8; ++k) name += kLetters[random() % (sizeof kLetters - 1)];
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) {
      *temporary = name;
      return fd;
    }
  }
  errno = EEXIST;
  return -1;
}

// Every byte written, then flushed to disk; errno tells why not.
bool WriteAndSync(FileWrites& writes, int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = writes.Write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    p += n;
    left -= std::size_t(n);
  }
  return writes.Sync(fd) == 0;
}

}  // namespace

FileWrites& CurrentFileWrites() {
  static SystemFileWrites system;
  FileWrites* supplied = AfxPlatformState().fileWrites;
  return supplied != nullptr ? *supplied : system;
}

FileFailure AfxReadWholeFile(const char* path, std::size_t maxBytes, std::string* bytes, std::string* reason) {
  reason->clear();
  const QByteArray file = SystemPath(path);
  struct stat st {};
  if (::stat(file.constData(), &st) != 0) return Failed(errno, reason);
  if (!S_ISREG(st.st_mode)) return FileFailure::NotAFile;
  if (std::size_t(st.st_size) > maxBytes) return FileFailure::TooLarge;
  // Without blocking: a pipe put in the file's place since is not waited on.
  const int fd = ::open(file.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Failed(errno, reason);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return FileFailure::NotAFile;
  }
  // A file that grew since its size was read is still cut off at the limit.
  std::string data;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      return Failed(error, reason);
    }
    if (n == 0) break;
    data.append(buffer, std::size_t(n));
    if (data.size() > maxBytes) break;
  }
  ::close(fd);
  if (data.size() > maxBytes) return FileFailure::TooLarge;
  *bytes = std::move(data);
  return FileFailure::None;
}

FileFailure AfxWriteFileAtomically(const char* path, std::string_view bytes, std::string* reason) {
  reason->clear();
  const QByteArray file = ReplacedFile(SystemPath(path));
  struct stat st {};
  const bool replacing = ::stat(file.constData(), &st) == 0;
  if (!replacing && errno != ENOENT) return Failed(errno, reason);
  // A device or pipe is never replaced by a file (as root, /dev/null could be).
  if (replacing && !S_ISREG(st.st_mode)) return FileFailure::NotAFile;

  QByteArray temporary;
  const int fd = CreateTemporaryBeside(FolderOf(file), &temporary);
  if (fd < 0) return Failed(errno, reason);
  bool written = true;
  if (replacing) written = ::fchmod(fd, st.st_mode & 07777) == 0;
  written = written && WriteAndSync(CurrentFileWrites(), fd, bytes);
  int error = written ? 0 : errno;
  // close can report a write the disk refused late (NFS, quotas).
  if (::close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written && ::rename(temporary.constData(), file.constData()) != 0) {
    written = false;
    error = errno;
  }
  if (!written) {
    ::unlink(temporary.constData());
    return Failed(error, reason);
  }
  // The rename itself on disk; where the folder cannot be synced the file
  // is whole all the same.
  const int folder = ::open(FolderOf(file).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return FileFailure::None;
}
