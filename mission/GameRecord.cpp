#include <memory>
#include <new>

#include "core/Erreur.h"
#include "core/Globals.h"
#include "insects/InsecteTypes.h"
#include "mission/MissionWorld.h"
#include "render/ObjetSarvek3D.h"
#include "render/S3DEngine.h"

namespace {

// The record's start once `lpGlobals` names a new one (`made`), or the one that stands.
void StartRecord(bool made) {
  if (made) {
    // The shadow models every insect copies; they need the engine, which the
    // program start made.
    if (lpS3DEngine) {
      lpGlobals->lpOmbre = new (std::nothrow) ObjetSarvek3D(".\\O3D\\OMBRE.O3D");
      lpGlobals->lpOmbre2 = new (std::nothrow) ObjetSarvek3D(".\\O3D\\OMBRE2.O3D");
    }
    lpGroupMembers = new (std::nothrow) void*[NB_GROUP_MEMBERS_SCRATCH]();
  }
  WriteLog("LoadClassINI()\n");
  LoadClassINI();
  WriteLog("InitPackGlobals : Fin\n");
}

// What the record made besides itself, before the record goes.
void CloseRecord() {
  WriteLog("ClosePackGlobals : Début\n");
  delete lpGlobals->lpOmbre;
  delete lpGlobals->lpOmbre2;
  delete[] lpGroupMembers;
  lpGroupMembers = nullptr;
}

}  // namespace

void InitPackGlobals() {
  WriteLog("InitPackGlobals : Début\n");
  const bool made = !lpGlobals;
  if (made) lpGlobals = new cGlobals;
  StartRecord(made);
}

void ClosePackGlobals() {
  if (!lpGlobals) return;
  CloseRecord();
  delete lpGlobals;
  lpGlobals = nullptr;
  WriteLog("ClosePackGlobals : Fin\n");
}

void InitPackGlobals(cMissionWorld& world) {
  WriteLog("InitPackGlobals : Début\n");
  const bool made = !lpGlobals;
  if (made) {
    world.lpGlobals = std::make_unique<cGlobals>();
    lpGlobals = world.lpGlobals.get();
  }
  StartRecord(made);
}

void ClosePackGlobals(cMissionWorld& world) {
  if (!lpGlobals) return;
  CloseRecord();
  // One made without a world goes too.
  if (lpGlobals != world.lpGlobals.get()) delete lpGlobals;
  world.lpGlobals.reset();
  lpGlobals = nullptr;
  WriteLog("ClosePackGlobals : Fin\n");
}
