/*
 * Carries out the Windows file calls with POSIX ones. Open files and searches are heap objects
 * behind a HANDLE, and each call that takes a handle first checks that it is of the right kind.
 * Names pass through ResolvePath before they reach the system. A search reads the whole folder
 * when it starts and then walks its stored list, so later changes to the folder do not show in it.
 * File times are counts of 100 ns since 1601, converted from and to Unix seconds.
 */
#include "platform/win/File.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/win/Path.h"

namespace {

// Owns its descriptor, which is closed with the object. A wait on a file returns at once.
struct FileObject : KernelObject {
  int fd = -1;
  ~FileObject() override {
    if (fd >= 0) ::close(fd);
  }
  DWORD Wait(DWORD) override { return WAIT_OBJECT_0; }
};

// The entries found by one search; `next` is the index of the one FindNextFile hands out next.
struct FindObject : KernelObject {
  std::vector<WIN32_FIND_DATA> entries;
  size_t next = 0;
  DWORD Wait(DWORD) override { return WAIT_OBJECT_0; }
};

// A HANDLE must have been made from a KernelObject pointer, as the cast back from void* adjusts
// nothing; hence the explicit casts where handles are returned. The dynamic cast then gives null
// for an object of another kind. The object must still be alive.
FileObject* AsFile(HANDLE h) {
  if (!h || h == INVALID_HANDLE_VALUE) return nullptr;
  return dynamic_cast<FileObject*>(static_cast<KernelObject*>(h));
}

FindObject* AsFind(HANDLE h) {
  if (!h || h == INVALID_HANDLE_VALUE) return nullptr;
  return dynamic_cast<FindObject*>(static_cast<KernelObject*>(h));
}

// Seconds between 1601-01-01 and 1970-01-01.
constexpr int64_t kEpochDelta = 11644473600LL;

// The shift to 1601 is made in seconds, before scaling: one second after the start of 1970 gives
// 11644473601 * 10^7.
FILETIME ToFileTime(const timespec& ts) {
  uint64_t v = static_cast<uint64_t>(ts.tv_sec + kEpochDelta) * 10000000ULL + static_cast<uint64_t>(ts.tv_nsec / 100);
  return FILETIME{static_cast<DWORD>(v), static_cast<DWORD>(v >> 32)};
}

uint64_t ToU64(const FILETIME& f) { return (static_cast<uint64_t>(f.dwHighDateTime) << 32) | f.dwLowDateTime; }

// Compares without regard to case. After a star the rest of the pattern is tried at each remaining
// position of the name: "a*c" against "abcc" fails at "bcc" and "cc" and succeeds at the last "c".
bool Match(const char* p, const char* n) {
  while (*p) {
    if (*p == '*') {
      while (*p == '*') ++p;
      // A star at the end takes whatever is left, even nothing.
      if (!*p) return true;
      for (const char* s = n; *s; ++s)
        if (Match(p, s)) return true;
      return Match(p, n + std::strlen(n));
    }
    // Also holds for '?', which needs a character to stand for.
    if (!*n) return false;
    if (*p != '?' && std::tolower(static_cast<unsigned char>(*p)) != std::tolower(static_cast<unsigned char>(*n)))
      return false;
    ++p;
    ++n;
  }
  return *n == 0;
}

// Tries the pattern as written first, then the Windows habits for names without a dot: "*.*" does
// not match "README" directly, but cut to "*" it does.
bool MatchPattern(const std::string& pattern, const char* name) {
  if (Match(pattern.c_str(), name)) return true;
  // "stem.*" also matches a name that has no extension at all.
  if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 && !std::strchr(name, '.'))
    return Match(pattern.substr(0, pattern.size() - 2).c_str(), name);
  // "stem." matches a name that has no extension: "*." lists the names without a dot.
  if (pattern.size() >= 2 && pattern.back() == '.' && !std::strchr(name, '.'))
    return Match(pattern.substr(0, pattern.size() - 1).c_str(), name);
  return false;
}

}  // namespace

// The sharing mode, security, attributes and template are ignored. Failure gives
// INVALID_HANDLE_VALUE, not null.
HANDLE CreateFile(LPCSTR fileName, DWORD desiredAccess, DWORD, LPSECURITY_ATTRIBUTES, DWORD creationDisposition, DWORD,
                  HANDLE) {
  if (!fileName || !*fileName) return INVALID_HANDLE_VALUE;
  int flags = 0;
  bool read = desiredAccess & GENERIC_READ, write = desiredAccess & GENERIC_WRITE;
  if (read && write)
    flags = O_RDWR;
  else if (write)
    flags = O_WRONLY;
  else
    flags = O_RDONLY;
  switch (creationDisposition) {
    // O_EXCL makes the call fail when the file already exists.
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    case TRUNCATE_EXISTING: flags |= O_TRUNC; break;
    default: return INVALID_HANDLE_VALUE;
  }
  std::string path = ResolvePath(fileName);
  // O_CLOEXEC keeps the descriptor out of programs started later.
  int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0) return INVALID_HANDLE_VALUE;
  struct stat st;
  // POSIX lets a folder be opened for reading, so the type is checked here: only regular files get
  // a handle.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return INVALID_HANDLE_VALUE;
  }
  auto* f = new FileObject;
  f->fd = fd;
  return static_cast<KernelObject*>(f);
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, DWORD* bytesRead, LPOVERLAPPED) {
  if (bytesRead) *bytesRead = 0;
  FileObject* f = AsFile(file);
  if (!f || (!buffer && toRead)) return FALSE;
  DWORD done = 0;
  // One read may bring less than asked, so it goes on until the buffer is full or the file ends.
  // The end is no error: asking 16 bytes of a 10-byte file gives TRUE and a count of 10.
  while (done < toRead) {
    ssize_t n = ::read(f->fd, static_cast<char*>(buffer) + done, toRead - done);
    if (n < 0) {
      // A signal came before any byte was moved; the same read is tried again.
      if (errno == EINTR) continue;
      // The reported count stays 0 here, even if earlier rounds read something.
      return FALSE;
    }
    if (n == 0) break;
    done += static_cast<DWORD>(n);
  }
  if (bytesRead) *bytesRead = done;
  return TRUE;
}

BOOL WriteFile(HANDLE file, const void* buffer, DWORD toWrite, DWORD* bytesWritten, LPOVERLAPPED) {
  if (bytesWritten) *bytesWritten = 0;
  FileObject* f = AsFile(file);
  if (!f || (!buffer && toWrite)) return FALSE;
  DWORD done = 0;
  while (done < toWrite) {
    ssize_t n = ::write(f->fd, static_cast<const char*>(buffer) + done, toWrite - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Unlike a failed read, a failed write reports how much got through.
      if (bytesWritten) *bytesWritten = done;
      return FALSE;
    }
    done += static_cast<DWORD>(n);
  }
  if (bytesWritten) *bytesWritten = done;
  return TRUE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD moveMethod) {
  FileObject* f = AsFile(file);
  if (!f) return INVALID_SET_FILE_POINTER;
  // With a high half, the two are joined as unsigned bits and the sign lies in the high one: -1
  // needs all ones in both. Without it, `distance` alone is signed, so -16 moves back 16 bytes.
  off_t offset = distanceHigh ? static_cast<off_t>((static_cast<uint64_t>(static_cast<DWORD>(*distanceHigh)) << 32) |
                                                   static_cast<DWORD>(distance))
                              : static_cast<off_t>(distance);
  int whence = moveMethod == FILE_BEGIN     ? SEEK_SET
               : moveMethod == FILE_CURRENT ? SEEK_CUR
               : moveMethod == FILE_END     ? SEEK_END
                                            : -1;
  if (whence < 0) return INVALID_SET_FILE_POINTER;
  off_t pos = ::lseek(f->fd, offset, whence);
  if (pos < 0) return INVALID_SET_FILE_POINTER;
  if (distanceHigh) *distanceHigh = static_cast<LONG>(static_cast<uint64_t>(pos) >> 32);
  // The low 32 bits only; the rest goes to `distanceHigh` when it is given.
  return static_cast<DWORD>(pos);
}

DWORD GetFileSize(HANDLE file, DWORD* sizeHigh) {
  FileObject* f = AsFile(file);
  struct stat st;
  if (!f || ::fstat(f->fd, &st) != 0) return INVALID_FILE_SIZE;
  // A file of 5 GiB gives 1 here and 0x40000000 as the result.
  if (sizeHigh) *sizeHigh = static_cast<DWORD>(static_cast<uint64_t>(st.st_size) >> 32);
  return static_cast<DWORD>(st.st_size);
}

HANDLE FindFirstFile(LPCSTR pattern, WIN32_FIND_DATA* data) {
  if (!pattern || !data) return INVALID_HANDLE_VALUE;
  std::string full = pattern;
  // Splits at the last separator of either kind: "save\*.sav" searches "save\" for "*.sav".
  // Without a separator the current folder is searched; with nothing after it the call fails.
  size_t cut = full.find_last_of("\\/");
  std::string folder = cut == std::string::npos ? std::string(".") : full.substr(0, cut + 1);
  std::string name = cut == std::string::npos ? full : full.substr(cut + 1);
  if (name.empty()) return INVALID_HANDLE_VALUE;
  std::string dir = ResolvePath(folder);
  DIR* d = ::opendir(dir.c_str());
  if (!d) return INVALID_HANDLE_VALUE;
  auto* find = new FindObject;
  while (dirent* e = ::readdir(d)) {
    // The length test keeps the name, with its closing zero, within MAX_PATH for the copy below.
    if (std::strlen(e->d_name) >= MAX_PATH || !MatchPattern(name, e->d_name)) continue;
    struct stat st;
    // Skips entries that cannot be examined, such as a link whose target is gone.
    if (::stat((dir + "/" + e->d_name).c_str(), &st) != 0) continue;
    WIN32_FIND_DATA fd{};
    fd.dwFileAttributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    // Goes by the owner's write permission, not by what this process may do.
    if (!(st.st_mode & S_IWUSR)) fd.dwFileAttributes |= FILE_ATTRIBUTE_READONLY;
    // This is the time of the last status change, used in the place of a creation time.
    fd.ftCreationTime = ToFileTime(st.st_ctim);
    fd.ftLastAccessTime = ToFileTime(st.st_atim);
    fd.ftLastWriteTime = ToFileTime(st.st_mtim);
    uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
    fd.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    fd.nFileSizeLow = static_cast<DWORD>(size);
    std::strcpy(fd.cFileName, e->d_name);
    find->entries.push_back(fd);
  }
  ::closedir(d);
  // Nothing found is a failure, like a missing folder, so a search handle has at least one entry.
  if (find->entries.empty()) {
    delete find;
    return INVALID_HANDLE_VALUE;
  }
  *data = find->entries[0];
  // Entry 0 has just been handed out.
  find->next = 1;
  return static_cast<KernelObject*>(find);
}

BOOL FindNextFile(HANDLE handle, WIN32_FIND_DATA* data) {
  FindObject* find = AsFind(handle);
  if (!find || !data || find->next >= find->entries.size()) return FALSE;
  *data = find->entries[find->next++];
  return TRUE;
}

BOOL FindClose(HANDLE handle) {
  // Refuses handles that are not searches, which stay open.
  if (!AsFind(handle)) return FALSE;
  return CloseHandle(handle);
}

BOOL FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local) {
  if (!utc || !local) return FALSE;
  uint64_t v = ToU64(*utc);
  time_t t = static_cast<time_t>(static_cast<int64_t>(v / 10000000ULL) - kEpochDelta);
  // The offset is the one in force at that moment, daylight saving included.
  struct tm tm;
  if (!localtime_r(&t, &tm)) return FALSE;
  // Shifting the full count keeps the fraction of a second. One hour east adds 3600 * 10^7; a
  // negative offset wraps and so subtracts.
  v += static_cast<uint64_t>(static_cast<int64_t>(tm.tm_gmtoff) * 10000000LL);
  *local = FILETIME{static_cast<DWORD>(v), static_cast<DWORD>(v >> 32)};
  return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* time, SYSTEMTIME* system) {
  if (!time || !system) return FALSE;
  uint64_t v = ToU64(*time);
  time_t t = static_cast<time_t>(static_cast<int64_t>(v / 10000000ULL) - kEpochDelta);
  struct tm tm;
  if (!gmtime_r(&t, &tm)) return FALSE;
  // The C structure counts years from 1900 and months from 0.
  system->wYear = static_cast<WORD>(tm.tm_year + 1900);
  system->wMonth = static_cast<WORD>(tm.tm_mon + 1);
  system->wDayOfWeek = static_cast<WORD>(tm.tm_wday);
  system->wDay = static_cast<WORD>(tm.tm_mday);
  system->wHour = static_cast<WORD>(tm.tm_hour);
  system->wMinute = static_cast<WORD>(tm.tm_min);
  system->wSecond = static_cast<WORD>(tm.tm_sec);
  // 10000 units of 100 ns make a millisecond; the remainder drops the whole seconds.
  system->wMilliseconds = static_cast<WORD>((v / 10000ULL) % 1000ULL);
  return TRUE;
}

BOOL CreateDirectory(LPCSTR path, LPSECURITY_ATTRIBUTES) {
  if (!path) return FALSE;
  // Fails when the folder already exists or its parent is missing.
  return ::mkdir(ResolvePath(path).c_str(), 0777) == 0 ? TRUE : FALSE;
}

BOOL MoveFileEx(LPCSTR existing, LPCSTR newName, DWORD flags) {
  if (!existing || !newName) return FALSE;
  const std::string from = ResolvePath(existing), to = ResolvePath(newName);
  struct stat st;
  // rename replaces an existing file without asking, so the target is looked for first.
  if (!(flags & MOVEFILE_REPLACE_EXISTING) && ::stat(to.c_str(), &st) == 0) return FALSE;
  return ::rename(from.c_str(), to.c_str()) == 0 ? TRUE : FALSE;
}

BOOL DeleteFile(LPCSTR path) {
  if (!path) return FALSE;
  return ::unlink(ResolvePath(path).c_str()) == 0 ? TRUE : FALSE;
}

namespace {
// -1 asks the system, -2 makes the query fail, and 0 or more is given as both the free and the
// total bytes.
long long reportedFreeBytes = -1;
}

void SetDiskFreeSpaceForTests(long long bytes) { reportedFreeBytes = bytes; }

BOOL GetDiskFreeSpace(LPCSTR root, DWORD* sectorsPerCluster, DWORD* bytesPerSector, DWORD* freeClusters,
                      DWORD* totalClusters) {
  unsigned long long unit = 1, free = 0, total = 0;
  if (reportedFreeBytes == -2) return FALSE;
  if (reportedFreeBytes >= 0) {
    free = total = static_cast<unsigned long long>(reportedFreeBytes);
  } else {
    struct statvfs fs;
    if (::statvfs(ResolvePath(root && *root ? root : ".").c_str(), &fs) != 0) return FALSE;
    // The block counts are in this unit, reported as one sector making up a whole cluster, so the
    // caller's product of the three still gives bytes.
    unit = fs.f_frsize ? fs.f_frsize : fs.f_bsize;
    // The blocks open to ordinary users, without those kept for the administrator.
    free = fs.f_bavail;
    total = fs.f_blocks;
  }
  // Windows counts at most 2^32 - 1 clusters: a larger drive reports that many.
  const unsigned long long most = 0xFFFFFFFFull;
  if (sectorsPerCluster) *sectorsPerCluster = 1;
  if (bytesPerSector) *bytesPerSector = static_cast<DWORD>(unit);
  if (freeClusters) *freeClusters = static_cast<DWORD>(free < most ? free : most);
  if (totalClusters) *totalClusters = static_cast<DWORD>(total < most ? total : most);
  return TRUE;
}
