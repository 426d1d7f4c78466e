#include "platform/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/win/Path.h"

namespace {

// The file a name stands for: a symbolic link is followed so that the link stays
// and the file it points to is replaced.
std::string TargetOf(const std::string& name) {
  std::string path = ResolvePath(name);
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = ::realpath(path.c_str(), nullptr)) {
      path = real;
      std::free(real);
    }
  }
  return path;
}

// The rename is only lasting once the folder's entry is on the disk too; a folder
// that cannot be opened or flushed leaves the file in place all the same.
void FlushFolder(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

cSafeFile::cSafeFile(const std::string& name) : szName(name), szTarget(TargetOf(name)) {
  szTemporary = szTarget + ".tmp";
  struct stat old;
  const bool existed = ::stat(szTarget.c_str(), &old) == 0;
  iDescriptor = ::open(szTemporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (iDescriptor < 0) {
    // Nothing was created: there is nothing to remove.
    const int error = errno;
    szTemporary.clear();
    Fail("its temporary file could not be created", error);
    return;
  }
  // The new file keeps the old one's permissions.
  if (existed && S_ISREG(old.st_mode)) ::fchmod(iDescriptor, old.st_mode & 07777);
}

cSafeFile::~cSafeFile() {
  if (!bCommitted) Abandon();
}

void cSafeFile::Fail(const char* step, int error) {
  if (szError.empty()) szError = szName + " not written : " + step + " (" + std::strerror(error) + ")";
  Abandon();
}

void cSafeFile::Abandon() {
  if (iDescriptor >= 0) ::close(iDescriptor);
  iDescriptor = -1;
  if (!szTemporary.empty() && !bCommitted) ::unlink(szTemporary.c_str());
  szTemporary.clear();
}

bool cSafeFile::Write(const void* data, size_t size) {
  if (iDescriptor < 0) return false;
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(iDescriptor, bytes, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("a write failed", errno);
      return false;
    }
    if (n == 0) {
      Fail("a write failed", ENOSPC);
      return false;
    }
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

int64_t cSafeFile::Seek(int64_t offset, int origin) {
  if (iDescriptor < 0) return -1;
  const int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
  const off_t at = ::lseek(iDescriptor, static_cast<off_t>(offset), whence);
  if (at < 0) {
    Fail("a seek failed", errno);
    return -1;
  }
  return static_cast<int64_t>(at);
}

bool cSafeFile::Commit() {
  if (iDescriptor < 0) {
    if (szError.empty()) szError = szName + " not written : already closed";
    return false;
  }
  if (::fsync(iDescriptor) != 0 && errno != EINVAL && errno != EROFS) {
    Fail("it could not be flushed to the disk", errno);
    return false;
  }
  const int fd = iDescriptor;
  iDescriptor = -1;
  if (::close(fd) != 0 && errno != EINTR) {
    Fail("it could not be closed", errno);
    return false;
  }
  if (::rename(szTemporary.c_str(), szTarget.c_str()) != 0) {
    Fail("it could not take the old file's place", errno);
    return false;
  }
  bCommitted = true;
  szTemporary.clear();
  FlushFolder(szTarget);
  return true;
}

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

bool WriteFileSafely(const std::string& name, const void* data, size_t size, std::string* error) {
  cSafeFile file(name);
  const bool done = file.Write(data, size) && file.Commit();
  if (error) *error = done ? std::string() : file.Error();
  return done;
}
