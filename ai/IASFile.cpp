/*
 * Turns the modifiers the computer camps learnt into a small file for each player and back again.
 * Writing averages each kind over the registered camps and hands the bytes to a safe write;
 * reading loads the whole file, checks its size and values, then converts the floats to integers.
 * Both directions rely on the same layout, so a change to the order or type of the values must be
 * made in both.
 */
#include "ai/IASFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "ai/ArmyManager.h"
#include "core/Erreur.h"
#include "core/File.h"
#include "core/GameSettings.h"
#include "core/IniFile.h"
#include "core/Trace.h"
#include "platform/ByteStream.h"
#include "platform/SafeFile.h"
#include "platform/win/Path.h"

namespace {
constexpr size_t IAS_BYTES = NB_ATTACK_KINDS * 4;
constexpr float MODIFIER_LIMIT = 1000.0f;
}  // namespace

std::string IASFilePath() {
  // One bounded, safe path component for the name that comes from the preferences.
  const std::string given(szPlayerName, strnlen(szPlayerName, sizeof szPlayerName));
  if (given.empty()) return "";
  const std::string name = SafePathComponent(given);
  if (name.empty() || name == "." || name == "..") return "";
  return ".\\Savegame\\" + name + ".IAS";
}

bool ParseIASModifiers(std::span<const uint8_t> bytes, int32_t modifiers[13]) {
  if (bytes.size() != IAS_BYTES) return false;
  ByteReader in(bytes, "IAS file");
  float values[NB_ATTACK_KINDS];
  // All the values are gathered and checked before one is stored, so a NaN or an infinity in the
  // last float still leaves the caller's modifiers untouched.
  for (float& value : values) {
    value = in.Read<float>();
    if (!std::isfinite(value)) return false;
  }
  // The clamp comes before the cast, because casting a float beyond the int range is undefined:
  // 1234.7 gives 1000 and -3.9 gives -3.
  for (int32_t k = 0; k < NB_ATTACK_KINDS; ++k)
    modifiers[k] = static_cast<int32_t>(std::clamp(values[k], -MODIFIER_LIMIT, MODIFIER_LIMIT));
  return true;
}

bool ReadIASModifiers(const char* path, int32_t modifiers[13]) {
  BYTE* data = nullptr;
  DWORD size = 0;
  if (!path || !ReadWholeFile(path, &data, &size)) return false;
  std::unique_ptr<BYTE[]> owned(data);
  return ParseIASModifiers(std::span<const uint8_t>(data, size), modifiers);
}

void WriteIASFile() {
  NoteTrace("WriteIASFile");
  if (NbArmyManager <= 0 || !bSkirmish) return;
  const std::string path = IASFilePath();
  if (path.empty()) return;
  ByteWriter out;
  for (int32_t k = 0; k < NB_ATTACK_KINDS; ++k) {
    float sum = 0.0f;
    for (int32_t i = 0; i < NbArmyManager; ++i)
      if (ArmyManagers[i]) sum += static_cast<float>(ArmyManagers[i]->Modifiers[k]);
    out.Write<float>(sum / static_cast<float>(NbArmyManager));
  }
  // Written beside the former file and put in its place whole: a failure keeps it.
  std::string error;
  if (!WriteFileSafely(path, out.Data().data(), out.Data().size(), &error))
    WriteLog(("WriteIASFile : " + error + "\n").c_str());
}
