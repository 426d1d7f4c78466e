// What a click or a drop of the selected icons onto another icon does, by the icon
// types of the two objects, and the function-table row of each icon type.
#pragma once
#include <cstdint>

class Controle;

// Icon types of the objects.
enum {
  ICON_GROUP = 0,
  ICON_RESOURCE_ZONE = 1,
  ICON_ANTHILL = 2,
  ICON_ARMY = 3,
  ICON_ANTHILL_ROOM = 4,
  ICON_BEETLE_GROUP = 5,
  ICON_WORKER_GROUP = 6,
  ICON_CROSSING = 7,
  ICON_QUEEN_GROUP = 8,
  NB_ICON_TYPES = 9,
};

// An action: (selected icon, designated icon).
typedef void (*ICON_ACTION)(Controle* selected, Controle* target);

// 9 rows of 19 entries: 2t the click action onto type t, 2t + 1 the drop action, entry
// 18 the function-table row of the row's icon type (stored as a pointer-sized value).
extern intptr_t IconsAssociations[NB_ICON_TYPES][19];

// Fills the table; it does not change afterwards.
void IconsAssociations_InitPack();
ICON_ACTION ClickAction(int32_t source, int32_t target);
ICON_ACTION DropAction(int32_t source, int32_t target);
// The function-table row of the icons of that type; -1 outside the types.
int32_t IconRow(int32_t iconType);

void AssocGroupAttackGroup(Controle* selected, Controle* target);
void AssocGroupAttackArmy(Controle* selected, Controle* target);
void AssocGroupOnGroup(Controle* selected, Controle* target);
void AssocGroupOnArmy(Controle* selected, Controle* target);
void AssocGroupBoardBeetle(Controle* selected, Controle* target);
void AssocGroupToAnthill(Controle* selected, Controle* target);
void AssocArmyAttackArmy(Controle* selected, Controle* target);
void AssocArmyAttackGroup(Controle* selected, Controle* target);
void AssocArmyOnArmy(Controle* selected, Controle* target);
void AssocArmyOnGroup(Controle* selected, Controle* target);
void AssocArmyToAnthill(Controle* selected, Controle* target);
void AssocBeetleCarryGroup(Controle* selected, Controle* target);
void AssocGroupUseCrossing(Controle* selected, Controle* target);
