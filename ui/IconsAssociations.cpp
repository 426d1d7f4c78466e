/*
 * Turns a click or a drop of selected icons on another icon into orders for the groups and armies
 * behind them. IconsAssociations_InitPack fills a table indexed by the icon types of source and
 * target, the lookup functions read a function pointer back from it, and a null pointer means that
 * the pair does nothing. DropSelectionOn runs the drop action of each selected flying icon. The
 * actions resolve their two controls to world objects, give up when one is missing, and compare
 * camps where friend and foe are treated differently. The table has to be filled before the first
 * lookup, since a zeroed table holds no action.
 */
#include "ui/IconsAssociations.h"

#include <cstring>

#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "core/Random.h"
#include "insects/Crossing.h"
#include "insects/InsecteVolant.h"
#include "ui/IconeVolante.h"
#include "ui/Ihm.h"
#include "ui/Selection.h"
#include "ui/WorldClick.h"
#include "world/ArmeeDravonel.h"
#include "world/CodedAction.h"
#include "world/GroupeDravonel.h"
#include "world/TheCamps.h"

// A group (0) clicked onto an army (3) is found at row 0, entry 2 * 3 = 6, and the drop of the
// same pair at entry 7.
intptr_t IconsAssociations[NB_ICON_TYPES][19];

namespace {

// The order that brings a carrier beetle group to a group.
const int32_t ORDER_COME_CARRY = 30;

ObjetMonde* ObjectOf(Controle* icon) { return SelectedObject(icon); }
// A control without an object and an object without a group both give null, so one test in the
// caller covers the two cases.
GroupeDravonel* GroupOf(Controle* icon) {
  ObjetMonde* object = ObjectOf(icon);
  return object ? object->lpGroup : nullptr;
}
ArmeeDravonel* ArmyOf(Controle* icon) {
  ObjetMonde* object = ObjectOf(icon);
  return object ? object->lpArmy : nullptr;
}
// The id travels as a float because GiveOrder takes it in the same parameters as coordinates. The
// 0 for a missing object is not told apart from an id here, so the actions test the object or its
// group first.
float TargetId(Controle* icon) {
  const ObjetMonde* object = ObjectOf(icon);
  return object ? static_cast<float>(object->GetId()) : 0.0f;
}

// Two draws of the shared table, each turned into an offset of -2n .. 2n - 1, n being
// the number of selected controls.
void Scatter(float* dx, float* dy) {
  // With no selection n is 1, which also keeps span from being zero in the modulo below.
  int32_t n = lpSelection ? lpSelection->GetCount() : 1;
  if (n < 1) n = 1;
  const uint32_t r1 = static_cast<uint32_t>(InterfaceDraw()), r2 = static_cast<uint32_t>(InterfaceDraw());
  // The draws are made unsigned so that the remainder cannot be negative. With 3 selected, span is
  // 12 and a draw of 17 gives 17 % 12 - 6 = -1; the possible offsets run from -6 to 5.
  const uint32_t span = 4u * static_cast<uint32_t>(n);
  *dx = static_cast<float>(static_cast<int64_t>(r1 % span) - 2 * n);
  *dy = static_cast<float>(static_cast<int64_t>(r2 % span) - 2 * n);
}

// The click entry of a pair is even and the drop entry is the odd one after it; the accessors
// below rely on the same layout.
void Set(int32_t source, int32_t target, ICON_ACTION click, ICON_ACTION drop) {
  IconsAssociations[source][2 * target] = reinterpret_cast<intptr_t>(click);
  IconsAssociations[source][2 * target + 1] = reinterpret_cast<intptr_t>(drop);
}

// The point groups walk to to enter an anthill: its entrance place, in world
// coordinates. False, and no order, for an anthill without a built entrance place.
bool AnthillEntrancePoint(Controle* icon, float* x, float* y) {
  // The casts are chained so that a control that is no flying icon, or an icon of something other
  // than an anthill, ends as a null entrance.
  const auto* flying = dynamic_cast<IconeVolante*>(icon);
  const auto* anthill = flying ? dynamic_cast<const C_AH_ANTHILL*>(flying->lpObject) : nullptr;
  const C_AH_PLACE* entrance = anthill ? anthill->GetBuiltPlace(anthill->InAndOutPlaceID) : nullptr;
  // On failure x and y are left as they were. On success the place's own coordinates are shifted
  // by the anthill's origin: a place at (40, 10) with an origin of (1000, 2000) gives (1040,
  // 2010).
  if (!entrance) return false;
  *x = entrance->x + anthill->OrigineAH[0];
  *y = entrance->y + anthill->OrigineAH[1];
  return true;
}

// The two mouths of the crossing whose mouth stands at (x, y): the one in the point's
// cell of the crossing grid and the one in the neighbour cell its direction gives. A
// mouth that is missing counts as the point (0, 0); false when there is no crossing
// object or the cell is off the grid.
bool CrossingEnds(float x, float y, float ends[2][2]) {
  if (!lpCrossing) return false;
  // Cells are 100 units wide and centred on multiples of 100: x = 260 gives 310 * 0.01 = 3.1, so
  // column 3, which runs from 250 up to 350.
  const int32_t column = static_cast<int32_t>((x + 50.0f) * 0.01f), row = static_cast<int32_t>((y + 50.0f) * 0.01f);
  int32_t otherColumn = 0, otherRow = 0;
  if (CrossingNeighbourCell(column, row, &otherColumn, &otherRow) < 0) return false;
  const cCrossingObject* mouths[2] = {lpCrossing->GetPassage(column, row),
                                      lpCrossing->GetPassage(otherColumn, otherRow)};
  for (int i = 0; i < 2; ++i) {
    ends[i][0] = mouths[i] ? mouths[i]->fPosX : 0.0f;
    ends[i][1] = mouths[i] ? mouths[i]->fPosY : 0.0f;
  }
  return true;
}

}  // namespace

// The table is cleared first, so a pair without a Set below has neither action; a group dropped on
// a resource zone, for instance, does nothing.
void IconsAssociations_InitPack() {
  std::memset(IconsAssociations, 0, sizeof IconsAssociations);
  Set(ICON_GROUP, ICON_GROUP, AssocGroupAttackGroup, AssocGroupOnGroup);
  Set(ICON_GROUP, ICON_ANTHILL, nullptr, AssocGroupToAnthill);
  Set(ICON_GROUP, ICON_ARMY, AssocGroupAttackArmy, AssocGroupOnArmy);
  Set(ICON_GROUP, ICON_BEETLE_GROUP, AssocGroupBoardBeetle, AssocGroupOnGroup);
  Set(ICON_GROUP, ICON_CROSSING, AssocGroupUseCrossing, nullptr);
  Set(ICON_ARMY, ICON_GROUP, AssocArmyAttackGroup, AssocArmyOnGroup);
  Set(ICON_ARMY, ICON_ANTHILL, nullptr, AssocArmyToAnthill);
  Set(ICON_ARMY, ICON_ARMY, AssocArmyAttackArmy, AssocArmyOnArmy);
  Set(ICON_BEETLE_GROUP, ICON_GROUP, AssocBeetleCarryGroup, AssocGroupOnGroup);
  Set(ICON_BEETLE_GROUP, ICON_ANTHILL, nullptr, AssocGroupToAnthill);
  Set(ICON_BEETLE_GROUP, ICON_BEETLE_GROUP, nullptr, AssocGroupOnGroup);
  // These go to entry 18, just past the action entries 0 to 17, so no Set can overwrite them. The
  // values are listed in the order of the icon types.
  const intptr_t rows[NB_ICON_TYPES] = {3, 15, 27, 23, 16, 26, 31, 34, 35};
  for (int32_t type = 0; type < NB_ICON_TYPES; ++type) IconsAssociations[type][18] = rows[type];
}

ICON_ACTION ClickAction(int32_t source, int32_t target) {
  // The bounds keep the index within the action entries; a target of 9 would read entry 18, which
  // holds a row number and not a function.
  if (source < 0 || source >= NB_ICON_TYPES || target < 0 || target >= NB_ICON_TYPES) return nullptr;
  return reinterpret_cast<ICON_ACTION>(IconsAssociations[source][2 * target]);
}

ICON_ACTION DropAction(int32_t source, int32_t target) {
  if (source < 0 || source >= NB_ICON_TYPES || target < 0 || target >= NB_ICON_TYPES) return nullptr;
  return reinterpret_cast<ICON_ACTION>(IconsAssociations[source][2 * target + 1]);
}

int32_t IconRow(int32_t iconType) {
  if (iconType < 0 || iconType >= NB_ICON_TYPES) return -1;
  return static_cast<int32_t>(IconsAssociations[iconType][18]);
}

// The drag ends whatever lies under the mouse: iDragging is cleared even when the target is no
// flying icon or has no object.
void Ihm::DropSelectionOn(Controle* control) {
  auto* target = dynamic_cast<IconeVolante*>(control);
  if (target && target->iType == CONTROLE_ICONE_VOLANTE && target->lpObject && lpSelection) {
    // The target's type is read once, before the first action runs, so the whole selection is
    // handled by the same column of the table.
    const int32_t t = target->lpObject->GetIconType();
    for (Controle* c = lpSelection->GetFirst(); c;) {
      // An action may change the selection: the next one is taken first.
      Controle* next = lpSelection->GetNext(c);
      c->ClearDragged();
      auto* icon = dynamic_cast<IconeVolante*>(c);
      if (icon && icon->iType == CONTROLE_ICONE_VOLANTE && icon->lpObject)
        if (ICON_ACTION drop = DropAction(icon->lpObject->GetIconType(), t)) drop(icon, target);
      c = next;
    }
  }
  iDragging = 0;
}

// ---------------------------------------------------------------------------------
// The actions

void AssocGroupAttackGroup(Controle* selected, Controle* target) {
  GroupeDravonel* group = GroupOf(selected);
  if (!group || !ObjectOf(target)) return;
  OrderGroupAttack(group, static_cast<int32_t>(TargetId(target)), 3.0f, 0);
}

// Differs from the attack on a group in its last two parameters, 0.0f and 1 instead of 3.0f and 0.
// A click on a hostile army comes here, while a drop on it uses the group's pair.
void AssocGroupAttackArmy(Controle* selected, Controle* target) {
  GroupeDravonel* group = GroupOf(selected);
  if (!group || !ObjectOf(target)) return;
  OrderGroupAttack(group, static_cast<int32_t>(TargetId(target)), 0.0f, 1);
}

// Beetle groups use this too, as source and as target. Against a foe it attacks; a friend is
// joined by id, except that a wandering group keeps patrolling, now around a scattered point near
// the other's wander centre.
void AssocGroupOnGroup(Controle* selected, Controle* target) {
  GroupeDravonel* group = GroupOf(selected);
  GroupeDravonel* other = GroupOf(target);
  if (!group || !other) return;
  if (!CampsAllied(group->Camp, other->Camp)) {
    AssocGroupAttackGroup(selected, target);
  } else if (group->iState != STATE_WANDER) {
    group->GiveOrder(ORDER_JOIN, LEVEL_PLAYER, TargetId(target), 0.0f, 0);
  } else {
    float dx = 0.0f, dy = 0.0f;
    Scatter(&dx, &dy);
    group->GiveOrder(ORDER_PATROL, LEVEL_PLAYER, other->WanderCentre[0] + dx, other->WanderCentre[1] + dy, 0);
  }
}

void AssocGroupOnArmy(Controle* selected, Controle* target) {
  GroupeDravonel* group = GroupOf(selected);
  ObjetMonde* army = ObjectOf(target);
  if (!group || !army) return;
  if (!CampsAllied(group->Camp, army->Camp)) {
    // A drop attacks with the parameters of a group's attack.
    AssocGroupAttackGroup(selected, target);
    return;
  }
  // Both draws are taken before the state is tested, so a join uses them up as well; moving them
  // into the patrol branch would shift the draws that follow.
  float dx = 0.0f, dy = 0.0f;
  Scatter(&dx, &dy);
  if (group->iState == STATE_WANDER)
    group->GiveOrder(ORDER_PATROL, LEVEL_PLAYER, army->vCurrentPos[0] + dx, army->vCurrentPos[1] + dy, 0);
  else
    group->GiveOrder(ORDER_JOIN, LEVEL_PLAYER, TargetId(target), 0.0f, 0);
}

// The roles are swapped: the selected group gets no order, the beetles are sent to it. Being
// allied is not enough, both must be of the same camp.
void AssocGroupBoardBeetle(Controle* selected, Controle* target) {
  GroupeDravonel* group = GroupOf(selected);
  GroupeDravonel* beetles = GroupOf(target);
  if (!group || !beetles || !beetles->HasKindFlag(KIND_BEETLES) || beetles->Camp != group->Camp) return;
  beetles->GiveOrder(ORDER_COME_CARRY, LEVEL_PLAYER, TargetId(selected), 0.0f, 0);
}

// The point is not scattered, because it is the entrance itself that has to be reached.
void AssocGroupToAnthill(Controle* selected, Controle* target) {
  GroupeDravonel* group = GroupOf(selected);
  float x = 0.0f, y = 0.0f;
  if (!group || !AnthillEntrancePoint(target, &x, &y)) return;
  group->GiveOrder(ORDER_MOVE, LEVEL_PLAYER, x, y, 1);
}

// Only the target's id is used, so the same code serves a group and an army as target. The id is
// put on the army's target list before the attack on it is ordered.
void AssocArmyAttackArmy(Controle* selected, Controle* target) {
  ArmeeDravonel* army = ArmyOf(selected);
  if (!army || !ObjectOf(target)) return;
  const int32_t id = static_cast<int32_t>(TargetId(target));
  AddArmyAttackTarget(army, id);
  army->OrderAttack(id, 0);
}

void AssocArmyAttackGroup(Controle* selected, Controle* target) { AssocArmyAttackArmy(selected, target); }

namespace {

// An army dropped on an allied object goes near its point, patrolling when it patrols.
void ArmyOnPoint(ArmeeDravonel* army, float x, float y) {
  // The offset is drawn anew at each call, so armies dropped together are not all sent to one and
  // the same point.
  float dx = 0.0f, dy = 0.0f;
  Scatter(&dx, &dy);
  if (army->StatusCapitaine == ArmeeDravonel::STATUS_PATROL)
    army->OrderPatrol(x + dx, y + dy);
  else
    army->OrderMove(x + dx, y + dy);
}

}  // namespace

void AssocArmyOnArmy(Controle* selected, Controle* target) {
  ArmeeDravonel* army = ArmyOf(selected);
  ObjetMonde* other = ObjectOf(target);
  if (!army || !other) return;
  if (!CampsAllied(army->Camp, other->Camp))
    AssocArmyAttackArmy(selected, target);
  else
    ArmyOnPoint(army, other->vCurrentPos[0], other->vCurrentPos[1]);
}

void AssocArmyOnGroup(Controle* selected, Controle* target) {
  ArmeeDravonel* army = ArmyOf(selected);
  GroupeDravonel* group = GroupOf(target);
  if (!army || !group) return;
  if (!CampsAllied(army->Camp, group->Camp))
    AssocArmyAttackArmy(selected, target);
  else
    ArmyOnPoint(army, group->WanderCentre[0], group->WanderCentre[1]);
}

void AssocArmyToAnthill(Controle* selected, Controle* target) {
  ArmeeDravonel* army = ArmyOf(selected);
  float x = 0.0f, y = 0.0f;
  if (!army || !AnthillEntrancePoint(target, &x, &y)) return;
  army->OrderMove(x, y);
}

// The mirror of AssocGroupBoardBeetle: here the beetles are the selected side, and they get the
// same order with the group's id.
void AssocBeetleCarryGroup(Controle* selected, Controle* target) {
  GroupeDravonel* beetles = GroupOf(selected);
  GroupeDravonel* group = GroupOf(target);
  if (!beetles || !group || group->Camp != beetles->Camp) return;
  beetles->GiveOrder(ORDER_COME_CARRY, LEVEL_PLAYER, TargetId(target), 0.0f, 0);
}

void AssocGroupUseCrossing(Controle* selected, Controle* target) {
  GroupeDravonel* group = GroupOf(selected);
  const auto* icon = dynamic_cast<IconeVolante*>(target);
  const C_ICONIZED_OBJECT* crossing = icon ? icon->lpObject : nullptr;
  // Only a group walking on the surface goes through a tunnel; flyers pass over water.
  if (!group || !crossing || group->iSituation != 0) return;
  if (dynamic_cast<const InsecteVolant*>(group->LeaderInsect())) return;
  float ends[2][2];
  if (!CrossingEnds(crossing->vCurrentPos[0], crossing->vCurrentPos[1], ends)) return;
  // The group goes in at the nearer mouth (the second one when both are as near).
  float distance[2];
  // Squared distances are enough for a comparison. A group at (0, 0) with mouths at (100, 0) and
  // (300, 0) compares 10000 with 90000 and enters at the first.
  for (int i = 0; i < 2; ++i) {
    const float dx = ends[i][0] - group->Position[0], dy = ends[i][1] - group->Position[1];
    distance[i] = dx * dx + dy * dy;
  }
  const int entry = distance[0] < distance[1] ? 0 : 1, exit = 1 - entry;
  // The group is sent to the entry, then the entry and the exit are added to its route in walking
  // order. SetLastTunnelIO marks the point added last, so it has to follow each AddPoint directly.
  group->MoveTo(ends[entry][0], ends[entry][1], 0);
  group->WayPoint.AddPoint(ends[entry][0], ends[entry][1]);
  group->WayPoint.SetLastTunnelIO();
  group->WayPoint.AddPoint(ends[exit][0], ends[exit][1]);
  group->WayPoint.SetLastTunnelIO();
}
