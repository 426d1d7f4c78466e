#include "ui/ScreenPlayerInterface.h"

#include <array>
#include <string>

#include "save/FileChunked.h"
#include "save/SaveLoad.h"
#include "ui/Bouton.h"
#include "ui/CartridgeControl.h"
#include "ui/CurseurSouris.h"
#include "ui/GroundSelect.h"
#include "ui/IconeVolante.h"
#include "ui/Ihm.h"
#include "ui/InterfaceJeu.h"
#include "ui/MapEvents.h"
#include "ui/MessageWindow.h"
#include "ui/Messages.h"
#include "ui/Minimap.h"
#include "ui/MinimapSlot.h"
#include "ui/Selection.h"
#include "ui/SelectionLights.h"
#include "ui/ViewSwitch.h"
#include "ui/ZoneTexte.h"
#include "world/IconizedObject.h"
#include "world/ObjetMonde.h"

namespace {

// The units panel's item row of a laying position: the rows follow the positions
// after the upper arrow.
C_CARTRIDGE_CONTROL* LayingCartridge(int32_t position) {
  const C_PANEL_CONTROL* panel = ihm ? ihm->lpUnitsPanel : nullptr;
  if (!panel || position < 0 || position >= panel->GetCartridgeCount() - 2) return nullptr;
  return panel->GetCartridge(position + 1);
}

constexpr int32_t VIEW_SURFACE = 1;

}  // namespace

IconeVolante* cScreenPlayerInterface::CreateIcon(C_ICONIZED_OBJECT* object, int32_t iconType) {
  auto* zone = ihm ? dynamic_cast<ControleConteneur*>(ihm->FindChildByType(CONTROL_ICON_ZONE)) : nullptr;
  // The icon zone owns the icons: without one there is nowhere to put it.
  if (!zone) return nullptr;
  auto* icon = new IconeVolante(zone, CONTROL_FLYING_ICON, ihm->GetIconGraphic(iconType, object), object);
  // A full zone cannot own it, in sight or hidden in the fog, and an icon nobody owns
  // would outlive the zone: a world holding as many objects as it has ids leaves the
  // last of them without an icon.
  if (icon->GetIndex() == -1 && !icon->IsHiddenInFog()) {
    delete icon;
    return nullptr;
  }
  return icon;
}

void cScreenPlayerInterface::DeleteIcon(IconeVolante* icon) {
  if (!icon) return;
  if (icon->lpParent)
    icon->lpParent->RemoveChild(icon);
  else
    delete icon;
}

void cScreenPlayerInterface::ForgetIcon(IconeVolante* icon) {
  if (ihm && icon) ihm->ForgetControl(icon);
}

void cScreenPlayerInterface::HighlightIcon(IconeVolante* icon) {
  if (icon) icon->Highlight();
}

void cScreenPlayerInterface::MarkIconDropped(IconeVolante* icon) {
  if (!icon) return;
  icon->Activate();
  icon->SetDropMark();
}

void cScreenPlayerInterface::ClearIconDropMark(IconeVolante* icon) {
  if (icon) icon->ClearDropMark();
}

bool cScreenPlayerInterface::CanIconBeSelected(const IconeVolante* icon) { return icon && icon->CanBeSelected(); }

bool cScreenPlayerInterface::IsIconSelected(const IconeVolante* icon) { return icon && icon->IsSelected(); }

void cScreenPlayerInterface::SetIconArmyMember(IconeVolante* icon, bool member) {
  if (icon) icon->bArmyMember = member ? 1 : 0;
}

void cScreenPlayerInterface::MaskIcon(IconeVolante* icon, bool masked) {
  if (!icon) return;
  if (masked)
    icon->Mask();
  else
    icon->Unmask();
}

void cScreenPlayerInterface::SetIconTunnelMark(IconeVolante* icon, bool inTunnel) {
  if (icon) icon->bTunnelMark = inTunnel ? 1 : 0;
}

void cScreenPlayerInterface::ShowFlyingIcons(bool shown) {
  if (!ihm) return;
  if (shown)
    ihm->ShowFlyingIcons();
  else
    ihm->HideFlyingIcons();
}

void cScreenPlayerInterface::ShowIconZone(bool shown) {
  if (!ihm) return;
  if (shown)
    ihm->ShowIconZone();
  else
    ihm->HideIconZone();
}

void cScreenPlayerInterface::ClearSelection() { ::ClearSelection(); }

void cScreenPlayerInterface::SelectIcon(IconeVolante* icon) { ::SelectIcon(icon); }

void cScreenPlayerInterface::AddIconToSelection(IconeVolante* icon) {
  if (icon && lpSelection) lpSelection->Add(icon);
}

std::vector<int32_t> cScreenPlayerInterface::SelectedObjectIds() {
  std::vector<int32_t> ids;
  if (!lpSelection) return ids;
  for (Controle* c = lpSelection->GetFirst(); c; c = lpSelection->GetNext(c))
    if (const ObjetMonde* object = SelectedObject(c)) ids.push_back(object->Id);
  return ids;
}

int32_t cScreenPlayerInterface::SelectionCount() { return lpSelection ? lpSelection->GetCount() : 0; }

void cScreenPlayerInterface::ForgetSelectedGroup(int32_t groupId) {
  if (lpGroupSelection) lpGroupSelection->RemoveGroup(groupId);
}

void cScreenPlayerInterface::ForgetGroundSelectObject(int32_t objectId) {
  if (lpGroundSelect && lpGroundSelect->iBoundObject == objectId) lpGroundSelect->iBoundObject = WORLD_ID_NONE;
}

void cScreenPlayerInterface::ExcludeGroupFromSelectionLights(GroupeDravonel* group) {
  C_SELECTION_LIGHTS::ExcludeGroup(group);
}

void cScreenPlayerInterface::ExcludeFromSelectionLights(ElementGroupe* member) {
  C_SELECTION_LIGHTS::ExcludeObject(member);
}

void cScreenPlayerInterface::IncludeInSelectionLights(int32_t lightSet, ElementGroupe* member) {
  C_SELECTION_LIGHTS::IncludeObject(lightSet, member);
}

void cScreenPlayerInterface::AddMapEvent(int32_t kind, int32_t x, int32_t y) {
  if (lpTheMapEvents) lpTheMapEvents->AddEvent(kind, x, y);
}

void cScreenPlayerInterface::ShowMessage(int32_t index, int32_t sound, int32_t priority, bool diary) {
  if (lpMessages) lpMessages->ShowMessage(index, sound, priority, diary);
}

void cScreenPlayerInterface::RefreshPlayerCounters() { Ihm::RefreshPlayerCounters(); }

void cScreenPlayerInterface::AdvanceMessagesTime(int32_t ms) {
  if (lpMessages) lpMessages->AdvanceTime(ms);
}

void cScreenPlayerInterface::SetPlayerCounters(int32_t a, int32_t b, int32_t c, int32_t d) {
  Ihm::SetPlayerCounters(a, b, c, d);
}

void cScreenPlayerInterface::GetMessageZonePosition(int32_t* x, int32_t* y) {
  *x = lpTextZoneControl ? lpTextZoneControl->GetAbsX() : 0;
  *y = lpTextZoneControl ? lpTextZoneControl->GetAbsY() : 0;
}

bool cScreenPlayerInterface::GetMessageBox(RECT* box) {
  if (!lpZoneTexte) return false;
  *box = lpZoneTexte->MessageRect;
  return true;
}

void cScreenPlayerInterface::RefreshBlockingButton() {
  if (ihm) ihm->RefreshBlockingButton();
}

void cScreenPlayerInterface::RefreshBeetleButton() {
  if (Controle* button = ihm ? ihm->GetBeetleButton() : nullptr) button->SetDirty();
}

void cScreenPlayerInterface::RefreshLayingList() {
  if (ihm && ihm->GetMode() == 1) ihm->RefreshLayingList();
}

void cScreenPlayerInterface::ReleaseWholeMapButton() {
  if (auto* button = ihm ? dynamic_cast<Bouton*>(ihm->FindByName("BoutonMaxiMap")) : nullptr) button->SetOff();
}

bool cScreenPlayerInterface::HasWorkPreferencesPanel() { return ihm && ihm->lpPreferencesPanel; }

bool cScreenPlayerInterface::HasWorkPreferenceRow(int32_t kind) {
  const C_PANEL_CONTROL* panel = ihm ? ihm->lpPreferencesPanel : nullptr;
  return panel && panel->FindCartridgeByKey(kind) != -1;
}

bool cScreenPlayerInterface::PlaceWorkPreferenceCartridge(int32_t row, int32_t kind, int32_t mark) {
  C_PANEL_CONTROL* panel = ihm ? ihm->lpPreferencesPanel : nullptr;
  return panel && panel->PlaceCartridge(row, kind, mark) != 0;
}

// A work kind that is off shows its cartridge's icon lit, as the panel does when the
// player switches it off.
void cScreenPlayerInterface::SetWorkPreferenceCartridgeEnabled(int32_t kind, bool enabled) {
  C_PANEL_CONTROL* panel = ihm ? ihm->lpPreferencesPanel : nullptr;
  C_CARTRIDGE_CONTROL* cartridge = panel ? panel->GetCartridge(panel->FindCartridgeByKey(kind)) : nullptr;
  if (cartridge && cartridge->lpIcon) cartridge->lpIcon->bHighlighted = enabled ? 0 : 1;
}

int32_t cScreenPlayerInterface::GetLayingRowCount() {
  const C_PANEL_CONTROL* panel = ihm ? ihm->lpUnitsPanel : nullptr;
  if (!panel) return -1;
  return panel->GetCartridgeCount() > 2 ? panel->GetCartridgeCount() - 2 : 0;
}

int32_t cScreenPlayerInterface::GetLayingRowKind(int32_t row) {
  const C_CARTRIDGE_CONTROL* cartridge = LayingCartridge(row);
  return cartridge ? cartridge->iKind : -1;
}

int32_t cScreenPlayerInterface::GetLayingRowLayCount(int32_t row) {
  const C_CARTRIDGE_CONTROL* cartridge = LayingCartridge(row);
  return cartridge ? cartridge->iValueC : 0;
}

void cScreenPlayerInterface::SetLayingRowMark(int32_t row, bool shown) {
  if (ihm && ihm->lpUnitsPanel) ihm->lpUnitsPanel->SetLayingMark(row + 1, shown ? 1 : 0);
}

void cScreenPlayerInterface::SetLayingRowLaid(int32_t row, int32_t laid) {
  if (C_CARTRIDGE_CONTROL* cartridge = LayingCartridge(row)) cartridge->iValueB = laid;
}

void cScreenPlayerInterface::SetLayingRowAvailable(int32_t row, bool available) {
  C_CARTRIDGE_CONTROL* cartridge = LayingCartridge(row);
  if (cartridge && cartridge->lpIcon) cartridge->lpIcon->bHighlighted = available ? 0 : 1;
}

void cScreenPlayerInterface::SetLayingRowUnits(int32_t row, int32_t units) {
  if (C_CARTRIDGE_CONTROL* cartridge = LayingCartridge(row)) cartridge->iValueA = units;
}

bool cScreenPlayerInterface::PlaceLayingRow(int32_t row, int32_t kind, int32_t asked) {
  C_PANEL_CONTROL* panel = ihm ? ihm->lpUnitsPanel : nullptr;
  if (!panel || !LayingCartridge(row)) return false;
  // Only item rows move: the arrows stay first and last.
  const int32_t from = panel->FindCartridgeByKey(kind);
  if (from < 1 || from > panel->GetCartridgeCount() - 2 || !panel->PlaceCartridge(row + 1, kind, 0)) return false;
  LayingCartridge(row)->iValueC = asked;
  // An open panel shows its rows where they now stand.
  if (ihm->GetMode() == 1) panel->Layout();
  return true;
}

void cScreenPlayerInterface::ShowWorkersKeptInside(bool inside) {
  // The button's state is what its next press turns over: it must stand as the saved
  // game's did, or a press keeps inside workers the player meant to let out.
  auto* button = dynamic_cast<Bouton*>(ihm ? ihm->FindByName("BoutonRassembleRappel") : nullptr);
  if (!button) return;
  if (inside)
    button->SetOn();
  else
    button->SetOff();
}

bool cScreenPlayerInterface::IsSurfaceViewShown() { return iLastView == VIEW_SURFACE; }

bool cScreenPlayerInterface::IsUnexplored(float x, float y) { return ::IsUnexplored(x, y); }
int32_t cScreenPlayerInterface::CountUnexploredInBlock(int32_t column, int32_t row) {
  return ::CountUnexploredInBlock(column, row);
}

void cScreenPlayerInterface::BuildMinimapImage(const Niveau& level) {
  if (InterfaceJeu) InterfaceJeu->MiniMap.BuildImage(level);
}

void cScreenPlayerInterface::AnimateMinimap(int32_t ms, int32_t seasonFlags) {
  if (MinimapSlot* slot = GetMiniMapControl()) slot->Animate(ms, seasonFlags);
}

void cScreenPlayerInterface::PaintAnthillMapPlace(int32_t camp, int32_t place, bool built) {
  ::PaintAnthillMapPlace(camp, place, built);
}

void cScreenPlayerInterface::TrackWithCamera(int32_t objectId) {
  if (InterfaceJeu) InterfaceJeu->CameraTrackMode.SetTrackedObject(objectId);
}

void cScreenPlayerInterface::StopCameraTracking() {
  if (InterfaceJeu) InterfaceJeu->CameraTrackMode.StopTracking();
}

int32_t cScreenPlayerInterface::GetTrackedObject() {
  return InterfaceJeu ? InterfaceJeu->CameraTrackMode.GetTrackedObject() : -1;
}

void cScreenPlayerInterface::ShowInterface(bool shown) {
  if (!ihm) return;
  if (shown)
    ihm->ShowInterface();
  else
    ihm->HideInterface();
}

void cScreenPlayerInterface::EnableMouseButtons() { bMouseClick = 1; }

void cScreenPlayerInterface::SetCurrentAnthill(int32_t camp) { IhmSetCurrentAnthill(camp); }

// After the diary, whether its window was open: while open the window keeps the diary
// to the entries it shows, so a loaded game's diary goes on as the saved game's did.
// Then when each message was last shown, which its repeats wait on: a message kept out
// of the diary, or gone from it, is not told again sooner or later than in the saved
// game. Older saves end before either: the window opens closed, and the times come
// from the diary's entries.
int32_t cScreenPlayerInterface::SaveLoadMessages(C_FILE_CHUNKED* stream) {
  const int32_t bytes = cMessages::cMessages__SaveLoad(stream, lpMessages);
  if (!stream || !lpSaveLoad) return bytes;
  C_SAVELOAD& s = *lpSaveLoad;
  auto* window = dynamic_cast<C_WINDOW_MESSAGE*>(ihm ? ihm->FindByName("windowmsg") : nullptr);
  int32_t open = window && window->bOpen && !s.bDigest ? 1 : 0;
  // Game times (any value: the gap between two showings is taken unsigned). A network
  // digest leaves them out as it leaves out the window.
  std::array<int32_t, cMessages::NB_MESSAGES> shown{};
  if (lpMessages && !s.bDigest) shown = lpMessages->LastShown;
  if (s.IsSaving()) return bytes + s.Scratch(&open, 4) + s.Scratch(shown.data(), sizeof shown);
  if (stream->Failed() || stream->BytesLeftInChunk() == 0) return bytes;
  s.Scratch(&open, 4);
  if (stream->Failed()) return bytes;
  if (open != 0 && open != 1) {
    s.Refuse("Probleme: fenetre du journal invalide: " + std::to_string(open) + "\n");
    return bytes;
  }
  if (stream->BytesLeftInChunk() != 0) {
    s.Scratch(shown.data(), sizeof shown);
    if (stream->Failed()) return bytes;
    if (lpMessages) lpMessages->LastShown = shown;
  }
  if (!window) return bytes;
  // As the diary button leaves them.
  if (auto* button = dynamic_cast<Bouton*>(ihm->FindByName("BoutonJournal"))) open ? button->SetOn() : button->SetOff();
  if (open) {
    window->Unmask();
    window->Open();
  } else {
    window->Close();
    window->Mask();
  }
  return bytes;
}
