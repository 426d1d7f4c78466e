/*
 * Turns the frames of a pack into sprites and keeps their place on screen. A sprite reads its
 * frames one after another, then files them in a run of neighbouring entries of the shared atom
 * table, so its own frame list is a pointer into that table. InitPackSprite clears the table
 * without deleting frames, so it belongs before the first sprite is built. The blinking wrapper
 * borrows a sprite, which must outlive it, and draws the sprite's current frame.
 */
#include "render/Sprite.h"

#include <memory>
#include <vector>

#include "core/Erreur.h"
#include "core/Globals.h"
#include "platform/win/MessageBox.h"

AtomGraf* TabAtomesGlobale[NB_ATOMES_MAX];
int iProchainAtomeLibre = 0;

void InitPackSprite() {
  for (AtomGraf*& a : TabAtomesGlobale) a = nullptr;
  iProchainAtomeLibre = 0;
  WriteLog("InitPackSprite : OK\n");
}

void ClosePackSprite() {}

Unit::Unit(PakGraf* pack)
    : iNbAtomes(0),
      TabAtomes(nullptr),
      iX(0),
      iY(0),
      iOldX(0),
      iOldY(0),
      iCoinX(0),
      iCoinY(0),
      iOldCoinX(0),
      iOldCoinY(0),
      iMaxWidth(0),
      iMaxHeight(0),
      iReserved(0),
      AtomCourant(0) {
  std::vector<std::unique_ptr<AtomGraf>> frames;
  for (;;) {
    frames.emplace_back(pack->GetNextAtomGraf());
    // The frame whose bMore is 0 is the last one and still belongs to the sprite.
    if (frames.back()->Header.bMore == 0) break;
    // No sprite can have more frames than the table has entries.
    if (frames.size() >= NB_ATOMES_MAX) throw ThrowText("Unit::Unit : Plus assez d'unit\xe9s");
  }
  const int n = static_cast<int>(frames.size());
  // The first run of n free entries from the next-free index upward.
  int start = -1;
  // For n = 3 from entry 10 with entry 12 taken, j stops at 2, i becomes 12 and the loop's own
  // step makes it 13.
  for (int i = iProchainAtomeLibre < 0 ? 0 : iProchainAtomeLibre; i + n <= NB_ATOMES_MAX; ++i) {
    int j = 0;
    while (j < n && TabAtomesGlobale[i + j] == nullptr) ++j;
    if (j == n) {
      start = i;
      break;
    }
    i += j;  // the entry at i + j is taken: the next run starts after it
  }
  if (start < 0) throw ThrowText("Unit::Unit : Plus assez d'unit\xe9s");
  for (int j = 0; j < n; ++j) {
    if (frames[j]->Header.iWidth > iMaxWidth) iMaxWidth = frames[j]->Header.iWidth;
    if (frames[j]->Header.iHeight > iMaxHeight) iMaxHeight = frames[j]->Header.iHeight;
    // The table takes ownership only once a run is found; a throw before this point frees the
    // frames read so far.
    TabAtomesGlobale[start + j] = frames[j].release();
  }
  TabAtomes = &TabAtomesGlobale[start];
  iNbAtomes = n;
  iProchainAtomeLibre = start + n;
}

Unit::~Unit() {
  for (int i = iNbAtomes - 1; i >= 0; --i) {
    delete TabAtomes[i];
    TabAtomes[i] = nullptr;
  }
  // The index equals NB_ATOMES_MAX after a sprite has filled the end of the table, so it is
  // brought into range before it is used to read an entry.
  int i = iProchainAtomeLibre;
  if (i >= NB_ATOMES_MAX) i = NB_ATOMES_MAX - 1;
  if (i < 0) i = 0;
  if (TabAtomesGlobale[i] == nullptr) {
    while (i > 0 && TabAtomesGlobale[i] == nullptr) --i;
    // The walk down stops on a used entry or on 0; the constructor's search steps over a used one.
    iProchainAtomeLibre = i;
  }
}

void Unit::InitPosition(int x, int y) {
  AtomGraf* a = AtomCourant >= 0 && AtomCourant < iNbAtomes ? TabAtomes[AtomCourant] : nullptr;
  if (!a) {
    MessageBox(nullptr, "TabAtomes[AtomCourant] = NULL !", "sprite, Unit::InitPosition", MB_OK | MB_ICONERROR);
    return;
  }
  iX = iOldX = x;
  iY = iOldY = y;
  // With x = 100 and iHotX = 20 the corner lies at 80. Old and current values start equal, so no
  // movement is recorded yet.
  iCoinX = iOldCoinX = x - a->Header.iHotX;
  iCoinY = iOldCoinY = y - a->Header.iHotY;
}

void Unit::SetPosition(int x, int y) {
  AtomGraf* a = AtomCourant >= 0 && AtomCourant < iNbAtomes ? TabAtomes[AtomCourant] : nullptr;
  if (!a) return;
  iOldX = iX;
  iOldY = iY;
  iOldCoinX = iCoinX;
  iOldCoinY = iCoinY;
  iX = x;
  iY = y;
  iCoinX = x - a->Header.iHotX;
  iCoinY = y - a->Header.iHotY;
}

UnitClignotant::UnitClignotant(Unit* unit)
    : bClignote(0),
      iTempsCumule(0),
      lpUnit(unit),
      lpPremierAtome(unit && unit->iNbAtomes ? unit->TabAtomes[0] : nullptr) {}

void UnitClignotant::Affiche(int x, int y) {
  if (!lpUnit || lpUnit->AtomCourant < 0 || lpUnit->AtomCourant >= lpUnit->iNbAtomes) return;
  AtomGraf* a = lpUnit->TabAtomes[lpUnit->AtomCourant];
  if (!a) return;
  bool draw = true;
  if (bClignote) {
    // When iElapsed is 100 on each call, the sum reaches 500 after five draws; the sixth call
    // draws nothing, restarts from 0 and counts its own 100 towards the next gap.
    if (iTempsCumule >= 500) {
      draw = false;
      iTempsCumule = 0;
    }
    iTempsCumule += lpGlobals ? lpGlobals->iElapsed : 0;
  }
  if (draw && a->lpSurface)
    a->lpSurface->AfficheSurface(nullptr, x - a->Header.iHotX, y - a->Header.iHotY, a->dwAttributs);
}
