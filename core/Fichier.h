// Read-only and write-only files, and the alternate data prefix.
#pragma once
#include "platform/win/File.h"
#include "platform/win/Win.h"

// The installation's second data location (normally the root of the drive holding
// the game's disc): a heap text tried in front of a name whose read-open failed.
// Null when the game has none; ClosePackFichier frees it.
extern char* lpAlternateDataPrefix;

// Frees the alternate data prefix (program shut-down).
void ClosePackFichier();

class Fichier {
 public:
  // Opens an existing file for reading (shared for reading). When that fails and the
  // alternate prefix is set, the prefix followed by the name is tried. Still failing:
  // throws, or with noThrow leaves bOpen at 0.
  Fichier(const char* name, DWORD flagsAndAttributes = FILE_FLAG_SEQUENTIAL_SCAN, bool noThrow = false);
  ~Fichier();
  Fichier(const Fichier&) = delete;
  Fichier& operator=(const Fichier&) = delete;

  void Close();
  // Reads exactly n bytes; a failed or short read throws.
  void Lecture(void* buffer, DWORD n);
  // Reads up to n bytes (fewer at the end of the file) and returns how many came.
  DWORD Lecture2(void* buffer, DWORD n);
  // origin 0 begin, 1 current, 2 end; returns the new position.
  DWORD SetPosition(LONG offset, int origin);
  DWORD GetSize();

  HANDLE hFile;
  int bOpen;
};

class FichierEcriture {
 public:
  // Creates or empties the file for writing; throws when it cannot.
  explicit FichierEcriture(const char* name);
  ~FichierEcriture();
  FichierEcriture(const FichierEcriture&) = delete;
  FichierEcriture& operator=(const FichierEcriture&) = delete;

  void Close();
  DWORD SetPosition(LONG offset, int origin);
  // Writes exactly n bytes; a failed or short write throws its own text, unchanged.
  void Ecriture(const void* buffer, DWORD n);
  // Writes the characters of a text, without its terminating zero.
  void EcritureChaine(const char* text);

  HANDLE hFile;
};
