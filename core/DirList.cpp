/*
 * Searches a folder, keeps the entries that pass the filters and sorts them. Matches gather in a
 * vector, are copied into one owned array, and a second array of pointers into it is what gets
 * sorted. The constructor lists at once; a later List call frees the previous result first, which
 * ends the life of its entries.
 */
#include "core/DirList.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

cDirList::cDirList(const char* folder, const char* pattern, bool folders)
    : lpEntries(nullptr), lpStorage(nullptr), iNbEntries(0) {
  List(folder, pattern, folders);
}

cDirList::~cDirList() { Free(); }

void cDirList::Free() {
  delete[] lpEntries;
  delete[] lpStorage;
  // Null again, so that a List that finds nothing leaves an empty listing the destructor can still
  // free.
  lpEntries = nullptr;
  lpStorage = nullptr;
  iNbEntries = 0;
}

bool IsListedDirEntry(const char* name) {
  return std::strcmp(name, ".") && std::strcmp(name, "..") && strcasecmp(name, "COMMON");
}

int cDirList::List(const char* folder, const char* pattern, bool folders) {
  Free();
  std::string search = std::string(folder ? folder : "") + (folders ? "*.*" : (pattern ? pattern : ""));
  std::vector<S_DIR_ENTRY> found;
  WIN32_FIND_DATA data;
  HANDLE find = FindFirstFile(search.c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      if (!IsListedDirEntry(data.cFileName)) continue;
      if (folders && !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
      S_DIR_ENTRY e{};
      e.attrib = data.dwFileAttributes;
      e.time_create = data.ftCreationTime;
      e.time_access = data.ftLastAccessTime;
      e.time_write = data.ftLastWriteTime;
      e.size = data.nFileSizeLow;
      std::memcpy(e.name, data.cFileName, sizeof(e.name));
      found.push_back(e);
    } while (FindNextFile(find, &data));
    FindClose(find);
  }
  if (found.empty()) return -1;
  iNbEntries = static_cast<int>(found.size());
  lpStorage = new S_DIR_ENTRY[found.size()];
  lpEntries = new S_DIR_ENTRY*[found.size()];
  for (size_t i = 0; i < found.size(); ++i) {
    lpStorage[i] = found[i];
    lpEntries[i] = &lpStorage[i];
  }
  // Only the pointers move; ties keep the order they were found in.
  std::stable_sort(lpEntries, lpEntries + iNbEntries, folders ? SortByName : SortByTime);
  return 0;
}

namespace {
SYSTEMTIME LocalDate(const FILETIME& t) {
  FILETIME local;
  SYSTEMTIME s{};
  // A failed local conversion leaves the date all zero, which sorts last.
  if (FileTimeToLocalFileTime(&t, &local)) FileTimeToSystemTime(&local, &s);
  return s;
}
}  // namespace

bool cDirList::SortByTime(const S_DIR_ENTRY* a, const S_DIR_ENTRY* b) {
  SYSTEMTIME x = LocalDate(a->time_write), y = LocalDate(b->time_write);
  const WORD ax[] = {x.wYear, x.wMonth, x.wDay, x.wHour, x.wMinute, x.wSecond};
  const WORD bx[] = {y.wYear, y.wMonth, y.wDay, y.wHour, y.wMinute, y.wSecond};
  // The first differing field decides; milliseconds are left out, so 12:00:05.100 and 12:00:05.900
  // tie.
  for (int i = 0; i < 6; ++i)
    if (ax[i] != bx[i]) return ax[i] > bx[i];
  return false;
}

bool cDirList::SortByName(const S_DIR_ENTRY* a, const S_DIR_ENTRY* b) { return strcasecmp(a->name, b->name) < 0; }
