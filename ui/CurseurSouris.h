// The software mouse cursor of the game: it draws the pointer itself on the back
// buffer (the display runs full screen without the system cursor), keeps what it
// covers so that it can put it back, and turns the main window's mouse messages into
// events for up to 32 rectangular screen zones. It belongs to the in-game controller.
//
// The cursor belongs with the application core, but the controller holding it lives in
// the interface, which lies above the core's library; so it lives here, beside it.
#pragma once
#include <cstdint>

#include "platform/win/Win.h"
#include "render/PakGraf.h"
#include "render/Screen.h"
#include "render/Sprite.h"

#define NB_FORMES_CURSEUR 15
#define NB_ZONES_MAX 32

// Cursor flags.
#define CURSEUR_RELATIF 0x1  // after each move the system cursor goes back to the screen's centre
#define CURSEUR_CACHE 0x2

// Event record of a zone or a key action (8 x 32-bit). For a key action only the
// action number (word 5) and the kind (word 7) are set.
struct INPUT_EVENT {
  int32_t x, y;
  int32_t dx, dy;
  int32_t iModifiers;  // 1 Ctrl, 2 Shift
  int32_t iIndex;      // zone index, or the key's action number
  int32_t iEvent;      // 0 move, 1 left down, 2 right down, 3 middle down, 4 left up,
                       // 5 right up, 6 middle up, 7 left double click, 8 and 9 further
  int32_t iKind;       // zones: 5 plain move, 1 event inside or enter, 3 leave;
                       // keys: 8 down, 10 up, 24 system down, 26 system up
};
typedef void (*INPUT_CALLBACK)(INPUT_EVENT* event);

// Zone flags.
#define ZONE_ENTREE_SORTIE 0x2
#define ZONE_GAUCHE 0x4
#define ZONE_DROIT 0x8
#define ZONE_MOUVEMENTS 0x40
#define ZONE_EVENEMENTS_8_9 0x80
#define ZONE_MILIEU 0x100

// Zone event kinds.
#define ZONE_KIND_MOUVEMENT 5
#define ZONE_KIND_DEDANS 1
#define ZONE_KIND_SORTIE 3

struct ZONE_ECRAN {
  int32_t x0, y0;
  int32_t x1, y1;  // exclusive
  INPUT_CALLBACK lpCallback;
  BYTE bDedans;
  BYTE bGauche;
  BYTE bDroit;
  BYTE bMilieu;
  int32_t dwFlags;
};

struct ZONE_LIST {
  ZONE_ECRAN Zones[NB_ZONES_MAX];
  int iNbZones;
};

// 1 at start; the mission loader sets it to 1 and the mission script sets it to 0 and 1.
// While it is 0 the cursor lets the button messages through untouched.
extern BYTE bMouseClick;
// The last wheel turn, in notches (shared by the two cameras, which clear it).
extern int iMouseWheel;

class cCurseurSouris final : public Unit, public cCurseurEcran {
 public:
  explicit cCurseurSouris(PakGraf* pack);
  ~cCurseurSouris();
  cCurseurSouris(const cCurseurSouris&) = delete;
  cCurseurSouris& operator=(const cCurseurSouris&) = delete;

  int SetShape(int shape);
  void ActiveCurseur(BYTE flag);
  void Show(BYTE flag);
  void DrawBeforeFlip() override;
  void RestoreAfterFlip() override;
  void PictureRedrawn() override;
  void AddZone(const ZONE_ECRAN* zone);
  // Points the cursor at a zone list (the controller's), or at none.
  void SetZones(ZONE_LIST* zones) { lpZones = zones; }
  void DispatchZones(int event, int modifiers);
  // The pointer left the window: every zone it stood in is left.
  void LeaveZones();
  bool bLeftWindow = false;

  // The main window's hook: 1 lets the message go on, 0 consumes it.
  static BYTE OnMouseMessage(void* user, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  int iForme;
  BYTE bFlags;
  AtomSurface* lpSauvegarde;        // the area under the drawn cursor
  AtomSurface* lpSauvegardeDouble;  // twice the shape's size
  AtomSurface* lpSauvegardeFlip;    // the area under the cursor around the flip
  int iHookSlot;
  BYTE bActive;
  ZONE_LIST* lpZones;

 private:
  BYTE Message(UINT message, WPARAM wParam, LPARAM lParam);
  void Sauve(AtomSurface* surface, int& x, int& y);
  void Dessine();
  void Restaure(AtomSurface* surface, int x, int y);

  // Where each save-under was taken; a restore happens only after a save.
  int iSauveX = 0, iSauveY = 0, iFlipX = 0, iFlipY = 0;
  bool bSauve = false, bFlipSauve = false;
};
