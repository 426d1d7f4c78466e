// Helpers shared by the tests.
#pragma once
#include <string>

// A fresh folder that becomes the current folder for the life of the object (the
// program always runs in its data folder), removed afterwards.
class TempDataFolder {
 public:
  TempDataFolder();
  ~TempDataFolder();
  TempDataFolder(const TempDataFolder&) = delete;
  TempDataFolder& operator=(const TempDataFolder&) = delete;

  const std::string& Path() const { return path; }
  // Writes a file (relative path with '/' separators), creating its folders.
  void Write(const std::string& relative, const std::string& contents) const;
  std::string Read(const std::string& relative) const;

 private:
  std::string path;
  std::string previous;
};

// The data folder the build made (the copy of data/ with its generated files).
std::string BuiltDataFolder();
