/*
 * Puts one set of stream operations over a caller's memory buffer, a named file or no target at
 * all. The constructor sets lpCursor, lpReader or lpWriter from the flags, and the later calls
 * look at those pointers to find the target. The stream owns its reader and writer but not the
 * memory buffer, which must outlive it. iByteCount follows the sizes asked for, so it can run
 * ahead of the real position.
 */
#include "core/FileBase.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/Erreur.h"
#include "platform/win/Afx.h"
#include "platform/win/MessageBox.h"

C_FILE_BASE::C_FILE_BASE(const S_FILE_OPEN& d)
    : szName{},
      lpReader(nullptr),
      lpWriter(nullptr),
      iByteCount(0),
      lpCursor(nullptr),
      lpStart(nullptr),
      dwMemorySize(0),
      bBoxesToTrace((d.dwFlags & S_FILE_OPEN::BOXES_TO_TRACE) != 0) {
  // A null buffer counts as size 0 and leaves the stream without a memory target.
  if (d.dwFlags & S_FILE_OPEN::MEMORY_BUFFER) {
    lpStart = lpCursor = d.lpBuffer;
    dwMemorySize = d.lpBuffer ? d.dwBufferSize : 0;
  }
  if (d.dwFlags & S_FILE_OPEN::NAMED_FILE) {
    char name[256];
    std::memcpy(name, d.szName, sizeof(name));
    name[255] = 0;
    if (d.iMode == 0) {
      // A file that cannot be opened throws here ("Fichier::Fichier : OUVERTURE" with
      // the name) instead of showing a box and going on as an empty stream: an empty
      // stream would read as a file of zeros, and a save's load tells a file it could
      // not open from a damaged one by this text, in one box of its own.
      lpReader = new Fichier(name);
    } else if (d.iMode == 1) {
      lpWriter = (d.dwFlags & S_FILE_OPEN::REPLACE_WHOLE) ? new FichierEcriture(name, FichierEcriture::REPLACE_WHOLE{})
                                                          : new FichierEcriture(name);
    } else {
      // The name is set just for the box's caption, then cleared. As this runs in the base
      // constructor, the base ShowError answers even when a derived stream is being built.
      std::memcpy(szName, name, sizeof(szName));
      ShowError("Probleme a l'ouverture du fichier!\n");
      szName[0] = 0;
      return;
    }
    std::memcpy(szName, name, sizeof(szName));
  }
}

C_FILE_BASE::~C_FILE_BASE() {
  // Deleting a REPLACE_WHOLE writer that was not committed leaves the former file in place.
  delete lpReader;
  delete lpWriter;
}

void C_FILE_BASE::ShowErrorBox(const char* text, const char* captionFormat) {
  char caption[320];
  std::snprintf(caption, sizeof(caption), captionFormat, szName);
  if (bBoxesToTrace) {
    // The text is tested for empty before its last character is looked at; a newline is added only
    // where it lacks one.
    WriteLog(
        (std::string(caption) + " : " + text + (*text && text[std::strlen(text) - 1] == '\n' ? "" : "\n")).c_str());
    return;
  }
  CWnd* main = AfxGetMainWnd();
  MessageBox(main ? main->m_hWnd : nullptr, text, caption, MB_OK);
}

void C_FILE_BASE::ShowError(const char* text) { ShowErrorBox(text, "BASE FILE ERROR: %s"); }

DWORD C_FILE_BASE::Remaining() {
  if (lpStart) return static_cast<DWORD>(dwMemorySize - (lpCursor - lpStart));
  if (lpReader) {
    DWORD size = lpReader->GetSize();
    // Moving by 0 from the current place only asks for the position.
    DWORD pos = lpReader->SetPosition(0, 1);
    return pos < size ? size - pos : 0;
  }
  return 0;
}

DWORD C_FILE_BASE::Read(const S_FILE_IO& r) {
  iByteCount += static_cast<int32_t>(r.dwSize);
  DWORD moved = 0;
  if (lpCursor) {
    DWORD n = r.dwSize;
    DWORD left = static_cast<DWORD>(dwMemorySize - (lpCursor - lpStart));
    // With 100 bytes and the cursor at 90, asking for 20 moves 10, while iByteCount still grows by
    // 20.
    if (n > left) n = left;
    if (n) std::memcpy(r.lpBuffer, lpCursor, n);
    lpCursor += n;
    moved = n;
  }
  // Not an else: with both a buffer and a reader, both are read and the file's count is returned.
  if (lpReader) moved = lpReader->Lecture2(r.lpBuffer, r.dwSize);
  return moved;
}

DWORD C_FILE_BASE::Write(const S_FILE_IO& r) {
  iByteCount += static_cast<int32_t>(r.dwSize);
  // Without a target the whole size counts as written, whereas Read reports 0.
  DWORD moved = r.dwSize;
  if (lpCursor) {
    DWORD n = r.dwSize;
    DWORD left = static_cast<DWORD>(dwMemorySize - (lpCursor - lpStart));
    if (n > left) n = left;
    if (n) std::memcpy(lpCursor, r.lpBuffer, n);
    lpCursor += n;
    moved = n;
  }
  if (lpWriter) {
    lpWriter->Ecriture(r.lpBuffer, r.dwSize);
    moved = r.dwSize;
  }
  return moved;
}

int C_FILE_BASE::Tell() {
  if (lpCursor) return static_cast<int>(lpCursor - lpStart);
  if (lpWriter) return static_cast<int>(lpWriter->SetPosition(0, 1));
  if (lpReader) return static_cast<int>(lpReader->SetPosition(0, 1));
  return iByteCount;
}

void C_FILE_BASE::Commit() {
  if (lpWriter) lpWriter->Commit();
}

void C_FILE_BASE::Seek(LONG offset, int origin) {
  // Origins 1 and 2 leave the count alone, so a stream without a target can only be placed from
  // the start.
  if (origin == 0) iByteCount = offset;
  if (lpCursor) {
    // The cursor stays inside the buffer: a seek past either end stops at it.
    int64_t base = origin == 0 ? 0 : origin == 1 ? (lpCursor - lpStart) : static_cast<int64_t>(dwMemorySize);
    // Worked out in 64 bits and clamped before a pointer is formed: size 100, origin 2 and offset
    // -120 give -20, which becomes 0.
    int64_t pos = base + offset;
    if (pos < 0) pos = 0;
    if (pos > static_cast<int64_t>(dwMemorySize)) pos = dwMemorySize;
    lpCursor = lpStart + pos;
  }
  if (lpWriter)
    lpWriter->SetPosition(offset, origin);
  else if (lpReader)
    lpReader->SetPosition(offset, origin);
}
