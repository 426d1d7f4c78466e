// The controller's world click, right click, group merge, ground tests and the zone
// callbacks that hand the mouse to the interface root.
#include "ui/WorldClick.h"

#include <cstdint>
#include <string>

#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/TheAnthills.h"
#include "core/Erreur.h"
#include "core/GameState.h"
#include "core/Random.h"
#include "core/Sender.h"
#include "core/Trace.h"
#include "net/Reseau.h"
#include "render/Animation.h"
#include "render/CameraSarvek.h"
#include "render/CameraSarvekliere.h"
#include "render/ObjetSarvek3D.h"
#include "render/S3DEngine.h"
#include "sound/SoundKernel.h"
#include "surface/Ground.h"
#include "surface/MapModifs.h"
#include "surface/Terrain.h"
#include "ui/Bouton.h"
#include "ui/CameraTrackMode.h"
#include "ui/IconeVolante.h"
#include "ui/Ihm.h"
#include "ui/InterfaceJeu.h"
#include "ui/Selection.h"
#include "ui/SelectionLights.h"
#include "ui/ViewSwitch.h"
#include "world/ArmeeDravonel.h"
#include "world/ArmeeManager.h"
#include "world/CorridorBlocking.h"
#include "world/GroupOfBeetles.h"
#include "world/GroupOfDoorkeepers.h"
#include "world/GroupeDravonel.h"
#include "world/TheCamps.h"

namespace {

// Without a sound kernel the call does nothing, so callers need no test of their own.
void PlayInterfaceSound(int32_t sound) {
  if (lpSoundKernel) lpSoundKernel->PlaySound(sound, 0);
}

// A clicked object's icon comes back from the fog-hidden list.
void RevealFromFog(ObjetMonde* object) {
  if (object->lpIcon) object->lpIcon->RevealFromFog();
}

// The destination marker of a move: a third of its size on the surface, on the floor of
// the built place under the point near an anthill (hidden when there is none), played
// out by the root's marker list. One that cannot be read is only written to the log.
void PlaceDestinationMarker(float gx, float gy) {
  // Both coordinates go into one number, cut to whole units: x 1250.7 and y 830.2 give 125000830.
  // They can be read back apart while y stays between 0 and 99999.
  NoteTrace("DestinationMarker", static_cast<long long>(gx) * 100000 + static_cast<long long>(gy));
  // With the marker list full the click simply shows no marker. WorldClickAt calls this after its
  // orders are given, so they stand either way.
  if (!ihm || !lpS3DEngine || !lpS3DEngine->lpScene || ihm->Markers.size() >= IHM_NB_MARKERS) return;
  C_ANIMATION* marker = nullptr;
  try {
    // The constructor reports failure by throwing a text. The push onto the list comes after it,
    // so a failed marker never enters the list.
    marker = new C_ANIMATION(".\\O3D\\Desti", ".\\O3D\\Desti", 0);
  } catch (const char* text) {
    WriteLog((std::string(text) + "\n").c_str());
    return;
  }
  ihm->Markers.push_back(marker);
  // In a network game camp stays -1, so the marker takes the surface path below even close to an
  // anthill.
  const int32_t camp = !IsNetworkGame() && lpTheAnthills ? lpTheAnthills->FindAnthillNear(gx, gy) : -1;
  if (C_AH_ANTHILL* anthill = camp >= 0 ? lpTheAnthills->GetAnthill(camp) : nullptr) {
    // The place lookup works relative to the anthill's origin, hence the subtraction;
    // GetGroundTilt below is given the world coordinates unchanged.
    const int32_t index = lpTheAnthills->GetPlaceIndexFromPos(gx - anthill->OrigineAH[0], gy - anthill->OrigineAH[1]);
    C_AH_PLACE* place = index >= 0 ? anthill->GetBuiltPlace(index) : nullptr;
    if (!place) {
      marker->lpModel->Hide(1);
      return;
    }
    float ground[3] = {0.0f, 0.0f, 0.0f};
    place->GetGroundTilt(gx, gy, ground);
    const V3E_VECTOR position{gx, gy, ground[2], 1.0f};
    marker->SetPosition(&position, place);
    return;
  }
  // This scales from the model's current size and is reached on the surface path alone; a marker
  // standing in a place has returned above at its loaded size.
  marker->lpModel->SetScale(marker->lpModel->fScale * 0.33333334f);
  const V3E_VECTOR position{gx, gy, sol ? sol->GetHauteur(gx, gy) : 0.0f, 1.0f};
  marker->SetPosition(&position, nullptr);
}

}  // namespace

namespace {
// The interface's own place in the shared table, for the draws of a network game.
int32_t iInterfaceCursor = 0;
}  // namespace

// Outside a network game this is a plain draw. In one, the shared cursor is swapped for the
// interface's own during the draw and then put back, so a local click does not shift the sequence
// the rest of the game draws from. With the shared cursor at 40 and ours at 7, the draw starts
// from 7 and the shared cursor is 40 again afterwards.
int32_t InterfaceDraw() {
  if (!IsNetworkGame() || !RandomTable) return GetRandom();
  const int32_t shared = RandomTable->Cursor;
  RandomTable->Cursor = iInterfaceCursor;
  const int32_t r = GetRandom();
  // Our advanced position has to be saved before the next line overwrites the cursor.
  iInterfaceCursor = RandomTable->Cursor;
  RandomTable->Cursor = shared;
  return r;
}

// Gives an offset from -2n to 2n - 1, so the spread widens with the number selected: for n = 3 the
// remainder is 0 to 11 and the result -6 to 5. n must not be zero, as it is the divisor; callers
// pass the selection count from inside a loop over that selection.
int32_t ScatterOf(int32_t n) {
  // The table's values are taken as unsigned: a negative draw still lands in range.
  const uint32_t r = static_cast<uint32_t>(InterfaceDraw());
  // A draw of -1 becomes 4294967295, whose remainder by 12 is 3, giving -3 for n = 3. A signed
  // remainder would be -1 and give -7, outside the range.
  return static_cast<int32_t>(r % static_cast<uint32_t>(4 * n)) - 2 * n;
}

// Each of the player's groups gets its own scattered destination around the point, so they do not
// all head for one spot; an army is sent to the exact point. Entries of other camps are passed
// over.
void MoveSelectionTo(float x, float y) {
  if (!lpSelection) return;
  const int32_t n = lpSelection->GetCount();
  for (Controle* c = lpSelection->GetFirst(); c; c = lpSelection->GetNext(c)) {
    ObjetMonde* object = SelectedObject(c);
    if (!object || object->Camp != CampJoueur) continue;
    if (GroupeDravonel* group = object->lpGroup; group && object->HasKindFlag(KIND_GROUP)) {
      // The two draws are separate statements so that x is drawn before y; as arguments of one
      // call their order would not be fixed.
      const int32_t dx = ScatterOf(n);
      const int32_t dy = ScatterOf(n);
      MarkMovedByPlayer(group);
      group->GiveOrder(ORDER_MOVE, LEVEL_PLAYER, x + static_cast<float>(dx), y + static_cast<float>(dy), 0);
    } else if (object->lpArmy && object->HasKindFlag(KIND_ARMY)) {
      object->lpArmy->OrderMove(x, y);
    }
  }
}

// RightClick reads this flag: an army's group that carries it does not get its icon marked as an
// army member. Network games leave it untouched.
void MarkMovedByPlayer(GroupeDravonel* group) {
  if (group && !IsNetworkGame()) group->bMovedByPlayer = 1;
}

// In a network game the target goes into a freshly cleared order list, and the order carries
// WORLD_ID_TARGET_LIST in place of an id. Otherwise the target is added directly and the order
// carries the id itself, as a float, which holds whole numbers exactly up to 16777216.
void OrderGroupAttack(GroupeDravonel* group, int32_t id, float b, uint8_t c) {
  if (!group) return;
  if (IsNetworkGame()) {
    group->ClearOrderTargets();
    group->AddOrderTarget(id);
    group->GiveOrder(ORDER_ATTACK, LEVEL_PLAYER, static_cast<float>(WORLD_ID_TARGET_LIST), b, c);
    return;
  }
  group->AddTarget(id);
  group->GiveOrder(ORDER_ATTACK, LEVEL_PLAYER, static_cast<float>(id), b, c);
}

// This only records the target; the caller must follow it with OrderAttack, as WorldClickAt does.
// Unlike OrderGroupAttack, it does not clear earlier targets first.
void AddArmyAttackTarget(ArmeeDravonel* army, int32_t id) {
  if (!army) return;
  if (IsNetworkGame())
    army->AddOrderTarget(id);
  else
    army->AddTarget(id);
}

// The cases are tried in order and the first that fits ends the click: bad ground, a selectable
// unit, a hostile unit, beetles unloading, a door to block, then a plain move. Bad ground is
// refused before the picked unit is looked at, so a unit there cannot be selected or attacked.
void WorldClickAt(float gx, float gy, bool groundValid, GroupeDravonel* picked) {
  if (!groundValid) {
    PlayInterfaceSound(2);
    return;
  }
  if (picked && !picked->mort && picked->lpIcon) {
    IconeVolante* icon = picked->lpIcon;
    if (icon->CanBeSelected()) {
      ClearSelection();
      ObjetMonde* chosen = picked;
      // A member of an army selects the whole army. If its id leads to no army, the group itself
      // is selected.
      if (picked->iArmyID != WORLD_ID_NONE)
        if (ArmeeDravonel* army = GetArmyFromWorldId(picked->iArmyID)) chosen = army;
      if (chosen->lpIcon) SelectSingleIcon(chosen->lpIcon);
      C_SELECTION_LIGHTS::IncludeWorldObject(SELECTION_LIGHTS_SELECTED, chosen);
      return;
    }
    if (picked->HasKindFlag(KIND_PREY_PREDATOR)) RevealFromFog(picked);
    // The first selected object's camp stands for the whole selection. A unit allied to it that
    // cannot be selected falls through, and the click counts as one on the ground beneath.
    ObjetMonde* first = lpSelection ? SelectedObject(lpSelection->GetFirst()) : nullptr;
    if (lpSelection && !lpSelection->IsEmpty() && first && !CampsAllied(picked->Camp, first->Camp)) {
      PlayInterfaceSound(0);
      C_SELECTION_LIGHTS::IncludeWorldObject(SELECTION_LIGHTS_TARGET, picked);
      const int32_t id = picked->GetId();
      for (Controle* c = lpSelection->GetFirst(); c; c = lpSelection->GetNext(c)) {
        ObjetMonde* object = SelectedObject(c);
        if (!object) continue;
        GroupeDravonel* group = object->lpGroup;
        if (group && object->HasKindFlag(KIND_FIGHTERS) && object->Camp == CampJoueur) {
          OrderGroupAttack(group, id, 3.0f, 0);
          if (!IsNetworkGame()) group->AddTarget(id);
        } else if (object->lpArmy && object->HasKindFlag(KIND_ARMY) && object->Camp == CampJoueur) {
          // The target is recorded before the attack order is given.
          AddArmyAttackTarget(object->lpArmy, id);
          object->lpArmy->OrderAttack(id, 0);
        } else if (group && object->HasKindFlag(KIND_BEETLES)) {
          if (picked->IsEnemyOf(CampJoueur)) C_SELECTION_LIGHTS::IncludeWorldObject(SELECTION_LIGHTS_TARGET, picked);
          // The target's id travels in the argument that holds x in a move order.
          group->GiveOrder(ORDER_DROP_BURST, LEVEL_PLAYER, static_cast<float>(id), 0.0f, 0);
        }
      }
      return;
    }
  }
  // Reached for open ground and for units that were neither selected nor attacked; the sound plays
  // even with nothing selected.
  PlayInterfaceSound(3);
  if (!lpSelection) return;
  if (ihm && ihm->IsBeetlePick()) {
    // The loaded beetles set their loads down at the point.
    for (Controle* c = lpSelection->GetFirst(); c; c = lpSelection->GetNext(c)) {
      ObjetMonde* object = SelectedObject(c);
      auto* beetles =
          object && object->HasKindFlag(KIND_BEETLES) ? dynamic_cast<GroupOfBeetles*>(object->lpGroup) : nullptr;
      // Groups without a load get no order, and the point is not scattered. The return below keeps
      // this click from also moving the selection.
      if (beetles && beetles->IsCarrying()) beetles->GiveOrder(ORDER_UNLOAD, LEVEL_PLAYER, gx, gy, 0);
    }
    return;
  }
  if (ihm && ihm->IsBlockingPending()) {
    if (ObjetMonde* keepers = GetSoleSelectedWithKind(KIND_DOORKEEPERS)) {
      auto* group = dynamic_cast<GroupOfDoorkeepers*>(keepers->lpGroup);
      C_CORRIDOR_BLOCKING_MODE* blocking = group ? group->lpBlocking.get() : nullptr;
      // The door is looked for under the mouse on screen, not at the ground point. A miss gives no
      // order, yet the click still ends here, so the doorkeepers do not walk off.
      if (blocking && blocking->PickDoor(iMouseX, iMouseY))
        group->GiveOrder(ORDER_BLOCK_DOOR, LEVEL_PLAYER, static_cast<float>(blocking->GetDoorIndex()),
                         static_cast<float>(blocking->GetPlaceIndex()), 1);
      return;
    }
  }
  const int32_t n = lpSelection->GetCount();
  bool marker = false;
  for (Controle* c = lpSelection->GetFirst(); c; c = lpSelection->GetNext(c)) {
    ObjetMonde* object = SelectedObject(c);
    if (!object) continue;
    if (GroupeDravonel* group = object->lpGroup; group && object->HasKindFlag(KIND_GROUP)) {
      if (object->Camp != CampJoueur) continue;
      const int32_t dx = ScatterOf(n);
      const int32_t dy = ScatterOf(n);
      MarkMovedByPlayer(group);
      group->GiveOrder(ORDER_MOVE, LEVEL_PLAYER, gx + static_cast<float>(dx), gy + static_cast<float>(dy), 0);
      marker = true;
    } else if (ArmeeDravonel* army = object->lpArmy) {
      if (object->Camp == CampJoueur) army->OrderMove(gx, gy);
      marker = true;
    }
  }
  // One marker is shown however many units were ordered, at the clicked point itself rather than
  // at the scattered destinations.
  if (n > 0 && marker) PlaceDestinationMarker(gx, gy);
}

// A control under the mouse keeps the click from the world. Otherwise the current view decides how
// the ground is found, and WorldClickAt does the rest; states other than the anthill and surface
// views ignore the click.
void cInterfaceJeu::WorldClick(int32_t sx, int32_t sy) {
  if (ihm && ihm->HasHoveredControl()) return;
  if (GetCurrentState() == STATE_ANTHILL) {
    // Only the ground of the viewed anthill is picked: no unit in this view.
    C_AH_ANTHILL* anthill = ViewedAnthill();
    V3E_VECTOR point{0.0f, 0.0f, 0.0f, 0.0f};
    // PickGroundUnderCursor returns zero when it finds ground, hence the negation. On a miss the
    // point's coordinates do not matter, since WorldClickAt stops at the ground test.
    const bool picked = anthill && !lpTheAnthills->PickGroundUnderCursor(anthill, &point);
    WorldClickAt(point.x, point.y, picked, nullptr);
    return;
  }
  if (GetCurrentState() != STATE_SURFACE || !sol) return;
  float gx = 0.0f, gy = 0.0f;
  sol->PickGroundPoint(sx, sy, &gx, &gy);
  const int32_t unit = PickUnitAtScreenPoint(iMouseX, iMouseY);
  WorldClickAt(gx, gy, IsPointOnGroundInView(STATE_SURFACE, gx, gy, 0.0f), GetLiveGroup(unit));
}

namespace {

// The anthill view's part of the right click: the whole-anthill view picks a place to
// go to; otherwise, with nothing selected, the camera turns to a place under the mouse.
// True when the selection is to be kept.
bool AnthillRightClick() {
  if (lpCameraSarvekliere && lpCameraSarvekliere->iMode == CameraSarvekliere::MODE_WHOLE_ANTHILL) {
    if (C_AH_ANTHILL* anthill = ViewedAnthill()) anthill->PickMaxiMapPoint();
    return true;
  }
  // With something selected the camera stays put and false lets RightClick go on to clear the
  // selection; a further right click can then turn the camera.
  if (lpSelection && !lpSelection->IsEmpty()) return false;
  C_AH_ANTHILL* anthill = ViewedAnthill();
  V3E_VECTOR point{0.0f, 0.0f, 0.0f, 0.0f};
  if (!anthill || lpTheAnthills->PickGroundUnderCursor(anthill, &point)) return false;
  // The place lookup and the camera both take the point relative to the anthill's origin.
  const float local[4] = {point.x - anthill->OrigineAH[0], point.y - anthill->OrigineAH[1],
                          point.z - anthill->OrigineAH[2], 0.0f};
  const int32_t index = lpTheAnthills->GetPlaceIndexFromPos3D(local[0], local[1], local[2]);
  if (index < 0 || !anthill->GetPlace(index)) return false;
  CenterAnthillCameraOnDefaultPlace();
  lpCameraSarvekliere->LookAtPosition(local);
  // The visible places are worked out last, once both camera calls have been made.
  lpTheAnthills->ComputeVisiblePlaces(anthill);
  return false;
}

}  // namespace

void cInterfaceJeu::RightClick(int32_t, int32_t) {
  // The anthill part runs before the hovered-control test, and in the anthill view alone, as the
  // && stops short elsewhere.
  const bool keep = GetCurrentState() == STATE_ANTHILL && AnthillRightClick();
  if (ihm && ihm->HasHoveredControl()) return;
  // This pass must come before ClearSelection, while the selection can still be walked. It also
  // runs when the selection ends up being kept.
  if (lpSelection)
    for (Controle* c = lpSelection->GetFirst(); c; c = lpSelection->GetNext(c)) {
      ObjetMonde* object = SelectedObject(c);
      GroupeDravonel* group = object ? object->lpGroup : nullptr;
      if (group && object->HasKindFlag(KIND_FIGHTERS) && object->Camp == CampJoueur &&
          group->iArmyID != WORLD_ID_NONE && !group->bMovedByPlayer)
        if (group->lpIcon) group->lpIcon->MarkArmyMember();
    }
  if (lpArmeeManager) lpArmeeManager->iNbSelectedArmies = 0;
  if (ihm && ihm->bPatrolPlacing) {
    // The armed patrol button is switched off and the selection stays.
    ihm->bPatrolPlacing = 0;
    if (auto* button = dynamic_cast<Bouton*>(ihm->lpPatrolButton)) button->SetOff();
    return;
  }
  if (keep || (ihm && (ihm->lpRightPressed || ihm->bRightBand))) return;
  ClearSelection();
}

// Each own fighter group absorbs the next one after it in the selection. If a merge drops the
// absorbed entry, A, B, C goes: A takes B, the count falls from 3 to 2, the walk restarts, A takes
// C, and the last entry finds no partner.
void MergeSelectedGroups() {
  // The key merges only what the merge button could: not while it is hidden or masked.
  if (!ihm || !ihm->lpPushButton || !ihm->lpPushButton->IsUsable()) return;
  if (!lpSelection || lpSelection->IsEmpty()) return;
  auto ownFighters = [](Controle* c) -> GroupeDravonel* {
    ObjetMonde* object = SelectedObject(c);
    return object && object->lpGroup && object->HasKindFlag(KIND_FIGHTERS) && object->Camp == CampJoueur
               ? object->lpGroup
               : nullptr;
  };
  Controle* entry = lpSelection->GetFirst();
  while (entry) {
    const int32_t before = lpSelection->GetCount();
    if (GroupeDravonel* group = ownFighters(entry))
      for (Controle* other = lpSelection->GetNext(entry); other; other = lpSelection->GetNext(other))
        if (GroupeDravonel* merged = ownFighters(other)) {
          group->MergeWith(merged->GetId());
          break;
        }
    // A changed count means entries may be gone, so the walk restarts from the first instead of
    // stepping from one that may no longer be listed. An unchanged count moves on, which lets the
    // loop end.
    entry = lpSelection->GetCount() != before ? lpSelection->GetFirst() : lpSelection->GetNext(entry);
  }
  // The event goes out once per call, whether or not two groups were found to merge.
  if (lpSender) {
    S_EVENEMENTSENT event{SENDER_EVENT_ID(0, 2), 0, 0};
    lpSender->Send(&event);
  }
}

// For the surface z is ignored. Any other view value is tested against the viewed anthill, where
// the point must fall in a place that is built; a negative index means no place.
bool IsPointOnGroundInView(int32_t view, float x, float y, float z) {
  if (view == STATE_SURFACE) return sol && sol->IsFreeGround(x, y);
  const C_AH_ANTHILL* anthill = ViewedAnthill();
  if (!anthill) return false;
  const int32_t index = lpTheAnthills->GetPlaceIndexFromPos3D(x - anthill->OrigineAH[0], y - anthill->OrigineAH[1],
                                                              z - anthill->OrigineAH[2]);
  return index >= 0 && anthill->GetBuiltPlace(index) != nullptr;
}

void OnScreenZoneEvent(INPUT_EVENT* e) {
  if (!ihm) return;
  // Code 3 has no case and is ignored with any unknown code. The button handlers are passed no
  // coordinates, unlike the block editor.
  switch (e->iEvent) {
    case 0: SetMousePosition(e->x, e->y); break;
    case 1:
      // The block editor takes the left press for itself: the block under the cursor
      // is replaced, nothing is selected.
      if (lpMapModifs && lpMapModifs->bEdit)
        lpMapModifs->ApplyAtCursor(e->x, e->y);
      else
        ihm->OnLButtonDown();
      break;
    case 2: ihm->OnRButtonDown(); break;
    case 4: ihm->OnLButtonUp(); break;
    case 5: ihm->OnRButtonUp(); break;
    case 6: ihm->OnMiddleButtonUp(); break;
    case 7: ihm->OnDoubleClick(); break;
    default: break;
  }
}

void OnScreenEdgeZone(INPUT_EVENT* e) {
  // Zones 0 to 3 and the arrow keys' actions: left, right, up, down. Leaving a zone and
  // releasing a key stop what entering and pressing started.
  const int32_t side = e->iIndex;
  // Other indices are dropped here, because the tests below treat anything from 2 up as vertical.
  if (side < 0 || side > 3) return;
  // In iKind, bit 2 marks a release or a leave, and bit 1 marks the mouse as opposed to a key.
  const bool release = (e->iKind & 2) != 0;
  if (GetCurrentState() == STATE_SURFACE) {
    if (!lpCameraSarvek) return;
    // The mouse drawing a band stays clear of the edges' scrolling; the keys do not.
    if ((e->iKind & 1) && ihm && (ihm->bLeftBand || ihm->bRightBand)) return;
    // Only a start takes the camera over; a release merely sets the speed to zero.
    if (!release) PlayerTakesTheCamera();
    const float step = lpCameraSarvek->OUTCAM_SCROLL_SPEED;
    // Left and down are negative, right and up positive. With a step of 40, side 3 sets the Y
    // speed to -40, and its release sets it to 0.
    const float sign = side == 0 || side == 3 ? -1.0f : 1.0f;
    if (side < 2)
      lpCameraSarvek->SetScrollSpeedX(release ? 0.0f : sign * step);
    else
      lpCameraSarvek->SetScrollSpeedY(release ? 0.0f : sign * step);
    return;
  }
  if (GetCurrentState() != STATE_ANTHILL || !lpCameraSarvekliere) return;
  CameraSarvekliere* camera = lpCameraSarvekliere;
  // The signs match the surface view, but left and right turn the camera while up and down zoom
  // it.
  const float sign = side == 0 || side == 3 ? -1.0f : 1.0f;
  if (side < 2)
    camera->SetRotationSpeed(release ? 0.0f : sign * camera->AH_ROT_LIN_SPEED);
  else
    camera->SetZoomSpeed(release ? 0.0f : sign * camera->AH_ZOOMSPEED);
}
