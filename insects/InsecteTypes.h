// The insect classes: the class table read from RACECLASS.INI, the look-up of a
// class from a race and a caste, and the mission-wide object that owns the features
// of every class and of the eleven worker classes.
#pragma once
#include <cstddef>

#include "core/Globals.h"

struct DefObjet3D;
class C_INSECT_FEATURES;
class C_WORKER_FEATURES;
class Insecte;

enum { NB_WORKER_SLOTS = 11 };

// Fills lpGlobals->ClassTable from ".\INI\RACECLASS.INI" (sections "0" to "109").
// A missing file shows a message box and leaves the table as it was.
void LoadClassINI();
// The first class whose race and caste (as signed bytes) are these, or CLASS_NONE.
int FindClassIndex(int race, int caste);
// The insect class a model's pack gives it, CLASS_NONE when that is no class of
// the table.
int ClassOfDefinition(const DefObjet3D& model);
// Copies a class-table name into a shorter field, cut to size - 1 characters.
void CopyClassName(char* destination, size_t size, const char* name);

class C_THE_INSECT_TYPES {
 public:
  // Reads the features of every class and worker class; stores itself in
  // lpInsecteTypes first. Needs the class table.
  C_THE_INSECT_TYPES();
  virtual ~C_THE_INSECT_TYPES();
  C_THE_INSECT_TYPES(const C_THE_INSECT_TYPES&) = delete;
  C_THE_INSECT_TYPES& operator=(const C_THE_INSECT_TYPES&) = delete;

  // The insect's own features when it has them (metamorphosis), else its class's;
  // null for a class index outside the table.
  C_INSECT_FEATURES* GetFeatures(int classIndex, Insecte* insect = nullptr) const;
  // The worker features of a worker slot, null outside 0..10.
  C_WORKER_FEATURES* GetWorkerFeatures(int slot) const;

  // Worker class -> worker slot, -1 for any other class.
  static int GetWorkerIndex(int classIndex);
  // Worker slot -> worker class, -1 outside 0..10.
  static int GetWorkerType(int slot);
  // The worker slot of a race (and, for race 5, of a caste), or -1.
  static int GetWorkerIndexByRace(int caste, int race);
  // The insects of these classes play their strike animation when wounded.
  static bool HasHitAnimation(int classIndex);

  C_INSECT_FEATURES* lpFeatures[NB_INSECT_CLASSES];
  C_WORKER_FEATURES* lpWorkerFeatures[NB_WORKER_SLOTS];
};

extern C_THE_INSECT_TYPES* lpInsecteTypes;

// Creates the mission's insect types when they do not exist yet and returns them
// (null when they cannot be allocated).
C_THE_INSECT_TYPES* InitPackInsecteTypes();
void ClosePackInsecteTypes();
