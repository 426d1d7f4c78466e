// The script's tutorial steps on this program's interface: waits on controls and
// icons, arrows, locks of panels, minimap and mouse, and the tutorial pause.
#include <memory>

#include "anthill/Anthill.h"
#include "anthill/PreferencesOfLaying.h"
#include "anthill/TheAnthills.h"
#include "core/Erreur.h"
#include "ui/CartridgeControl.h"
#include "ui/CurseurSouris.h"
#include "ui/Help.h"
#include "ui/IconeVolante.h"
#include "ui/Ihm.h"
#include "ui/InterfaceJeu.h"
#include "ui/ScreenPlayerInterface.h"
#include "ui/ShowingArrows.h"

namespace {

// A missing or broken arrow pack has been logged by its reader, naming the file: the
// tutorial goes on without that arrow.
void AddArrow(C_LIST_OF_SHOWING_ARROWS* list, std::unique_ptr<C_SHOWING_ARROW> arrow) {
  // The arrow came in by value, so it is destroyed on return when there is no list to take it.
  if (!list) return;
  try {
    // Add owns the arrow from here, even when it refuses it. The returned slot is dropped, so a
    // full list loses the arrow silently. The catch takes only the reader's const char* errors; an
    // exception of another type goes on to the caller.
    list->Add(std::move(arrow));
  } catch (const char*) {
  }
}

}  // namespace

// Null both without an interface and for an unknown name. The steps below that take a control
// accept that null.
Controle* cScreenPlayerInterface::FindControl(const char* name) { return ihm ? ihm->FindByName(name) : nullptr; }
void cScreenPlayerInterface::ClearControlStateBits(Controle* control) {
  if (control) control->ClearStateBits();
}
// A missing control reads as a clear bit, so the caller cannot tell it from a control whose bit is
// not set.
bool cScreenPlayerInterface::TestControlStateBit(const Controle* control, int32_t bit) {
  return control && control->TestStateBit(bit);
}
void cScreenPlayerInterface::ClearIconStateBits(IconeVolante* icon) {
  if (icon) icon->ClearStateBits();
}
bool cScreenPlayerInterface::TestIconStateBit(const IconeVolante* icon, int32_t bit) {
  return icon && icon->TestStateBit(bit);
}
void cScreenPlayerInterface::SetIconSelectable(IconeVolante* icon, bool selectable) {
  if (!icon) return;
  if (selectable)
    icon->AllowSelection();
  else
    icon->ForbidSelection();
}

void cScreenPlayerInterface::ChangeContext(int32_t context) {
  if (ihm) ihm->ChangeContext(context);
}
void cScreenPlayerInterface::SetAllPanelsActive(bool active) {
  if (!ihm) return;
  if (active)
    ihm->ActivateAllPanels();
  else
    ihm->DeactivateAllPanels();
}
void cScreenPlayerInterface::ActivateControl(const char* name) {
  if (ihm) ihm->ActivateControl(name);
}
void cScreenPlayerInterface::DeactivateControl(const char* name) {
  if (!ihm) return;
  // This call takes no name: it lets go of whichever control is hovered, not just the one about to
  // be deactivated.
  ihm->ReleaseHoveredControl();
  ihm->DeactivateControl(name);
}

void cScreenPlayerInterface::AddControlArrow(const char* name, uint32_t duration) {
  // The arrow looks its control up by name while it is being built, so the interface must exist
  // first. Its time starts later, when the list takes it.
  if (ihm) AddArrow(ihm->GetControlArrows(), std::make_unique<C_SHOWING_ARROW_ON_CONTROL>(name, duration));
}
void cScreenPlayerInterface::AddWorldArrow(const float point[4], uint32_t duration) {
  if (ihm) AddArrow(ihm->GetWorldArrows(), std::make_unique<C_SHOWING_ARROW_ON_WORLD>(point, duration));
}

void cScreenPlayerInterface::ShowObjects3DInfo(bool shown) {
  if (!ihm) return;
  if (shown)
    ihm->ShowAllObjects3DInfo();
  else
    ihm->HideAllObjects3DInfo();
}
void cScreenPlayerInterface::ResetMinimapVisibility() {
  if (InterfaceJeu) InterfaceJeu->MiniMap.ResetVisibility();
}
void cScreenPlayerInterface::FreezeMinimapClick(int32_t n) {
  if (ihm) ihm->LockMinimapClicks(n);
}
void cScreenPlayerInterface::UnFreezeMinimapClick(int32_t n) {
  if (ihm) ihm->UnlockMinimapClicks(n);
}
void cScreenPlayerInterface::SwitchAndLockPanel(int32_t tab) {
  if (ihm) ihm->SwitchAndLockPanel(tab);
}
void cScreenPlayerInterface::UnlockPanels() {
  if (ihm) ihm->UnlockPanels();
}
void cScreenPlayerInterface::ShowInfoControl(const char* name) {
  if (ihm) ihm->ShowInfoControl(name);
}
void cScreenPlayerInterface::HideInfoControl() {
  if (ihm) ihm->HideInfoControl();
}
void cScreenPlayerInterface::DisableMouseButtons() {
  // The flag is cleared even without an interface. A press already under way is kept by the
  // interface, apart from this flag, so it has to be released too.
  bMouseClick = 0;
  if (ihm) ihm->ReleasePressedControl();
}
void cScreenPlayerInterface::SetLayingCartridgeEnabled(const char* name, bool enabled) {
  // Any missing link, be it the interface, the units panel or the cartridge, gives null and the
  // step does nothing.
  C_CARTRIDGE_CONTROL* cartridge = ihm && ihm->lpUnitsPanel ? ihm->lpUnitsPanel->FindCartridge(name) : nullptr;
  if (!cartridge) return;
  if (enabled) {
    // Only the cartridge is switched back on. A count that an earlier disabling set to 0 is not
    // restored here.
    cartridge->SetEnabled(true);
    return;
  }
  cartridge->Disable();
  // The row asks for nothing any more, in the player's laying list too.
  const C_AH_ANTHILL* anthill = PlayerAnthill();
  // The index is one below the cartridge's row: row 3 sets the count at index 2. Without a player
  // anthill or its laying list, the cartridge stays disabled and no count changes.
  if (anthill && anthill->CThePreferencesOfLaying)
    anthill->CThePreferencesOfLaying->SetAskedCount(cartridge->iRow - 1, 0);
}
void cScreenPlayerInterface::SetGameFrozen(bool frozen) {
  // The freeze is held only as the help object's mode; without that object the call has no effect.
  if (lpHelp) lpHelp->bMode = frozen ? 1 : 0;
}
