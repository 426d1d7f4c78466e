// What the menus' lists read: rows of a text file, files and folders of a folder, and
// the camps a level has room for.
#pragma once
#include <string>
#include <vector>

// A list holds at most 256 rows of at most 63 characters.
enum { MENU_LIST_MAX_ROWS = 256, MENU_LIST_TEXT_LENGTH = 63 };

// The MAXCAMPS of the current level szMissionName (its MISSTP.INI, [UNITS]), -1 when
// missing. In a skirmish the skirmish levels folder is read and the solo one is
// current afterwards.
int ReadMapMaxCamps();
// The same for another level: szMissionName is that name while it is read.
int ReadMapMaxCampsOf(const char* mission);
// A level's camps are playable: 1 to 8, as many as the slots.
inline bool IsPlayableMaxCamps(int camps) { return camps >= 1 && camps <= 8; }

// The name of the skirmish map chosen on the skirmish set-up page, kept for the
// launch of the skirmish.
extern char szSkirmishMap[64];

// The rows of a list file: a row per line feed, backslashes dropped, at most 256 rows
// of at most 63 characters. A missing file gives no row.
std::vector<std::string> ReadListFile(const char* path);
std::vector<std::string> ParseListText(const char* text, size_t size);
// A row's text: its first 63 characters.
std::string CutListRow(const std::string& text);

// A file list's row: the name without its extension (a name of four characters or
// fewer stays whole), at most 63 characters.
std::string FileListRow(const std::string& name, bool folder);
