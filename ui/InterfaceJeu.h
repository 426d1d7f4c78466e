// The in-game controller (least form until the interface is built): the game speed,
// the software cursor with its screen zones, the key table and the minimap.
#pragma once
#include <cstdint>

#include "render/Font.h"
#include "ui/CameraTrackMode.h"
#include "ui/CurseurSouris.h"
#include "ui/KeyActionTable.h"
#include "ui/Minimap.h"

#define NB_KEY_ROWS 58

// One row of the controller's keyboard table: the key bound to an action and its handler.
struct KEY_ROW {
  BYTE bKey;
  int32_t iAction;
  INPUT_CALLBACK lpHandler;
};

// The key string used when the registry holds no "Keyboard" string: one hexadecimal
// byte per key row.
extern const char szDefaultKeys[];
extern KEY_ROW KeyRows[NB_KEY_ROWS];

class cInterfaceJeu {
 public:
  cInterfaceJeu();
  ~cInterfaceJeu();
  cInterfaceJeu(const cInterfaceJeu&) = delete;
  cInterfaceJeu& operator=(const cInterfaceJeu&) = delete;

  // The integer game speed by which the frame's elapsed time is multiplied; 1 normal.
  int32_t iGameSpeed = 1;
  // The software cursor, created from ".\GRK\CURSORS.GRK" by InitPackInterface.
  cCurseurSouris* Curseur = nullptr;
  cKeyActionTable KeyActionTable;
  ZONE_LIST Zones{};
  MinimapSlot Minimap;
  // The group that the cameras follow.
  C_CAMERA_TRACK_MODE CameraTrackMode;

  // Runs the queued interface actions.
  void RunPendingActions();
  // Binds the key rows to the keys of the registry string "Keyboard", or of the
  // built-in key string when the registry holds no such string.
  void BindKeyRows();
};

extern cInterfaceJeu* InterfaceJeu;
extern BYTE bShiftKeyDown;
extern BYTE bControlKeyDown;

// Creates the controller with its cursor (hidden) and its key table (hook installed).
void InitPackInterface();
void ClosePackInterface();

// The controller's per-frame step and overlays.
void UpdateInterfaceJeu(int ms);

// What the fonts read of the interface: the interface root's display mode (0 while no
// root exists) and the controller's game speed
// (1 while no controller exists, in the menus).
class cFontServices : public IFontServices {
 public:
  int ModeInterface() override;
  int VitesseJeu() override;
};
