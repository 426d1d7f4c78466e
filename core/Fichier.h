// Read-only and write-only files, and the alternate data prefix.
#pragma once
#include <memory>

#include "platform/SafeFile.h"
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
  // The text of a writer that could not be created, followed by the file's name.
  static constexpr const char* OPEN_FAILED = "FichierEcriture::FichierEcriture : ERREUR OUVERTURE FICHIER";
  // The text of a failed or short write.
  static constexpr const char* WRITE_FAILED = "FichierEcriture::Ecriture : (ok == FALSE || n != (DWORD)len)";

  // Creates or empties the file for writing; throws when it cannot.
  explicit FichierEcriture(const char* name);
  // A file that replaces its former self whole: written beside it, it takes its
  // place at Commit; closed or destroyed without Commit, or after a failed write, it
  // leaves the former file as it was and nothing beside it.
  struct REPLACE_WHOLE {};
  FichierEcriture(const char* name, REPLACE_WHOLE);
  ~FichierEcriture();
  FichierEcriture(const FichierEcriture&) = delete;
  FichierEcriture& operator=(const FichierEcriture&) = delete;

  void Close();
  DWORD SetPosition(LONG offset, int origin);
  // Writes exactly n bytes; a failed or short write throws WRITE_FAILED (a file that
  // replaces its former self adds its name and what went wrong).
  void Ecriture(const void* buffer, DWORD n);
  // Writes the characters of a text, without its terminating zero.
  void EcritureChaine(const char* text);
  // Puts a file written beside its place there; a failure throws a text naming the
  // file. Nothing for a file written in place.
  void Commit();

  HANDLE hFile;
  std::unique_ptr<cSafeFile> lpReplacement;
};
