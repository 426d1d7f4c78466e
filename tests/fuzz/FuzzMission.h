// The sample level TEST running as the program starts it, once per process, in a
// copy of the built sample data made in the target's working folder: for the targets
// that read a level maker's files into a running mission. Each input then replaces
// one file, calls its reader and undoes what the reader made, so that the next input
// meets the same mission.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/SarvekApp.h"
#include "app/Services.h"
#include "app/StateTable.h"
#include "core/GameState.h"
#include "platform/win/Window.h"
#include "render/CacheDMF.h"
#include "render/S3DEngine.h"
#include "render/Screen.h"
#include "render/Sprite.h"
#include "tests/fuzz/FuzzFolder.h"
#include "tests/support/ProgramModules.h"
#include "world/Monde.h"
#include "world/Niveaux.h"
#include "world/ObjetMonde.h"

namespace fuzz {

// Copies the built sample data into a new working folder and starts the mission of
// its level; aborts when the mission does not start.
inline void StartSampleMission(const char* name) {
  // A mission draws its random table from the clock; a fixed seed makes every input
  // meet the same world.
  setenv("SARVEK_SEED", "1", 1);
  EnterFolder(name, {});
  std::error_code ec;
  std::filesystem::copy(SARVEK_FUZZ_DATA_DIR, ".", std::filesystem::copy_options::recursive, ec);
  if (ec) std::abort();
  static CWndSarvek wnd;
  if (!StartProgramModules(wnd)) std::abort();
  PushState(STATE_MISSION);
  if (!monde) std::abort();
}

// The world objects registered now.
inline std::set<ObjetMonde*> WorldObjects() {
  std::set<ObjetMonde*> objects;
  monde->ForEachRegistered([&](ObjetMonde* o) { objects.insert(o); });
  return objects;
}

// Deletes the world objects registered since `before` was taken, as the end of a
// step deletes them.
inline void DeleteWorldObjectsSince(const std::set<ObjetMonde*>& before) {
  monde->ForEachRegistered([&](ObjetMonde* o) {
    if (!before.count(o)) monde->ScheduleDelete(o);
  });
  monde->DeleteScheduledObjects();
}

// A file of the working folder, kept so that it can be put back after an input.
class KeptFile {
 public:
  explicit KeptFile(std::string path) : path_(std::move(path)) {
    std::ifstream in(path_, std::ios::binary);
    present_ = bool(in);
    if (present_) bytes_.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::string& Path() const { return path_; }
  void Replace(const uint8_t* data, size_t size) const { WriteFile(path_.c_str(), data, size); }
  void Restore() const {
    if (present_)
      WriteFile(path_.c_str(), reinterpret_cast<const uint8_t*>(bytes_.data()), bytes_.size());
    else
      std::remove(path_.c_str());
  }

 private:
  std::string path_;
  std::vector<char> bytes_;
  bool present_ = false;
};

}  // namespace fuzz
