/*
 * Keeps the ordered list of selected icons together with what hangs on it: the change event, the
 * flash, the sound, the count of selected armies and the ground marker. SelectIcon adds through
 * C_SELECTION::Add and applies the rest only when Add accepts; ClearSelection and
 * Ihm::ForgetControl take the count and marker back along with the entries. The queries walk the
 * same list and resolve each icon to its world object. Stored selections hold world ids instead of
 * pointers, so Recall looks each object up again.
 */
#include "ui/Selection.h"

#include "core/Sender.h"
#include "sound/SoundKernel.h"
#include "ui/GroundSelect.h"
#include "ui/IconeVolante.h"
#include "ui/Ihm.h"
#include "ui/SelectionLights.h"
#include "world/ArmeeDravonel.h"
#include "world/ArmeeManager.h"
#include "world/GroupOfBeetles.h"
#include "world/GroupeDravonel.h"
#include "world/TheCamps.h"

C_SELECTION* lpSelection = nullptr;
cGroupSelection* lpGroupSelection = nullptr;

namespace {

void SendSelectionChanged() {
  if (!lpSender) return;
  S_EVENEMENTSENT event{SENDER_EVENT_ID(0, SELECTION_CHANGED_EVENT), 0, 0};
  lpSender->Send(&event);
}

// An x equal to this value means that there is no centre to wander around; y and the radius then
// mean nothing.
const float kNoCentre = -32768.0f;

// The wander state, centre and radius of a group, or of an army and its first group.
struct WANDER {
  int32_t state = 0;
  float x = kNoCentre, y = 0.0f, radius = 0.0f;
};

// False means that there was nothing to read. True does not promise a centre: an army without a
// first group leaves x at kNoCentre, so callers must also ask Wanders.
bool WanderOf(ObjetMonde* object, WANDER* out) {
  GroupeDravonel* group = object->lpGroup;
  if (ArmeeDravonel* army = object->lpArmy) {
    if (!lpArmeeManager) return false;
    // For an army the state comes from the army itself, while the centre and radius below come
    // from its group 0.
    out->state = army->StatusCapitaine;
    group = army->GetGroup(0);
    if (!group) return true;
  } else {
    if (!group) return false;
    out->state = group->iState;
  }
  out->x = group->WanderCentre[0];
  out->y = group->WanderCentre[1];
  out->radius = group->fWanderRadius;
  return true;
}

bool Wanders(const WANDER& w) { return (w.state == STATE_WANDER || w.state == STATE_HOLD) && w.x != kNoCentre; }

void PlaceGroundSelect(const WANDER& w, int32_t id) {
  // The old marker is closed before the pointer is overwritten, so that one marker stands at a
  // time. The bound id lets ForgetControl tell whether the marker belongs to the object that
  // leaves.
  ClosePackGroundSelection();
  lpGroundSelect = new cGroundSelect(w.x, w.y, w.radius);
  lpGroundSelect->iBoundObject = id;
}

void PlaySelectionSound(int32_t sound) {
  // A negative number means that the object has no selection sound.
  if (sound >= 0 && lpSoundKernel) lpSoundKernel->PlaySound(sound, 0);
}

bool IsCarrying(ObjetMonde* beetles) {
  // The cast gives null for an object without a group as well as for a group of another kind; both
  // count as not carrying.
  const auto* group = dynamic_cast<GroupOfBeetles*>(beetles->lpGroup);
  return group && group->IsCarrying();
}

}  // namespace

// ---------------------------------------------------------------------------------
// The container

int32_t C_SELECTION::Add(Controle* control) {
  IconeVolante* icon = dynamic_cast<IconeVolante*>(control);
  // Both the icon's own flag and the list are checked, so an icon cannot get in twice even if the
  // two disagree. The limit test protects Entries from a write past its end.
  if (!icon || icon->IsSelected() || !icon->CanBeSelected() || Contains(icon) || iCount >= MAX_SELECTED) return 0;
  Entries[iCount++] = icon;
  icon->Select();
  // Sent last, when the entry, the count and the icon's flag already agree.
  SendSelectionChanged();
  return 1;
}

int32_t C_SELECTION::Remove(Controle* control) {
  if (!control || !control->IsSelected()) return 0;
  for (int32_t i = 0; i < iCount; ++i) {
    if (Entries[i] != control) continue;
    // The later entries move down one place to keep the selection order: removing B from A, B, C
    // leaves A, C, a count of 2 and a null third entry.
    for (int32_t j = i; j + 1 < iCount; ++j) Entries[j] = Entries[j + 1];
    Entries[--iCount] = nullptr;
    control->Unselect();
    SendSelectionChanged();
    return 1;
  }
  return 0;
}

void C_SELECTION::Clear() {
  for (int32_t i = 0; i < iCount; ++i) {
    Entries[i]->Unselect();
    Entries[i] = nullptr;
  }
  iCount = 0;
  // One event stands for the whole clearing, however many entries there were.
  SendSelectionChanged();
}

// The entry is searched for again at each step. A loop that removes its current entry and then
// asks for the next gets null and ends early.
Controle* C_SELECTION::GetNext(const Controle* entry) const {
  for (int32_t i = 0; i + 1 < iCount; ++i)
    if (Entries[i] == entry) return Entries[i + 1];
  return nullptr;
}

bool C_SELECTION::Contains(const Controle* control) const {
  for (int32_t i = 0; i < iCount; ++i)
    if (Entries[i] == control) return true;
  return false;
}

void C_SELECTION_InitPack() {
  // An earlier selection is deleted without unselecting its icons or sending the event; the new
  // one starts empty.
  delete lpSelection;
  lpSelection = new C_SELECTION;
}

void C_SELECTION_ClosePack() {
  delete lpSelection;
  lpSelection = nullptr;
}

// ---------------------------------------------------------------------------------
// Selecting and forgetting

ObjetMonde* SelectedObject(const Controle* control) {
  const IconeVolante* icon = dynamic_cast<const IconeVolante*>(control);
  return icon ? dynamic_cast<ObjetMonde*>(icon->lpObject) : nullptr;
}

void SelectIcon(Controle* control) {
  IconeVolante* icon = dynamic_cast<IconeVolante*>(control);
  if (!icon || !lpSelection) return;
  if (icon->lpObject && !icon->lpObject->IsIconShown()) return;
  // Everything below happens only for a newly added icon. Without this return, selecting the same
  // army again would count it twice.
  if (!lpSelection->Add(icon)) return;
  ObjetMonde* object = SelectedObject(icon);
  if (!object) return;
  C_SELECTION_LIGHTS::IncludeWorldObject(0, object);
  PlaySelectionSound(object->GetSelectionSound());
  if (object->lpArmy) {
    if (!lpArmeeManager) return;
    // ForgetControl takes this back by one, and ClearSelection by setting the count to 0.
    ++lpArmeeManager->iNbSelectedArmies;
  }
  WANDER w;
  // The marker follows the latest selected object that wanders; selecting one that does not leaves
  // the present marker in place.
  if (WanderOf(object, &w) && Wanders(w)) PlaceGroundSelect(w, object->GetId());
}

void SelectSingleIcon(Controle* control) {
  ClearSelection();
  SelectIcon(control);
}

void ClearSelection() {
  if (lpArmeeManager) lpArmeeManager->iNbSelectedArmies = 0;
  if (lpSelection) lpSelection->Clear();
  ClosePackGroundSelection();
}

void RefreshGroundSelectFromSelection() {
  if (!lpSelection || lpSelection->IsEmpty()) return;
  for (Controle* c = lpSelection->GetFirst(); c; c = lpSelection->GetNext(c)) {
    ObjetMonde* object = SelectedObject(c);
    WANDER w;
    if (!object || !WanderOf(object, &w) || !Wanders(w)) continue;
    PlaceGroundSelect(w, object->GetId());
    return;
  }
  ClosePackGroundSelection();
}

void Ihm::ForgetControl(Controle* control) {
  if (!control) return;
  // The removal comes first so that the refresh below cannot pick the departing icon again. Its
  // result also guards the army count, which must drop only for an icon that was selected.
  const bool wasSelected = lpSelection && lpSelection->Remove(control);
  if (wasSelected && lpArmeeManager)
    if (ObjetMonde* object = SelectedObject(control)) {
      if (lpGroundSelect && lpGroundSelect->iBoundObject == object->GetId()) RefreshGroundSelectFromSelection();
      if (object->lpArmy) --lpArmeeManager->iNbSelectedArmies;
    }
  // These pointers are cleared even when the control was not selected, so that the interface keeps
  // no reference to it.
  if (lpHovered == control) lpHovered = nullptr;
  if (lpPressed == control) lpPressed = nullptr;
  if (lpRightPressed == control) lpRightPressed = nullptr;
  if (lpInfoControl == control) lpInfoControl = nullptr;
}

// ---------------------------------------------------------------------------------
// Queries

ObjetMonde* GetSoleSelectedWithKind(int32_t bit) {
  // Exactly one entry is required: two selected icons give null even if only one of them has the
  // kind.
  if (!lpSelection || lpSelection->GetCount() != 1) return nullptr;
  ObjetMonde* object = SelectedObject(lpSelection->GetFirst());
  return object && object->HasKindFlag(bit) ? object : nullptr;
}

void CountSelectedBeetles(int32_t* count, int32_t* carrying) {
  *count = 0;
  *carrying = 0;
  if (!lpSelection) return;
  for (Controle* c = lpSelection->GetFirst(); c; c = lpSelection->GetNext(c)) {
    ObjetMonde* object = SelectedObject(c);
    if (!object || !object->HasKindFlag(KIND_BEETLES)) continue;
    ++*count;
    // Carrying is a part of the count, not an addition to it: three selected beetle objects, one
    // of them carrying, give 3 and 1.
    if (IsCarrying(object)) ++*carrying;
  }
}

bool IsOwnArmySelected() {
  if (!lpSelection) return false;
  for (Controle* c = lpSelection->GetFirst(); c; c = lpSelection->GetNext(c))
    if (ObjetMonde* object = SelectedObject(c))
      if (object->lpArmy && object->Camp == CampJoueur) return true;
  return false;
}

bool HasOwnFighterGroupsSelected(int32_t n, bool skipBloodLust) {
  if (!lpSelection) return false;
  int32_t found = 0;
  for (Controle* c = lpSelection->GetFirst(); c; c = lpSelection->GetNext(c)) {
    ObjetMonde* object = SelectedObject(c);
    GroupeDravonel* group = object ? object->lpGroup : nullptr;
    if (!group || !object->HasKindFlag(KIND_FIGHTERS) || object->Camp != CampJoueur) continue;
    if (skipBloodLust && group->bIsInBloodLust) continue;
    // The test follows the increment, so even an n of 0 needs one matching group to return true.
    if (++found >= n) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------
// The stored selections

cGroupSelection::cGroupSelection() {
  // -1 marks an empty entry; Recall skips every negative id.
  for (auto& selection : Ids)
    for (int32_t& id : selection) id = -1;
}

void cGroupSelection::Clear(int32_t n) {
  if (n < 0 || n >= NB_SELECTIONS) return;
  for (int32_t& id : Ids[n]) id = -1;
}

void cGroupSelection::Store(int32_t n) {
  if (n < 0 || n >= NB_SELECTIONS) return;
  // Emptied first, so that a shorter selection leaves no ids of the previous one behind it.
  Clear(n);
  if (!lpSelection) return;
  int32_t i = 0;
  // The index advances even for an icon without a world object: three entries, the second without
  // an object, are stored as id, -1, id.
  for (Controle* c = lpSelection->GetFirst(); c && i < NB_ENTRIES; c = lpSelection->GetNext(c), ++i)
    if (ObjetMonde* object = SelectedObject(c)) Ids[n][i] = object->GetId();
}

void cGroupSelection::Recall(int32_t n) {
  if (n < 0 || n >= NB_SELECTIONS) return;
  for (int32_t id : Ids[n]) {
    if (id < 0) continue;
    ObjetMonde* object = GetObjetMonde(id);
    // An id whose object or icon is gone is passed over but stays stored.
    if (!object || !object->lpIcon) continue;
    // Add refuses an icon that is already selected, so it is forgotten first; it then goes to the
    // end of the list, with its flash and sound again. The rest of the current selection is kept,
    // so a caller that wants only the stored one must clear first.
    if (ihm) ihm->ForgetControl(object->lpIcon);
    SelectIcon(object->lpIcon);
  }
}

void cGroupSelection::RemoveGroup(int32_t id) {
  for (auto& selection : Ids)
    for (int32_t& entry : selection)
      if (entry == id) entry = -1;
}

void InitPackGroupSelection() {
  delete lpGroupSelection;
  lpGroupSelection = new cGroupSelection;
}

void ClosePackGroupSelection() {
  delete lpGroupSelection;
  lpGroupSelection = nullptr;
}
