#include "ui/InterfaceJeu.h"

#include <memory>

#include "core/Chronos.h"
#include "core/DebugConsole.h"
#include "core/RegistryValues.h"
#include "core/StubCalls.h"
#include "core/Trace.h"
#include "render/Font.h"
#include "render/PakGraf.h"
#include "ui/Ihm.h"

cInterfaceJeu* InterfaceJeu = nullptr;
BYTE bShiftKeyDown = 0;
BYTE bControlKeyDown = 0;
BYTE bShowBuildStamp = 0;
float fSmoothedFrameRate = 15.0f;
DWORD dwLastFrameTime = 0;

namespace {

// The key handlers come with the interface; until then a key action is only noted.
void OnKeyRow(INPUT_EVENT* e) { NoteStubCall("KeyAction", e->iIndex * 100LL + e->iKind); }

// The console key opens the tester's console on its press; the console itself knows
// whether the program allows it.
void OnConsoleKey(INPUT_EVENT* e) {
  if (e->iKind == TOUCHE_ENFONCEE) DebugConsole->ShowCheatMenu();
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

}  // namespace

const char szDefaultKeys[] =
    "25272628134AE2094710111B6B6D6A646670544F562122530D57413132333435363738394352494671727375767B5A464D4C427A4820454E50"
    "44";

KEY_ROW KeyRows[NB_KEY_ROWS] = {
    // The arrow keys scroll as the screen edges do.
    {0x25, 0, OnScreenEdgeZone}, {0x27, 1, OnScreenEdgeZone}, {0x26, 2, OnScreenEdgeZone}, {0x28, 3, OnScreenEdgeZone},
    {0x13, 4, OnKeyRow},         {0x4A, 5, OnKeyRow},         {0xE2, 8, OnKeyRow},         {0x09, 7, OnKeyRow},
    {0x47, 60, OnKeyRow},        {0x10, 9, OnKeyRow},         {0x11, 10, OnKeyRow},        {0x1B, 11, OnKeyRow},
    {0x6B, 12, OnKeyRow},        {0x6D, 13, OnKeyRow},        {0x6A, 14, OnKeyRow},        {0x64, 16, OnKeyRow},
    {0x66, 15, OnKeyRow},        {0x70, 17, OnKeyRow},        {0x54, 18, OnKeyRow},        {0x4F, 19, OnKeyRow},
    {0x56, 20, OnKeyRow},        {0x21, 21, OnKeyRow},        {0x22, 22, OnKeyRow},        {0x53, 23, nullptr},
    {0x0D, 26, OnKeyRow},        {0x57, 39, OnKeyRow},        {0x41, 28, OnKeyRow},        {0x31, 29, OnKeyRow},
    {0x32, 30, OnKeyRow},        {0x33, 31, OnKeyRow},        {0x34, 32, OnKeyRow},        {0x35, 33, OnKeyRow},
    {0x36, 34, OnKeyRow},        {0x37, 35, OnKeyRow},        {0x38, 36, OnKeyRow},        {0x39, 37, OnKeyRow},
    {0x43, 38, OnKeyRow},        {0x52, 41, OnKeyRow},        {0x49, 42, OnKeyRow},        {0x46, 44, OnKeyRow},
    {0x71, 45, OnKeyRow},        {0x72, 46, OnKeyRow},        {0x73, 47, OnKeyRow},        {0x75, 48, OnKeyRow},
    {0x76, 49, OnKeyRow},        {0x7B, 55, OnKeyRow},        {0x5A, 51, OnKeyRow},        {0x46, 52, OnKeyRow},
    {0x4D, 53, OnKeyRow},        {0x4C, 54, OnKeyRow},        {0x42, 40, OnKeyRow},        {0x7A, 50, OnConsoleKey},
    {0x48, 56, OnKeyRow},        {0x20, 57, OnKeyRow},        {0x45, 58, OnKeyRow},        {0x4E, 59, OnKeyRow},
    {0x50, 61, OnKeyRow},        {0x44, 62, OnKeyRow},
};

cInterfaceJeu::cInterfaceJeu() {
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
  if (y > ControleScreenHeight() - 90) return false;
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
    slot.id = PENDING_ACTION_FREE;
  }
}

void cInterfaceJeu::BindKeyRows() {
  const char* keys = ReadRegistryValue("Keyboard") == 1 ? szRegistryBuffer : szDefaultKeys;
  for (KEY_ROW& r : KeyRows) r.bKey = 0;
  for (int row = 0; row < NB_KEY_ROWS && keys[0]; ++row, keys += 2) {
    const int high = HexDigit(keys[0]);
    const int low = keys[1] ? HexDigit(keys[1]) : 0;
    const BYTE key = static_cast<BYTE>(high * 16 + low);
    KeyRows[row].bKey = key;
    KeyActionTable.SetEntry(key, KeyRows[row].iAction, KeyRows[row].lpHandler);
    if (!keys[1]) break;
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
  dwLastFrameTime = GetTimeMs();
  fSmoothedFrameRate = 15.0f;
}

void ClosePackInterface() {
  if (!InterfaceJeu) return;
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
  return (1000.0f / static_cast<float>(dt) + 3.0f * rate) / 4.0f;
}

void UpdateInterfaceJeu(int ms) {
  NoteTrace("UpdateInterfaceJeu", ms);
  if (InterfaceJeu) InterfaceJeu->MiniMap.Update(ms);
  const DWORD now = GetTimeMs();
  fSmoothedFrameRate = SmoothFrameRate(fSmoothedFrameRate, now - dwLastFrameTime);
  dwLastFrameTime = now;
}
