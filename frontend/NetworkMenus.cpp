#include "frontend/NetworkMenus.h"

#include "core/StubCalls.h"
#include "frontend/Menus.h"

bool cNetworkMenus::MenusExist() { return lpMenus != nullptr; }
bool cNetworkMenus::MenusActive() { return bMenusActive != 0; }
void cNetworkMenus::RaiseLaunchFlag() { NoteStubCall("cNetworkMenus::RaiseLaunchFlag"); }
void cNetworkMenus::RaiseResumeFlag() { NoteStubCall("cNetworkMenus::RaiseResumeFlag"); }
void cNetworkMenus::RefreshLobby(const int*, const int*, const int*, const int*) {
  NoteStubCall("cMenus::RefreshLobby");
}
