// The older save-file layout: a fixed header, the level name and a directory of
// seven {offset, size} pairs. Saved games are chunked files now; this writer and
// reader remain, able to make and read such a file, and no save or load path uses
// them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct S_SAV_HEADER {
  enum { SIZE = 24, MAGIC = 0x5F564153 /* "SAV_" */, VERSION = 7 };
  uint32_t dwMagic = MAGIC;
  int32_t iVersion = VERSION;
  int32_t iReserved = 0;
  int32_t iParts = 1;
  int32_t iMission = 0;
  int32_t iReserved2 = 0;
};

struct S_SAV_DIRECTORY_ENTRY {
  int32_t iOffset = 0;
  int32_t iSize = 0;
};

enum {
  SAV_LEVEL_NAME_AT = S_SAV_HEADER::SIZE,
  SAV_LEVEL_NAME_SIZE = 64,
  SAV_DIRECTORY_AT = SAV_LEVEL_NAME_AT + SAV_LEVEL_NAME_SIZE,
  SAV_DIRECTORY_ENTRIES = 7,
  SAV_DIRECTORY_SIZE = SAV_DIRECTORY_ENTRIES * 8,
  SAV_FILE_SIZE = SAV_DIRECTORY_AT + SAV_DIRECTORY_SIZE
};

class C_SAV_WRITER {
 public:
  // Creates the file: the header with the current mission number, szMissionName and
  // an empty directory. A file that cannot be created or written throws the file
  // layer's text.
  void Write(const char* path);
};

// Reads a file's header and level name into iCurrentMission and szMissionName.
// Returns 1; 0, with both left as they were and a trace line naming the file, for a
// file that is missing, too short, not of this layout or names no level of the list.
// The global record's bReadingSavHeader is set while it runs.
int ReadSavHeader(const char* path);

// A developer's round trip of this layout, which nothing starts: the level list and
// the save/load object are closed and made again, as at a program start, then
// ".\SAVEGAME\QuickSave.OUT" is read back through ReadSavHeader and C_SAV_READER.
// Returns 1 when both read it; 0 (with their trace lines naming the file) when not.
int QuickSaveTest();

class C_SAV_READER {
 public:
  // Reads the whole file into memory; a file of this layout gives its level name and
  // directory. Returns false, with a trace line naming the file, when it cannot be
  // read or is too short for its header.
  bool ReadSavFile(const char* path);

  std::vector<uint8_t> Contents;
  char szLevelName[SAV_LEVEL_NAME_SIZE] = {};
  S_SAV_DIRECTORY_ENTRY Directory[SAV_DIRECTORY_ENTRIES] = {};
};
