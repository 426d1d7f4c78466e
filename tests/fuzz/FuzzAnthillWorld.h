// A mission's worth of world without a level's files, for the targets that run world
// objects: the anthills' lattice, a small level grid, the camps, the world manager,
// the class table and the insect classes, and the armies. Made once per target; each
// input then empties the world so that the next one meets it as it was.
#pragma once
#include <cstdio>
#include <cstdlib>

#include "anthill/TheAnthills.h"
#include "core/Globals.h"
#include "insects/InsecteTypes.h"
#include "render/CameraServices.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "tests/anthill/AnthillsIni.h"
#include "world/ArmeeManager.h"
#include "world/Monde.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace fuzz {

// Makes the world in the target's working folder (which needs an INI folder);
// `addCamps` runs once the camps manager exists, before the world manager.
template <class AddCamps>
void MakeAnthillWorld(ICameraWorld& camera, AddCamps addCamps) {
  if (FILE* ini = std::fopen("INI/THE_ANTHILLS.INI", "w")) {
    std::fputs(kWorkingAnthillsIni, ini);
    std::fclose(ini);
  }
  InitPackObjetMonde();
  Objet_Monde__InitPack();
  lpTheAnthills = new C_AH_THE_ANTHILLS;
  lpTheAnthills->BuildLattice();
  sol = new Terrain;
  sol->lpNiveau = new Niveau;
  sol->lpNiveau->SetSize(16);
  if (!C_THE_CAMPS_InitPack()) std::abort();
  addCamps();
  InitPackMonde();
  lpGlobals = new cGlobals;
  InitPackInsecteTypes();
  InitPackArmee();
  CameraWorld.Install(&camera);
}

inline void MakeAnthillWorld(ICameraWorld& camera) {
  MakeAnthillWorld(camera, [] {});
}

// Deletes every world object and the armies, and makes the tables anew.
inline void EmptyAnthillWorld() {
  ClosePackArmee();
  monde->DeleteScheduledObjects();
  monde->DeleteObjetsMonde();
  InitPackObjetMonde();
  InitPackArmee();
}

}  // namespace fuzz
