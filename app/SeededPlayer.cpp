#include "app/SeededPlayer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "anthill/Anthill.h"
#include "anthill/BuildMarker.h"
#include "anthill/Junction.h"
#include "anthill/LayCycle.h"
#include "anthill/PatternOfPlace.h"
#include "anthill/Place.h"
#include "anthill/Room.h"
#include "anthill/TheAnthills.h"
#include "anthill/WorkPreferences.h"
#include "core/Chronos.h"
#include "core/Erreur.h"
#include "core/GameSettings.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "frontend/MenuEffects.h"
#include "frontend/MenuListFiles.h"
#include "net/Reseau.h"
#include "render/CameraSarvekliere.h"
#include "save/SaveLoad.h"
#include "ui/Bouton.h"
#include "ui/CartridgeControl.h"
#include "ui/ControlManager.h"
#include "ui/GroundSelect.h"
#include "ui/IconeVolante.h"
#include "ui/IconsAssociations.h"
#include "ui/Ihm.h"
#include "ui/InterfaceJeu.h"
#include "ui/Selection.h"
#include "ui/TabControl.h"
#include "ui/WorldClick.h"
#include "world/ArmeeDravonel.h"
#include "world/CodedAction.h"
#include "world/GroupCreation.h"
#include "world/GroupOfBeetles.h"
#include "world/GroupOfDoorkeepers.h"
#include "world/GroupeDravonel.h"
#include "world/IconizedObject.h"
#include "world/Niveaux.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

namespace {

const char* PlayerVariable(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

// The player's own generator (splitmix64): the game's sequences never see it.
class cPlayerRandom {
 public:
  explicit cPlayerRandom(uint64_t seed) : State(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint32_t Next() {
    uint64_t z = (State += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
  }
  int32_t Below(int32_t n) { return n > 0 ? static_cast<int32_t>(Next() % static_cast<uint32_t>(n)) : 0; }
  float Between(float a, float b) { return a + (b - a) * static_cast<float>(Next() % 10001u) / 10000.0f; }
  template <class T>
  T Pick(const std::vector<T>& v) {
    return v[static_cast<size_t>(Below(static_cast<int32_t>(v.size())))];
  }

 private:
  uint64_t State;
};

// What the player does at a step is drawn from its seed and that step alone, and from
// the world it sees then: a game loaded from a save made at any step plays on with the
// orders the game played straight gives after that step. The steps it acts at, the
// steps its saves fall due and the choice between a save and a load follow from the
// seed alone.
uint64_t Mix(uint64_t seed, uint64_t step, uint64_t purpose) {
  uint64_t z = seed * 0x9E3779B97F4A7C15ull ^ (step + 1) * 0xC2B2AE3D27D4EB4Full ^ purpose * 0x165667B19E3779F9ull;
  z = (z ^ (z >> 33)) * 0xFF51AFD7ED558CCDull;
  z = (z ^ (z >> 33)) * 0xC4CEB9FE1A85EC53ull;
  return z ^ (z >> 33);
}

enum : uint64_t { DRAW_ACTION = 1, DRAW_GAP = 2, DRAW_SAVE_GAP = 3, DRAW_SAVE = 4 };

// The steps of a schedule: from its first, each next one a drawn gap after the last.
struct S_SCHEDULE {
  int32_t first;
  int32_t firstSpread;
  int32_t gap;
  int32_t spread;
  uint64_t purpose;
  int32_t After(uint64_t seed, int32_t step) const {
    return step + gap +
           static_cast<int32_t>(Mix(seed, static_cast<uint64_t>(step), purpose) % static_cast<uint64_t>(spread));
  }
  // The last step of the schedule before `step` (-1 when none), its first one at or
  // after, and how many come before that one.
  void Around(uint64_t seed, int32_t step, int32_t* before, int32_t* atOrAfter, int32_t* index) const {
    *before = -1, *index = 0;
    int32_t s = first + static_cast<int32_t>(Mix(seed, 0, purpose + 16) % static_cast<uint64_t>(firstSpread));
    while (s < step) *before = s, s = After(seed, s), ++*index;
    *atOrAfter = s;
  }
};
// Every 4 to 15 steps an action; every 1500 to 4499 steps, from a step between 600 and
// 1799, a save of the in-game menu.
constexpr S_SCHEDULE ACTIONS{2, 1, 4, 12, DRAW_GAP};
constexpr S_SCHEDULE SAVES{600, 1200, 1500, 3000, DRAW_SAVE_GAP};

struct S_SEEDED_PLAYER {
  bool started = false;
  uint64_t seed = 0;
  cPlayerRandom random{0};
  // The schedule's last action step and its next one; the next save's step and how
  // many saves came before it. Rebuilt from the step whenever the step is not between
  // them (at the start, after a load).
  int32_t lastAction = -1, nextAction = -1;
  int32_t nextSave = -1, saveIndex = 0;
  // The step of an action that goes on after a view switch (-1 when none), and the
  // views it has played in so far.
  int32_t goesOnAt = -1, passes = 0;
  // The patrol button waits to be refreshed until a view stands again.
  bool patrolStale = false;
  std::map<std::string, int64_t> counts;
};
// An action plays in at most two views in turn.
constexpr int32_t MAX_PASSES = 2;
S_SEEDED_PLAYER Player;

// Each kind reached is counted; with SARVEK_PLAYER_TRACE set, traced at its step too.
void Count(const std::string& kind) {
  ++Player.counts[kind];
  if (PlayerVariable("SARVEK_PLAYER_TRACE"))
    WriteLog(("Seeded player " + std::to_string(Time.MotionStep) + " : " + kind + "\n").c_str());
}

// Controls and objects -----------------------------------------------------------

// Every control under this one: a container's children, a tab block's tabs, boards
// and bars, a panel's rows.
void CollectControls(Controle* control, std::vector<Controle*>* out) {
  if (!control || std::find(out->begin(), out->end(), control) != out->end()) return;
  out->push_back(control);
  if (auto* box = dynamic_cast<ControleConteneur*>(control))
    for (int32_t slot = box->FirstSlot(); slot != -1; slot = box->NextSlot(slot))
      CollectControls(box->GetChild(slot), out);
  if (auto* block = dynamic_cast<C_TAB_BLOCK_CONTROL*>(control)) {
    for (C_TAB_CONTROL* tab : block->Tabs) CollectControls(tab, out);
    for (Controle* bar : block->Bars) CollectControls(bar, out);
  }
  if (auto* tab = dynamic_cast<C_TAB_CONTROL*>(control)) CollectControls(tab->lpBoard, out);
  if (auto* panel = dynamic_cast<C_PANEL_CONTROL*>(control)) {
    for (C_CARTRIDGE_CONTROL* row : panel->Cartridges) CollectControls(row, out);
    CollectControls(panel->lpListButton, out);
  }
}

std::vector<Controle*> UsableControls() {
  std::vector<Controle*> all, usable;
  if (ihm)
    for (int32_t slot = ihm->FirstSlot(); slot != -1; slot = ihm->NextSlot(slot))
      CollectControls(ihm->GetChild(slot), &all);
  for (Controle* c : all)
    if (c->IsUsable()) usable.push_back(c);
  return usable;
}

// What a click on a control is counted as: its name, else its kind and row.
std::string ControlKind(Controle* c) {
  if (auto* cartridge = dynamic_cast<C_CARTRIDGE_CONTROL*>(c)) {
    if (ihm && cartridge->lpPanel == ihm->lpRoomsPanel) return "rooms panel";
    if (ihm && cartridge->lpPanel == ihm->lpUnitsPanel) return "laying panel";
    if (ihm && cartridge->lpPanel == ihm->lpPreferencesPanel) return "work panel";
    return "cartridge";
  }
  if (c->iType == CONTROLE_ICONE_VOLANTE) return "icon";
  if (c->GetName() && *c->GetName()) return c->GetName();
  const int32_t row = c->GetManager() ? c->GetManager()->GetRow() : -1;
  return "type " + std::to_string(c->iType) + " row " + std::to_string(row);
}

// The mouse over a control (or over none), as the root follows it.
void Hover(Controle* c) {
  if (!ihm) return;
  Controle* old = ihm->lpHovered;
  if (old == c) return;
  ihm->lpHovered = nullptr;
  if (old && old->IsUsable()) old->OnMouseLeave();
  ihm->lpHovered = c;
  if (c) c->OnMouseEnter();
}

// A left click on a control through the root: press and release over it.
void LeftClick(Controle* c) {
  Hover(c);
  if (ihm->lpHovered != c) return;
  ihm->OnLButtonDown();
  if (ihm && ihm->lpHovered == c) ihm->OnLButtonUp();
  Hover(nullptr);
}

void RightClick(Controle* c) {
  Hover(c);
  if (ihm->lpHovered != c) return;
  ihm->OnRButtonDown();
  if (ihm && ihm->lpHovered == c) ihm->OnRButtonUp();
  Hover(nullptr);
}

// A press on one control and its release over another: a drag of a panel's row.
void Drag(Controle* from, Controle* to) {
  Hover(from);
  if (ihm->lpHovered != from) return;
  ihm->OnLButtonDown();
  Hover(to);
  ihm->OnLButtonUp();
  Hover(nullptr);
}

std::vector<GroupeDravonel*> Groups(bool own) {
  std::vector<GroupeDravonel*> groups;
  for (int32_t id = 0; id < NB_WORLD_IDS; ++id) {
    GroupeDravonel* g = GetLiveGroup(id);
    if (!g) continue;
    if (own ? g->Camp == CampJoueur : g->IsEnemyOf(CampJoueur)) groups.push_back(g);
  }
  return groups;
}

std::vector<GroupeDravonel*> OwnWithKind(int32_t kind) {
  std::vector<GroupeDravonel*> groups;
  for (GroupeDravonel* g : Groups(true))
    if (g->HasKindFlag(kind)) groups.push_back(g);
  return groups;
}

// A group on its way to board a live beetle group, beetles on their way to take a live
// group aboard or to set their load down, and a group such beetles come for.
bool Boarding(const GroupeDravonel* g) {
  const auto live = [](const cCodedAction& order) { return GetLiveGroup(static_cast<int32_t>(order.a)) != nullptr; };
  for (const cCodedAction& order : g->Actions)
    if (((order.code == ORDER_BOARD || order.code == ORDER_PICK_UP) && live(order)) || order.code == ORDER_UNLOAD)
      return true;
  if (g->HasKindFlag(KIND_BEETLES)) return false;
  for (int32_t id = 0; id < NB_WORLD_IDS; ++id)
    if (const GroupeDravonel* beetles = GetLiveGroup(id); beetles && beetles->HasKindFlag(KIND_BEETLES))
      for (const cCodedAction& order : beetles->Actions)
        if (order.code == ORDER_PICK_UP && static_cast<int32_t>(order.a) == g->GetId()) return true;
  return false;
}

// Doorkeepers on their way to a door or holding one: the player leaves them to it (its
// other orders would call them off), until it frees the door. So too the groups of a
// boarding, until the load is on.
bool OnDoorDuty(const GroupeDravonel* g) {
  if (!g) return false;
  if (Boarding(g)) return true;
  const auto* keepers = dynamic_cast<const GroupOfDoorkeepers*>(g);
  if (!keepers) return false;
  if (keepers->lpBlocking && keepers->lpBlocking->IsActive()) return true;
  for (const cCodedAction& order : g->Actions)
    if (order.code == ORDER_BLOCK_DOOR) return true;
  return false;
}

std::vector<GroupeDravonel*> OffDoorDuty(std::vector<GroupeDravonel*> groups) {
  groups.erase(std::remove_if(groups.begin(), groups.end(), OnDoorDuty), groups.end());
  return groups;
}

// Where an icon's object stands. A room's icon takes its room's place from the anthill
// view's frames, which a loaded game has not drawn yet: the room's own place is read.
std::array<float, 3> ObjectPlace(const C_ICONIZED_OBJECT& o) {
  if (const auto* room = dynamic_cast<const C_AH_ROOM*>(&o)) return {room->fXWorld, room->fYWorld, room->fZWorld};
  return {o.vCurrentPos[0], o.vCurrentPos[1], o.vCurrentPos[2]};
}

// The flying icons of an icon type (of the player's camp when `own`), shown or not.
std::vector<IconeVolante*> IconsOfType(int32_t type, bool own) {
  std::vector<Controle*> all;
  if (ihm)
    for (int32_t slot = ihm->FirstSlot(); slot != -1; slot = ihm->NextSlot(slot))
      CollectControls(ihm->GetChild(slot), &all);
  std::vector<IconeVolante*> icons;
  for (Controle* c : all) {
    IconeVolante* icon = c->iType == CONTROLE_ICONE_VOLANTE ? dynamic_cast<IconeVolante*>(c) : nullptr;
    if (!icon || !icon->lpObject || icon->lpObject->GetIconType() != type) continue;
    if (own && icon->lpObject->Camp != CampJoueur) continue;
    icons.push_back(icon);
  }
  // In the order of where their objects stand, not of the icons' making: a loaded game
  // makes them in another order.
  std::sort(icons.begin(), icons.end(), [](const IconeVolante* a, const IconeVolante* b) {
    return SeededPlayerTakesBefore(*a->lpObject, *b->lpObject);
  });
  return icons;
}

// The flying icons where a drawn frame puts them, from the objects' places and the
// camera: a band catches them there, in the game played straight as in a loaded one.
void PlaceIconsAsShown() {
  std::vector<Controle*> all;
  if (ihm)
    for (int32_t slot = ihm->FirstSlot(); slot != -1; slot = ihm->NextSlot(slot))
      CollectControls(ihm->GetChild(slot), &all);
  for (Controle* c : all) {
    IconeVolante* icon = c->iType == CONTROLE_ICONE_VOLANTE ? dynamic_cast<IconeVolante*>(c) : nullptr;
    if (!icon || !icon->lpObject) continue;
    const std::array<float, 3> place = ObjectPlace(*icon->lpObject);
    icon->fWorldX = place[0];
    icon->fWorldY = place[1];
    SelectIconFrame(icon);
    ProjectIcon(icon, 0);
  }
}

int State() { return GetCurrentState(); }

// The fog moves a group's or an army's icon between the visible and the hidden list
// by tests of the view on show and of the icon's layer: an icon hidden in one view (or
// one of a camp that is no player's) waits hidden for its own view's test, while a game
// loaded from a save makes every icon anew in the list its creation puts it in (a prey's
// or a predator's group in the fog, any other in sight). Before each action those icons
// go back where their creation puts them, and the fog hides the ones the view hides, as
// the next draw would: the player sees the icons a game loaded from a save made since
// its last action sees.
void ResetFogIconsAsMade() {
  auto* zone = ihm ? dynamic_cast<ZoneIcones*>(ihm->FindChildByType(CONTROLE_ZONE_ICONES)) : nullptr;
  if (!zone) return;
  const auto made = [](const IconeVolante* icon) {
    const C_ICONIZED_OBJECT* object = icon ? icon->lpObject : nullptr;
    return object && (object->lpGroup || object->lpArmy);
  };
  std::vector<IconeVolante*> hide, reveal;
  for (int32_t slot = zone->FirstSlot(); slot != -1; slot = zone->NextSlot(slot)) {
    Controle* child = zone->GetChild(slot);
    IconeVolante* icon = child ? child->AsIcon() : nullptr;
    if (made(icon) && icon->lpObject->HasKindFlag(KIND_PREY_PREDATOR)) hide.push_back(icon);
  }
  if (T_SLOTLIST* hidden = zone->GetHiddenList())
    for (int32_t slot = hidden->FirstSlot; slot != -1; slot = SlotList_next(hidden, slot)) {
      IconeVolante* icon = zone->GetHiddenIcon(slot);
      if (made(icon) && !icon->lpObject->HasKindFlag(KIND_PREY_PREDATOR)) reveal.push_back(icon);
    }
  for (IconeVolante* icon : hide) icon->HideInFog();
  for (IconeVolante* icon : reveal) icon->RevealFromFog();
  zone->UpdateFogVisibility();
}

// Keys -----------------------------------------------------------------------------

// A key's message as the window's hook hands it to the controller's key table.
void KeyMessage(UINT message, int vk) {
  if (InterfaceJeu)
    cKeyActionTable::HookProc(&InterfaceJeu->KeyActionTable, nullptr, message, static_cast<WPARAM>(vk),
                              message == WM_KEYUP ? static_cast<LPARAM>(0xC0000001) : 1);
}

void Key(int vk) {
  KeyMessage(WM_KEYDOWN, vk);
  KeyMessage(WM_KEYUP, vk);
}

void ControlKey(int vk) {
  KeyMessage(WM_KEYDOWN, VK_CONTROL);
  Key(vk);
  KeyMessage(WM_KEYUP, VK_CONTROL);
}

// Selections ----------------------------------------------------------------------

// A click on an own group in the view: the world click's choice with the group picked.
// A group inside an anthill is selected by its icon: a click on it when it shows,
// else the selection its click makes.
bool SelectByIcon(const std::vector<GroupeDravonel*>& groups) {
  std::vector<GroupeDravonel*> candidates;
  for (GroupeDravonel* g : groups)
    if (g->lpIcon && g->iArmyID == WORLD_ID_NONE) candidates.push_back(g);
  if (candidates.empty()) return false;
  IconeVolante* icon = Player.random.Pick(candidates)->lpIcon;
  if (icon->IsUsable()) {
    ClearSelection();
    LeftClick(icon);
  }
  if (!icon->IsSelected() && icon->CanBeSelected()) SelectSingleIcon(icon);
  Count("select: icon");
  return icon->IsSelected();
}

bool SelectByClick(const std::vector<GroupeDravonel*>& groups) {
  if (State() != STATE_SURFACE) return false;
  std::vector<GroupeDravonel*> candidates;
  for (GroupeDravonel* g : groups)
    if (g->iSituation <= 0 && g->lpIcon) candidates.push_back(g);
  if (candidates.empty()) return SelectByIcon(groups);
  GroupeDravonel* g = Player.random.Pick(candidates);
  Hover(nullptr);
  WorldClickAt(g->vCurrentPos[0], g->vCurrentPos[1], true, g);
  Count("select: click");
  return true;
}

void BandAt(bool right) {
  if (!ihm || !lpScreen) return;
  const int32_t w = lpScreen->iWidth, h = lpScreen->iHeight;
  const int32_t x0 = Player.random.Below(w), y0 = Player.random.Below(h);
  const int32_t x1 = x0 + Player.random.Below(w - x0 + 1), y1 = y0 + Player.random.Below(h - y0 + 1);
  PlaceIconsAsShown();
  Hover(nullptr);
  ihm->iBandLeft = x0, ihm->iBandTop = y0, ihm->iBandRight = x1, ihm->iBandBottom = y1;
  if (right) {
    ihm->bRightDown = 1;
    ihm->bRightBand = 1;
    ihm->OnRButtonUp();
  } else {
    ihm->bLeftDown = 1;
    ihm->bLeftBand = 1;
    ihm->OnLButtonUp();
  }
}

// Orders ---------------------------------------------------------------------------

// A ground click near a point: the selection moves there.
void ClickGround(float x, float y) {
  Hover(nullptr);
  const float gx = x + Player.random.Between(-150.0f, 150.0f), gy = y + Player.random.Between(-150.0f, 150.0f);
  WorldClickAt(gx, gy, IsPointOnGroundInView(STATE_SURFACE, gx, gy, 0.0f), nullptr);
}

// A ground click on a floor of the viewed anthill.
bool ClickAnthillFloor() {
  C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(Ihm::GetCurrentAnthill()) : nullptr;
  if (!anthill) return false;
  std::vector<int32_t> built;
  for (int32_t i = 0; i < NB_AH_PLACES; ++i)
    if (anthill->GetBuiltPlace(i)) built.push_back(i);
  if (built.empty()) return false;
  const C_AH_PATTERN_OF_PLACE* p = lpTheAnthills->GetLatticePlace(Player.random.Pick(built));
  if (!p) return false;
  const float x = p->x + anthill->OrigineAH[0], y = p->y + anthill->OrigineAH[1], z = p->z + anthill->OrigineAH[2];
  Hover(nullptr);
  WorldClickAt(x, y, IsPointOnGroundInView(0, x, y, z), nullptr);
  return true;
}

GroupeDravonel* AnySelectedGroup() {
  for (Controle* c = lpSelection ? lpSelection->GetFirst() : nullptr; c; c = lpSelection->GetNext(c))
    if (ObjetMonde* o = SelectedObject(c); o && o->lpGroup) return o->lpGroup;
  return nullptr;
}

ObjetMonde* AnySelected() { return lpSelection ? SelectedObject(lpSelection->GetFirst()) : nullptr; }

bool SelectionOnDoorDuty() {
  for (Controle* c = lpSelection ? lpSelection->GetFirst() : nullptr; c; c = lpSelection->GetNext(c))
    if (ObjetMonde* o = SelectedObject(c); o && OnDoorDuty(o->lpGroup)) return true;
  return false;
}

// A click on an icon: through the root when the icon can take it, else the icons'
// table of what the selected icons do on that kind of icon, as the click would run it.
void ClickIcon(IconeVolante* icon, const char* kind) {
  if (!icon || !lpSelection) return;
  if (icon->IsUsable()) {
    LeftClick(icon);
    Count(std::string(kind) + " (icon click)");
    return;
  }
  const int32_t target = icon->lpObject ? icon->lpObject->GetIconType() : -1;
  std::vector<Controle*> selected;
  for (Controle* c = lpSelection->GetFirst(); c; c = lpSelection->GetNext(c)) selected.push_back(c);
  bool done = false;
  for (Controle* c : selected) {
    ObjetMonde* o = SelectedObject(c);
    if (!o || o->mort || !lpSelection->Contains(c)) continue;
    if (ICON_ACTION action = ClickAction(o->GetIconType(), target)) {
      action(c, icon);
      done = true;
    }
  }
  if (done) Count(std::string(kind) + " (icon table)");
}

Controle* Named(const char* name) {
  Controle* c = ihm ? ihm->FindByName(name) : nullptr;
  return c && c->IsUsable() ? c : nullptr;
}

Controle* ButtonOfRow(int32_t row) {
  for (Controle* c : UsableControls())
    if (c->GetManager() && c->GetManager()->GetRow() == row) return c;
  return nullptr;
}

std::vector<C_CARTRIDGE_CONTROL*> Cartridges(C_PANEL_CONTROL* panel) {
  std::vector<C_CARTRIDGE_CONTROL*> rows;
  if (panel)
    for (C_CARTRIDGE_CONTROL* row : panel->Cartridges)
      if (row && row->IsUsable()) rows.push_back(row);
  return rows;
}

// A row of a preferences panel clicked (one way), right-clicked (the other way) or
// dragged onto another row, counted under the kind of each. Half the time there are
// `favoured` rows, one of them is clicked one way, or dragged onto the first row shown
// (it comes first).
void PlayPanelRows(C_PANEL_CONTROL* panel, const std::array<const char*, 3>& kinds,
                   const std::vector<C_CARTRIDGE_CONTROL*>& favoured = {}) {
  std::vector<C_CARTRIDGE_CONTROL*> rows = Cartridges(panel);
  if (rows.empty()) return;
  if (!favoured.empty() && Player.random.Below(2) == 0) {
    C_CARTRIDGE_CONTROL* row = Player.random.Pick(favoured);
    C_CARTRIDGE_CONTROL* first = nullptr;
    for (C_CARTRIDGE_CONTROL* r : rows)
      if (r->iKind >= 0 && (!first || r->iRow < first->iRow)) first = r;
    if (first && first != row && Player.random.Below(2) == 0) {
      Drag(row, first);
      Count(kinds[2]);
    } else {
      LeftClick(row);
      Count(kinds[0]);
    }
    return;
  }
  const int32_t how = Player.random.Below(3);
  if (how == 0)
    LeftClick(Player.random.Pick(rows));
  else if (how == 1)
    RightClick(Player.random.Pick(rows));
  else
    Drag(Player.random.Pick(rows), Player.random.Pick(rows));
  Count(kinds[static_cast<size_t>(how)]);
}

// The end of the click that took the door choice, as the root's release makes it: the
// choice ends and its button is off.
void ReleaseBlockingChoice() {
  if (!ihm || !ihm->IsBlockingPending()) return;
  ihm->ClearBlockingPending();
  if (auto* button = dynamic_cast<Bouton*>(ihm->lpBlockingButton)) button->SetOff();
}

// With the blocking button on, a click on a door of the player's anthill in the
// anthill view: the mouse over a door on the screen, and the world click picks the
// door under it and sends the doorkeepers to hold it.
bool ClickDoor() {
  ObjetMonde* keepers = GetSoleSelectedWithKind(KIND_DOORKEEPERS);
  GroupeDravonel* group = keepers ? keepers->lpGroup : nullptr;
  C_AH_ANTHILL* anthill = group && lpTheAnthills ? lpTheAnthills->GetAnthill(group->Camp) : nullptr;
  if (!anthill || !lpScreen || !lpCameraSarvekliere) return false;
  if (State() != STATE_ANTHILL || Ihm::GetCurrentAnthill() != group->Camp) return false;
  // The open doors of the built rooms whose point the camera shows.
  struct S_DOOR {
    float x, y, sx, sy;
  };
  std::vector<S_DOOR> doors;
  for (int32_t i = 0; i < NB_AH_ROOMS; ++i) {
    const C_AH_PLACE* place = anthill->GetBuiltPlace(i);
    const C_AH_PATTERN_OF_PLACE* pattern = lpTheAnthills->GetLatticePlace(i);
    if (!place || !pattern || place->PlaceType == ROOM_CODE_CORRIDOR) continue;
    for (int32_t j = 0; j < NB_JUNCTIONS; ++j) {
      const C_AH_JUNCTION* junction = place->GetJunction(j);
      const float dx = place->DoorPoints[j][0], dy = place->DoorPoints[j][1];
      if (!junction || junction->StateTemp != C_AH_JUNCTION::STATE_BUILT || (dx == 0.0f && dy == 0.0f)) continue;
      const V3E_VECTOR world{dx + anthill->OrigineAH[0], dy + anthill->OrigineAH[1], pattern->z + anthill->OrigineAH[2],
                             1.0f};
      float sx = 0.0f, sy = 0.0f;
      lpCameraSarvekliere->ProjectPoint(&world, &sx, &sy);
      if (sx >= 0.0f && sy >= 0.0f && sx < static_cast<float>(lpScreen->iWidth) &&
          sy < static_cast<float>(lpScreen->iHeight))
        doors.push_back({world.x, world.y, sx, sy});
    }
  }
  if (doors.empty()) return false;
  const S_DOOR& door = Player.random.Pick(doors);
  Hover(nullptr);
  iMouseX = static_cast<int32_t>(door.sx);
  iMouseY = static_cast<int32_t>(door.sy);
  const cCodedAction* before = group->GetCodedAction(LEVEL_PLAYER);
  const bool blocking = before && before->code == ORDER_BLOCK_DOOR;
  WorldClickAt(door.x, door.y, true, nullptr);
  ReleaseBlockingChoice();
  const cCodedAction* after = group->GetCodedAction(LEVEL_PLAYER);
  return !blocking && after && after->code == ORDER_BLOCK_DOOR;
}

// The rows of the function table the order buttons stand on.
enum { ARMY_BUTTON_ROW = 1, BEETLE_BUTTON_ROW = 25, BLOCKING_BUTTON_ROW = 28, BLOOD_LUST_BUTTON_ROW = 30 };

// The kinds of group selected for the buttons of the merge, the army, the beetles, the
// doors and blood lust, which are pressed at the next action.
constexpr int32_t BUTTON_KINDS[] = {KIND_FIGHTERS, KIND_FIGHTERS, KIND_BEETLES, KIND_DOORKEEPERS, KIND_FIGHTERS};

// The first draws of an action, made whatever the world: back to the surface from the
// anthill, the kind of action, the button. Those of the previous action tell whether
// this one presses a button.
struct S_PLAN {
  bool backToSurface;
  int32_t roll;
  int32_t button;
  bool SelectsForButton() const { return roll >= 66 && roll < 82 && button >= 0 && button <= 4; }
};

S_PLAN DrawPlan(cPlayerRandom* random) {
  S_PLAN plan{};
  plan.backToSurface = random->Below(4) == 0;
  plan.roll = random->Below(100);
  plan.button = random->Below(7);
  return plan;
}

S_PLAN PlanAt(int32_t step) {
  cPlayerRandom random(Mix(Player.seed, static_cast<uint64_t>(step), DRAW_ACTION));
  return DrawPlan(&random);
}

bool SelectionHoldsKind(int32_t kind) {
  for (Controle* c = lpSelection ? lpSelection->GetFirst() : nullptr; c; c = lpSelection->GetNext(c))
    if (ObjetMonde* o = SelectedObject(c); o && o->lpGroup && o->lpGroup->HasKindFlag(kind)) return true;
  return false;
}

// The actions ----------------------------------------------------------------------

void ActSelect() {
  switch (Player.random.Below(5)) {
    case 0: SelectByClick(OffDoorDuty(Groups(true))); break;
    case 1:
      BandAt(false);
      Count(lpSelection && !lpSelection->IsEmpty() ? "select: band" : "select: empty band");
      break;
    case 2:
      // A stored selection: Ctrl and a digit make an army of the selection, the digit
      // alone selects it.
      if (Player.random.Below(2))
        ControlKey('1' + Player.random.Below(9));
      else
        Key('1' + Player.random.Below(9));
      Count("select: army key");
      break;
    case 3:
      Key(0xE2);
      Count("select: next tab key");
      break;
    default:
      if (ihm && ihm->lpTabBlock) {
        std::vector<Controle*> tabs;
        for (Controle* c : UsableControls())
          if (c->iType == CONTROLE_ONGLET && !dynamic_cast<C_CARTRIDGE_CONTROL*>(c)) tabs.push_back(c);
        if (!tabs.empty()) {
          LeftClick(Player.random.Pick(tabs));
          Count("select: tab");
        }
      }
      break;
  }
}

void ActMove() {
  if (SelectionOnDoorDuty()) return;
  if (State() == STATE_ANTHILL) {
    if (lpSelection && !lpSelection->IsEmpty() && ClickAnthillFloor()) Count("order: move in anthill");
    return;
  }
  if (!AnySelected() && !SelectByClick(OffDoorDuty(Groups(true)))) return;
  GroupeDravonel* g = AnySelectedGroup();
  const std::vector<GroupeDravonel*> own = Groups(true);
  const GroupeDravonel* near = g ? g : (own.empty() ? nullptr : Player.random.Pick(own));
  if (!near) return;
  // Now and then far away: to another camp's anthill or an enemy's place.
  const std::vector<GroupeDravonel*> enemies = Groups(false);
  if (!enemies.empty() && Player.random.Below(3) == 0) {
    const GroupeDravonel* e = Player.random.Pick(enemies);
    ClickGround(e->vCurrentPos[0], e->vCurrentPos[1]);
  } else {
    ClickGround(near->vCurrentPos[0], near->vCurrentPos[1]);
  }
  Count("order: move");
}

void ActAttack() {
  if (State() != STATE_SURFACE || SelectionOnDoorDuty()) return;
  if (!AnySelected() && !SelectByClick(OffDoorDuty(OwnWithKind(KIND_FIGHTERS)))) return;
  const std::vector<GroupeDravonel*> enemies = Groups(false);
  switch (Player.random.Below(3)) {
    case 0:
      if (!enemies.empty()) {
        GroupeDravonel* e = Player.random.Pick(enemies);
        if (e->iSituation > 0) return;
        Hover(nullptr);
        WorldClickAt(e->vCurrentPos[0], e->vCurrentPos[1], true, e);
        Count("order: attack (click)");
      }
      break;
    case 1:
      BandAt(true);
      Count("order: attack (right band)");
      break;
    default: {
      std::vector<IconeVolante*> icons = IconsOfType(ICON_GROUP, false);
      std::vector<IconeVolante*> armies = IconsOfType(ICON_ARMY, false);
      icons.insert(icons.end(), armies.begin(), armies.end());
      std::vector<IconeVolante*> targets;
      for (IconeVolante* icon : icons)
        if (icon->lpObject && icon->lpObject->IsEnemyOf(CampJoueur)) targets.push_back(icon);
      if (!targets.empty()) ClickIcon(Player.random.Pick(targets), "order: attack");
      break;
    }
  }
}

// Workers to a resource zone, a group onto another (guard, join), a group to an
// anthill, a group onto a crossing or a beetle (boarding).
void ActIconOrder() {
  struct S_PAIR {
    int32_t kind;
    int32_t targetType;
    bool ownTarget;
    const char* name;
  };
  static const S_PAIR pairs[] = {
      {KIND_WORKERS, ICON_RESOURCE_ZONE, false, "order: gather"},
      {KIND_FIGHTERS, ICON_GROUP, true, "order: guard"},
      {KIND_FIGHTERS, ICON_ANTHILL, false, "order: to an anthill"},
      {KIND_WORKERS, ICON_ANTHILL, true, "order: home"},
      {KIND_FIGHTERS, ICON_BEETLE_GROUP, true, "order: board a beetle"},
      {KIND_BEETLES, ICON_GROUP, true, "order: beetle carries"},
      {KIND_FIGHTERS, ICON_CROSSING, false, "order: crossing"},
      {KIND_FIGHTERS, ICON_ARMY, true, "order: join an army"},
  };
  const S_PAIR& pair = pairs[Player.random.Below(static_cast<int32_t>(std::size(pairs)))];
  if (State() != STATE_SURFACE) return;
  // Workers at work inside the anthill cannot be picked on the surface, and their own
  // icons take no click: the zone's icon (which lets the workers harvest it) and the
  // anthill's (which takes the view home) are clicked whatever the selection then.
  if (!SelectByClick(OffDoorDuty(OwnWithKind(pair.kind))) && pair.kind != KIND_WORKERS) return;
  std::vector<IconeVolante*> targets = IconsOfType(pair.targetType, pair.ownTarget);
  if (pair.targetType == ICON_GROUP && !pair.ownTarget) targets.clear();
  if (targets.empty()) return;
  // The workers are let into the zones nearest to their anthill: a far one sends them
  // through the enemy's lands.
  if (const C_AH_ANTHILL* home = lpTheAnthills ? lpTheAnthills->GetAnthill(CampJoueur) : nullptr;
      home && pair.targetType == ICON_RESOURCE_ZONE) {
    const auto distance = [home](const IconeVolante* icon) {
      const std::array<float, 3> p = ObjectPlace(*icon->lpObject);
      const float dx = p[0] - home->vCurrentPos[0], dy = p[1] - home->vCurrentPos[1];
      return dx * dx + dy * dy;
    };
    std::stable_sort(targets.begin(), targets.end(),
                     [&](const IconeVolante* a, const IconeVolante* b) { return distance(a) < distance(b); });
    targets.resize(std::min<size_t>(targets.size(), 2));
  }
  ClickIcon(Player.random.Pick(targets), pair.name);
}

void ActPatrol() {
  if (State() != STATE_SURFACE || !ihm) return;
  if (!SelectByClick(OffDoorDuty(OwnWithKind(KIND_FIGHTERS)))) return;
  Controle* patrol = Named("BoutonPatrouiller");
  if (!patrol) return;
  LeftClick(patrol);
  if (!ihm->bPatrolPlacing) return;
  // The press on the ground lays the ring; the release gives the order.
  GroupeDravonel* g = AnySelectedGroup();
  if (!g) return;
  ClosePackGroundSelection();
  lpGroundSelect = new cGroundSelect(g->vCurrentPos[0] + Player.random.Between(-200.0f, 200.0f),
                                     g->vCurrentPos[1] + Player.random.Between(-200.0f, 200.0f),
                                     Player.random.Between(10.0f, 50.0f));
  Hover(nullptr);
  ihm->bLeftDown = 1;
  ihm->OnLButtonUp();
  Count("order: patrol");
}

// A view switch by its key; true when the view was left, the other one coming at the
// end of the frame.
bool SwitchViewKey() {
  const int before = State();
  Key('A');
  Count("view: switch key");
  return State() != before;
}

// The player's doorkeeper groups that hold a door, and no army holds (a click on a group
// of an army selects the army, and the blocking button shows for one group alone).
std::vector<GroupeDravonel*> KeepersHoldingADoor() {
  std::vector<GroupeDravonel*> holding;
  for (GroupeDravonel* g : OwnWithKind(KIND_DOORKEEPERS))
    if (const auto* keepers = dynamic_cast<const GroupOfDoorkeepers*>(g);
        keepers && g->iArmyID == WORLD_ID_NONE && keepers->lpBlocking && keepers->lpBlocking->IsActive())
      holding.push_back(g);
  return holding;
}

// The player's doorkeeper groups that no army holds and no door duty calls, while none
// of them holds a door or walks to one.
std::vector<GroupeDravonel*> IdleKeepers() {
  std::vector<GroupeDravonel*> idle;
  for (GroupeDravonel* g : OwnWithKind(KIND_DOORKEEPERS)) {
    if (OnDoorDuty(g)) return {};
    if (g->iArmyID == WORLD_ID_NONE) idle.push_back(g);
  }
  return idle;
}

// True when the selection is one doorkeeper group off door duty.
bool IdleKeepersSelected() {
  ObjetMonde* selected = GetSoleSelectedWithKind(KIND_DOORKEEPERS);
  return selected && selected->lpGroup && !OnDoorDuty(selected->lpGroup);
}

// The player's beetle groups that carry a load, no army holding them.
std::vector<GroupeDravonel*> CarryingBeetles() {
  std::vector<GroupeDravonel*> carrying;
  for (GroupeDravonel* g : OwnWithKind(KIND_BEETLES))
    if (const auto* beetles = dynamic_cast<const GroupOfBeetles*>(g);
        beetles && beetles->IsCarrying() && g->iArmyID == WORLD_ID_NONE && !OnDoorDuty(g))
      carrying.push_back(g);
  return carrying;
}

// True when the selection holds a beetle group that carries a load.
bool SelectionCarries() {
  for (Controle* c = lpSelection ? lpSelection->GetFirst() : nullptr; c; c = lpSelection->GetNext(c))
    if (ObjetMonde* o = SelectedObject(c); o && o->lpGroup)
      if (const auto* beetles = dynamic_cast<const GroupOfBeetles*>(o->lpGroup);
          beetles && beetles->IsCarrying() && !OnDoorDuty(beetles))
        return true;
  return false;
}

// True when the selection is one doorkeeper group that holds a door.
bool HoldingKeepersSelected() {
  ObjetMonde* selected = GetSoleSelectedWithKind(KIND_DOORKEEPERS);
  const auto* keepers = selected ? dynamic_cast<const GroupOfDoorkeepers*>(selected->lpGroup) : nullptr;
  return keepers && keepers->lpBlocking && keepers->lpBlocking->IsActive();
}

// The blocking button and the door click. The button stands on the units tab's board,
// which is in use on the surface view only, the doors are clicked in the anthill view,
// and a view switch takes effect when the frame ends. On the surface the button is
// pressed: when it was on, the doorkeepers leave their door; else it arms the door
// click, and the player goes to the anthill, where it clicks a door at the same step.
// True when the action goes on in the next view.
bool PlayBlocking() {
  if (!ihm) return false;
  if (State() == STATE_ANTHILL) {
    if (ihm->IsBlockingPending() && ClickDoor()) {
      Count("order: block a door");
      // The doorkeepers are left to walk to their door: a right click on the view
      // drops the selection.
      Hover(nullptr);
      ihm->bRightDown = 1;
      ihm->OnRButtonUp();
    }
    return false;
  }
  Controle* blocking = ButtonOfRow(BLOCKING_BUTTON_ROW);
  if (!blocking) return false;
  const auto* button = dynamic_cast<Bouton*>(blocking);
  const bool wasOn = button && button->IsOn();
  LeftClick(blocking);
  if (!ihm->IsBlockingPending()) {
    if (wasOn) Count("order: free a door");
    return false;
  }
  Count("order: blocking armed");
  return SwitchViewKey();
}

// The press that follows a selection made for a button at the previous action. True
// when the action goes on in the next view at the same step.
bool PressPendingButton(int32_t which) {
  if (!ihm || !lpSelection || lpSelection->IsEmpty()) return false;
  switch (which) {
    case 0:
      if (Controle* merge = ihm->lpPushButton; merge && merge->IsUsable()) {
        LeftClick(merge);
        Count("order: merge (button)");
      } else {
        Key('F');
        Count("order: merge (key)");
      }
      return false;
    case 1:
      if (Controle* army = ButtonOfRow(ARMY_BUTTON_ROW)) {
        LeftClick(army);
        Count("order: army (button)");
      } else {
        ControlKey('1' + Player.random.Below(9));
        Count("order: army (key)");
      }
      return false;
    case 2:
      if (Controle* beetle = ButtonOfRow(BEETLE_BUTTON_ROW)) {
        LeftClick(beetle);
        Count("order: beetle button");
        if (ihm->IsBeetlePick())
          if (GroupeDravonel* g = AnySelectedGroup()) {
            ClickGround(g->vCurrentPos[0], g->vCurrentPos[1]);
            Count("order: beetle drop");
          }
      }
      return false;
    case 3: return PlayBlocking();
    default:
      if (Controle* lust = ButtonOfRow(BLOOD_LUST_BUTTON_ROW)) {
        LeftClick(lust);
        Count("order: blood lust (button)");
      } else {
        Key('F');
        Count("order: blood lust and merge (key)");
      }
      return false;
  }
}

void ActButton(int32_t which) {
  switch (which) {
    case 0: {
      // Merge: two fighter groups selected, of one class and in one place when the
      // player has such a pair; the merge button (or its key) at the next action.
      std::vector<GroupeDravonel*> fighters;
      for (GroupeDravonel* g : OffDoorDuty(OwnWithKind(KIND_FIGHTERS)))
        if (g->lpIcon && g->iArmyID == WORLD_ID_NONE && !g->HasKindFlag(KIND_DOORKEEPERS)) fighters.push_back(g);
      if (fighters.size() < 2 || State() != STATE_SURFACE) return;
      GroupeDravonel* first = Player.random.Pick(fighters);
      std::vector<GroupeDravonel*> partners;
      for (GroupeDravonel* g : fighters)
        if (first->CanMergeWith(g->GetId())) partners.push_back(g);
      GroupeDravonel* second = Player.random.Pick(partners.empty() ? fighters : partners);
      ClearSelection();
      SelectIcon(first->lpIcon);
      if (second != first) SelectIcon(second->lpIcon);
      Count("select: several icons");
      return;
    }
    case 1:
    case 2:
    case 3:
    case 4: {
      // The buttons that follow the selection show at the frame after it: the
      // selection now, the press at the next action.
      std::vector<GroupeDravonel*> groups = OffDoorDuty(OwnWithKind(BUTTON_KINDS[which]));
      // The beetle button shows for beetles that carry a load: those, when any.
      if (which == 2) {
        std::vector<GroupeDravonel*> loaded;
        for (GroupeDravonel* g : groups)
          if (const auto* beetles = dynamic_cast<const GroupOfBeetles*>(g); beetles && beetles->IsCarrying())
            loaded.push_back(g);
        if (!loaded.empty()) groups = loaded;
      }
      // The blocking button shows for one doorkeeper group alone: one that no army
      // holds (a click on a group of an army selects the army) and no door duty calls.
      // Half the time one that holds a door, when one does: its button frees the door.
      if (which == 3) {
        groups.erase(std::remove_if(groups.begin(), groups.end(),
                                    [](const GroupeDravonel* g) { return g->iArmyID != WORLD_ID_NONE; }),
                     groups.end());
        if (std::vector<GroupeDravonel*> holding = KeepersHoldingADoor();
            !holding.empty() && Player.random.Below(2) == 0)
          groups = holding;
      }
      if (groups.empty()) return;
      if (which == 1 || which == 4) {
        // The doorkeepers are kept for the doors, out of the armies.
        groups.erase(std::remove_if(groups.begin(), groups.end(),
                                    [](const GroupeDravonel* g) { return g->HasKindFlag(KIND_DOORKEEPERS); }),
                     groups.end());
        if (groups.empty()) return;
        ClearSelection();
        for (int i = 0; i < 3; ++i)
          if (GroupeDravonel* g = Player.random.Pick(groups); g->lpIcon && g->iArmyID == WORLD_ID_NONE)
            SelectIcon(g->lpIcon);
        Count("select: several icons");
      } else {
        SelectByClick(groups);
      }
      return;
    }
    case 5: {
      // The gather button, or its key: the workers kept inside while a batch of eggs is
      // on its way to hatching (the nurses are not sent out to the fields), let out
      // again when none is, and one time in three the fields come first all the same:
      // a batch can wait long. It acts outside network games only.
      auto* indoors = dynamic_cast<Bouton*>(Named("BoutonRassembleRappel"));
      const C_AH_ANTHILL* home = lpTheAnthills ? lpTheAnthills->GetAnthill(CampJoueur) : nullptr;
      if (!indoors || !home || IsNetworkGame()) return;
      const bool brood = home->LayCycles && home->LayCycles->GetNbLayCycles() > 0;
      if (home->AreWorkersKeptInside() == (brood && Player.random.Below(3) != 0)) return;
      if (Player.random.Below(2))
        Key('D');
      else
        LeftClick(indoors);
      Count(home->AreWorkersKeptInside() ? "order: workers inside" : "order: workers let out");
      return;
    }
    default: {
      // Any other control the screen offers: the flying icons are the orders' own.
      std::vector<Controle*> controls;
      for (Controle* c : UsableControls())
        if (c->iType != CONTROLE_ICONE_VOLANTE && c->iType != CONTROLE_IHM) controls.push_back(c);
      if (controls.empty()) return;
      Controle* c = Player.random.Pick(controls);
      // The menu button and the quit button leave the game: not pressed.
      const std::string name = c->GetName() ? c->GetName() : "";
      if (name == "BoutonMenu" || name.find("Quit") != std::string::npos) return;
      if (Player.random.Below(4) == 0)
        RightClick(c);
      else
        LeftClick(c);
      Count("control: " + ControlKind(c));
      return;
    }
  }
}

void ActView() {
  switch (Player.random.Below(4)) {
    case 0:
      Key('A');
      Count("view: switch key");
      break;
    case 1:
      Key('M');
      Count("view: whole map key");
      break;
    case 2:
      Key('H');
      Count("view: home key");
      break;
    default:
      if (State() == STATE_ANTHILL) {
        if (ClickAnthillFloor()) Count("view: anthill floor click");
      } else {
        // Alt and a digit: the camera to that army's captain. (The last event's key
        // is not pressed: the map's events are no part of a save, and a loaded game
        // would send its camera elsewhere.)
        const int digit = '1' + Player.random.Below(9);
        KeyMessage(WM_SYSKEYDOWN, digit);
        KeyMessage(WM_SYSKEYUP, digit);
        Count("view: army key with Alt");
      }
      break;
  }
}

// The anthill's panels: a room placed, the laying and the work preferences changed.
void ActAnthill() {
  if (!ihm) return;
  if (State() != STATE_ANTHILL) {
    Key('A');
    return;
  }
  switch (Player.random.Below(3)) {
    case 0: {
      Key('B');
      std::vector<C_CARTRIDGE_CONTROL*> rows = Cartridges(ihm->lpRoomsPanel);
      if (rows.empty()) return;
      // A room's row closes the panel as it hands over the room to place: the panel
      // was seen all the same.
      const bool shown = ihm->GetOpenPanel() == ihm->lpRoomsPanel;
      LeftClick(Player.random.Pick(rows));
      if (shown && ihm->GetOpenPanel() != ihm->lpRoomsPanel) Count("seen: rooms panel");
      C_AH_BUILD_MARKER* marker = ihm->lpBuildMarker;
      C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(CampJoueur) : nullptr;
      if (!marker || !anthill) return;
      Count("anthill: room chosen");
      std::vector<int32_t> spots;
      for (int32_t s = 0; s < NB_AH_PLACES; ++s)
        if (marker->JudgeSpot(*anthill, s, nullptr)) spots.push_back(s);
      if (spots.empty() || Player.random.Below(5) == 0) {
        Hover(nullptr);
        ihm->bRightDown = 1;
        ihm->OnRButtonUp();
        Count("anthill: placing dropped");
        return;
      }
      // The cursor over a valid spot, and the click. A built room may be replaced only
      // where it is a guard room: the new room takes its place.
      std::vector<int32_t> rebuilt;
      for (int32_t s : spots)
        if (anthill->GetBuiltPlace(s)) rebuilt.push_back(s);
      const bool replace = !rebuilt.empty() && Player.random.Below(2) == 0;
      marker->ChosenPlace = Player.random.Pick(replace ? rebuilt : spots);
      const bool over = anthill->GetBuiltPlace(marker->ChosenPlace) != nullptr;
      Hover(nullptr);
      ihm->OnLButtonDown();
      ihm->OnLButtonUp();
      Count(over ? "anthill: room rebuilt over a guard room" : "anthill: room ordered");
      return;
    }
    case 1: {
      Key('C');
      // The rows of a caste of the colony whose kind of group the camp has none of
      // (doorkeepers, say) are those a player asks for.
      const C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(CampJoueur) : nullptr;
      std::vector<int32_t> held;
      for (GroupeDravonel* g : Groups(true)) held.push_back(g->iGroupCode);
      std::vector<C_CARTRIDGE_CONTROL*> missing;
      for (C_CARTRIDGE_CONTROL* row : Cartridges(ihm->lpUnitsPanel)) {
        const int32_t code = GroupCodeOfClass(row->iKind);
        if (anthill && code != 0 && lpGlobals->ClassTable.Race[row->iKind] == anthill->iRace &&
            std::find(held.begin(), held.end(), code) == held.end())
          missing.push_back(row);
      }
      // A missing caste's row that asks for no eggs yet is asked for a batch first, and
      // then one of them dragged to the top, so that the queen lays it next.
      C_CARTRIDGE_CONTROL* top = nullptr;
      std::vector<C_CARTRIDGE_CONTROL*> unasked, below;
      for (C_CARTRIDGE_CONTROL* row : Cartridges(ihm->lpUnitsPanel))
        if (row->iKind >= 0 && (!top || row->iRow < top->iRow)) top = row;
      for (C_CARTRIDGE_CONTROL* row : missing) {
        if (row->iValueC <= 0 && !row->bLeftMark) unasked.push_back(row);
        if (top && row != top) below.push_back(row);
      }
      if (std::find(missing.begin(), missing.end(), top) != missing.end()) below.clear();
      if (!unasked.empty()) {
        LeftClick(Player.random.Pick(unasked));
        Count("laying: more");
        return;
      }
      if (!below.empty()) {
        Drag(Player.random.Pick(below), top);
        Count("laying: reordered");
        return;
      }
      PlayPanelRows(ihm->lpUnitsPanel, {"laying: more", "laying: less", "laying: reordered"}, missing);
      return;
    }
    default: {
      Key('W');
      // The works switched off are those a player switches back on: the brood's work
      // left off would hold every batch of eggs for good. The outdoor works stay off
      // while the workers are kept inside.
      const C_AH_ANTHILL* anthill = lpTheAnthills ? lpTheAnthills->GetAnthill(CampJoueur) : nullptr;
      const C_AH_THE_WORK_PREFERENCES* works = anthill ? anthill->m_cWorkThePreferences : nullptr;
      std::vector<C_CARTRIDGE_CONTROL*> off;
      for (C_CARTRIDGE_CONTROL* row : Cartridges(ihm->lpPreferencesPanel))
        if (works && row->iKind > WORK_NONE && row->iKind < WORK_NONE_9 &&
            !works->Tab_Pref[row->iKind].bAllowThisPreference &&
            !(anthill->AreWorkersKeptInside() &&
              (row->iKind == WORK_HARVEST_FOOD || row->iKind == WORK_HARVEST_MATERIAL)))
          off.push_back(row);
      PlayPanelRows(ihm->lpPreferencesPanel, {"work: on", "work: off", "work: reordered"}, off);
      return;
    }
  }
}

// The in-game menu's save page, on one of three names in turn, and its load page on the
// save just made for the second save and now and then a later one: the mission starts again from it, at the step it
// left, and plays on as it would have.
bool SaveAndLoad(int32_t at, int32_t index) {
  if (IsNetworkGame() || !lpSaveLoad) return false;
  const std::string name = "PLAYER" + std::to_string(index % 3);
  // The time goes in the save as the menu keeps it when it opens.
  if (!bMissionOnSave) Time.SetSavedElapsed(Time.GetElapsed());
  if (!SaveNamedGame(name.c_str())) {
    Count("menu: save refused");
    return false;
  }
  Count("menu: save");
  if (index == 0 || (index != 1 && Mix(Player.seed, static_cast<uint64_t>(at), DRAW_SAVE) % 3 != 0)) return false;
  if (!LaunchSavedGame(name.c_str())) return false;
  Count("menu: load");
  PopAllStates();
  PushState(STATE_MISSION);
  return true;
}

void TraceInterface() {
  if (!PlayerVariable("SARVEK_PLAYER_TRACE") || !ihm || !InterfaceJeu) return;
  const Minimap& map = InterfaceJeu->MiniMap;
  int32_t selected = 0;
  for (Controle* c = lpSelection->GetFirst(); c; c = lpSelection->GetNext(c)) ++selected;
  int32_t keepers = 0, holding = 0;
  for (GroupeDravonel* g : OwnWithKind(KIND_DOORKEEPERS)) {
    ++keepers;
    if (const auto* d = dynamic_cast<const GroupOfDoorkeepers*>(g); d && d->lpBlocking && d->lpBlocking->IsActive())
      ++holding;
  }
  char line[512];
  std::snprintf(line, sizeof line,
                "Seeded player %d : ui tab %d panel %d map %d/%d patrol %d hold %d block %d beetle %d marker %d "
                "anthill %d sel %d hidden %d ldown %d rdown %d swallow %d keepers %d holding %d\n",
                Time.MotionStep, ihm->iCurrentTab, ihm->GetOpenPanel() ? 1 : 0, map.bWholeMap, map.bWholeMapPinned,
                ihm->bPatrolPlacing, ihm->bHoldPlacing, ihm->IsBlockingPending() ? 1 : 0, ihm->IsBeetlePick() ? 1 : 0,
                ihm->lpBuildMarker ? 1 : 0, Ihm::GetCurrentAnthill(), selected, ihm->bFlyingIconsHidden, ihm->bLeftDown,
                ihm->bRightDown, ihm->bSwallowNextClick, keepers, holding);
  WriteLog(line);
}

void CountView() {
  TraceInterface();
  const int state = State();
  Count(state == STATE_ANTHILL   ? "seen: anthill view"
        : state == STATE_SURFACE ? "seen: surface view"
                                 : "seen: other view");
}

// What the interface keeps beside the world and a save does not (the shown tab, an
// open panel, the whole map, a mode a button armed, the control under the mouse) is
// put back at the end of every action as a loaded game starts with it: a game loaded
// from a save made between two actions sees what the game played straight sees. What
// was open is counted as seen.
void Settle() {
  if (!ihm || !InterfaceJeu) return;
  Hover(nullptr);
  Minimap& map = InterfaceJeu->MiniMap;
  if (map.bWholeMap || map.bWholeMapPinned) {
    Count("seen: whole map");
    // Its button unpinned as the key does it, whatever the view.
    auto* button = dynamic_cast<Bouton*>(ihm->FindByName("BoutonMaxiMap"));
    if (button && button->IsOn() && button->GetManager()) {
      button->SetOff();
      button->GetManager()->RaiseEvent(CONTROL_EVENT_PRESSED);
    }
    map.bWholeMap = map.bWholeMapPinned = 0;
  }
  if (C_PANEL_CONTROL* p = ihm->GetOpenPanel()) {
    Count(p == ihm->lpRoomsPanel         ? "seen: rooms panel"
          : p == ihm->lpUnitsPanel       ? "seen: laying panel"
          : p == ihm->lpPreferencesPanel ? "seen: work panel"
                                         : "seen: other panel");
    if (p->lpListButton) p->lpListButton->SetOff();
    ihm->SetMode(0);
  }
  if (ihm->iCurrentTab != 0) ihm->SwitchTab(0);
  if (ihm->lpBuildMarker) ihm->ReleaseBuildMarker();
  // A view switch hides the patrol button whatever the selection, and the button keeps
  // the state its last order left, while a loaded game shows it as its selection calls
  // for: it is refreshed from the selection at the next frame. Between the two views
  // of a switch no view stands and the refresh would hide it whatever the next view:
  // it waits for the frame of that view.
  if (State() == STATE_SURFACE || State() == STATE_ANTHILL) {
    if (ihm->lpPatrolButton) ihm->lpPatrolButton->SetDirty();
  } else {
    Player.patrolStale = true;
  }
  if (ihm->bPatrolPlacing || ihm->bHoldPlacing) {
    if (auto* patrol = dynamic_cast<Bouton*>(ihm->lpPatrolButton); patrol && patrol->IsOn()) patrol->SetOff();
    ihm->bPatrolPlacing = ihm->bHoldPlacing = 0;
    ClosePackGroundSelection();
  }
  if (ihm->IsBlockingPending()) ReleaseBlockingChoice();
  ihm->ClearBeetlePick();
  ihm->bSwallowNextClick = 0;
}

// An action at its step; true when it goes on in the next view at the same step.
bool Act(int32_t at, int32_t step) {
  const int32_t previous = Player.lastAction;
  while (Player.nextAction <= step)
    Player.lastAction = Player.nextAction, Player.nextAction = ACTIONS.After(Player.seed, Player.nextAction);
  Player.random = cPlayerRandom(Mix(Player.seed, static_cast<uint64_t>(at), DRAW_ACTION));
  const S_PLAN plan = DrawPlan(&Player.random);
  // The player spends most of its time on the surface.
  if (State() == STATE_ANTHILL && plan.backToSurface) {
    Key('A');
    Count("view: switch key");
    return false;
  }
  if (previous >= 0) {
    const S_PLAN before = PlanAt(previous);
    if (before.SelectsForButton() && SelectionHoldsKind(BUTTON_KINDS[before.button]))
      return PressPendingButton(before.button);
  }
  // A door is held for a few hundred steps at most: while the player's doorkeepers hold
  // one, the player often selects them and, at the next action, frees it.
  // And while none holds or walks to one, now and then it selects idle doorkeepers and,
  // at the next action, sends them to a door.
  if (State() == STATE_SURFACE) {
    const std::vector<GroupeDravonel*> holding = KeepersHoldingADoor();
    const std::vector<GroupeDravonel*> idle = IdleKeepers();
    if (HoldingKeepersSelected()) {
      if (Player.random.Below(2) == 0) return PlayBlocking();
    } else if (!holding.empty() && Player.random.Below(3) == 0) {
      SelectByClick(holding);
      return false;
    } else if (holding.empty() && !idle.empty()) {
      if (IdleKeepersSelected()) {
        if (Player.random.Below(2) == 0) return PlayBlocking();
      } else if (Player.random.Below(8) == 0) {
        SelectByClick(idle);
        return false;
      }
    }
    // Beetles that carry a load: selected now and then, and their load dropped at the
    // next action.
    if (const std::vector<GroupeDravonel*> carrying = CarryingBeetles(); !carrying.empty()) {
      if (SelectionCarries()) {
        if (Player.random.Below(2) == 0) return PressPendingButton(2);
      } else if (Player.random.Below(8) == 0) {
        SelectByClick(carrying);
        return false;
      }
    }
  }
  if (plan.roll < 18)
    ActSelect();
  else if (plan.roll < 36)
    ActMove();
  else if (plan.roll < 48)
    ActAttack();
  else if (plan.roll < 60)
    ActIconOrder();
  else if (plan.roll < 66)
    ActPatrol();
  else if (plan.roll < 82)
    ActButton(plan.button);
  else if (plan.roll < 88)
    ActView();
  else
    ActAnthill();
  return false;
}

}  // namespace

bool SeededPlayerTakesBefore(const C_ICONIZED_OBJECT& a, const C_ICONIZED_OBJECT& b) {
  return std::make_tuple(ObjectPlace(a), a.Camp, a.Id) < std::make_tuple(ObjectPlace(b), b.Camp, b.Id);
}

bool RunSeededPlayer() {
  const char* seed = PlayerVariable("SARVEK_PLAYER_SEED");
  if (!seed || !ihm || !lpSelection || !InterfaceJeu) return false;
  if (!Player.started) {
    Player.started = true;
    Player.seed = std::strtoull(seed, nullptr, 10);
  }
  const int state = State();
  if (state != STATE_SURFACE && state != STATE_ANTHILL) return false;
  if (Player.patrolStale && ihm->lpPatrolButton) ihm->lpPatrolButton->SetDirty();
  Player.patrolStale = false;
  const int32_t step = Time.MotionStep;
  // An action that switched the view goes on in the view it reached, at its own step:
  // its frame ended at the switch, and no frame, hence no save, comes between.
  if (Player.goesOnAt >= 0) {
    const bool due = Player.goesOnAt == step && Player.passes < MAX_PASSES;
    Player.goesOnAt = -1;
    if (due && PlayBlocking()) {
      Player.goesOnAt = step;
      ++Player.passes;
      return true;
    }
    Settle();
    if (due) return false;
  }
  if (Player.nextAction < 0 || step <= Player.lastAction) {
    int32_t index = 0, before = -1;
    ACTIONS.Around(Player.seed, step, &Player.lastAction, &Player.nextAction, &index);
    SAVES.Around(Player.seed, Player.lastAction + 1, &before, &Player.nextSave, &Player.saveIndex);
  }
  if (step < Player.nextAction) return false;
  const int32_t at = Player.nextAction;
  CountView();
  // From time to time the in-game menu: a save, and now and then the load of it.
  if (Player.nextSave <= at) {
    const int32_t index = Player.saveIndex;
    while (Player.nextSave <= at) Player.nextSave = SAVES.After(Player.seed, Player.nextSave), ++Player.saveIndex;
    if (SaveAndLoad(at, index)) return true;
  }
  ResetFogIconsAsMade();
  if (Act(at, step)) {
    Player.goesOnAt = step;
    Player.passes = 1;
    return true;
  }
  Settle();
  return false;
}

void PrintSeededPlayerCounts() {
  if (!Player.started) return;
  std::string line = "Seeded player :";
  const char* separator = " ";
  for (const auto& [kind, n] : Player.counts) {
    line += separator + kind + " " + std::to_string(n);
    separator = ", ";
  }
  WriteLog((line + "\n").c_str());
}

void StartSkirmishFromEnvironment() {
  const char* value = PlayerVariable("SARVEK_SKIRMISH");
  if (!value) return;
  std::string map = value, races;
  if (const size_t colon = map.find(':'); colon != std::string::npos) {
    races = map.substr(colon + 1);
    map.resize(colon);
  }
  if (map.empty() || map.size() >= sizeof szSkirmishMap || !IsSafeSaveName(map.c_str()))
    throw NamedText("SARVEK_SKIRMISH : no skirmish map can have that name", map);
  std::snprintf(szSkirmishMap, sizeof szSkirmishMap, "%s", map.c_str());
  int32_t n = 0;
  for (const char* at = races.c_str(); *at && n < NB_SKIRMISH_AI;) {
    char* end = nullptr;
    const long race = std::strtol(at, &end, 10);
    if (end == at || race < 0 || race > 7) throw NamedText("SARVEK_SKIRMISH : a race is a code from 0 to 7", value);
    iNombreIA[n++] = static_cast<int32_t>(race);
    at = *end == ',' ? end + 1 : end;
  }
  if (n == 0) iNombreIA[n++] = 4;
  iNbElementInArray = n;
  for (int32_t s = n; s < NB_SKIRMISH_AI; ++s) iNombreIA[s] = 0;
  bSkirmish = 1;
  SelectSkirmishMap();
}
