// 2D sprites: frames taken from a GRK pack, registered in the global atom table.
#pragma once
#include "platform/win/Win.h"
#include "render/PakGraf.h"

#define NB_ATOMES_MAX 2048

// The atom table: every frame of every sprite, and the entry at which the search for
// free entries starts.
extern AtomGraf* TabAtomesGlobale[NB_ATOMES_MAX];
extern int iProchainAtomeLibre;

class Unit {
 public:
  explicit Unit(PakGraf* pack);
  ~Unit();
  Unit(const Unit&) = delete;
  Unit& operator=(const Unit&) = delete;

  void InitPosition(int x, int y);
  void SetPosition(int x, int y);
  // The frame shown, or null.
  AtomGraf* AtomeCourant() const { return TabAtomes[AtomCourant]; }

  int iNbAtomes;
  AtomGraf** TabAtomes;
  int iX, iY;
  int iOldX, iOldY;
  int iCoinX, iCoinY;
  int iOldCoinX, iOldCoinY;
  int iMaxWidth;
  int iMaxHeight;
  int iReserved;
  int AtomCourant;
};

class UnitClignotant {
 public:
  explicit UnitClignotant(Unit* unit);
  ~UnitClignotant() = default;
  void Affiche(int x, int y);

  int bClignote;
  int iTempsCumule;
  Unit* lpUnit;
  AtomGraf* lpPremierAtome;
};

// Frame k of a sprite, null outside its frames; its width and height, 0 outside.
inline const AtomGraf* Picture(const Unit* unit, int k) {
  return unit && k >= 0 && k < unit->iNbAtomes ? unit->TabAtomes[k] : nullptr;
}
inline int PictureWidth(const Unit* unit, int k) {
  const AtomGraf* atom = Picture(unit, k);
  return atom ? atom->Header.iWidth : 0;
}
inline int PictureHeight(const Unit* unit, int k) {
  const AtomGraf* atom = Picture(unit, k);
  return atom ? atom->Header.iHeight : 0;
}

void InitPackSprite();
void ClosePackSprite();
