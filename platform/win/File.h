// Files and folder listings with the Win32 calls the game is written against.
//
// Every name goes through ResolvePath, so ".\SAVEGAME\Bob\*.SAV" finds its folder
// whatever the letter case on disk. A file handle is a KernelObject: CloseHandle
// closes it. Sharing modes are accepted and not enforced (the game is the only
// process using its files).
#pragma once
#include "platform/win/Handle.h"
#include "platform/win/Win.h"

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define CREATE_NEW 1u
#define CREATE_ALWAYS 2u
#define OPEN_EXISTING 3u
#define OPEN_ALWAYS 4u
#define TRUNCATE_EXISTING 5u
#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000u
#define FILE_BEGIN 0u
#define FILE_CURRENT 1u
#define FILE_END 2u
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFu
#define INVALID_FILE_SIZE 0xFFFFFFFFu

struct SECURITY_ATTRIBUTES;
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;
struct OVERLAPPED;
typedef OVERLAPPED* LPOVERLAPPED;

// 100-nanosecond intervals since 1 January 1601 (UTC unless converted).
struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};

struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};

struct WIN32_FIND_DATA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  CHAR cFileName[MAX_PATH];
  CHAR cAlternateFileName[14];
};

// INVALID_HANDLE_VALUE on failure (missing file with OPEN_EXISTING, a folder, no right).
HANDLE CreateFile(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                  DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);
// TRUE with *bytesRead < toRead at the end of the file; FALSE on an error.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, DWORD* bytesRead, LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, const void* buffer, DWORD toWrite, DWORD* bytesWritten, LPOVERLAPPED overlapped);
// The new position (low 32 bits); INVALID_SET_FILE_POINTER when it would fall before
// the start of the file or the handle is not a file.
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD moveMethod);
DWORD GetFileSize(HANDLE file, DWORD* sizeHigh);

// Folder listings: the pattern is a folder path followed by a name pattern where
// '*' matches any run and '?' one character, without regard to case; a pattern
// ending in ".*" also matches names without extension ("*.*" matches everything,
// "Niveau?.*" matches "niveau1" and "NIVEAU2.old"). "." and ".." are listed as
// Windows lists them.
HANDLE FindFirstFile(LPCSTR pattern, WIN32_FIND_DATA* data);
BOOL FindNextFile(HANDLE find, WIN32_FIND_DATA* data);
BOOL FindClose(HANDLE find);

BOOL FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local);
BOOL FileTimeToSystemTime(const FILETIME* time, SYSTEMTIME* system);

// Creates one folder (its parent must exist); FALSE when it cannot or already exists.
BOOL CreateDirectory(LPCSTR path, LPSECURITY_ATTRIBUTES security);

#define MOVEFILE_REPLACE_EXISTING 0x00000001u
// Renames a file; an existing newName is replaced only with MOVEFILE_REPLACE_EXISTING.
BOOL MoveFileEx(LPCSTR existing, LPCSTR newName, DWORD flags);
BOOL DeleteFile(LPCSTR path);

// Free space of the drive holding `root`: the three numbers multiply to the free
// bytes. FALSE when it cannot be known.
BOOL GetDiskFreeSpace(LPCSTR root, DWORD* sectorsPerCluster, DWORD* bytesPerSector, DWORD* freeClusters,
                      DWORD* totalClusters);
// Tests: later calls report this many free bytes; -1 the real space again, -2 unknown.
void SetDiskFreeSpaceForTests(long long bytes);
