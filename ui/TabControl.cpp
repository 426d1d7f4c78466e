#include "ui/TabControl.h"

#include <string>

#include "core/Erreur.h"
#include "core/GameState.h"
#include "core/IniFile.h"
#include "net/Reseau.h"
#include "render/Font.h"
#include "render/Screen.h"
#include "render/Sprite.h"
#include "ui/CartridgeControl.h"
#include "ui/ControlCallbacks.h"
#include "ui/Ihm.h"
#include "ui/IhmControles.h"

namespace {

// The first name of a key's value: up to its first blank.
std::string FirstName(cIniFile& file, const char* section, const char* key) {
  char text[256];
  file.GetString(section, key, "", text);
  std::string name(text);
  return name.substr(0, name.find(' '));
}

// The names of a key's value, separated by blanks.
std::vector<std::string> Names(cIniFile& file, const char* section, const char* key) {
  char text[256];
  file.GetString(section, key, "", text);
  std::vector<std::string> names;
  const std::string list(text);
  for (size_t start = 0; start <= list.size();) {
    size_t end = list.find(' ', start);
    if (end == std::string::npos) end = list.size();
    if (end > start) names.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

// Checked before the tab is registered anywhere, so that a refusal leaves no half-built
// child in the parent.
ControleConteneur* TabParent(ControleConteneur* parent) {
  if (!dynamic_cast<C_TAB_BLOCK_CONTROL*>(parent))
    throw ThrowText("C_TAB_CONTROL::C_TAB_CONTROL : parent is not a C_TAB_BLOCK_CONTROL class");
  return parent;
}

// The drawing of a scope, recorded on the surface (see IDirectDrawSurface::BeginRecord),
// and ended however the scope is left.
class RecordedStretch {
 public:
  explicit RecordedStretch(LPDIRECTDRAWSURFACE surface) : lpSurface(surface) {
    if (lpSurface) lpSurface->BeginRecord();
  }
  ~RecordedStretch() {
    if (lpSurface) lpSurface->EndRecord();
  }
  RecordedStretch(const RecordedStretch&) = delete;
  RecordedStretch& operator=(const RecordedStretch&) = delete;

 private:
  LPDIRECTDRAWSURFACE lpSurface;
};

}  // namespace

// ---------------------------------------------------------------------------------
// C_TAB_BLOCK_CONTROL

C_TAB_BLOCK_CONTROL::C_TAB_BLOCK_CONTROL(ControleConteneur* parent, RessourceControle* resource)
    : ControleConteneur(parent, CONTROLE_BLOC_ONGLETS, resource) {
  if (ihm) {
    ihm->lpTabBlock = this;
    ihm->iCurrentTab = 0;
  }
}

C_TAB_CONTROL* C_TAB_BLOCK_CONTROL::GetTab(int32_t index) const {
  return index >= 0 && index < GetTabCount() ? Tabs[static_cast<size_t>(index)] : nullptr;
}

void C_TAB_BLOCK_CONTROL::SetFromFile(cIniFile& file, const char* section) {
  Controle::SetFromFile(file, section);
  const std::vector<std::string> names = Names(file, section, "onglets");
  const std::vector<std::string> bars = Names(file, section, "controles");
  if (!names.empty() || !bars.empty()) CreateChildList(static_cast<int32_t>(names.size() + bars.size()));
  Tabs.reserve(names.size());
  for (const std::string& name : names) {
    auto* tab = dynamic_cast<C_TAB_CONTROL*>(DeclareNamedControl(this, file, name.c_str()));
    if (!tab)
      RefuseDeclaration(std::string("C_TAB_BLOCK_CONTROL::AjouteControle : dynamic_cast return NULL : IHM.INI [") +
                        section + "] onglets=" + name + KindFromResource(file, name));
    Tabs.push_back(tab);
  }
  // The controls every tab shares belong to the panel too, so that hiding the panel
  // hides them with it.
  Bars.reserve(bars.size());
  for (const std::string& name : bars) Bars.push_back(DeclareNamedControl(this, file, name.c_str()));
  if (!Tabs.empty()) Tabs.front()->SetOn();
  SizeFromSprite(this);
}

// The shared controls lie under the tabs and their boards. The panel is drawn every
// frame but seldom changes: the back buffer notes its writes and, when they are those
// of the last frame, only sets back the pixels drawn over it since.
void C_TAB_BLOCK_CONTROL::Draw(int32_t ox, int32_t oy) {
  if (bMasked) return;
  const RecordedStretch recorded(lpScreen ? lpScreen->GetBackBuffer() : nullptr);
  if (const Unit* unit = SpriteOf(this))
    if (unit->iNbAtomes > iCurrentTab) DrawFrame(iCurrentTab, ox, oy);
  for (Controle* bar : Bars) bar->Draw(ox + iX, oy + iY);
  for (C_TAB_CONTROL* tab : Tabs) tab->Draw(ox + iX, oy + iY);
}

Controle* C_TAB_BLOCK_CONTROL::Capture(int32_t px, int32_t py) {
  if (bMasked) return nullptr;
  iCaptureX = px - iX;
  iCaptureY = py - iY;
  for (C_TAB_CONTROL* tab : Tabs)
    if (Controle* hit = tab->Capture(iCaptureX, iCaptureY)) return hit;
  for (auto bar = Bars.rbegin(); bar != Bars.rend(); ++bar)
    if (Controle* hit = (*bar)->Capture(iCaptureX, iCaptureY)) return hit;
  return IsInside(px, py) ? this : nullptr;
}

Controle* C_TAB_BLOCK_CONTROL::FindByName(const char* name) {
  for (C_TAB_CONTROL* tab : Tabs)
    if (Controle* found = tab->FindByName(name)) return found;
  for (auto bar = Bars.rbegin(); bar != Bars.rend(); ++bar)
    if (Controle* found = (*bar)->FindByName(name)) return found;
  return Controle::FindByName(name);
}

int32_t C_TAB_BLOCK_CONTROL::SelectTab(int32_t index) {
  C_TAB_CONTROL* target = GetTab(index);
  C_TAB_CONTROL* current = GetTab(iCurrentTab);
  if (!target || !current || !target->IsUsable() || target->IsOn() || !current->IsUsable() || !current->IsOn())
    return 0;
  current->Unselect();
  target->Select();
  iCurrentTab = index;
  if (ihm) ihm->iCurrentTab = index;
  return 1;
}

void C_TAB_BLOCK_CONTROL::Activate() {
  bActive = 1;
  for (C_TAB_CONTROL* tab : Tabs) tab->Activate();
}

void C_TAB_BLOCK_CONTROL::Deactivate() {
  bActive = 0;
  for (C_TAB_CONTROL* tab : Tabs) tab->Deactivate();
}

// ---------------------------------------------------------------------------------
// C_BOARD_CONTROL

C_BOARD_CONTROL::C_BOARD_CONTROL(ControleConteneur* parent, RessourceControle* resource)
    : ControleConteneur(parent, CONTROLE_TABLEAU, resource) {}

// ---------------------------------------------------------------------------------
// C_TAB_CONTROL

C_TAB_CONTROL::C_TAB_CONTROL(ControleConteneur* parent, RessourceControle* resource)
    : Bouton(TabParent(parent), CONTROLE_ONGLET, resource, 0, 0, true),
      lpBlock(static_cast<C_TAB_BLOCK_CONTROL*>(parent)),
      iTabIndex(lpBlock->GetTabCount()) {
  if (IsNetworkGame() && iTabIndex > 0) {
    bActive = 0;
    bVisible = 0;
    bMasked = 1;
  }
}

C_TAB_CONTROL::~C_TAB_CONTROL() { delete lpBoard; }

void C_TAB_CONTROL::SetFromFile(cIniFile& file, const char* section) {
  Bouton::SetFromFile(file, section);
  const std::string name = FirstName(file, section, "board");
  Controle* built = name.empty() ? nullptr : DeclareNamedControl(nullptr, file, name.c_str());
  lpBoard = dynamic_cast<C_BOARD_CONTROL*>(built);
  if (!lpBoard) {
    delete built;
    // The file and the entry that name no board, and what the named section is.
    RefuseDeclaration(std::string("C_TAB_CONTROL::SetFromFile : dynamic_cast return NULL : IHM.INI [") + section +
                      "] board=" + name + (name.empty() ? std::string() : KindFromResource(file, name)));
  }
}

void C_TAB_CONTROL::OnLButtonDown() {
  // The first tab's board holds the orders of the surface, the second's the anthill's
  // rooms: a tab pressed in the other view takes the player to its view, as the view
  // button does, instead of leaving the boards and the scene apart.
  const int32_t state = GetCurrentState();
  const int32_t viewTab = state == STATE_ANTHILL ? 1 : (state == STATE_SURFACE ? 0 : -1);
  if (IsUsable() && viewTab != -1 && (iTabIndex == 0 || iTabIndex == 1) && iTabIndex != viewTab &&
      lpBlock->GetTab(viewTab) && lpBlock->GetTab(viewTab)->IsUsable()) {
    SwitchViewWithPanel();
    return;
  }
  lpBlock->SelectTab(iTabIndex);
}

void C_TAB_CONTROL::Select() {
  if (!IsUsable() || IsOn()) return;
  Bouton::Select();
  SetOn();
}

void C_TAB_CONTROL::Unselect() {
  if (IsUsable() && IsOn()) {
    Bouton::Unselect();
    SetOff();
  }
  if (ihm && ihm->lpOpenPanel) {
    if (ihm->lpOpenPanel->lpListButton) ihm->lpOpenPanel->lpListButton->SetOff();
    ihm->SetMode(0);
    ihm->lpOpenPanel = nullptr;
  }
}

void C_TAB_CONTROL::Draw(int32_t ox, int32_t oy) {
  if (bMasked) return;
  if (IsOn() && lpBoard) lpBoard->Draw(0, 0);
  Bouton::Draw(ox, oy);
}

Controle* C_TAB_CONTROL::Capture(int32_t px, int32_t py) {
  if (bMasked) return nullptr;
  iCaptureX = px - iX;
  iCaptureY = py - iY;
  if (IsOn() && lpBoard)
    if (Controle* hit = lpBoard->Capture(iCaptureX, iCaptureY)) return hit;
  return IsInside(px, py) ? this : nullptr;
}

Controle* C_TAB_CONTROL::FindByName(const char* name) {
  if (lpBoard)
    if (Controle* found = lpBoard->FindByName(name)) return found;
  return Controle::FindByName(name);
}

void C_TAB_CONTROL::Activate() {
  bActive = 1;
  if (lpBoard) lpBoard->Activate();
}

void C_TAB_CONTROL::Deactivate() {
  bActive = 0;
  if (lpBoard) lpBoard->Deactivate();
}

// ---------------------------------------------------------------------------------
// Plan

Plan::Plan(ControleConteneur* parent, RessourceControle* resource)
    : ControleConteneur(parent, CONTROLE_PLAN, resource) {}

void Plan::SetFromFile(cIniFile& file, const char* section) {
  ControleConteneur::SetFromFile(file, section);
  SizeFromSprite(this);
}

const char* Plan::GetInfoBulle() {
  if (ihm && ihm->iCurrentTab != 2) {
    int32_t t = 0;
    const cFont* font = lpPolices[10];
    for (const char* c = "000"; *c; ++c) t += (font ? font->LargeurCaractere(static_cast<BYTE>(*c)) : 0) + 2;
    // Each counter's zone starts where the root last drew its picture.
    auto over = [t](const Unit* counter) {
      const AtomGraf* atom = counter ? counter->AtomeCourant() : nullptr;
      if (!atom) return false;
      const int32_t px = counter->iCoinX, py = counter->iCoinY;
      return iMouseX >= px && iMouseX <= px + atom->Header.iWidth + t - 3 && iMouseY >= py &&
             iMouseY <= py + atom->Header.iHeight - 1;
    };
    if (over(ihm->GetSprite(IHM_GS_POMME1))) return ihm->GetTexte(205);
    if (!IsNetworkGame() && over(ihm->GetSprite(IHM_GS_FEUILLE1))) return ihm->GetTexte(206);
    if (over(ihm->GetSprite(IHM_GS_ZEDI))) return ihm->GetTexte(207);
  }
  return Controle::GetInfoBulle();
}

void Plan::Draw(int32_t ox, int32_t oy) {
  if (bMasked) return;
  DrawFrame(0, ox, oy);
  const int32_t cx = bAbsolute ? iX : iX + ox, cy = bAbsolute ? iY : iY + oy;
  for (int32_t slot = FirstSlot(); slot != -1; slot = NextSlot(slot))
    if (Controle* child = GetChild(slot)) child->Draw(cx, cy);
}
