/*
 * Lays out the HUD's bottom bar and keeps its message line and counters up to date. The texts sit
 * in the queues of two fonts; the zone holds their slot numbers and changes them through those.
 * RefreshPlayerCounters reads the player's anthill and camp, and its figures go through
 * SetPlayerCounters to SetCounters, which rewrites the counter texts. The zone's constructor reads
 * lpTextZoneControl once, so the control has to exist and have its place before InitPackZoneTexte
 * for the layout to follow it.
 */
#include "ui/ZoneTexte.h"

#include <cstdio>
#include <string>

#include "ai/Statistiques.h"
#include "anthill/Anthill.h"
#include "render/Font.h"
#include "render/Sprite.h"
#include "ui/CartridgeControl.h"
#include "ui/Ihm.h"
#include "ui/StatisticsGraph.h"
#include "world/CampCivilized.h"
#include "world/TheCamps.h"

cZoneTexte* lpZoneTexte = nullptr;
C_TEXTZONE_CONTROL* lpTextZoneControl = nullptr;

namespace {
const int32_t ZONE_MESSAGE_FONT = 12;
const int32_t COUNTER_FONT = 10;
const LONG TEXT_TIME_MS = 0x100000;
const DWORD MESSAGE_FLAGS = 204;
const DWORD COUNTER_FLAGS = 140;

int32_t PictureWidth(int32_t picture) {
  const Unit* unit = ihm ? ihm->GetSprite(picture) : nullptr;
  return unit ? unit->iMaxWidth : 0;
}

// Puts the root's picture at (x, y); a picture whose pack was missing has no frame.
void PlacePicture(int32_t picture, int32_t x, int32_t y) {
  Unit* unit = ihm ? ihm->GetSprite(picture) : nullptr;
  if (unit && unit->AtomeCourant()) unit->InitPosition(x, y);
}
}  // namespace

cZoneTexte::cZoneTexte() {
  const int32_t x = lpTextZoneControl ? lpTextZoneControl->GetAbsX() : 0;
  const int32_t w = lpTextZoneControl ? lpTextZoneControl->iDX : ControleScreenWidth();
  const int32_t h = ControleScreenHeight();
  const int32_t top = (lpTextZoneControl ? lpTextZoneControl->GetAbsY() : h - 50) + 8;
  MessageRect = RECT{x + 3, h - 23, x + w - 29, h - 8};
  cFont* font = lpPolices[COUNTER_FONT];
  int32_t cursor = x + 5;
  auto counterSlot = [&]() {
    const RECT rect{cursor, h - 45, x + w + 1, h - 35};
    const cTextLine line("", &rect, 0, TEXT_TIME_MS, COUNTER_FLAGS);
    return font ? font->AjouteTexte(&line) : -1;
  };
  PlacePicture(IHM_GS_POMME1, cursor, top);
  cursor += PictureWidth(IHM_GS_POMME1) + 5;
  CounterSlots[0] = counterSlot();
  cursor += 68;
  PlacePicture(IHM_GS_FEUILLE1, cursor, top);
  PlacePicture(IHM_PREDAT, cursor, top);
  cursor += PictureWidth(IHM_PREDAT) + 5;
  CounterSlots[1] = counterSlot();
  cursor += 60;
  PlacePicture(IHM_GS_ZEDI, cursor, top);
  cursor += PictureWidth(IHM_GS_ZEDI) + 5;
  CounterSlots[2] = counterSlot();
}

cZoneTexte::~cZoneTexte() {
  RemoveMessageLine();
  if (cFont* font = lpPolices[COUNTER_FONT])
    for (int32_t slot : CounterSlots) font->SupprimeTexte(slot);
}

bool cZoneTexte::MessageShowing() {
  if (iMessageSlot < 0) return false;
  const cFont* font = lpPolices[ZONE_MESSAGE_FONT];
  // A slot number alone does not prove that the line is still there: the slot counts as the zone's
  // only while it holds a string in exactly MessageRect.
  if (font && iMessageSlot < NB_TEXTES && font->Textes[iMessageSlot].lpString &&
      EqualRect(&font->Textes[iMessageSlot].rc, &MessageRect))
    return true;
  // Forgetting the priority with the slot keeps a line that is gone from holding back a later text
  // of lower priority.
  iMessageSlot = -1;
  iMessagePriority = -1;
  return false;
}

int32_t cZoneTexte::SetText(const char* text, int32_t priority, int32_t delay) {
  cFont* font = lpPolices[ZONE_MESSAGE_FONT];
  if (!font || !text) return -1;
  if (MessageShowing()) {
    if (priority < iMessagePriority) return -1;
    // The line keeps the priority it was created with: after a text of 5 joins a line of 3, a text
    // of 4 still gets in. The delay passed with a joining text is not used.
    font->ConcateneTexte(iMessageSlot, text);
    return iMessageSlot;
  }
  const cTextLine line(text, &MessageRect, delay, TEXT_TIME_MS, MESSAGE_FLAGS);
  iMessageSlot = font->AjouteTexte(&line);
  iMessagePriority = iMessageSlot >= 0 ? priority : -1;
  return iMessageSlot;
}

void cZoneTexte::RemoveMessageLine() {
  // The check comes first because the recorded slot may by now hold another text, which a blind
  // removal would take away.
  if (MessageShowing())
    if (cFont* font = lpPolices[ZONE_MESSAGE_FONT]) font->SupprimeTexte(iMessageSlot);
  iMessageSlot = -1;
  iMessagePriority = -1;
}

void cZoneTexte::SetCounters(int32_t value, int32_t second, int32_t third, int32_t change) {
  // The arguments come in another order than the array: change goes to Counters[1], second to [2]
  // and third to [3].
  if (value != -1) Counters[0] = value;
  if (change != -1) Counters[1] = change;
  if (second != -1) Counters[2] = second;
  if (third != -1) Counters[3] = third;
  cFont* font = lpPolices[COUNTER_FONT];
  if (!font) return;
  char buffer[64];
  // The change carries its sign: 120 with -15 reads "120 (-15)", and a change of 0 reads "(+0)".
  std::snprintf(buffer, sizeof buffer, "%d (%+d)", Counters[0], Counters[1]);
  font->ChangeTexte(CounterSlots[0], buffer);
  std::snprintf(buffer, sizeof buffer, "%d", Counters[2]);
  font->ChangeTexte(CounterSlots[1], buffer);
  std::snprintf(buffer, sizeof buffer, "%d", Counters[3]);
  font->ChangeTexte(CounterSlots[2], buffer);
}

void Ihm::SetPlayerCounters(int32_t a, int32_t b, int32_t c, int32_t d) {
  if (lpZoneTexte) lpZoneTexte->SetCounters(a, b, c, d);
}

void Ihm::RefreshPlayerCounters() {
  C_CAMP_CIVILIZED* camp = lpTheCamps ? lpTheCamps->GetCivilizedCamp(CampJoueur) : nullptr;
  const C_AH_ANTHILL* anthill = camp ? camp->GetAnthill() : nullptr;
  if (!anthill) return;
  // Food is what the stock holds of every type above the materials, honeydew included.
  const int32_t food = anthill->TotalFoodStock + anthill->TotalMiellatStock;
  const int32_t materials = anthill->GetTotalMaterials();
  const cStatistiques* statistics = camp->lpStatistiques;
  const int32_t population =
      statistics ? statistics->GetValue(E_STATS_GROWTH, 1) + statistics->GetValue(E_STATS_GROWTH, 2) : 0;
  // The change is what the food leaves after one period's need: 300 of food and 50 of honeydew
  // against a need of 400 shows "350 (-50)".
  SetPlayerCounters(food, materials, population, food - camp->GetFoodNeedPerPeriod());
}

void InitPackZoneTexte() {
  if (!lpZoneTexte) lpZoneTexte = new cZoneTexte;
}

void ClosePackZoneTexte() {
  delete lpZoneTexte;
  lpZoneTexte = nullptr;
}

C_TEXTZONE_CONTROL::C_TEXTZONE_CONTROL(ControleConteneur* parent, RessourceControle* resource)
    : Controle(parent, CONTROLE_ZONE_TEXTE, resource, 0, 0, 0, 0, true) {
  iDY = 50;
  const Unit* frame = parent && parent->lpRessource ? parent->lpRessource->lpUnit : nullptr;
  iDX = frame ? frame->iMaxWidth - 15 : 0;
  lpTextZoneControl = this;
}

C_TEXTZONE_CONTROL::~C_TEXTZONE_CONTROL() {
  // The record is cleared only if it still points here; a control built later has already put
  // itself in it.
  if (lpTextZoneControl == this) lpTextZoneControl = nullptr;
}

const char* C_TEXTZONE_CONTROL::GetInfoBulle() {
  if (lpParentControle) return lpParentControle->GetInfoBulle();
  return Controle::GetInfoBulle();
}

namespace {

// The laying strip stands in the message line's place: its cells' bottom on the line's
// bottom edge, its left edge on the line's left edge.
bool LayingStripCorner(int32_t* x, int32_t* y) {
  if (!ihm || !ihm->lpLayingList || !lpZoneTexte) return false;
  int32_t w = 0, h = 0;
  ihm->lpLayingList->GetCellSize(&w, &h);
  *x = lpZoneTexte->MessageRect.left;
  *y = lpZoneTexte->MessageRect.bottom - h;
  return true;
}

}  // namespace

void C_TEXTZONE_CONTROL::Draw(int32_t, int32_t) {
  if (ihm && ihm->iCurrentTab == 2 && lpTheCamps)
    if (C_CAMP_CIVILIZED* camp = lpTheCamps->GetCivilizedCamp(CampJoueur))
      if (camp->lpStatistiques) DrawStatistics(*camp->lpStatistiques);
  // An open units panel shows the laying queue in the message line's place.
  if (!ihm || ihm->GetMode() == 0) return;
  if (lpZoneTexte) lpZoneTexte->RemoveMessageLine();
  int32_t x = 0, y = 0;
  if (LayingStripCorner(&x, &y)) ihm->lpLayingList->Draw(x, y);
}

int32_t C_TEXTZONE_CONTROL::HitTestLayingStrip(int32_t px, int32_t py) const {
  int32_t x = 0, y = 0;
  // Draw takes its corner from the same function, so the cell found is the cell on screen.
  if (!ihm || ihm->GetMode() == 0 || !LayingStripCorner(&x, &y)) return -1;
  return ihm->lpLayingList->HitTest(x, y, px, py);
}
