#include <new>

#include "core/Erreur.h"
#include "core/Globals.h"
#include "insects/InsecteTypes.h"
#include "mission/MissionWorld.h"
#include "render/ObjetSarvek3D.h"
#include "render/S3DEngine.h"

void InitPackGlobals() {
  WriteLog("InitPackGlobals : Début\n");
  if (!lpGlobals) {
    lpGlobals = new cGlobals;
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

void ClosePackGlobals() {
  if (!lpGlobals) return;
  WriteLog("ClosePackGlobals : Début\n");
  delete lpGlobals->lpOmbre;
  delete lpGlobals->lpOmbre2;
  delete[] lpGroupMembers;
  lpGroupMembers = nullptr;
  delete lpGlobals;
  lpGlobals = nullptr;
  WriteLog("ClosePackGlobals : Fin\n");
}
