/*
 * Creates, steps and destroys the single in-game controller, and holds the key flags and the frame
 * clock used beside it. InitPackInterface builds the controller before its sprite, cursor, zones
 * and key bindings, since each of these is stored in it; the pointer is null before that call and
 * after ClosePackInterface. Interface actions are not run when posted: they wait in fixed slots
 * until RunPendingActions executes and frees them.
 */
#include "ui/InterfaceJeu.h"

#include <memory>

#include "core/Chronos.h"
#include "core/Trace.h"
#include "render/Font.h"
#include "render/PakGraf.h"
#include "render/PanelHeight.h"
#include "ui/Ihm.h"

cInterfaceJeu* InterfaceJeu = nullptr;
BYTE bShiftKeyDown = 0;
BYTE bControlKeyDown = 0;
BYTE bShowBuildStamp = 0;
DWORD dwLastFrameTime = 0;

cInterfaceJeu::cInterfaceJeu() {
  // The slots have no initialiser of their own; unless marked free here, PostAction could find no
  // place for an action.
  for (PENDING_ACTION& slot : PendingActions) slot = {PENDING_ACTION_FREE, 0, 0};
}

cInterfaceJeu::~cInterfaceJeu() {
  delete Curseur;
  Curseur = nullptr;
  delete Sprite;
  Sprite = nullptr;
  KeyActionTable.Uninstall();
}

int cFontServices::ModeInterface() { return ihm ? ihm->GetMode() : 0; }

int cFontServices::VitesseJeu() { return InterfaceJeu ? InterfaceJeu->iGameSpeed : 1; }

void cInterfaceJeu::PostAction(int32_t id, int32_t x, int32_t y) {
  for (PENDING_ACTION& slot : PendingActions)
    if (slot.id == PENDING_ACTION_FREE) {
      slot = {id, x, y};
      return;
    }
}

bool cInterfaceJeu::PostRightClick(int32_t x, int32_t y) {
  // Below the 3D view lies the interface band.
  if (y > ControleScreenHeight() - CONTROL_PANEL_HEIGHT) return false;
  PostAction(ACTION_RIGHT_CLICK, x, y);
  return true;
}

void cInterfaceJeu::RunPendingActions() {
  NoteTrace("cInterfaceJeu::RunPendingActions");
  for (PENDING_ACTION& slot : PendingActions) {
    switch (slot.id) {
      case ACTION_RIGHT_CLICK: RightClick(slot.x, slot.y); break;
      case ACTION_MERGE_GROUPS: MergeSelectedGroups(); break;
      default: break;
    }
    // Freed only after its handler returns, so an action posted by that handler cannot land in the
    // slot being run.
    slot.id = PENDING_ACTION_FREE;
  }
}

void InitPackInterface() {
  if (InterfaceJeu) return;
  bShiftKeyDown = 0;
  bControlKeyDown = 0;
  InterfaceJeu = new cInterfaceJeu;
  const int32_t w = ControleScreenWidth(), h = ControleScreenHeight();
  const ZONE_ECRAN zones[5] = {
      {0, 0, 4, h, OnScreenEdgeZone, 0, 0, 0, 0, ZONE_ENTREE_SORTIE},
      {w - 4, 0, w, h, OnScreenEdgeZone, 0, 0, 0, 0, ZONE_ENTREE_SORTIE},
      {0, 0, w, 4, OnScreenEdgeZone, 0, 0, 0, 0, ZONE_ENTREE_SORTIE},
      {0, h - 4, w, h, OnScreenEdgeZone, 0, 0, 0, 0, ZONE_ENTREE_SORTIE},
      {0, 0, w, h, OnScreenZoneEvent, 0, 0, 0, 0, 0x1CC},
  };
  {
    PakGraf pack(".\\GRK\\INTER.GRK");
    InterfaceJeu->Sprite = new Unit(&pack);
    InterfaceJeu->Sprite->InitPosition(0, 500);
  }
  {
    PakGraf pack(".\\GRK\\CURSORS.GRK");
    InterfaceJeu->Curseur = new cCurseurSouris(&pack);
  }
  InterfaceJeu->Curseur->Show(0);
  InterfaceJeu->Curseur->SetZones(&InterfaceJeu->Zones);
  for (const ZONE_ECRAN& zone : zones) InterfaceJeu->Curseur->AddZone(&zone);
  InterfaceJeu->BindKeyRows();
  InterfaceJeu->KeyActionTable.SetActive(1);
  bShowBuildStamp = 0;
  // Starting the clock here keeps the first frame's duration from being counted from 0.
  dwLastFrameTime = GetTimeMs();
  fSmoothedFrameRate = 15.0f;
}

void ClosePackInterface() {
  if (!InterfaceJeu) return;
  // The pointers are nulled after each delete because the destructor deletes them again, which
  // does nothing on null.
  delete InterfaceJeu->Curseur;
  InterfaceJeu->Curseur = nullptr;
  delete InterfaceJeu->Sprite;
  InterfaceJeu->Sprite = nullptr;
  delete InterfaceJeu;
  InterfaceJeu = nullptr;
}

float SmoothFrameRate(float rate, DWORD dt) {
  // A frame too short to measure would divide by zero: the rate stays.
  if (dt == 0) return rate;
  // The new frame weighs one quarter: a rate of 15 and a frame of 40 ms give (25 + 45) / 4 = 17.5.
  return (1000.0f / static_cast<float>(dt) + 3.0f * rate) / 4.0f;
}

void UpdateInterfaceJeu(int ms) {
  NoteTrace("UpdateInterfaceJeu", ms);
  if (InterfaceJeu) InterfaceJeu->MiniMap.Update(ms);
  const DWORD now = GetTimeMs();
  // The unsigned difference stays right when the millisecond counter wraps past its maximum.
  fSmoothedFrameRate = SmoothFrameRate(fSmoothedFrameRate, now - dwLastFrameTime);
  dwLastFrameTime = now;
  DrawBuildStamp();
}
