#include "platform/SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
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

const char TEMPORARY_END[] = ".tmp";
constexpr size_t LETTERS = 6;
// Names tried before the creation gives up: each one taken by a file or a link is
// passed over.
constexpr int NAME_TRIES = 100;

// Six letters or digits, other at each call: a counter of the process mixed with the
// clock. They only make the name unlikely to be taken; the exclusive creation is what
// makes it safe.
std::string NewLetters() {
  static std::atomic<uint64_t> counter{0};
  struct timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  uint64_t x = counter.fetch_add(1) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(now.tv_nsec) ^
               static_cast<uint64_t>(now.tv_sec) << 32;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  x ^= x >> 31;
  static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string letters;
  for (size_t i = 0; i < LETTERS; ++i, x /= 62) letters += kAlphabet[x % 62];
  return letters;
}

// The process that wrote a folder entry, when the entry is one of the temporaries
// made here ("<name>.<process id>.<six letters or digits>.tmp"); 0 otherwise.
pid_t WriterOfTemporary(const std::string& entry) {
  const size_t end = sizeof TEMPORARY_END - 1;
  if (entry.size() <= end + LETTERS + 3 || entry.compare(entry.size() - end, end, TEMPORARY_END) != 0) return 0;
  const size_t letters = entry.size() - end - LETTERS;
  for (size_t i = letters; i < letters + LETTERS; ++i)
    if (!std::isalnum(static_cast<unsigned char>(entry[i]))) return 0;
  if (entry[letters - 1] != '.') return 0;
  const size_t digits = entry.rfind('.', letters - 2);
  if (digits == std::string::npos || digits == 0 || digits + 1 == letters - 1 || letters - 1 - (digits + 1) > 9)
    return 0;
  long pid = 0;
  for (size_t i = digits + 1; i < letters - 1; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(entry[i]))) return 0;
    pid = pid * 10 + (entry[i] - '0');
  }
  return static_cast<pid_t>(pid);
}

// Removes from the folder of `target` the temporaries left by processes that no longer
// run, and the one that earlier versions wrote beside the target itself. A temporary
// of a running process (this one among them) may be a write in progress: it stays.
void RemoveStaleTemporaries(const std::string& target) {
  const size_t slash = target.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  const std::string earlier = (slash == std::string::npos ? target : target.substr(slash + 1)) + TEMPORARY_END;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const pid_t self = ::getpid();
  while (const struct dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    bool stale = name == earlier;
    if (const pid_t writer = WriterOfTemporary(name); writer > 0 && writer != self)
      stale = ::kill(writer, 0) != 0 && errno == ESRCH;
    // Only the entry goes: a link is removed, never what it points to.
    if (stale) ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

}  // namespace

std::string (*SafeFileTemporaryLetters)() = NewLetters;

cSafeFile::cSafeFile(const std::string& name) : szName(name), szTarget(TargetOf(name)) {
  RemoveStaleTemporaries(szTarget);
  struct stat old;
  const bool existed = ::stat(szTarget.c_str(), &old) == 0;
  // Created only where nothing stands, without following a link: a name taken by
  // anything is passed over for another.
  const std::string stem = szTarget + "." + std::to_string(::getpid()) + ".";
  for (int i = 0; i < NAME_TRIES && iDescriptor < 0; ++i) {
    szTemporary = stem + SafeFileTemporaryLetters() + TEMPORARY_END;
    iDescriptor = ::open(szTemporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (iDescriptor < 0 && errno != EEXIST) break;
  }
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
