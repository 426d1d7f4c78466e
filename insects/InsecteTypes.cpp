/*
 * Loads the table of insect classes from an INI file and builds from it the feature objects that
 * the rest of the game looks up by class or worker slot. LoadClassINI has to fill the table in
 * lpGlobals first, because the constructor takes the name of each class's features file from
 * there. The objects then live until ClosePackInsecteTypes and are shared through lpInsecteTypes.
 * Lookups answer null or a negative index for values out of range, so callers must test the
 * result.
 */
#include "insects/InsecteTypes.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "core/IniFile.h"
#include "insects/InsectFeatures.h"
#include "insects/Insecte.h"
#include "platform/win/MessageBox.h"
#include "render/S3DEngine.h"

C_THE_INSECT_TYPES* lpInsecteTypes = nullptr;

namespace {

// Worker slot -> worker class.
constexpr int WORKER_CLASSES[NB_WORKER_SLOTS] = {0, 3, 7, 14, 19, 31, 30, 26, 24, 44, 47};

}  // namespace

// Copies at most size - 1 characters and always terminates the text: a 64-byte field keeps 63. A
// null name is stored as an empty one.
void CopyClassName(char* destination, size_t size, const char* name) {
  if (!destination || size == 0) return;
  if (!name) name = "";
  const size_t length = strnlen(name, size - 1);
  std::memcpy(destination, name, length);
  destination[length] = 0;
}

void LoadClassINI() {
  if (!lpGlobals) return;
  cIniFile ini("RACECLASS.INI", nullptr, 1024);
  // Without the file the user is told and the table keeps its previous contents.
  if (!ini.IsLoaded()) {
    MessageBox(nullptr, "RaceClass.INI introuvable !", "Ikendro", MB_OK | MB_ICONERROR);
    return;
  }
  S_CLASS_TABLE& table = lpGlobals->ClassTable;
  static const char* const NAME_KEYS[S_CLASS_TABLE::NB_NAMES] = {"class_engine", "class", "class_element", "mpk",
                                                                 "ini"};
  // Names longer than their 63 characters are cut, so that every name stays a
  // terminated text wherever it is copied later.
  char value[1024];
  for (int i = 0; i < NB_INSECT_CLASSES; ++i) {
    char section[16];
    // Each class has a section named after its index, "0", "1" and so on.
    std::snprintf(section, sizeof(section), "%d", i);
    for (int n = 0; n < S_CLASS_TABLE::NB_NAMES; ++n) {
      ini.GetString(section, NAME_KEYS[n], "unknown", value);
      CopyClassName(table.Names[i][n], sizeof(table.Names[i][n]), value);
    }
    ini.GetString(section, "BMPInfo", "default", value);
    CopyClassName(table.Portraits[i], sizeof(table.Portraits[i]), value);
    ini.GetString(section, "race", "unknown", value);
    // A missing number reads as "unknown", which atoi turns into 0, so it can't be told from a
    // real 0. The same holds for caste and constructor.
    table.Race[i] = static_cast<int8_t>(std::atoi(value));
    ini.GetString(section, "caste", "unknown", value);
    table.Caste[i] = static_cast<int8_t>(std::atoi(value));
    ini.GetString(section, "constructor", "unknown", value);
    table.Constructor[i] = static_cast<int8_t>(std::atoi(value));
  }
}

// Returns the lowest class index if several share the pair.
int FindClassIndex(int race, int caste) {
  if (!lpGlobals) return CLASS_NONE;
  const S_CLASS_TABLE& table = lpGlobals->ClassTable;
  // Narrowed the same way as the table entries, so both sides of the comparison wrap alike.
  const int8_t r = static_cast<int8_t>(race);
  const int8_t c = static_cast<int8_t>(caste);
  for (int i = 0; i < NB_INSECT_CLASSES; ++i)
    if (table.Race[i] == r && table.Caste[i] == c) return i;
  return CLASS_NONE;
}

int ClassOfDefinition(const DefObjet3D& model) {
  const int classIndex = model.iClasse;
  return classIndex >= 0 && classIndex < NB_INSECT_CLASSES ? classIndex : CLASS_NONE;
}

C_THE_INSECT_TYPES::C_THE_INSECT_TYPES() : lpFeatures(), lpWorkerFeatures() {
  // Published before the features are built, so the global already points here while their
  // constructors run.
  lpInsecteTypes = this;

  // Classes that share a features file share one reader while the features are read.
  struct OpenFile {
    // The name is borrowed from the class table, not copied, so the table must not change while
    // this list is in use.
    const char* name;
    cIniFile* file;
  };
  std::vector<OpenFile> files;
  cIniFile* classFile[NB_INSECT_CLASSES];
  const char* className[NB_INSECT_CLASSES];
  for (int i = 0; i < NB_INSECT_CLASSES; ++i) {
    // Classes whose table entry names the same file end up with one reader; without lpGlobals all
    // of them ask for "unknown".
    className[i] = lpGlobals ? lpGlobals->ClassTable.Names[i][S_CLASS_TABLE::FEATURES_FILE] : "unknown";
    classFile[i] = nullptr;
    for (const OpenFile& f : files)
      if (std::strcmp(f.name, className[i]) == 0) classFile[i] = f.file;
    if (!classFile[i]) {
      classFile[i] = new cIniFile(className[i], nullptr, 1024);
      files.push_back({className[i], classFile[i]});
    }
  }
  cIniFile* defaults = new cIniFile("classes_vodizoz.ini", nullptr, 1024);
  // Every class reads the same value of it: one reader for them all.
  const cIniFile anthills("THE_ANTHILLS.INI", nullptr, 1024);

  for (int i = 0; i < NB_INSECT_CLASSES; ++i)
    lpFeatures[i] = new C_INSECT_FEATURES(i, className[i], classFile[i], defaults, &anthills);
  for (int slot = 0; slot < NB_WORKER_SLOTS; ++slot) {
    // The worker's class indexes the arrays filled above, so the numbers in WORKER_CLASSES must
    // stay below NB_INSECT_CLASSES.
    const int c = WORKER_CLASSES[slot];
    lpWorkerFeatures[slot] = new C_WORKER_FEATURES(c, className[c], classFile[c], defaults);
  }

  // Readers are deleted through this list, where each appears once; going through classFile would
  // delete a shared one several times. The features must not keep a pointer to them.
  for (OpenFile& f : files) delete f.file;
  files.clear();
  delete defaults;
}

// Frees the features but leaves lpInsecteTypes set; ClosePackInsecteTypes clears it.
C_THE_INSECT_TYPES::~C_THE_INSECT_TYPES() {
  for (C_INSECT_FEATURES*& f : lpFeatures) {
    delete f;
    f = nullptr;
  }
  for (C_WORKER_FEATURES*& w : lpWorkerFeatures) {
    delete w;
    w = nullptr;
  }
}

C_INSECT_FEATURES* C_THE_INSECT_TYPES::GetFeatures(int classIndex, Insecte* insect) const {
  // An insect's own features take precedence over its class, even if classIndex is out of range.
  if (insect && insect->lpOwnFeatures) return insect->lpOwnFeatures;
  if (classIndex < 0 || classIndex >= NB_INSECT_CLASSES) return nullptr;
  return lpFeatures[classIndex];
}

C_WORKER_FEATURES* C_THE_INSECT_TYPES::GetWorkerFeatures(int slot) const {
  if (slot < 0 || slot >= NB_WORKER_SLOTS) return nullptr;
  return lpWorkerFeatures[slot];
}

// The inverse of GetWorkerType: class 14 gives slot 3, and a class that is not in the table gives
// -1.
int C_THE_INSECT_TYPES::GetWorkerIndex(int classIndex) {
  for (int slot = 0; slot < NB_WORKER_SLOTS; ++slot)
    if (WORKER_CLASSES[slot] == classIndex) return slot;
  return -1;
}

int C_THE_INSECT_TYPES::GetWorkerType(int slot) {
  if (slot < 0 || slot >= NB_WORKER_SLOTS) return -1;
  return WORKER_CLASSES[slot];
}

// Caste comes first here, unlike in FindClassIndex. It matters only for race 5, which has four
// worker slots: caste 14 gives slot 6, hence class 30.
int C_THE_INSECT_TYPES::GetWorkerIndexByRace(int caste, int race) {
  if (race >= 0 && race <= 4) return race;
  switch (race) {
    case 5:
      switch (caste) {
        case 0: return 5;
        case 14: return 6;
        case 11: return 7;
        case 10: return 8;
        default: return -1;
      }
    case 6: return 9;
    case 7: return 10;
    default: return -1;
  }
}

// Insecte's wounded reaction asks this before playing the strike animation; other classes take
// hits without showing it.
bool C_THE_INSECT_TYPES::HasHitAnimation(int classIndex) {
  switch (classIndex) {
    case 1:
    case 4:
    case 9:
    case 15:
    case 20:
    case 33:
    case 43:
    case 50: return true;
    default: return false;
  }
}

// Builds the object once; later calls return the same one. The nothrow form covers the object's
// own memory, while allocations inside the constructor can still throw.
C_THE_INSECT_TYPES* InitPackInsecteTypes() {
  if (!lpInsecteTypes) {
    // The constructor stores the object in the global pointer itself.
    if (!new (std::nothrow) C_THE_INSECT_TYPES) lpInsecteTypes = nullptr;
  }
  return lpInsecteTypes;
}

void ClosePackInsecteTypes() {
  // The pointer is reset after the delete, so a second call does nothing and InitPackInsecteTypes
  // can build a new object.
  delete lpInsecteTypes;
  lpInsecteTypes = nullptr;
}
