// The in-game controller: the game speed, the software cursor with its screen zones,
// the key table, the minimap and the queue of deferred interface actions; its world
// click turns a left click on the view into a selection, an attack or a move.
#pragma once
#include <cstdint>

#include "core/Chronos.h"
#include "render/Font.h"
#include "render/Sprite.h"
#include "ui/CameraTrackMode.h"
#include "ui/CurseurSouris.h"
#include "ui/KeyActionTable.h"
#include "ui/Minimap.h"

#define NB_KEY_ROWS 58
#define NB_PENDING_ACTIONS 16
#define PENDING_ACTION_FREE 0xFFFF
// The queued actions.
enum { ACTION_RIGHT_CLICK = 1, ACTION_MERGE_GROUPS = 6 };

struct PENDING_ACTION {
  int32_t id, x, y;
};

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

  // The minimap, the fog of war and the whole map; always first.
  ::Minimap MiniMap;
  // The integer game speed by which the frame's elapsed time is multiplied; 1 normal.
  int32_t iGameSpeed = 1;
  // The software cursor, created from ".\GRK\CURSORS.GRK" by InitPackInterface.
  cCurseurSouris* Curseur = nullptr;
  // The interface sprite, made from ".\GRK\INTER.GRK" by InitPackInterface.
  Unit* Sprite = nullptr;
  cKeyActionTable KeyActionTable;
  ZONE_LIST Zones{};
  // The group that the cameras follow.
  C_CAMERA_TRACK_MODE CameraTrackMode;

  PENDING_ACTION PendingActions[NB_PENDING_ACTIONS];

  // Queues an action in the first free slot; a full queue drops it.
  void PostAction(int32_t id, int32_t x, int32_t y);
  // Queues the right click unless the point is below the 3D view.
  bool PostRightClick(int32_t x, int32_t y);
  // Runs the queued actions, slots 0 to 15, freeing each after it ran.
  void RunPendingActions();
  // A left click on the view with no control under the mouse.
  void WorldClick(int32_t sx, int32_t sy);
  void RightClick(int32_t x, int32_t y);
  // Binds the key rows to the keys of the registry string "Keyboard", or of the
  // built-in key string when the registry holds no such string.
  void BindKeyRows();
};

extern cInterfaceJeu* InterfaceJeu;
extern BYTE bShiftKeyDown;
extern BYTE bControlKeyDown;
extern BYTE bShowBuildStamp;
extern DWORD dwLastFrameTime;

// Creates the controller with its interface sprite, its cursor (hidden) and its key
// table (hook installed).
void InitPackInterface();
// Deletes the cursor, then the interface sprite, then the controller.
void ClosePackInterface();

// The controller's per-frame step and overlays.
void UpdateInterfaceJeu(int ms);
// While the stamp is shown: the build's date and time, white over a black shadow, at
// the top left of the back buffer.
void DrawBuildStamp();
// The smoothed rate after a frame of `dt` ms; a 0 ms frame keeps the rate.
float SmoothFrameRate(float rate, DWORD dt);

// Whether a point picked in a view (1 surface, 0 anthill) is ground on which units may
// stand (surface/Ground.h tests a world point).
bool IsPointOnGroundInView(int32_t view, float x, float y, float z);
// Merges each own fighter group of the selection with the next one.
void MergeSelectedGroups();
// The full-screen zone hands the mouse to the interface root.
void OnScreenZoneEvent(INPUT_EVENT* event);
// The screen edges and the arrow keys scroll the camera.
void OnScreenEdgeZone(INPUT_EVENT* event);

// What the fonts read of the interface: the interface root's display mode (0 while no
// root exists) and the controller's game speed
// (1 while no controller exists, in the menus).
class cFontServices : public IFontServices {
 public:
  int ModeInterface() override;
  int VitesseJeu() override;
};
