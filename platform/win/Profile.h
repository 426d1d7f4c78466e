// The Windows profile (INI file) calls, with their Windows behaviour:
// sections and keys match whatever their case, values lose surrounding blanks and
// one pair of matching quotes, the default loses its trailing blanks, a null
// section lists the section names and a null key lists the keys of a section
// (each name NUL-terminated, the list ended by a second NUL), and results that do
// not fit are cut to the buffer. Lines may end with CRLF or LF; ';' starts a comment.
// Sections of the same name read as one; the first line of a key gives its value.
// A file is read and indexed once, and read again when it has changed on disk or was
// written through WritePrivateProfileString.
#pragma once
#include <string>

#include "platform/win/Win.h"

DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                              LPCSTR fileName);
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);
// A null key removes the section, a null value removes the key. The file is created
// when missing; other lines are kept as they are.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);
// The section's keys replaced by `pairs` ("key=value", each NUL-terminated, the list
// ended by a second NUL) in one write of the file; its other lines are kept.
BOOL WritePrivateProfileSection(LPCSTR section, LPCSTR pairs, LPCSTR fileName);
// Why the last write of a profile file failed ("<file> not written : <cause>"); empty
// when it succeeded.
const std::string& LastProfileWriteError();
