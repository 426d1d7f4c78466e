#include "frontend/NetworkMenus.h"

#include "frontend/MenuLobby.h"
#include "frontend/Menus.h"

bool cNetworkMenus::MenusExist() { return lpMenus != nullptr; }
bool cNetworkMenus::MenusActive() { return bMenusActive != 0; }
// The next menu frame launches the network game on this machine too.
void cNetworkMenus::RaiseLaunchFlag() {
  if (lpMenus) lpMenus->RaiseLaunchFlag();
}
// The next menu frame leaves the page and returns to the game.
void cNetworkMenus::RaiseResumeFlag() {
  if (lpMenus) lpMenus->Lobby().ResumeAtNextFrame();
}
void cNetworkMenus::RefreshLobby(const int* slotCodes, const int* slotIds, const int* teamKeys, const int* options) {
  if (lpMenus) lpMenus->Lobby().RefreshLobby(slotCodes, slotIds, teamKeys, options);
}
