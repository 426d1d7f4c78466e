/*
 * Connects lower modules to the code that serves them through slots: one file-local object per
 * service is handed by address to its slot, and callers elsewhere go through the slot. The objects
 * have static storage, so the installed pointers hold for the whole run. Installation has to come
 * first; the check then walks the linked list of slots and throws if one is still empty.
 */
#include "app/Services.h"

#include <string>

#include "anthill/AnthillServices.h"
#include "app/CameraWorld.h"
#include "app/Console.h"
#include "core/Chronos.h"
#include "core/EngineFile.h"
#include "core/Erreur.h"
#include "core/Service.h"
#include "frontend/MenuPreferences.h"
#include "frontend/NetworkMenus.h"
#include "insects/CombatServices.h"
#include "insects/Unit3DServices.h"
#include "net/MissionNetwork.h"
#include "net/Reseau.h"
#include "render/BMPInfo.h"
#include "render/CacheDMF.h"
#include "render/Font.h"
#include "render/LoadingBar.h"
#include "render/S3DEngineServices.h"
#include "save/SaveLoad.h"
#include "surface/Meteo.h"
#include "surface/Terrain.h"
#include "ui/InterfaceJeu.h"
#include "ui/KeyActionTable.h"
#include "ui/Minimap.h"
#include "ui/ScreenPlayerInterface.h"
#include "ui/SelectionCheck.h"

namespace {
// Each implementation forwards to its module's globals, so it can be installed
// before the modules start and stays valid after they close.
cSaveLoadState saveLoadState;
cCacheDMFSource cacheDMFSource;
cUnit3DServices unit3DServices;
cTerrainVisibility terrainVisibility;
cWindState windState;
cDrawingPreferences drawingPreferences;
cMenuMusicState menuMusicState;
cNetworkMenus networkMenus;
cPlaceServices placeServices;
cFontServices fontServices;
cMinimapPixelMode minimapPixelMode;
cSurfaceSaveInterface surfaceSaveInterface;
cLoadingNetwork loadingNetwork;
cCameraWorld cameraWorld;
cDebugConsole debugConsole;
cEffectGround effectGround;
cFallingBodies fallingBodies;
cScreenPlayerInterface screenPlayerInterface;
cChatControls chatControls;
cMissionNetwork missionNetwork;
}  // namespace

void InstallServices() {
  SaveLoadState.Install(&saveLoadState);
  DMFSource.Install(&cacheDMFSource);
  Unit3DServices.Install(&unit3DServices);
  TerrainVisibility.Install(&terrainVisibility);
  WindState.Install(&windState);
  DrawingPreferences.Install(&drawingPreferences);
  MenuMusicState.Install(&menuMusicState);
  NetworkMenus.Install(&networkMenus);
  PlaceServices.Install(&placeServices);
  FontServices.Install(&fontServices);
  MinimapPixelMode.Install(&minimapPixelMode);
  SurfaceSaveInterface.Install(&surfaceSaveInterface);
  LoadingNetwork.Install(&loadingNetwork);
  CameraWorld.Install(&cameraWorld);
  DebugConsole.Install(&debugConsole);
  EffectGround.Install(&effectGround);
  FallingBodies.Install(&fallingBodies);
  InstallPlayerInterface(&screenPlayerInterface);
  ChatControls.Install(&chatControls);
  MissionNetwork.Install(&missionNetwork);
  InstallSelectionStateCheck();
}

// Goes through the whole list before throwing, so a single run logs and reports each missing
// service rather than just the first. Returns normally when no slot is empty.
void CheckServices() {
  // Static so that the characters passed to ThrowText outlive the unwinding of this function; it
  // keeps its content between calls, hence the clear.
  static std::string text;
  text.clear();
  for (const cServiceSlotBase* slot = cServiceSlotBase::First(); slot; slot = slot->Next()) {
    if (slot->IsInstalled()) continue;
    WriteLog((std::string("Service missing : ") + slot->Name() + "\n").c_str());
    // The empty test runs before the append, so the first name gets the heading and later ones a
    // comma: slots A and B missing give "CheckServices : service missing: A, B".
    text += text.empty() ? "CheckServices : service missing: " : ", ";
    text += slot->Name();
  }
  if (!text.empty()) throw ThrowText(text.c_str());
}
