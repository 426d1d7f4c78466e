#include "app/Globals.h"

#include <new>

#include "core/Erreur.h"
#include "core/Globals.h"
#include "insects/InsecteTypes.h"

void InitPackGlobals() {
  WriteLog("InitPackGlobals : Début\n");
  if (!lpGlobals) {
    lpGlobals = new cGlobals;
    lpGroupMembers = new (std::nothrow) void*[NB_GROUP_MEMBERS_SCRATCH]();
  }
  WriteLog("LoadClassINI()\n");
  LoadClassINI();
  WriteLog("InitPackGlobals : Fin\n");
}

void ClosePackGlobals() {
  if (!lpGlobals) return;
  WriteLog("ClosePackGlobals : Début\n");
  // The shadow models belong to the record; they are deleted with it once the 3D
  // objects can be loaded.
  delete[] lpGroupMembers;
  lpGroupMembers = nullptr;
  delete lpGlobals;
  lpGlobals = nullptr;
  WriteLog("ClosePackGlobals : Fin\n");
}
