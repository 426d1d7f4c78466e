/*
 * Reads what the menu lists show: the rows of a text file, the row made from a file's name and the
 * camps a level allows. The camp readers work through the global mission name and levels folder,
 * so the folder they leave current matters to the caller.
 */
#include "frontend/MenuListFiles.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/File.h"
#include "core/GameSettings.h"
#include "core/IniFile.h"
#include "platform/win/Path.h"
#include "world/Niveaux.h"

char szSkirmishMap[64] = {};

std::string CutListRow(const std::string& text) { return text.substr(0, MENU_LIST_TEXT_LENGTH); }

int ReadMapMaxCamps() {
  if (bSkirmish) SetLevelsFolderSkirmish();
  // The reader prefixes ".\INI\" to a campaign level's path, which the leading "."
  // leads back out of; a skirmish level's path is taken as it is.
  const std::string path = std::string(bSkirmish ? "" : ".") + szLevelsFolder + szMissionName + "\\MISSTP.INI";
  int camps = -1;
  // An empty name, or one that is not a plain path component, opens no file and gives -1.
  if (szMissionName[0] && SafePathComponent(szMissionName) == szMissionName) {
    cIniFile misstp(path.c_str(), nullptr, 64);
    camps = misstp.GetInt("UNITS", "MAXCAMPS", -1);
  }
  if (bSkirmish) SetLevelsFolderSolo();
  return camps;
}

int ReadMapMaxCampsOf(const char* mission) {
  char kept[sizeof szMissionName];
  // ReadMapMaxCamps knows only the global name, so it is lent the other level's and given its own
  // back. A null mission reads as an empty name.
  std::memcpy(kept, szMissionName, sizeof kept);
  std::snprintf(szMissionName, sizeof szMissionName, "%s", mission ? mission : "");
  const int camps = ReadMapMaxCamps();
  std::memcpy(szMissionName, kept, sizeof kept);
  return camps;
}

std::vector<std::string> ParseListText(const char* text, size_t size) {
  std::vector<std::string> rows;
  std::string line;
  for (size_t i = 0; i < size && rows.size() < MENU_LIST_MAX_ROWS; ++i) {
    const char c = text[i];
    if (c == '\n') {
      // An empty line before a line feed keeps its row, so "A", an empty line and "B" give three
      // rows.
      rows.push_back(CutListRow(line));
      line.clear();
    } else if (c != '\\' && c != '\r' && c != 0) {
      line += c;
    }
  }
  // A last line without a line feed still counts, unless it is empty.
  if (!line.empty() && rows.size() < MENU_LIST_MAX_ROWS) rows.push_back(CutListRow(line));
  return rows;
}

std::vector<std::string> ReadListFile(const char* path) {
  BYTE* data = nullptr;
  DWORD size = 0;
  if (!path || !*path || !ReadWholeFile(path, &data, &size)) return {};
  std::vector<std::string> rows = ParseListText(reinterpret_cast<const char*>(data), size);
  delete[] data;
  return rows;
}

std::string FileListRow(const std::string& name, bool folder) {
  if (folder || name.size() <= 4) return CutListRow(name);
  // Four characters are cut without looking for a dot: "GAME1.SAV" gives "GAME1".
  return CutListRow(name.substr(0, name.size() - 4));
}
