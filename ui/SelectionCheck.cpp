/*
 * Compares the player's selection with what the interface and the world hold now, and appends a
 * line for each disagreement without changing anything. It first gathers the controls reachable
 * from the interface root and the icons of live objects, then tests each selected entry against
 * that set. Only an entry found there is followed to its object, whose life and icon are tested
 * next. The check takes part in the state check once InstallSelectionStateCheck has registered it.
 */
#include "ui/SelectionCheck.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "mission/StateCheck.h"
#include "ui/CartridgeControl.h"
#include "ui/IconeVolante.h"
#include "ui/Ihm.h"
#include "ui/Selection.h"
#include "ui/TabControl.h"
#include "world/ObjetMonde.h"

namespace {

// Every control under this one: a container's children, a tab block's tabs, boards
// and bars, a panel's rows.
void CollectShown(const Controle* control, std::unordered_set<const Controle*>* out) {
  // The insertion doubles as the visited test: a control reached by two paths is walked once, and
  // a loop between controls cannot recurse for ever.
  if (!control || !out->insert(control).second) return;
  if (const auto* box = dynamic_cast<const ControleConteneur*>(control))
    for (int32_t slot = box->FirstSlot(); slot != -1; slot = box->NextSlot(slot))
      CollectShown(box->GetChild(slot), out);
  // The casts are separate tests, not alternatives, so a control that is of several of these types
  // has the parts of each collected.
  if (const auto* block = dynamic_cast<const C_TAB_BLOCK_CONTROL*>(control)) {
    for (const C_TAB_CONTROL* tab : block->Tabs) CollectShown(tab, out);
    for (const Controle* bar : block->Bars) CollectShown(bar, out);
  }
  if (const auto* tab = dynamic_cast<const C_TAB_CONTROL*>(control)) CollectShown(tab->lpBoard, out);
  if (const auto* panel = dynamic_cast<const C_PANEL_CONTROL*>(control)) {
    for (const C_CARTRIDGE_CONTROL* row : panel->Cartridges) CollectShown(row, out);
    CollectShown(panel->lpListButton, out);
  }
}

void CheckSelection(std::vector<S_STATE_DIFFERENCE>* out) {
  // Without a selection or an interface there is nothing to compare, and no difference is
  // reported.
  if (!lpSelection || !ihm) return;
  std::unordered_set<const Controle*> controls;
  for (int32_t slot = ihm->FirstSlot(); slot != -1; slot = ihm->NextSlot(slot))
    CollectShown(ihm->GetChild(slot), &controls);
  // The icons the fog hides stand out of the icon zone: a live object's icon counts.
  for (int32_t id = 0; id < NB_WORLD_IDS; ++id)
    if (const ObjetMonde* object = ObjetMondeTable[id]; object && !object->mort && object->lpIcon)
      controls.insert(object->lpIcon);
  for (int32_t i = 0; i < lpSelection->GetCount(); ++i) {
    const Controle* c = lpSelection->Get(i);
    const std::string entry = "selection entry " + std::to_string(i);
    // The lookup compares addresses only, so a stale entry can be reported without being read. The
    // continue matters for the same reason: SelectedObject would follow the pointer.
    if (!controls.count(c)) {
      out->push_back({"entry is one of the interface's controls or a live object's icon", entry, 0, 1});
      continue;
    }
    const ObjetMonde* object = SelectedObject(c);
    // A control that stands for no world object has passed once it is in the set.
    if (!object) continue;
    const bool live = object->HasWorldId() && !object->mort;
    if (!live)
      out->push_back({"selected object lives", entry + " (world id " + std::to_string(object->Id) + ")", 0, 1});
    // Asked only of a live object, so a dead one gives a single difference and not two.
    if (live && object->lpIcon != c)
      out->push_back({"selected icon is its object's", entry + " (world id " + std::to_string(object->Id) + ")", 0, 1});
  }
}

}  // namespace

void InstallSelectionStateCheck() { AddStateCheck(CheckSelection); }
