// The working folder of a fuzz target that reads files by name: a new folder in
// memory where there is one (else /tmp), made the current folder, holding what the
// target writes for each input, and removed with everything in it when the target
// ends. Nothing is written into the source tree.
#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

inline std::string& Folder() {
  static std::string folder;
  return folder;
}

inline void RemoveFolder() {
  std::error_code ec;
  if (!Folder().empty()) std::filesystem::remove_all(Folder(), ec);
}

// Makes the folder (with the given sub-folders) and enters it; once per target.
inline void EnterFolder(const char* name, std::initializer_list<const char*> subFolders) {
  Folder() = std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/sarvek-fuzz-" + name + "-XXXXXX";
  if (!mkdtemp(Folder().data()) || chdir(Folder().c_str()) != 0) std::abort();
  for (const char* sub : subFolders)
    if (mkdir(sub, 0700) != 0) std::abort();
  std::atexit(RemoveFolder);
}

// Writes the bytes as the file at a path relative to the folder.
inline void WriteFile(const char* path, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(path, "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

}  // namespace fuzz
