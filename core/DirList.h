// Sorted listings of a folder's files or sub-folders.
#pragma once
#include "platform/win/File.h"

// One listed entry.
struct S_DIR_ENTRY {
  DWORD attrib;
  FILETIME time_create;
  FILETIME time_access;
  FILETIME time_write;
  DWORD size;
  char name[MAX_PATH];
};

// Whether a folder listing shows an entry: never "." or "..", nor "COMMON" (any case),
// the skirmish levels' shared folder, which is no level of its own.
bool IsListedDirEntry(const char* name);

class cDirList {
 public:
  cDirList(const char* folder, const char* pattern, bool folders);
  virtual ~cDirList();
  cDirList(const cDirList&) = delete;
  cDirList& operator=(const cDirList&) = delete;

  // Files: the folder's entries matching the pattern, newest first. Folders: every
  // sub-folder (the pattern is not used), by name. ".", ".." and "COMMON" are never
  // listed. Returns 0, or -1 when nothing was found.
  int List(const char* folder, const char* pattern, bool folders);

  // Latest write first, comparing local dates field by field from the year down.
  static bool SortByTime(const S_DIR_ENTRY* a, const S_DIR_ENTRY* b);
  static bool SortByName(const S_DIR_ENTRY* a, const S_DIR_ENTRY* b);

  S_DIR_ENTRY** lpEntries;
  S_DIR_ENTRY* lpStorage;
  int iNbEntries;

 private:
  void Free();
};
