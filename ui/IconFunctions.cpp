/*
 * Gives each kind of icon that floats over a game object its behaviour: what a click, a hover, a
 * drag and a redraw do to it. InstallIconFunctionRows writes the hooks into FonctionTable, and
 * IconInitB later finds the control's row and registers its callbacks. The handlers share the
 * selection, the pressed control and drag state held by ihm, and the cursor shape. A left press
 * selects an icon or only highlights it as a target; the release then looks up a ClickAction or
 * gives an order and clears the highlight. Draw callbacks refresh the icon's place and frame
 * before the pictures go out, so the interface still has them when nothing is drawn.
 */
#include "ui/IconFunctions.h"

#include "anthill/Anthill.h"
#include "anthill/Room.h"
#include "anthill/RoomOfGourds.h"
#include "anthill/RoomOfQueen.h"
#include "anthill/RoomOfStock.h"
#include "anthill/TheAnthills.h"
#include "core/GameState.h"
#include "platform/display/V3a.h"
#include "render/CameraSarvek.h"
#include "render/CameraSarvekliere.h"
#include "render/Sprite.h"
#include "sound/SoundKernel.h"
#include "surface/Niveau.h"
#include "surface/ZoneRessource.h"
#include "ui/CartridgeControl.h"
#include "ui/ControlManager.h"
#include "ui/IconeVolante.h"
#include "ui/IconsAssociations.h"
#include "ui/Ihm.h"
#include "ui/IhmControles.h"
#include "ui/InterfaceJeu.h"
#include "ui/Messages.h"
#include "ui/Selection.h"
#include "ui/TabControl.h"
#include "world/GroupOfBeetles.h"
#include "world/GroupOfWorkers.h"
#include "world/GroupeDravonel.h"
#include "world/LocatedObject.h"
#include "world/TheCamps.h"

// Cursor shape to put back when the mouse leaves a queen room's icon. RoomMouseEnter stores it,
// RoomMouseLeave restores it and returns it to -1, which means nothing is saved.
int32_t iRoomIconSavedShape = -1;

namespace {

// The designation caste: its groups are acted on by the selection, not selected.
const int32_t DESIGNATED_CASTE = 22;
// The order that sends a princess to a queen room.
const int32_t ORDER_BECOME_QUEEN = 33;
// The job picture of a worker group without a job.
const int32_t NO_JOB_PICTURE = 10;
// The camp whose background frames the queen icons use.
const int32_t QUEEN_BACKGROUND_CAMP = 4;

// ---------------------------------------------------------------------------------
// What the rows read

IconeVolante* IconOf(Controle* c) { return dynamic_cast<IconeVolante*>(c); }

// Reads the object's Camp field directly, so it fits groups, armies and workers. For anthills and
// rooms compare CampOf with CampJoueur instead.
bool IsOwn(const C_ICONIZED_OBJECT* o) { return o->Camp == CampJoueur; }

// The camp of an object: anthills and their rooms keep theirs apart.
int32_t CampOf(const C_ICONIZED_OBJECT* o) {
  if (const auto* anthill = dynamic_cast<const C_AH_ANTHILL*>(o)) return anthill->iCamp;
  if (const auto* room = dynamic_cast<const C_AH_ROOM*>(o)) return room->iIconCamp;
  return o->Camp;
}

// A selection object that does not exist counts as an empty one, so callers need no null test of
// their own.
bool IsEmptySelection() { return !lpSelection || lpSelection->IsEmpty(); }

// The object of the selection's first icon; null for an empty selection.
C_ICONIZED_OBJECT* FirstSelected() {
  // The cast gives null both for a null first control and for one that is not a flying icon, so
  // callers must test the result in either case.
  const IconeVolante* first = lpSelection ? dynamic_cast<const IconeVolante*>(lpSelection->GetFirst()) : nullptr;
  return first ? first->lpObject : nullptr;
}

bool IsPressed(const IconeVolante* icon) { return ihm && ihm->GetPressedControl() == icon; }
bool IsDragging() { return ihm && ihm->IsDragging(); }
bool AddKeyDown() { return bShiftKeyDown != 0; }

// Every selected icon's object is a beetle group (true for an empty selection).
bool AllSelectedAreBeetles() {
  // Compares the number of beetle groups with the size of the selection. The carrying count is
  // filled only because the call wants both; it is not used here.
  int32_t beetles = 0, carrying = 0;
  CountSelectedBeetles(&beetles, &carrying);
  return beetles == (lpSelection ? lpSelection->GetCount() : 0);
}

// Accepts null, so the result of GetSoleSelectedWithKind can be passed straight in.
GroupOfBeetles* BeetlesOf(const C_ICONIZED_OBJECT* o) {
  return o && o->HasKindFlag(KIND_BEETLES) ? dynamic_cast<GroupOfBeetles*>(o->lpGroup) : nullptr;
}

// The selected beetle group, alone in the selection, that is free and can carry the object.
GroupOfBeetles* FreeCarrierFor(const C_ICONIZED_OBJECT* o) {
  // The object must not be null, as its group is read here. Press, release, enter and leave each
  // ask again instead of keeping the answer, because the selection or the load may change between
  // two events.
  GroupOfBeetles* beetles = BeetlesOf(GetSoleSelectedWithKind(KIND_BEETLES));
  return beetles && !beetles->IsCarrying() && beetles->CanCarry(o->lpGroup) ? beetles : nullptr;
}

// A beetle group carrying a burst group.
bool IsBurstCarrier(const C_ICONIZED_OBJECT* o) {
  const GroupOfBeetles* beetles = BeetlesOf(o);
  // The load is known only by its ID and is looked up at each call. When the lookup gives null the
  // beetles count as not carrying a burst group.
  const GroupeDravonel* load = beetles && beetles->IsCarrying() ? GetLiveGroup(beetles->iCarriedGroupID) : nullptr;
  return load && load->HasKindFlag(KIND_BURST);
}

bool IsCarryingBeetles(const C_ICONIZED_OBJECT* o) {
  const GroupOfBeetles* beetles = BeetlesOf(o);
  return beetles && beetles->IsCarrying();
}

bool IsDesignatedCasteGroup(const C_ICONIZED_OBJECT* o) { return o->lpGroup && o->lpGroup->iCaste == DESIGNATED_CASTE; }

// A group of the designation caste, pressed without the key while other objects are
// selected: it is designated, not selected.
bool IsDesignationCase(const IconeVolante* icon) {
  const C_ICONIZED_OBJECT* o = icon->lpObject;
  const C_ICONIZED_OBJECT* first = FirstSelected();
  // Holding the add key turns this off, so such a group can still be added to the selection. An
  // icon that is already selected, or is itself the first selected, is no target either.
  return IsDesignatedCasteGroup(o) && !icon->IsSelected() && !AddKeyDown() && first && first != o;
}

// Mouse enter and mouse leave both call this during a drag, so the two cancel out: an unlit icon
// lights up on enter and goes dark again on leave, while a lit one does the reverse.
void Toggle(IconeVolante* icon) {
  if (icon->IsHighlighted())
    icon->Unhighlight();
  else
    icon->Highlight();
}

// Drops a highlight that only marked a target or a drag, and restores it on an icon that really is
// selected.
void HighlightFollowsSelection(IconeVolante* icon) { icon->bHighlighted = icon->IsSelected() ? 1 : 0; }

void SetShape(int shape) {
  if (InterfaceJeu && InterfaceJeu->Curseur) InterfaceJeu->Curseur->SetShape(shape);
}
// Gives -1 without a cursor, the same value iRoomIconSavedShape uses for nothing saved.
int GetShape() { return InterfaceJeu && InterfaceJeu->Curseur ? InterfaceJeu->Curseur->iForme : -1; }

void PlaySound0() {
  if (lpSoundKernel) lpSoundKernel->PlaySound(0, 0);
}

// Each selected icon's click action onto this icon, in selection order. The selection
// is copied first: an action may change it.
void ClickActionsOnto(IconeVolante* icon) {
  if (!lpSelection || !icon->lpObject) return;
  Controle* selected[C_SELECTION::MAX_SELECTED];
  int32_t n = 0;
  for (Controle* c = lpSelection->GetFirst(); c && n < C_SELECTION::MAX_SELECTED; c = lpSelection->GetNext(c))
    selected[n++] = c;
  // The target's type is read once, before any action runs, so all the sources are matched against
  // the same type even if an action changes the target.
  const int32_t target = icon->lpObject->GetIconType();
  for (int32_t i = 0; i < n; ++i) {
    const IconeVolante* source = dynamic_cast<const IconeVolante*>(selected[i]);
    // The copied list can hold a control that is not a flying icon or has no object; it is passed
    // over and the others still act.
    if (!source || !source->lpObject) continue;
    // A pair of types without an action gives null and is skipped, so a mixed selection acts only
    // with the members that can do something to this target.
    if (ICON_ACTION action = ClickAction(source->lpObject->GetIconType(), target)) action(selected[i], icon);
  }
}

// The camera turns to the icon's object: in the surface view the outdoor camera centres
// on the icon's world point, in the anthill view the anthill camera looks at the object
// from the shown anthill's origin.
void CameraToObject(IconeVolante* icon, bool surface) {
  const int state = GetCurrentState();
  if (state == STATE_SURFACE) {
    // Rooms pass false for surface, so a right press on one moves nothing in the surface view.
    if (surface && lpCameraSarvek) lpCameraSarvek->CenterOn(icon->fWorldX, icon->fWorldY);
    return;
  }
  if (state != STATE_ANTHILL || !icon->lpObject || !lpCameraSarvekliere) return;
  const C_AH_ANTHILL* anthill = ViewedAnthill();
  if (!anthill) return;
  const float* p = icon->lpObject->vCurrentPos;
  // The anthill camera works in coordinates relative to the anthill's origin. An object at x 130
  // in an anthill whose origin is at x 100 is looked at as x 30.
  const float local[4] = {p[0] - anthill->OrigineAH[0], p[1] - anthill->OrigineAH[1], p[2] - anthill->OrigineAH[2],
                          0.0f};
  lpCameraSarvekliere->LookAtPosition(local);
}

// ---------------------------------------------------------------------------------
// Drawing helpers

int32_t FrameCount(const Unit* unit) { return unit ? unit->iNbAtomes : 0; }

// Whether an icon's pictures are drawn: with nobody looking, an icon's draw keeps only
// what the interface reads (its place, its frame, whether it is too far or on screen).
bool Seen() { return !IsDisplayUnwatched(); }

Unit* RootSprite(int32_t n) { return ihm ? ihm->GetSprite(n) : nullptr; }

// Number of distance thresholds in the icon's resource, used to find the camp's background frames.
// An icon with another kind of resource counts as having one.
int32_t BandCount(const IconeVolante* icon) {
  const auto* resource = dynamic_cast<const RessourceIconeVolante*>(icon->lpRessource);
  return resource ? resource->iNbThresholds : 1;
}

void DrawTooltipAt(IconeVolante* icon, int32_t x, int32_t y) {
  if (icon->b3DInfo && ihm) ihm->DrawTooltip(x, y, icon->GetInfoBulle());
}

// Copies the object's current place into the icon, where CameraToObject reads it. The object must
// not be null.
void TakeObjectPosition(IconeVolante* icon) {
  icon->fWorldX = icon->lpObject->vCurrentPos[0];
  icon->fWorldY = icon->lpObject->vCurrentPos[1];
}

// The blood-lust overlay, the camp background, the sprite, the tooltip and the two
// gauges of a group's or an army's icon at (x, y).
void DrawFighterIcon(IconeVolante* icon, int32_t x, int32_t y, int32_t* frameOut) {
  const C_ICONIZED_OBJECT* o = icon->lpObject;
  const int32_t n = BandCount(icon);
  int32_t frame = icon->GetFrame();
  // Each camp owns n + 1 background frames in a row and the band picks one of them. With 3
  // thresholds, camp 2 and band 1 the frame is 4 * 2 + 1 = 9.
  int32_t background = (n + 1) * o->Camp + icon->iBand;
  Unit* sprite = icon->GetSprite();
  // A state of -1 means no blood lust. In any other state the band is ignored: the sprite uses
  // frame 0, or 1 when selected, and the background is the camp's first frame.
  if (o->iIconBloodLustState != -1) {
    frame = icon->IsSelected() ? 1 : 0;
    background = (n + 1) * o->Camp;
    const Unit* overlay = RootSprite(IHM_ICBLUST);
    const int32_t step = o->iIconBloodLustState;
    // Half the difference in size centres the overlay on the sprite. An overlay 40 wide over a
    // sprite 30 wide gives 5, so it starts 5 pixels to the left. It is drawn first so that the
    // background and the sprite lie on top of it.
    const int32_t dx = (PictureWidth(overlay, step) - PictureWidth(sprite, frame)) / 2;
    const int32_t dy = (PictureHeight(overlay, step) - PictureHeight(sprite, frame)) / 2;
    DrawPicture(overlay, step, x - dx, y - dy);
  }
  if (CampTypeOf(o->Camp) == CAMP_HUMAN) DrawPicture(RootSprite(IHM_IFD), background, x, y);
  DrawPicture(sprite, frame, x, y);
  DrawTooltipAt(icon, x, y);
  // The life gauge starts at the last column of the icon's width and the stress gauge at the last
  // row of its height, so both depend on iDX and iDY being up to date.
  DrawLifeGauge(icon, x + icon->iDX - 1, y);
  DrawStressGauge(icon, x, y + icon->iDY - 1);
  // Passes out the frame really drawn, which blood lust may have changed, so that GroupDraw can
  // place the upgrade badge by it.
  if (frameOut) *frameOut = frame;
}

// ---------------------------------------------------------------------------------
// Group row (3)

void GroupLeftPress(Controle* c) {
  IconeVolante* icon = IconOf(c);
  C_ICONIZED_OBJECT* o = icon ? icon->lpObject : nullptr;
  if (!o || !o->IsIconShown()) return;
  C_ICONIZED_OBJECT* first = FirstSelected();
  if (IsOwn(o)) {
    if (IsDesignationCase(icon)) {
      PlaySound0();
      icon->Highlight();
    } else if (icon->IsSelected()) {
      // Without the add key a press on a selected icon changes nothing. This keeps a selection of
      // several icons whole, so that GroupMouseLeave can start dragging it.
      if (AddKeyDown() && ihm) ihm->ForgetControl(icon);
    } else if (AddKeyDown()) {
      SelectIcon(icon);
    } else if (FreeCarrierFor(o)) {
      icon->Highlight();
    } else {
      SelectSingleIcon(icon);
    }
    return;
  }
  if (!first || CampsAllied(o->Camp, first->Camp)) return;
  if (AllSelectedAreBeetles()) {
    // A selection made only of beetles can target a foreign icon in one case: a single beetle
    // group carries a burst group and the target is a group. GroupLeftRelease repeats the same
    // test before it gives the order.
    if (!(IsBurstCarrier(first) && GetSoleSelectedWithKind(KIND_GROUP) == first && o->HasKindFlag(KIND_GROUP))) return;
  }
  PlaySound0();
  icon->Highlight();
}

// Finishes what GroupLeftPress marked. The conditions are worked out again from the present
// selection, not remembered from the press.
void GroupLeftRelease(Controle* c) {
  IconeVolante* icon = IconOf(c);
  C_ICONIZED_OBJECT* o = icon ? icon->lpObject : nullptr;
  if (!o || !o->IsIconShown()) return;
  C_ICONIZED_OBJECT* first = FirstSelected();
  if (!IsOwn(o)) {
    if (!first) return;
    // A foreign icon of an allied camp leaves this block without returning and goes through the
    // own-icon cases below.
    if (!CampsAllied(o->Camp, first->Camp)) {
      if (AllSelectedAreBeetles()) {
        if (!IsBurstCarrier(first) || GetSoleSelectedWithKind(KIND_GROUP) != first || !o->HasKindFlag(KIND_GROUP))
          return;
        // The order carries the target's Id as a float, since order arguments are floats. It goes
        // to the carrying beetles, not to the load.
        first->lpGroup->GiveOrder(ORDER_DROP_BURST, LEVEL_PLAYER, static_cast<float>(o->Id), 0.0f, 0);
      } else {
        ClickActionsOnto(icon);
      }
      icon->Unhighlight();
      return;
    }
  }
  if (!icon->IsSelected() && !AddKeyDown() && first && IsDesignatedCasteGroup(o)) {
    // The selected objects act on the designated group, which stays unselected, so the highlight
    // from the press is dropped right after.
    ClickActionsOnto(icon);
    HighlightFollowsSelection(icon);
  } else if (IsDragging()) {
    // The drag is tested before the press, so ending a drag on an icon never triggers a pick-up.
    HighlightFollowsSelection(icon);
  } else if (IsPressed(icon)) {
    if (GroupOfBeetles* carrier = FreeCarrierFor(o)) {
      // The beetles are the source and this icon is the target, so the action is looked up under
      // the beetle type first. BeetleLeftRelease handles the opposite gesture with the two types
      // swapped.
      if (ICON_ACTION action = ClickAction(ICON_BEETLE_GROUP, o->GetIconType()); action && carrier->lpIcon)
        action(carrier->lpIcon, icon);
      icon->Unhighlight();
    }
  }
}

void GroupRightPress(Controle* c) {
  if (IconeVolante* icon = IconOf(c)) CameraToObject(icon, true);
}

void GroupDoubleClick(Controle* c) {
  IconeVolante* icon = IconOf(c);
  C_ICONIZED_OBJECT* o = icon ? icon->lpObject : nullptr;
  if (!o || !o->IsIconShown() || !IsOwn(o)) return;
  // Double click takes the groups around this one too. Shape 2 is the cursor GroupMouseEnter shows
  // over an own group that can be selected.
  C_LOCATED_OBJECT::SelectGroupsAround(dynamic_cast<ObjetMonde*>(o));
  SetShape(2);
}

// Chooses the cursor that announces what a click would do, and keeps the highlight in step while
// the button is held. GroupMouseLeave has to mirror each highlight change made here.
void GroupMouseEnter(Controle* c) {
  IconeVolante* icon = IconOf(c);
  C_ICONIZED_OBJECT* o = icon ? icon->lpObject : nullptr;
  if (!o || !o->IsIconShown()) return;
  C_ICONIZED_OBJECT* first = FirstSelected();
  const bool pressed = IsPressed(icon), dragging = IsDragging();
  if (IsOwn(o)) {
    if (IsDesignatedCasteGroup(o) && !AddKeyDown() && first && first != o) {
      if (!icon->IsSelected()) SetShape(8);
    } else if (GetSoleSelectedWithKind(KIND_BEETLES)) {
      // With a lone beetle group selected the cursor changes only over something it can carry;
      // over other own groups it is left as it is.
      if (FreeCarrierFor(o)) SetShape(9);
    } else {
      SetShape(2);
    }
    if (pressed && !dragging) {
      // The button went down on this icon and the mouse has come back to it: this restores the
      // pick-up mark that GroupMouseLeave removed.
      if (FreeCarrierFor(o)) icon->Highlight();
    } else if (dragging) {
      Toggle(icon);
    }
    return;
  }
  if (!first || !CampsAllied(o->Camp, first->Camp)) {
    // An empty selection counts as all beetles, so it ends in this branch too and neither the
    // cursor nor the highlight changes.
    if (AllSelectedAreBeetles()) {
      if (IsCarryingBeetles(GetSoleSelectedWithKind(KIND_BEETLES)) && o->IsEnemyOf(CampJoueur)) SetShape(4);
      return;
    }
    SetShape(4);
    if (dragging || (!IsEmptySelection() && pressed)) Toggle(icon);
    return;
  }
  if (dragging) Toggle(icon);
}

void GroupMouseLeave(Controle* c) {
  // The cursor is reset before any test, so it goes back to shape 0 even when the icon has lost
  // its object or is no longer shown.
  SetShape(0);
  IconeVolante* icon = IconOf(c);
  C_ICONIZED_OBJECT* o = icon ? icon->lpObject : nullptr;
  if (!o || !o->IsIconShown()) return;
  C_ICONIZED_OBJECT* first = FirstSelected();
  const bool pressed = IsPressed(icon), dragging = IsDragging();
  if (IsOwn(o)) {
    if (ihm && ihm->bLeftDown && pressed) icon->bDragMark = 1;
    // Leaving the icon with the button still held starts a drag of the selection. If the press was
    // meant as a pick-up, the mark is only removed and no drag begins.
    if (pressed && !dragging) {
      if (FreeCarrierFor(o))
        icon->Unhighlight();
      else if (ihm)
        ihm->StartDraggingSelection();
      return;
    }
    if (dragging) Toggle(icon);
    return;
  }
  if (!first || !CampsAllied(o->Camp, first->Camp)) {
    if (AllSelectedAreBeetles()) {
      if (IsCarryingBeetles(GetSoleSelectedWithKind(KIND_BEETLES)) && o->IsEnemyOf(CampJoueur)) {
        icon->Unhighlight();
        SetShape(0);
      }
      return;
    }
    if (dragging || (!IsEmptySelection() && pressed)) Toggle(icon);
    return;
  }
  if (dragging) Toggle(icon);
}

void GroupDraw(Controle* c) {
  IconeVolante* icon = IconOf(c);
  C_ICONIZED_OBJECT* o = icon ? icon->lpObject : nullptr;
  if (!o || icon->IsMasked()) return;
  TakeObjectPosition(icon);
  SelectIconFrame(icon);
  // A dead object's icon is taken out of the selection before the distance test, so this also
  // happens to a group too far away to be drawn.
  if (o->mort && icon->IsSelected() && ihm) ihm->ForgetControl(icon);
  if (icon->bTooFar || icon->bArmyMember) return;
  ProjectIcon(icon, 0);
  // The pictures go out only while bOnScreen is zero; the other draw callbacks treat the flag in
  // the same way.
  if (!icon->bOnScreen && Seen()) {
    const int32_t x = icon->iX, y = icon->iY;
    int32_t frame = 0;
    DrawFighterIcon(icon, x, y, &frame);
    const GroupeDravonel* group = o->lpGroup;
    const int32_t k = group ? group->iUpgradeKind : 0;
    // Upgrade kinds count from 1 and badge frames from 0. The badge ends at the middle of the
    // sprite: with a sprite 40 wide and a badge 12 wide it starts at x + 8. It goes only with
    // frames 0 and 1.
    if (k > 0 && (frame == 0 || frame == 1)) {
      const Unit* badge = RootSprite(IHM_UPGRADE);
      DrawPicture(badge, k - 1, x + PictureWidth(icon->GetSprite(), frame) / 2 - PictureWidth(badge, k - 1), y);
    }
    // The cross marks an icon whose object reports it as not shown. The press, release and hover
    // callbacks of this row ignore such an icon.
    if (!o->IsIconShown()) DrawPicture(RootSprite(IHM_ICROSS), 0, x, y);
  }
  ProjectIcon(icon, 0);
}

// ---------------------------------------------------------------------------------
// Beetle group row (26): the icon's object is the beetle group.

// The sole selected group when it is another object that these beetles, free, can carry.
C_ICONIZED_OBJECT* CarriableSoleGroup(const C_ICONIZED_OBJECT* o) {
  // The mirror of FreeCarrierFor: here the icon under the mouse is the carrier and the selection
  // is the load. The test against the object itself keeps a selected beetle group from being
  // offered its own group as a load.
  const GroupOfBeetles* beetles = BeetlesOf(o);
  C_ICONIZED_OBJECT* sole = GetSoleSelectedWithKind(KIND_GROUP);
  if (!beetles || beetles->IsCarrying() || !sole || sole == o) return nullptr;
  return beetles->CanCarry(sole->lpGroup) ? sole : nullptr;
}

void BeetleLeftPress(Controle* c) {
  IconeVolante* icon = IconOf(c);
  C_ICONIZED_OBJECT* o = icon ? icon->lpObject : nullptr;
  if (!o || !o->IsIconShown()) return;
  if (!IsOwn(o)) {
    // Another camp's beetle group is designated as any foreign group is: no order
    // goes to a group the player does not lead.
    GroupLeftPress(c);
    return;
  }
  if (icon->IsSelected()) {
    if (AddKeyDown() && ihm) ihm->ForgetControl(icon);
  } else if (AddKeyDown()) {
    SelectIcon(icon);
  } else if (CarriableSoleGroup(o)) {
    // Only marks the beetles; the selected group stays selected, because BeetleLeftRelease needs
    // it as the source of the action.
    icon->Highlight();
  } else {
    SelectSingleIcon(icon);
  }
}

void BeetleLeftRelease(Controle* c) {
  IconeVolante* icon = IconOf(c);
  C_ICONIZED_OBJECT* o = icon ? icon->lpObject : nullptr;
  if (!o || !o->IsIconShown()) return;
  if (!IsOwn(o)) {
    ClickActionsOnto(icon);
    icon->Unhighlight();
    return;
  }
  if (IsDragging()) {
    // A drag that ends here leaves no highlight on an icon that was only passed over.
    if (icon->IsHighlighted() && !icon->IsSelected()) icon->Unhighlight();
    return;
  }
  const GroupOfBeetles* beetles = BeetlesOf(o);
  C_ICONIZED_OBJECT* sole = GetSoleSelectedWithKind(KIND_GROUP);
  if (!IsPressed(icon) || !beetles || beetles->IsCarrying() || !sole || sole == o) return;
  // The group to be carried is the source and the beetles are the target. The highlight is cleared
  // afterwards even when no action was found.
  if (beetles->CanCarry(sole->lpGroup))
    if (ICON_ACTION action = ClickAction(sole->GetIconType(), ICON_BEETLE_GROUP); action && sole->lpIcon)
      action(sole->lpIcon, icon);
  icon->Unhighlight();
}

void BeetleMouseEnter(Controle* c) {
  IconeVolante* icon = IconOf(c);
  C_ICONIZED_OBJECT* o = icon ? icon->lpObject : nullptr;
  if (!o || !o->IsIconShown()) return;
  const bool pressed = IsPressed(icon), dragging = IsDragging();
  if (!IsOwn(o)) {
    SetShape(IsEmptySelection() ? 0 : 4);
    if (dragging || (!IsEmptySelection() && pressed)) Toggle(icon);
    return;
  }
  const bool carriable = CarriableSoleGroup(o) != nullptr;
  // Shape 12 says that the selected group can be loaded onto these beetles, while the group row
  // uses shape 9 for the opposite gesture.
  SetShape(carriable ? 12 : 2);
  if (pressed && !dragging) {
    if (carriable) icon->Highlight();
  } else if (dragging) {
    Toggle(icon);
  }
}

void BeetleMouseLeave(Controle* c) {
  SetShape(0);
  IconeVolante* icon = IconOf(c);
  C_ICONIZED_OBJECT* o = icon ? icon->lpObject : nullptr;
  if (!o || !o->IsIconShown()) return;
  const bool pressed = IsPressed(icon), dragging = IsDragging();
  if (!IsOwn(o)) {
    if (dragging || (!IsEmptySelection() && pressed)) Toggle(icon);
    return;
  }
  if (pressed && !dragging) {
    // As in the group row, leaving with the button held cancels a pending loading, and otherwise
    // starts dragging the selection.
    if (CarriableSoleGroup(o))
      icon->Unhighlight();
    else if (ihm)
      ihm->StartDraggingSelection();
    return;
  }
  if (dragging) Toggle(icon);
}

// ---------------------------------------------------------------------------------
// Army row (23)

void ArmyLeftPress(Controle* c) {
  IconeVolante* icon = IconOf(c);
  C_ICONIZED_OBJECT* o = icon ? icon->lpObject : nullptr;
  if (!o || !o->IsIconShown()) return;
  if (IsOwn(o)) {
    if (icon->IsSelected()) {
      if (AddKeyDown() && ihm) ihm->ForgetControl(icon);
    } else if (AddKeyDown()) {
      SelectIcon(icon);
    } else {
      SelectSingleIcon(icon);
    }
    return;
  }
  const C_ICONIZED_OBJECT* first = FirstSelected();
  if (!first || CampsAllied(o->Camp, first->Camp)) return;
  PlaySound0();
  icon->Highlight();
}

void ArmyLeftRelease(Controle* c) {
  IconeVolante* icon = IconOf(c);
  C_ICONIZED_OBJECT* o = icon ? icon->lpObject : nullptr;
  if (!o || !o->IsIconShown()) return;
  if (IsOwn(o)) {
    // The press has already done the selecting for an own army, so the release only clears what a
    // drag left behind.
    if (IsDragging()) HighlightFollowsSelection(icon);
    return;
  }
  const C_ICONIZED_OBJECT* first = FirstSelected();
  if (first && CampsAllied(o->Camp, first->Camp)) {
    if (IsDragging() && icon->IsHighlighted() && !icon->IsSelected()) icon->Unhighlight();
    return;
  }
  // With nothing selected this runs no action, and only the highlight is cleared.
  ClickActionsOnto(icon);
  icon->Unhighlight();
}

void ArmyMouseEnter(Controle* c) {
  IconeVolante* icon = IconOf(c);
  C_ICONIZED_OBJECT* o = icon ? icon->lpObject : nullptr;
  if (!o) return;
  const bool pressed = IsPressed(icon), dragging = IsDragging();
  if (IsOwn(o)) {
    SetShape(2);
    if (dragging && pressed) Toggle(icon);
    return;
  }
  const C_ICONIZED_OBJECT* first = FirstSelected();
  if (first && CampsAllied(o->Camp, first->Camp)) {
    if (dragging) Toggle(icon);
    return;
  }
  SetShape(IsEmptySelection() ? 0 : 4);
  if (dragging || (!IsEmptySelection() && pressed)) Toggle(icon);
}

void ArmyMouseLeave(Controle* c) {
  SetShape(0);
  IconeVolante* icon = IconOf(c);
  C_ICONIZED_OBJECT* o = icon ? icon->lpObject : nullptr;
  if (!o) return;
  const bool pressed = IsPressed(icon), dragging = IsDragging();
  if (IsOwn(o)) {
    if (pressed && !dragging) {
      // The selection is dragged from the moment the pressed mouse leaves the icon; while a drag
      // is already running, leaving only switches the highlight.
      if (ihm) ihm->StartDraggingSelection();
    } else if (dragging) {
      Toggle(icon);
    }
    return;
  }
  if (dragging || (!IsEmptySelection() && pressed)) Toggle(icon);
}

void ArmyDraw(Controle* c) {
  IconeVolante* icon = IconOf(c);
  C_ICONIZED_OBJECT* o = icon ? icon->lpObject : nullptr;
  if (!o) return;
  TakeObjectPosition(icon);
  // The place is read before ProjectIcon runs, so the pictures use the position the icon had on
  // entering this draw. ProjectIcon comes before the mask test, so a masked army is still
  // projected.
  const int32_t x = icon->iX, y = icon->iY;
  ProjectIcon(icon, 0);
  if (icon->bOnScreen || icon->IsMasked()) return;
  SelectIconFrame(icon);
  if (icon->bTooFar || !Seen()) return;
  DrawFighterIcon(icon, x, y, nullptr);
}

// ---------------------------------------------------------------------------------
// Anthill row (27)

void AnthillLeftPress(Controle* c) {
  IconeVolante* icon = IconOf(c);
  C_ICONIZED_OBJECT* o = icon ? icon->lpObject : nullptr;
  if (!o || !ihm) return;
  const int32_t camp = CampOf(o);
  Ihm::SetCurrentAnthill(camp);
  if (C_PANEL_CONTROL* panel = ihm->GetOpenPanel(); panel && panel->lpListButton) panel->lpListButton->OnLButtonDown();
  if (camp == CampJoueur && ihm->iCurrentTab != 1) ihm->SwitchTab(1);
  ihm->SwitchView();
}

void AnthillLeftRelease(Controle* c) {
  IconeVolante* icon = IconOf(c);
  if (icon && IsDragging() && icon->IsHighlighted()) icon->Unhighlight();
}

void AnthillRightPress(Controle* c) {
  IconeVolante* icon = IconOf(c);
  if (icon && icon->lpObject && lpCameraSarvek) lpCameraSarvek->LookAtAnthill(CampOf(icon->lpObject));
}

// Used for both enter and leave on an anthill's icon, so the highlight lasts only while a drag
// passes over it.
void ToggleWhileDragging(Controle* c) {
  IconeVolante* icon = IconOf(c);
  if (icon && IsDragging()) Toggle(icon);
}

// The control's icon when the view is the one it is drawn in; otherwise it counts as
// too far and is not drawn.
IconeVolante* IconShownIn(Controle* c, int32_t state) {
  IconeVolante* icon = IconOf(c);
  if (!icon) return nullptr;
  // The flag is rewritten at each draw, so an icon hidden by a change of view shows again once its
  // own view returns.
  icon->bTooFar = GetCurrentState() != state ? 1 : 0;
  return icon->bTooFar ? nullptr : icon;
}

void AnthillDraw(Controle* c) {
  IconeVolante* icon = IconShownIn(c, STATE_SURFACE);
  if (!icon) return;
  C_ICONIZED_OBJECT* o = icon->lpObject;
  if (o && !icon->IsMasked()) {
    TakeObjectPosition(icon);
    SelectIconFrame(icon);
    // IconShownIn has already let the icon through, but SelectIconFrame comes after it, so the
    // flag is read again before drawing.
    if (!icon->bTooFar) {
      const int32_t x = icon->iX, y = icon->iY;
      ProjectIcon(icon, 0);
      if (!icon->bOnScreen && Seen()) {
        const int32_t camp = CampOf(o);
        if (CampTypeOf(camp) == CAMP_HUMAN)
          DrawPicture(RootSprite(IHM_IFD), (BandCount(icon) + 1) * camp + icon->iBand, x, y);
        DrawPicture(icon->GetSprite(), icon->GetFrame(), x, y);
        DrawTooltipAt(icon, x, y);
      }
    }
  }
  ProjectIcon(icon, 0);
}

// ---------------------------------------------------------------------------------
// Queen group row (35)

void QueenRightPress(Controle* c) {
  if (IconeVolante* icon = IconOf(c)) CameraToObject(icon, true);
}

void QueenDraw(Controle* c) {
  IconeVolante* icon = IconOf(c);
  C_ICONIZED_OBJECT* o = icon ? icon->lpObject : nullptr;
  if (!o || icon->IsMasked()) return;
  TakeObjectPosition(icon);
  SelectIconFrame(icon);
  // The camp is fixed instead of taken from the object. With 2 thresholds and band 1 the frame is
  // 3 * 4 + 1 = 13.
  const int32_t background = (BandCount(icon) + 1) * QUEEN_BACKGROUND_CAMP + icon->iBand;
  const int32_t x = icon->iX, y = icon->iY;
  ProjectIcon(icon, 0);
  if (icon->bTooFar || icon->bArmyMember) return;
  if (!icon->bOnScreen && Seen()) {
    DrawPicture(RootSprite(IHM_IFD), background, x, y);
    DrawPicture(icon->GetSprite(), icon->GetFrame(), x, y);
    DrawTooltipAt(icon, x, y);
    DrawLifeGauge(icon, x + icon->iDX - 1, y);
    DrawStressGauge(icon, x, y + icon->iDY - 1);
  }
  ProjectIcon(icon, 0);
}

// ---------------------------------------------------------------------------------
// Resource zone row (15)

cZRFoodMaterial* FoodMaterialZoneOf(Controle* c) {
  IconeVolante* icon = IconOf(c);
  // Gives null for any other kind of zone, so clicks on those do nothing.
  return icon ? dynamic_cast<cZRFoodMaterial*>(icon->lpObject) : nullptr;
}

// Called after each change of a zone's forbidden state, to redraw the minimap picture from the
// level. Without an interface or a level it does nothing.
void RebuildMinimapImage() {
  if (InterfaceJeu && lpCodageNiveau) InterfaceJeu->MiniMap.BuildImage(*lpCodageNiveau);
}

void ZoneLeftRelease(Controle* c) {
  cZRFoodMaterial* zone = FoodMaterialZoneOf(c);
  // Only a zone that is forbidden and still holds something is opened again; an empty one stays
  // forbidden.
  if (!zone || !zone->IsForbidden(CampJoueur) || zone->IsEmpty()) return;
  zone->SetForbidden(CampJoueur, false);
  if (lpMessages) lpMessages->ShowMessage(50, -1, 100, true);
  RebuildMinimapImage();
}

void ZoneRightRelease(Controle* c) {
  cZRFoodMaterial* zone = FoodMaterialZoneOf(c);
  // The counterpart of the left click: it forbids a zone the player's camp is exploiting now, and
  // does nothing to one that is not in use.
  if (!zone || !zone->IsExploited(CampJoueur)) return;
  zone->SetForbidden(CampJoueur, true);
  if (lpMessages) lpMessages->ShowMessage(7, 6, 100, true);
  RebuildMinimapImage();
}

void ZoneDraw(Controle* c) {
  IconeVolante* icon = IconShownIn(c, STATE_SURFACE);
  if (!icon) return;
  C_ICONIZED_OBJECT* o = icon->lpObject;
  if (!o) return;
  TakeObjectPosition(icon);
  const int32_t x = icon->iX, y = icon->iY;
  ProjectIcon(icon, 1);
  // Both bounds are strict, so a zone projected onto column 0 or row 0 is not drawn. The limits
  // are those of the whole screen, not of the 3D view.
  if (!icon->IsMasked() && x > 0 && x < ControleScreenWidth() && y > 0 && y < ControleScreenHeight() &&
      !icon->bArmyMember && !icon->bOnScreen && Seen()) {
    DrawPicture(icon->GetSprite(), 0, x, y);
    DrawTooltipAt(icon, x, y);
    // A zone the player does not exploit gets a cross: picture 1 when it is empty, picture 0 when
    // something is left in it.
    if (const auto* zone = dynamic_cast<const cZRFoodMaterial*>(o); zone && !zone->IsExploited(CampJoueur))
      DrawPicture(RootSprite(IHM_ICROSS), zone->IsEmpty() ? 1 : 0, x, y);
  }
  ProjectIcon(icon, 1);
}

// ---------------------------------------------------------------------------------
// Anthill room row (16)

// The local camp's queen room while its anthill has neither queen nor a princess
// becoming one.
const C_AH_ROOM_OF_QUEEN* OrphanedOwnQueenRoom(const C_ICONIZED_OBJECT* o) {
  // A null object gives a null room here, so callers may pass an icon's object untested.
  const auto* room = dynamic_cast<const C_AH_ROOM_OF_QUEEN*>(o);
  if (!room || CampOf(o) != CampJoueur || !lpTheAnthills) return nullptr;
  const C_AH_ANTHILL* anthill = lpTheAnthills->GetAnthill(CampJoueur);
  // An iPrincessMutating of -1 means that no princess is changing into a queen. This keeps a
  // second one from being sent while the first is still changing.
  if (!anthill || anthill->lpQueenGroup || anthill->iPrincessMutating != -1) return nullptr;
  return room;
}

// Only an object that has a group is returned, so the caller can give the order through lpGroup
// without another test.
ObjetMonde* FirstSelectedPrincess() {
  if (!lpSelection) return nullptr;
  for (Controle* c = lpSelection->GetFirst(); c; c = lpSelection->GetNext(c))
    if (ObjetMonde* object = SelectedObject(c); object && object->lpGroup && object->HasKindFlag(KIND_PRINCESS))
      return object;
  return nullptr;
}

void RoomLeftRelease(Controle* c) {
  IconeVolante* icon = IconOf(c);
  const C_AH_ROOM_OF_QUEEN* room = icon ? OrphanedOwnQueenRoom(icon->lpObject) : nullptr;
  if (!room || IsEmptySelection()) return;
  // Only the first princess in selection order is sent, even if several are selected. The order
  // names the room by its INT_ID.
  if (ObjetMonde* princess = FirstSelectedPrincess())
    princess->lpGroup->GiveOrder(ORDER_BECOME_QUEEN, LEVEL_COLONY, static_cast<float>(room->INT_ID), 0.0f, 0);
}

void RoomRightPress(Controle* c) {
  if (IconeVolante* icon = IconOf(c)) CameraToObject(icon, false);
}

void RoomMouseEnter(Controle* c) {
  IconeVolante* icon = IconOf(c);
  if (!icon || !OrphanedOwnQueenRoom(icon->lpObject) || IsEmptySelection() || !FirstSelectedPrincess()) return;
  const int shown = GetShape();
  // Shape 9 is never saved: otherwise RoomMouseLeave would put back the very shape it is meant to
  // remove.
  if (shown != 9) iRoomIconSavedShape = shown;
  SetShape(9);
}

void RoomMouseLeave(Controle*) {
  // If the cursor no longer has shape 9, something else has changed it or RoomMouseEnter never set
  // it, and it is left alone.
  if (GetShape() != 9) return;
  SetShape(iRoomIconSavedShape);
  iRoomIconSavedShape = -1;
}

// The stock room's or the gourd room's fill, the queen room's happiness.
void DrawRoomGauge(const C_AH_ROOM* room, int32_t x, int32_t y, int32_t h) {
  // Stays at -1 for a room with no gauge of its own, which then draws nothing. A real fill is a
  // percentage.
  int32_t fill = -1;
  if (const auto* stock = dynamic_cast<const C_AH_ROOM_OF_STOCK*>(room)) {
    const int32_t capacity = room->Features ? room->Features->Heapnumber : 0;
    // The product is formed in 64 bits because samples times 100 could overflow 32. With 150
    // samples in a room for 400 the fill is 37, and a capacity of zero counts as empty instead of
    // dividing by it.
    fill = capacity > 0 ? static_cast<int32_t>(static_cast<int64_t>(stock->TotalNbSamples) * 100 / capacity) : 0;
  } else if (const auto* gourds = dynamic_cast<const C_AH_ROOM_OF_GOURDS*>(room)) {
    fill = gourds->GetAverageFill();
  } else if (const auto* queen = dynamic_cast<const C_AH_ROOM_OF_QUEEN*>(room)) {
    const Unit* gauge = RootSprite(IHM_STRS1);
    const int64_t frames = FrameCount(gauge);
    const int32_t e = queen->GetQueenHappiness();
    // The scale is reversed: full happiness shows the first frame. With 20 frames, a happiness of
    // 75 gives 20 * 25 / 100 = 5, and 0 gives 20, which the next line brings back to the last
    // frame, 19. Values above 100 show the last frame too.
    int64_t g = e > 100 ? frames : frames * (100 - e) / 100;
    if (g >= frames) g = frames - 1;
    DrawPicture(gauge, static_cast<int32_t>(g), x, y + h - 1);
    return;
  }
  if (fill < 0) return;
  const Unit* gauge = RootSprite(IHM_SGAUGE);
  // One frame for each 10 percent, rounded down: a fill of 37 shows frame 3.
  int32_t frame = fill / 10;
  // A fill above the gauge's scale shows its last picture.
  if (frame >= FrameCount(gauge)) frame = FrameCount(gauge) - 1;
  // Moved left by its own width, so the gauge stands against the left edge of the icon.
  DrawPicture(gauge, frame, x - PictureWidth(gauge, frame), y);
}

void RoomDraw(Controle* c) {
  IconeVolante* icon = IconShownIn(c, STATE_ANTHILL);
  if (!icon) return;
  C_ICONIZED_OBJECT* o = icon->lpObject;
  auto* room = dynamic_cast<C_AH_ROOM*>(o);
  const C_AH_ANTHILL* viewed = ViewedAnthill();
  // Only rooms of the anthill being viewed are drawn; the others return before their position is
  // refreshed.
  if (!room || !o->HasKindFlag(KIND_ANTHILL_ROOM) || !viewed || viewed->iCamp != CampOf(o)) return;
  // The object receives the room's world position, which CameraToObject uses in the anthill view,
  // while the icon takes the separate x and y of the room.
  o->vCurrentPos[0] = room->fXWorld;
  o->vCurrentPos[1] = room->fYWorld;
  o->vCurrentPos[2] = room->fZWorld;
  icon->fWorldX = room->x;
  icon->fWorldY = room->y;
  const int32_t x = icon->iX, y = icon->iY;
  ProjectIcon(icon, 1);
  if (icon->IsMasked() || x < 1 || y < 1 || x >= ControleScreenWidth() || y >= ControleScreenHeight() ||
      icon->bTooFar || icon->bArmyMember || !Seen())
    return;
  DrawPicture(icon->GetSprite(), icon->GetFrame(), x, y);
  const Unit* life = RootSprite(IHM_LIFE1);
  const int32_t frames = FrameCount(life);
  // The gauge counts lost efficiency. With 10 frames, an efficiency of 40 gives 60 * 10 / 100 = 6;
  // an efficiency of 0 gives 10, one past the end, so it is lowered to 9.
  int32_t g = (100 - room->Efficiency) * frames / 100;
  if (g == frames) --g;
  DrawPicture(life, g, x + icon->iDX - 1, y);
  DrawRoomGauge(room, x, y, icon->iDY);
  DrawTooltipAt(icon, x, y);
  // Drawn after everything else so that the cross lies on top of the room's picture and gauges.
  if (room->AnimationPlaceBuilding) DrawPicture(RootSprite(IHM_ICROSS), 1, x, y);
  ProjectIcon(icon, 1);
}

// ---------------------------------------------------------------------------------
// Crossing and other objects row (34)

void CrossingLeftPress(Controle* c) {
  IconeVolante* icon = IconOf(c);
  if (icon && !IsEmptySelection()) icon->Highlight();
}

void CrossingLeftRelease(Controle* c) {
  IconeVolante* icon = IconOf(c);
  if (!icon || IsEmptySelection()) return;
  ClickActionsOnto(icon);
  if (icon->IsHighlighted()) icon->Unhighlight();
}

void CrossingMouseEnter(Controle* c) {
  IconeVolante* icon = IconOf(c);
  // A held left button is enough here; unlike the group row, the press need not have begun on this
  // icon.
  if (icon && !IsEmptySelection() && (IsDragging() || (ihm && ihm->bLeftDown))) Toggle(icon);
}

void CrossingMouseLeave(Controle* c) {
  IconeVolante* icon = IconOf(c);
  if (icon && !IsEmptySelection() && ihm && ihm->bLeftDown) Toggle(icon);
}

// Tests against the 3D view and not the whole screen, with both edges left out: in a view 800
// wide, x may run from 1 to 799.
bool InView3D(int32_t x, int32_t y) { return x > 0 && x < View3DWidth() && y > 0 && y < View3DHeight(); }

void CrossingDraw(Controle* c) {
  IconeVolante* icon = IconOf(c);
  if (!icon) return;
  ProjectIcon(icon, 1);
  const int32_t frame = icon->IsHighlighted() ? 1 : 0;
  if (icon->bOnScreen || !icon->lpObject) return;
  if (InView3D(icon->iX, icon->iY) && !icon->IsMasked() && Seen())
    DrawPicture(icon->GetSprite(), frame, icon->iX, icon->iY);
}

// ---------------------------------------------------------------------------------
// Worker group row (31)

void WorkerDraw(Controle* c) {
  IconeVolante* icon = IconOf(c);
  if (!icon) return;
  ProjectIcon(icon, 1);
  C_ICONIZED_OBJECT* o = icon->lpObject;
  if (icon->bOnScreen || !o) return;
  if (!InView3D(icon->iX, icon->iY) || icon->IsMasked() || !IsOwn(o) || !Seen()) return;
  const auto* workers = dynamic_cast<const GroupOfWorkers*>(o->lpGroup);
  if (!workers || !workers->LeaderInsect()) return;
  const int32_t picture = workers->Job.eIndiceInIconGraph;
  if (picture != NO_JOB_PICTURE) DrawPicture(icon->GetSprite(), picture, icon->iX, icon->iY);
}

// ---------------------------------------------------------------------------------
// Init, queries and the rows

// The icon starts in the fog-hidden list: a prey or predator group's (group row), a
// crossing's.
void InitHiddenPreyPredator(C_CONTROL_MANAGER* m) {
  // This init serves the whole group row, so the kind is tested here; other groups keep their icon
  // as it is.
  IconeVolante* icon = IconOf(m->GetOwner());
  if (icon && icon->lpObject && icon->lpObject->HasKindFlag(KIND_PREY_PREDATOR)) icon->HideInFog();
}
void InitHiddenInFog(C_CONTROL_MANAGER* m) {
  if (IconeVolante* icon = IconOf(m->GetOwner())) icon->HideInFog();
}
// A food or material zone's icon starts hidden by the fog, any other zone's masked.
void InitZone(C_CONTROL_MANAGER* m) {
  IconeVolante* icon = IconOf(m->GetOwner());
  if (!icon) return;
  if (dynamic_cast<cZRFoodMaterial*>(icon->lpObject))
    icon->HideInFog();
  else
    icon->Mask();
  icon->iBand = 0;
  icon->Unhighlight();
}
// A worker group's icon is never hit.
void InitWorker(C_CONTROL_MANAGER* m) {
  Controle* owner = m->GetOwner();
  owner->iDX = 0;
  owner->iDY = 0;
}
// Fills the init slot of rows that have a hook but nothing to prepare.
void InitNothing(C_CONTROL_MANAGER*) {}

// Serves as both the selectable and the drag test of the group, beetle and army rows, so foreign
// icons cannot join the selection through it.
int ShownAndOwn(Controle* c) {
  const IconeVolante* icon = IconOf(c);
  const C_ICONIZED_OBJECT* o = icon ? icon->lpObject : nullptr;
  return o && o->IsIconShown() && IsOwn(o) ? 1 : 0;
}

// A callback that is registered but has no effect. It differs from null in the table, for which
// IconInitB sets no event at all.
void Nothing(Controle*) {}

// The row number is the index into FonctionTable and also what a control's GetRow returns. The
// size of the events array has to match the count that IconInitB allocates and loops over.
struct ICON_ROW {
  int32_t row;
  CONTROL_MANAGER_HOOK initA;
  CONTROL_QUERY_HOOK selectable;
  CONTROL_EVENT_CALLBACK events[10];
};

// Events 0 to 6 (left press, left release, right press, right release, double click,
// mouse enter, mouse leave), 7 and 8 never raised, 9 the draw; null: no callback.
const ICON_ROW IconRows[] = {
    {3,
     InitHiddenPreyPredator,
     ShownAndOwn,
     {GroupLeftPress, GroupLeftRelease, GroupRightPress, Nothing, GroupDoubleClick, GroupMouseEnter, GroupMouseLeave,
      nullptr, nullptr, GroupDraw}},
    {26,
     nullptr,
     ShownAndOwn,
     {BeetleLeftPress, BeetleLeftRelease, GroupRightPress, Nothing, GroupDoubleClick, BeetleMouseEnter,
      BeetleMouseLeave, nullptr, nullptr, GroupDraw}},
    {23,
     InitNothing,
     ShownAndOwn,
     {ArmyLeftPress, ArmyLeftRelease, GroupRightPress, Nothing, nullptr, ArmyMouseEnter, ArmyMouseLeave, nullptr,
      nullptr, ArmyDraw}},
    {27,
     InitNothing,
     Never,
     {AnthillLeftPress, AnthillLeftRelease, AnthillRightPress, Nothing, nullptr, ToggleWhileDragging,
      ToggleWhileDragging, nullptr, nullptr, AnthillDraw}},
    {35,
     nullptr,
     Never,
     {Nothing, Nothing, QueenRightPress, Nothing, nullptr, nullptr, nullptr, nullptr, nullptr, QueenDraw}},
    {15,
     InitZone,
     Never,
     {Nothing, ZoneLeftRelease, Nothing, ZoneRightRelease, nullptr, nullptr, nullptr, nullptr, nullptr, ZoneDraw}},
    {16,
     InitNothing,
     Never,
     {Nothing, RoomLeftRelease, RoomRightPress, Nothing, nullptr, RoomMouseEnter, RoomMouseLeave, nullptr, nullptr,
      RoomDraw}},
    {34,
     InitHiddenInFog,
     Never,
     {CrossingLeftPress, CrossingLeftRelease, nullptr, nullptr, nullptr, CrossingMouseEnter, CrossingMouseLeave,
      nullptr, nullptr, CrossingDraw}},
    {31,
     InitWorker,
     Never,
     {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, WorkerDraw}},
};

// Searches by number, so the order of the entries in IconRows does not matter. Gives null for a
// row that is not listed.
const ICON_ROW* RowOf(int32_t row) {
  for (const ICON_ROW& r : IconRows)
    if (r.row == row) return &r;
  return nullptr;
}

void IconInitB(C_CONTROL_MANAGER* m) {
  const ICON_ROW* r = RowOf(m->GetRow());
  // The slots are allocated before the row is checked and before any event is set, so a control
  // whose row is not listed still gets its ten slots, with no callback put in them here.
  m->AllocEvents(10);
  if (!r) return;
  for (int32_t e = 0; e < 10; ++e)
    if (r->events[e]) m->SetEvent(e, r->events[e]);
}

}  // namespace

// Expects FonctionTable to hold its hooks already, because whether a row keeps an init A is
// decided by what stands there now. Running it again leaves the same result.
void InstallIconFunctionRows() {
  for (const ICON_ROW& r : IconRows) {
    FONCTION_ROW& row = FonctionTable[r.row];
    // A row keeps the shape of its hooks: an init A or a destroy hook only where the
    // row has one.
    row.InitA = row.InitA ? r.initA : nullptr;
    row.InitB = IconInitB;
    row.Selectable = r.selectable;
    // Dragging uses the same test as selecting, so an icon that cannot be selected cannot be
    // dragged.
    row.Drag = r.selectable;
  }
}
