/*
 * Fills rows of FonctionTable with the hooks that drive the control panel's order buttons. A row's
 * init hooks set the button's first visibility, may record it in ihm and attach its press
 * callback; its refresh hook, where it has one, later shows, hides or resets the button from the
 * selection. Toggle callbacks ask IsOn which way the button went, since one event serves both
 * directions. Switching on patrol, beetle or blocking sets a mode in ihm instead of giving an
 * order here.
 */
#include "ui/OrderButtons.h"

#include "anthill/Anthill.h"
#include "anthill/TheAnthills.h"
#include "core/GameState.h"
#include "frontend/MenuPreferences.h"
#include "net/Reseau.h"
#include "sound/SoundKernel.h"
#include "ui/Bouton.h"
#include "ui/ControlManager.h"
#include "ui/GroundSelect.h"
#include "ui/Ihm.h"
#include "ui/InterfaceJeu.h"
#include "ui/KeyActionTable.h"
#include "ui/MessageWindow.h"
#include "ui/Selection.h"
#include "ui/TabControl.h"
#include "world/CodedAction.h"
#include "world/GroupOfDoorkeepers.h"
#include "world/GroupeDravonel.h"
#include "world/IconizedObject.h"
#include "world/TheCamps.h"

namespace {

// These values index FonctionTable directly, so changing one moves that button's hooks to another
// row.
enum {
  PATROL_ROW = 0,
  ARMY_ROW = 1,
  MERGE_ROW = 2,
  BEETLE_ROW = 25,
  BLOCKING_ROW = 28,
  WORKERS_INDOORS_ROW = 29,
  BLOOD_LUST_ROW = 30,
  WHOLE_MAP_ROW = 32,
  DIARY_ROW = 33,
};

bool SelectionEmpty() { return !lpSelection || lpSelection->IsEmpty(); }
// Null for a control that is not a Bouton: IsOn then answers false, and SetOn and SetOff do
// nothing.
Bouton* AsBouton(Controle* c) { return dynamic_cast<Bouton*>(c); }
bool IsOn(Controle* c) {
  const Bouton* b = AsBouton(c);
  return b && b->IsOn();
}
void SetOn(Controle* c) {
  if (Bouton* b = AsBouton(c)) b->SetOn();
}
void SetOff(Controle* c) {
  if (Bouton* b = AsBouton(c)) b->SetOff();
}
Minimap* WholeMap() { return InterfaceJeu ? &InterfaceJeu->MiniMap : nullptr; }

// The buttons start hidden until the selection calls for them; some are recorded by
// the root, which reaches them from its own gestures.
void InitHidden(C_CONTROL_MANAGER* m) { m->GetOwner()->Hide(); }
void InitPatrol(C_CONTROL_MANAGER* m) {
  InitHidden(m);
  if (ihm) ihm->lpPatrolButton = m->GetOwner();
}
void InitMerge(C_CONTROL_MANAGER* m) {
  InitHidden(m);
  if (ihm) ihm->lpPushButton = m->GetOwner();
}
void InitBeetle(C_CONTROL_MANAGER* m) {
  InitHidden(m);
  if (ihm) ihm->SetBeetleButton(m->GetOwner());
}
void InitBlocking(C_CONTROL_MANAGER* m) {
  InitHidden(m);
  if (ihm) ihm->SetBlockingButton(m->GetOwner());
}
void InitShown(C_CONTROL_MANAGER* m) { m->GetOwner()->Show(); }
void InitWholeMap(C_CONTROL_MANAGER* m) {
  if (ihm) ihm->lpViewButton = m->GetOwner();
}

// Event 10: the button was pressed (or released, for a toggle).
void PatrolPressed(Controle* owner) {
  if (!ihm) return;
  if (IsOn(owner)) {
    ihm->bPatrolPlacing = 1;
  } else {
    ihm->bPatrolPlacing = 0;
    // Leaving the patrol mode also closes the ground selection, so no half-made pick stays behind.
    ClosePackGroundSelection();
  }
}

void MergePressed(Controle*) { MergeSelectedGroups(); }

void BeetlePressed(Controle* owner) {
  if (!ihm) return;
  if (IsOn(owner))
    ihm->SetBeetlePick();
  else
    ihm->ClearBeetlePick();
}

// The selected doorkeepers that hold a door free it: the order goes through the
// group's order path, so that a network game sends it to every peer.
void FreeSelectedDoors() {
  // With no selection c starts null and the loop ends before lpSelection is used.
  for (Controle* c = lpSelection ? lpSelection->GetFirst() : nullptr; c; c = lpSelection->GetNext(c)) {
    ObjetMonde* object = SelectedObject(c);
    if (object && object->lpGroup && object->HasKindFlag(KIND_DOORKEEPERS))
      object->lpGroup->GiveOrder(ORDER_FREE_DOOR, LEVEL_PLAYER, 0.0f, 0.0f, 1);
  }
}

void BlockingPressed(Controle* owner) {
  if (!ihm) return;
  if (IsOn(owner)) {
    ihm->SetBlockingPending();
  } else if (ihm->IsBlockingPending()) {
    ihm->ClearBlockingPending();
  } else {
    FreeSelectedDoors();
  }
}

void WorkersIndoorsPressed(Controle* owner) {
  C_AH_ANTHILL* anthill = PlayerAnthill();
  // The order acts directly on the anthill object and is refused outside a solo game.
  if (!IsSoloGame() || !anthill) return;
  if (IsOn(owner)) {
    if (lpSoundKernel) lpSoundKernel->PlaySound(WORKERS_INDOORS_SOUND, 0);
    anthill->KeepWorkersInAnthill();
  } else {
    anthill->LetWorkersOut();
  }
}

void BloodLustPressed(Controle*) { StartBloodLustOfSelection(); }

void WholeMapPressed(Controle* owner) {
  if (!ihm) return;
  Minimap* map = WholeMap();
  const int state = GetCurrentState();
  if (ihm->bSwitchingView) {
    // The view changes under the button: it shows whether the map stays pinned.
    if (state != STATE_SURFACE && map && map->bWholeMapPinned)
      SetOn(owner);
    else
      SetOff(owner);
    // Returning here keeps the view change itself from flipping the pin below.
    return;
  }
  if (state == STATE_SURFACE) {
    if (!map) return;
    map->bWholeMapPinned = map->bWholeMapPinned ? 0 : 1;
    // The map stays whole while it is pinned or Shift is held, so unpinning with Shift down leaves
    // bWholeMap at 1.
    map->bWholeMap = map->bWholeMapPinned || bShiftKeyDown ? 1 : 0;
  } else if (state == STATE_ANTHILL && Ihm::GetCurrentAnthill() == CampJoueur && PlayerAnthill()) {
    if (IsOn(owner))
      PlayerAnthill()->EnterMaxiMapView(bMiniatureRooms != 0);
    else
      PlayerAnthill()->CenterCameraOnPlace(-1);
  }
}

void DiaryPressed(Controle* owner) {
  auto* window = dynamic_cast<C_WINDOW_MESSAGE*>(ihm ? ihm->FindByName("windowmsg") : nullptr);
  if (!window) return;
  if (IsOn(owner)) {
    // The window is unmasked before it opens and, the other way, closed before it is masked.
    window->Unmask();
    window->Open();
  } else {
    if (window->bOpen) window->Close();
    window->Mask();
  }
}

// The callback is a template argument because InitB receives nothing but the manager; each
// instance is a plain function that fits the hook.
template <CONTROL_EVENT_CALLBACK PRESSED>
void InitPressed(C_CONTROL_MANAGER* m) {
  // Eleven slots give the indices 0 to 10, the last being the pressed event.
  m->AllocEvents(11);
  m->SetEvent(CONTROL_EVENT_PRESSED, PRESSED);
}

// Refreshes: the buttons follow the selection.
void ShowIf(Controle* owner, bool shown) {
  if (shown)
    owner->Show();
  else
    owner->Hide();
}

void RefreshPatrol(Controle* owner) { ShowIf(owner, !SelectionEmpty() && GetCurrentState() == STATE_SURFACE); }

void RefreshArmy(Controle* owner) {
  // The army test comes first: a selected army shows the button on, and only without one can
  // fighter groups show it off.
  if (IsOwnArmySelected()) {
    owner->Show();
    SetOn(owner);
  } else if (HasOwnFighterGroupsSelected(2, true)) {
    owner->Show();
    SetOff(owner);
  } else {
    owner->Hide();
  }
}

bool CanMergeSomePair() {
  for (Controle* c = lpSelection ? lpSelection->GetFirst() : nullptr; c; c = lpSelection->GetNext(c)) {
    ObjetMonde* first = SelectedObject(c);
    if (!first || !first->lpGroup) continue;
    // Starting after c tests each pair once, and only from the earlier group towards the later:
    // three groups give three questions at most.
    for (Controle* d = lpSelection->GetNext(c); d; d = lpSelection->GetNext(d)) {
      ObjetMonde* second = SelectedObject(d);
      if (second && second->lpGroup && first->lpGroup->CanMergeWith(second->lpGroup->GetId())) return true;
    }
  }
  return false;
}

void RefreshMerge(Controle* owner) {
  if (CanMergeSomePair()) {
    owner->Show();
    // The button is drawn released again, ready for another merge.
    if (auto* push = dynamic_cast<BoutonPoussoir*>(owner)) push->ClearPressed();
  } else {
    owner->Hide();
  }
}

void RefreshBeetle(Controle* owner) {
  int32_t beetles = 0, carrying = 0;
  CountSelectedBeetles(&beetles, &carrying);
  // The whole selection must be beetles and at least one must carry something. Three selected
  // beetles with one carrying show the button; two beetles and another object hide it and drop the
  // pending pick.
  if (beetles > 0 && lpSelection && beetles == lpSelection->GetCount() && carrying > 0) {
    owner->Show();
    SetOff(owner);
  } else {
    owner->Hide();
    if (ihm) ihm->ClearBeetlePick();
  }
}

bool IsBlockingDoor(const ObjetMonde* object) {
  // The object must not be null, but its group may be: the cast then gives null and the answer is
  // false.
  const auto* doorkeepers = dynamic_cast<const GroupOfDoorkeepers*>(object->lpGroup);
  return doorkeepers && doorkeepers->lpBlocking && doorkeepers->lpBlocking->IsActive();
}

void RefreshBlocking(Controle* owner) {
  if (SelectionEmpty()) {
    owner->Hide();
    if (ihm) ihm->ClearBlockingPending();
    return;
  }
  int32_t doorkeepers = 0, blocking = 0;
  for (Controle* c = lpSelection->GetFirst(); c; c = lpSelection->GetNext(c)) {
    const ObjetMonde* object = SelectedObject(c);
    // A single object that is not a doorkeeper group hides the button at once, whatever the others
    // are.
    if (!object || !object->lpGroup || !object->HasKindFlag(KIND_DOORKEEPERS)) {
      owner->Hide();
      return;
    }
    ++doorkeepers;
    if (IsBlockingDoor(object)) ++blocking;
  }
  // Three doorkeepers all blocking show the button on, so that a press frees them. A lone one not
  // blocking shows it off, ready to block. Two with one blocking hide it, as no single state fits
  // both.
  if (blocking == doorkeepers) {
    owner->Show();
    SetOn(owner);
    if (ihm) ihm->SwitchTab(0);
  } else if (doorkeepers == 1) {
    owner->Show();
    SetOff(owner);
    if (ihm) ihm->SwitchTab(0);
  } else {
    owner->Hide();
  }
}

void RefreshBloodLust(Controle* owner) {
  if (!SelectionEmpty()) {
    owner->Show();
    return;
  }
  // Released before it is hidden, so that it does not reappear pressed with the next selection.
  if (auto* push = dynamic_cast<BoutonPoussoir*>(owner)) push->ClearPressed();
  owner->Hide();
}

void Install(int32_t row, CONTROL_MANAGER_HOOK initA, CONTROL_MANAGER_HOOK initB, CONTROL_REFRESH_HOOK refresh) {
  FonctionTable[row].InitA = initA;
  FonctionTable[row].InitB = initB;
  FonctionTable[row].Refresh = refresh;
}

}  // namespace

void InstallOrderButtonRows() {
  Install(PATROL_ROW, InitPatrol, InitPressed<PatrolPressed>, RefreshPatrol);
  // The row's own InitB is passed back in, so the press hook already in the table survives.
  Install(ARMY_ROW, InitHidden, FonctionTable[ARMY_ROW].InitB, RefreshArmy);
  Install(MERGE_ROW, InitMerge, InitPressed<MergePressed>, RefreshMerge);
  Install(BEETLE_ROW, InitBeetle, InitPressed<BeetlePressed>, RefreshBeetle);
  Install(BLOCKING_ROW, InitBlocking, InitPressed<BlockingPressed>, RefreshBlocking);
  // No refresh: this button does not depend on the selection.
  Install(WORKERS_INDOORS_ROW, InitShown, InitPressed<WorkersIndoorsPressed>, nullptr);
  Install(BLOOD_LUST_ROW, InitHidden, InitPressed<BloodLustPressed>, RefreshBloodLust);
  Install(WHOLE_MAP_ROW, InitWholeMap, InitPressed<WholeMapPressed>, nullptr);
  // Only InitB is set; the row's other hooks keep what the table holds.
  FonctionTable[DIARY_ROW].InitB = InitPressed<DiaryPressed>;
}
