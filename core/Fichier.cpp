/*
 * Wraps file handles in two owning classes, a reader and a writer, whose failures travel as thrown
 * texts. The reader's constructor can retry a name behind the alternate prefix; the writer's
 * constructor fixes whether it works straight on a handle or through a cSafeFile, and its
 * operations test lpReplacement to tell which. The constructors and Commit log their text before
 * it leaves them, while the other operations throw without logging. In replacement mode Commit
 * must come before Close or destruction, or the new content is dropped.
 */
#include "core/Fichier.h"

#include <cstring>
#include <string>

#include "core/Erreur.h"

char* lpAlternateDataPrefix = nullptr;

void ClosePackFichier() {
  delete[] lpAlternateDataPrefix;
  // Cleared after the free so that a later Fichier does not try a freed prefix and a second call
  // does nothing.
  lpAlternateDataPrefix = nullptr;
}

Fichier::Fichier(const char* name, DWORD flagsAndAttributes, bool noThrow) : hFile(INVALID_HANDLE_VALUE), bOpen(0) {
  try {
    hFile = CreateFile(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, flagsAndAttributes, nullptr);
    // No separator is added, so the prefix must bring its own: "D:\" and "A.DAT" give "D:\A.DAT".
    // If both opens fail, the error carries the name as given.
    if (hFile == INVALID_HANDLE_VALUE && lpAlternateDataPrefix && name) {
      std::string other = std::string(lpAlternateDataPrefix) + name;
      hFile =
          CreateFile(other.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, flagsAndAttributes, nullptr);
    }
    if (hFile == INVALID_HANDLE_VALUE) {
      if (noThrow) return;
      // The player must learn which file is missing, not only that one is.
      throw NamedText("Fichier::Fichier : OUVERTURE", name ? name : "");
    }
    bOpen = 1;
  } catch (const char* text) {
    LogException(text);
    throw;
  }
}

Fichier::~Fichier() { Close(); }

void Fichier::Close() {
  // bOpen decides, not the handle: Open_File takes the handle over by clearing both. A repeated
  // Close does nothing.
  if (bOpen == 1) CloseHandle(hFile);
  bOpen = 0;
  hFile = INVALID_HANDLE_VALUE;
}

void Fichier::Lecture(void* buffer, DWORD n) {
  DWORD got = 0;
  // ReadFile succeeds even when the file ends early, so the count is compared too.
  if (!ReadFile(hFile, buffer, n, &got, nullptr) || got != n) throw ThrowText("Fichier::Lecture : LECTURE");
}

DWORD Fichier::Lecture2(void* buffer, DWORD n) {
  DWORD got = 0;
  if (!ReadFile(hFile, buffer, n, &got, nullptr)) throw ThrowText("Fichier::Lecture2 : LECTURE");
  return got;
}

DWORD Fichier::SetPosition(LONG offset, int origin) {
  DWORD pos = SetFilePointer(hFile, offset, nullptr, static_cast<DWORD>(origin));
  if (pos == INVALID_SET_FILE_POINTER) throw ThrowText("Fichier::SetPosition : SetFilePointer");
  return pos;
}

DWORD Fichier::GetSize() { return GetFileSize(hFile, nullptr); }

FichierEcriture::FichierEcriture(const char* name) : hFile(INVALID_HANDLE_VALUE) {
  try {
    // CREATE_ALWAYS empties an existing file at once, so a write that fails later has already lost
    // the former content.
    hFile = CreateFile(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) throw NamedText(OPEN_FAILED, name ? name : "");
  } catch (const char* text) {
    LogException(text);
    throw;
  }
}

FichierEcriture::FichierEcriture(const char* name, REPLACE_WHOLE) : hFile(INVALID_HANDLE_VALUE) {
  try {
    // hFile stays invalid in this mode, so Close has no handle to close.
    lpReplacement = std::make_unique<cSafeFile>(name ? name : "");
    if (!lpReplacement->IsOpen()) throw NamedText(OPEN_FAILED, lpReplacement->Error());
  } catch (const char* text) {
    LogException(text);
    throw;
  }
}

FichierEcriture::~FichierEcriture() { Close(); }

void FichierEcriture::Close() {
  if (hFile != INVALID_HANDLE_VALUE) CloseHandle(hFile);
  hFile = INVALID_HANDLE_VALUE;
  // The object is abandoned but kept, so a later write still goes to it and not to the invalid
  // hFile. The destructor comes here after a Commit as well.
  if (lpReplacement) lpReplacement->Abandon();
}

DWORD FichierEcriture::SetPosition(LONG offset, int origin) {
  if (lpReplacement) {
    const int64_t pos = lpReplacement->Seek(offset, origin);
    // Keeps to what the handle branch can return: 0xFFFFFFFE is the last position accepted, as
    // 0xFFFFFFFF stands for failure.
    if (pos < 0 || pos >= int64_t{INVALID_SET_FILE_POINTER})
      throw NamedText("FichierEcriture::SetPosition : ERREUR POSITIONNEMENT", lpReplacement->Name());
    return static_cast<DWORD>(pos);
  }
  DWORD pos = SetFilePointer(hFile, offset, nullptr, static_cast<DWORD>(origin));
  if (pos == INVALID_SET_FILE_POINTER) throw ThrowText("FichierEcriture::SetPosition : ERREUR POSITIONNEMENT");
  return pos;
}

void FichierEcriture::Ecriture(const void* buffer, DWORD n) {
  if (lpReplacement) {
    if (!lpReplacement->Write(buffer, n))
      throw NamedText(WRITE_FAILED, lpReplacement->Failed() ? lpReplacement->Error() : lpReplacement->Name());
    return;
  }
  DWORD len = 0;
  BOOL ok = WriteFile(hFile, buffer, n, &len, nullptr);
  // This one text is thrown as it is: it is the only message a failed save keeps.
  if (ok == FALSE || n != len) throw WRITE_FAILED;
}

void FichierEcriture::EcritureChaine(const char* text) {
  if (text) Ecriture(text, static_cast<DWORD>(std::strlen(text)));
}

void FichierEcriture::Commit() {
  if (!lpReplacement) return;
  if (!lpReplacement->Commit()) {
    const char* text = NamedText("FichierEcriture::Commit : ERREUR ECRITURE FICHIER", lpReplacement->Error());
    LogException(text);
    throw text;
  }
}
