/*
 * Implements the control tree: the shared resources, the base control, the container and the
 * factory that builds controls from the ini sections. DeclareControleFromFile makes a control and
 * has it read its section; a container reads its own place first and then declares its children,
 * which measure themselves against it. Mouse input goes down the tree through Capture, which turns
 * the point into local coordinates at each container, and the control found passes its events to
 * its manager as numbers. Drawing walks the children in the opposite order to Capture, so the
 * child drawn last is the first one asked about a click.
 */
#include "ui/Controle.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/Erreur.h"
#include "core/IniFile.h"
#include "net/Reseau.h"
#include "render/Screen.h"
#include "render/Sprite.h"
#include "ui/Bouton.h"
#include "ui/CartridgeControl.h"
#include "ui/ControlManager.h"
#include "ui/FlyingIconsFilter.h"
#include "ui/IconeVolante.h"
#include "ui/Ihm.h"
#include "ui/IhmControles.h"
#include "ui/MessageWindow.h"
#include "ui/MinimapSlot.h"
#include "ui/TabControl.h"
#include "ui/ZoneTexte.h"

int32_t iMouseX = 0, iMouseY = 0;
// Kept apart from the coordinates because (0, 0) is a valid position and cannot stand for "no
// mouse yet".
bool bMousePositionKnown = false;

void SetMousePosition(int32_t x, int32_t y) {
  iMouseX = x;
  iMouseY = y;
  bMousePositionKnown = true;
}

// The last coordinates stay in iMouseX and iMouseY; readers must test the flag before relying on
// them.
void ForgetMousePosition() { bMousePositionKnown = false; }

int32_t ControleScreenWidth() { return lpScreen && lpScreen->GetWidth() > 0 ? lpScreen->GetWidth() : 640; }
int32_t ControleScreenHeight() { return lpScreen && lpScreen->GetHeight() > 0 ? lpScreen->GetHeight() : 480; }

namespace {

// Positions and sizes far beyond any screen are cut back to this, so that the sums of
// hit tests and drawing stay within an int whatever a file says.
const int64_t kCoordMax = 65536;
int32_t Coord(int64_t v) { return static_cast<int32_t>(v < -kCoordMax ? -kCoordMax : v > kCoordMax ? kCoordMax : v); }

// A position key: its anchor letter, then a number read as atoi reads it. `full` is the
// parent's size along that axis, `screen` the screen's; `near` and `far` are the letters
// of the near and far edges (g and d across, h and b down).
void ReadPosition(const char* text, char nearEdge, char farEdge, int32_t screen, int32_t full, int32_t proportional,
                  int32_t& value, int32_t& absolute) {
  switch (text[0]) {
    // A position on a 640 x 480 layout, scaled to the real screen: "p320" on a screen 800 wide
    // gives 320 * 800 / 640 = 400. The product is formed in 64 bits, so a huge number in the file
    // is clamped rather than overflowing.
    case 'p': value = Coord(static_cast<int64_t>(std::atoi(text + 1)) * screen / proportional); break;
    case 'a':
      // The flag is set and not cleared for other letters. Both axes of a control share it, so an
      // absolute x alone makes the whole control absolute. On a screen 800 wide, "ad-10" gives
      // 790.
      absolute = 1;
      if (text[1] == nearEdge)
        value = Coord(std::atoi(text + 2));
      else if (text[1] == farEdge)
        value = Coord(static_cast<int64_t>(screen) + std::atoi(text + 2));
      else
        value = Coord(std::atoi(text + 1));
      break;
    // Relative to the parent: "d-50" in a parent 200 wide gives 150. Text that starts with another
    // letter, or empty text, leaves the value as it was.
    default:
      if (text[0] == nearEdge)
        value = Coord(std::atoi(text + 1));
      else if (text[0] == farEdge)
        value = Coord(static_cast<int64_t>(full) + std::atoi(text + 1));
      break;
  }
}

// `dx` or `dy`: 10000 keeps the size, a positive value is the size, zero or less
// reaches that many pixels short of the far edge.
void ReadSize(int n, int32_t full, int32_t position, int32_t& size) {
  // This test comes first because the marker is itself a positive number and would otherwise be
  // taken as a size of 10000.
  if (n == CONTROLE_TAILLE_ABSENTE) return;
  // With a parent 200 wide and a position of 50, -10 gives 200 - 50 - 10 = 140 and 0 gives 150,
  // which reaches the edge exactly. The position must therefore be read before the size.
  size = Coord(n > 0 ? static_cast<int64_t>(n) : static_cast<int64_t>(full) - position + n);
}

}  // namespace

char* CopyText(const char* text) {
  if (!text) return nullptr;
  const size_t n = std::strlen(text) + 1;
  // The non-throwing new gives null when memory runs out, which lets the resource's constructor
  // report the failure with its own text.
  char* copy = new (std::nothrow) char[n];
  if (copy) std::memcpy(copy, text, n);
  return copy;
}

// ---------------------------------------------------------------------------------
// RessourceControle

RessourceControle::RessourceControle(int32_t number, Unit* sprite, const char* infoBulle, const char* paragraphe,
                                     int32_t insectType)
    : iNumero(number), lpUnit(sprite), iTypeInsecte(insectType) {
  if (infoBulle) {
    m_InfoBulle = CopyText(infoBulle);
    if (!m_InfoBulle) throw ThrowText("RessourceControle::RessourceControle : m_InfoBulle allocation error");
  }
  if (paragraphe) {
    m_Paragraphe = CopyText(paragraphe);
    if (!m_Paragraphe) throw ThrowText("RessourceControle::RessourceControle : m_Paragraphe allocation error");
  }
}

// The resource owns its sprite and texts, while the controls that point to it do not delete it. It
// must outlive them.
RessourceControle::~RessourceControle() {
  delete lpUnit;
  delete[] m_InfoBulle;
  delete[] m_Paragraphe;
}

void RessourceControle::ReadFromFile(cIniFile& file, const char* section, cIniFile& trad, cIniFile& insects) {
  char graf[247];
  file.GetString(section, "graf", "", graf);
  if (graf[0]) lpUnit = LoadIhmSprite((std::string("ihmgrk\\") + graf).c_str());

  // The tooltip's number is used as a section name in two files: 12 reads STRING in section [12]
  // of the translations and TypeInsecte in section [12] of the insect table.
  const std::string number = std::to_string(file.GetInt(section, "infobulle", -1));
  char text[255];
  trad.GetString(number.c_str(), "STRING", "", text);
  // The old text is freed before it is replaced, so a resource can be read again. An empty text is
  // stored as null, which callers see as no tooltip.
  delete[] m_InfoBulle;
  m_InfoBulle = text[0] ? CopyText(text) : nullptr;
  iTypeInsecte = insects.GetInt(number.c_str(), "TypeInsecte", -1);

  char paragraphe[255];
  file.GetString(section, "paragraphe", "", paragraphe);
  delete[] m_Paragraphe;
  m_Paragraphe = paragraphe[0] ? CopyText(paragraphe) : nullptr;
}

// ---------------------------------------------------------------------------------
// Controle

Controle::Controle(ControleConteneur* parent, int32_t type, RessourceControle* resource, int32_t x, int32_t y,
                   int32_t dx, int32_t dy, bool registerInParent)
    : iType(type), lpRessource(resource), iX(x), iY(y), iDX(dx), iDY(dy), lpParentControle(parent) {
  // Without a parent lpRoot stays null and GetRoot answers the control itself. With one, the root
  // is taken over even when the control is not put in the child list.
  if (!parent) return;
  if (registerInParent) parent->AddChild(this);
  lpRoot = parent->GetRoot();
}

Controle::~Controle() {
  // The manager goes first because its destroy hook may still call the owner, for instance to hide
  // it. By then the derived parts of the control are already gone, so a hook may rely on the base
  // fields alone. The parent's child list is not touched here.
  delete lpManager;
  lpManager = nullptr;
  delete[] lpNom;
}

void Controle::SetManager(C_CONTROL_MANAGER* manager) {
  delete lpManager;
  lpManager = manager;
}

void Controle::SetFromFile(cIniFile& file, const char* section) {
  delete[] lpNom;
  lpNom = CopyText(section);

  const int32_t screenW = ControleScreenWidth(), screenH = ControleScreenHeight();
  // The parent's size must already be known, so a parent reads its own section before its children
  // are declared.
  const int32_t parentW = lpParentControle ? lpParentControle->iDX : screenW;
  const int32_t parentH = lpParentControle ? lpParentControle->iDY : screenH;
  char text[16];
  file.GetString(section, "x", "g+0", text);
  ReadPosition(text, 'g', 'd', screenW, parentW, 640, iX, bAbsolute);
  file.GetString(section, "y", "h+0", text);
  ReadPosition(text, 'h', 'b', screenH, parentH, 480, iY, bAbsolute);

  // If either axis was absolute, both sizes are measured against the screen instead of the parent.
  ReadSize(file.GetInt(section, "dx", CONTROLE_TAILLE_ABSENTE), bAbsolute ? screenW : parentW, iX, iDX);
  ReadSize(file.GetInt(section, "dy", CONTROLE_TAILLE_ABSENTE), bAbsolute ? screenH : parentH, iY, iDY);

  const int fonction = file.GetInt(section, "Fonction", -1);
  // The init hooks run inside the manager's constructor, before SetManager stores it. They must
  // use the manager they are given, since the control does not point to it yet.
  if (fonction >= 0) SetManager(new C_CONTROL_MANAGER(fonction, this));

  // Must follow the manager's creation, because an init hook may show the control again. The mask
  // is what holds: Show and Activate do not lift it, so IsUsable stays false until Unmask.
  if (IsNetworkGame() && file.GetInt(section, "NoRezo", 0) == 1) {
    bVisible = 0;
    bActive = 0;
    bMasked = 1;
  }
}

const char* Controle::GetInfoBulle() { return lpRessource ? lpRessource->m_InfoBulle : nullptr; }

// The far edges are excluded: with iX 10 and iDX 5 the columns are 10 to 14. A control of zero
// size contains no point.
bool Controle::IsInside(int32_t px, int32_t py) { return iX <= px && px < iX + iDX && iY <= py && py < iY + iDY; }

int32_t Controle::CollectInRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Controle** out, int32_t,
                                int32_t capacity) {
  if (capacity <= 0 || !bSelectable || !lpManager || !lpManager->IsSelectable() || bMasked) return 0;
  // Overlap is enough, the control need not lie wholly in the box, but touching edges do not
  // count. A control at 10 with width 20 is taken for x0 = 25 (10 > 5) and not for x0 = 30 (10 >
  // 10 fails).
  if (iX > x0 - iDX && iX < x1 && iY > y0 - iDY && iY < y1) {
    out[0] = this;
    return 1;
  }
  return 0;
}

void Controle::RaiseEvent(int32_t n) {
  if (lpManager) lpManager->RaiseEvent(n);
}

void Controle::OnLButtonDown() {
  if (IsUsable()) RaiseEvent(0);
}

void Controle::OnLButtonUp() {
  if (IsUsable()) RaiseEvent(1);
  // Set even when the control is not usable, and after the callback has returned, so a callback
  // must not delete its own control.
  SetStateBit(1);
}

void Controle::OnRButtonDown() {
  if (IsUsable()) RaiseEvent(2);
}

void Controle::OnRButtonUp() {
  if (IsUsable()) RaiseEvent(3);
}

// The steps go through the virtual methods, so derived controls take part. The base versions test
// IsUsable again, so a callback that hides the control stops the events that would follow.
void Controle::Click() {
  if (!IsUsable()) return;
  OnLButtonDown();
  OnLButtonUp();
  OnLButtonDown();
}

void Controle::OnDoubleClick() {
  if (IsUsable()) RaiseEvent(4);
}

// Unlike the button events, entering and leaving are not filtered by IsUsable: a control hidden or
// deactivated under the cursor still raises its leave event.
void Controle::OnMouseEnter() { RaiseEvent(5); }

void Controle::OnMouseLeave() { RaiseEvent(6); }

// The capture point is noted even on a miss. The mask alone excludes a control here; a hidden or
// inactive one can still be captured, and its button events are then held back by IsUsable.
Controle* Controle::Capture(int32_t px, int32_t py) {
  if (bMasked) return nullptr;
  iCaptureX = px - iX;
  iCaptureY = py - iY;
  return IsInside(px, py) ? this : nullptr;
}

Controle* Controle::FindByName(const char* name) {
  return lpNom && name && std::strcmp(lpNom, name) == 0 ? this : nullptr;
}

void Controle::DrawFrame(int frame, int32_t ox, int32_t oy) {
  Unit* unit = lpRessource ? lpRessource->lpUnit : nullptr;
  if (!unit || frame < 0 || frame >= unit->iNbAtomes) return;
  AtomGraf* atom = unit->TabAtomes[frame];
  if (!atom || !atom->lpSurface || !lpScreen || !lpScreen->GetBackBuffer()) return;
  // An absolute control ignores the origin handed down by its parents. The frame's hot point is
  // then subtracted, so with x 100 and iHotX 8 the picture starts at 92.
  const int32_t x = bAbsolute ? iX : iX + ox, y = bAbsolute ? iY : iY + oy;
  atom->lpSurface->AfficheSurface(lpScreen->GetBackBuffer(), x - atom->Header.iHotX, y - atom->Header.iHotY,
                                  atom->dwAttributs);
}

void Controle::Draw(int32_t ox, int32_t oy) {
  if (bMasked || !lpRessource || !lpRessource->lpUnit) return;
  DrawFrame(lpRessource->lpUnit->AtomCourant, ox, oy);
}

void Controle::DrawDragged(int32_t mx, int32_t my) {
  if (bMasked || !lpRessource || !lpRessource->lpUnit) return;
  // The control is moved under the mouse for this one drawing and then put back, so layout and hit
  // tests do not see the move. If it was grabbed 8 pixels from its left edge, a mouse at 200 draws
  // it at 192.
  const int32_t absolute = bAbsolute;
  bAbsolute = 1;
  const int32_t x = iX, y = iY;
  iX = mx - iDragX;
  iY = my - iDragY;
  DrawFrame(lpRessource->lpUnit->AtomCourant, 0, 0);
  iX = x;
  iY = y;
  bAbsolute = absolute;
}

int32_t Controle::GetAbsX() const { return iX + (lpParentControle ? lpParentControle->GetAbsX() : 0); }
int32_t Controle::GetAbsY() const { return iY + (lpParentControle ? lpParentControle->GetAbsY() : 0); }

// Must run before DrawDragged, which keeps this distance between the mouse and the control's
// corner.
void Controle::StartDrag(int32_t mx, int32_t my) {
  iDragX = mx - GetAbsX();
  iDragY = my - GetAbsY();
}

bool Controle::CanBeSelected() const { return bSelectable && lpManager && lpManager->IsSelectable(); }

bool Controle::CanBeDragged() const { return lpManager && lpManager->CanDrag(); }

// The mark is cleared by the manager and not here, so an inactive control stays marked and
// refreshes once it is active again.
void Controle::RefreshIfDirty() {
  if (bDirty && lpManager) lpManager->Refresh();
}

// ---------------------------------------------------------------------------------
// ControleConteneur

ControleConteneur::ControleConteneur(ControleConteneur* parent, int32_t type, RessourceControle* resource, int32_t x,
                                     int32_t y, int32_t dx, int32_t dy)
    : Controle(parent, type, resource, x, y, dx, dy, true) {}

// The children go while the container is still whole, before the base destructor deletes its
// manager.
ControleConteneur::~ControleConteneur() { DeleteChildren(); }

// Slots are not released one by one since the whole list is destroyed afterwards. Clearing the
// pointer makes a second call harmless, so a derived destructor may call this before the
// container's own does. Unlike RemoveChild, this does not tell the root to forget the children.
void ControleConteneur::DeleteChildren() {
  if (!lpChildren) return;
  for (int32_t slot = FirstSlot(); slot != -1;) {
    const int32_t next = NextSlot(slot);
    delete GetChild(slot);
    slot = next;
  }
  SlotList_destroy(lpChildren);
  lpChildren = nullptr;
}

Controle* ControleConteneur::CaptureChildren(int32_t px, int32_t py) {
  if (bMasked) return nullptr;
  iCaptureX = px - iX;
  iCaptureY = py - iY;
  for (int32_t slot = FirstSlot(); slot != -1; slot = NextSlot(slot))
    if (Controle* child = GetChild(slot))
      if (Controle* hit = child->Capture(px - iX, py - iY)) return hit;
  return nullptr;
}

void ControleConteneur::CreateChildList(int32_t capacity) {
  // A list that already holds children is kept as it is, and the capacity asked for is then
  // ignored.
  if (lpChildren && lpChildren->NbInsertedSlots > 0) return;
  if (lpChildren) SlotList_destroy(lpChildren);
  lpChildren = SlotList_init(static_cast<int32_t>(sizeof(SLOT)), capacity, 0);
}

int32_t ControleConteneur::AddChild(Controle* child) {
  // A container that had no list (the icon zone of a least interface) gets one at its
  // first child, large enough for every flying icon.
  if (!lpChildren) CreateChildList(IHM_NB_ICON_SLOTS);
  const int32_t slot = SlotList_alloc(lpChildren);
  // The index is stored even when it is -1. Such a child is not in the list, so the container will
  // neither draw, capture nor delete it; the capacity must cover the children expected.
  child->SetIndex(slot);
  if (slot == -1) return -1;
  SLOT s{};
  // The whole slot is read, changed and written back so that its next and prev links keep what the
  // list put there.
  std::memcpy(&s, lpChildren->slots + static_cast<size_t>(slot) * sizeof(SLOT), sizeof(SLOT));
  s.element = child;
  std::memcpy(lpChildren->slots + static_cast<size_t>(slot) * sizeof(SLOT), &s, sizeof(SLOT));
  return slot;
}

Controle* ControleConteneur::GetChild(int32_t slot) const {
  if (!lpChildren || !SlotList_isUsed(lpChildren, slot)) return nullptr;
  SLOT s;
  std::memcpy(&s, lpChildren->slots + static_cast<size_t>(slot) * sizeof(SLOT), sizeof(SLOT));
  return s.element;
}

Controle* ControleConteneur::FindChildByType(int32_t type) const {
  for (int32_t slot = FirstSlot(); slot != -1; slot = NextSlot(slot)) {
    Controle* child = GetChild(slot);
    if (child && child->iType == type) return child;
  }
  return nullptr;
}

void ControleConteneur::RemoveChild(Controle* child) {
  if (!child) return;
  // The order matters: the root drops its pointers while the child still exists, and the slot
  // number and the registration test are taken before the delete, as they need the child. A
  // control that is not in this list is still deleted, but no slot is freed for it.
  if (ihm) ihm->ForgetControl(child);
  const int32_t slot = child->GetIndex();
  const bool registered = GetChild(slot) == child;
  delete child;
  if (registered) {
    SLOT s;
    std::memcpy(&s, lpChildren->slots + static_cast<size_t>(slot) * sizeof(SLOT), sizeof(SLOT));
    // Emptied before the release, so that the freed slot keeps no pointer to the deleted child.
    s.element = nullptr;
    std::memcpy(lpChildren->slots + static_cast<size_t>(slot) * sizeof(SLOT), &s, sizeof(SLOT));
    SlotList_release(lpChildren, slot);
  }
}

void ControleConteneur::SetFromFile(cIniFile& file, const char* section) {
  Controle::SetFromFile(file, section);
  char names[256];
  file.GetString(section, "controles", "", names);
  DeclareChildren(this, file, names);
}

int32_t ControleConteneur::CollectInRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Controle** out, int32_t mode,
                                         int32_t capacity) {
  int32_t total = 0;
  for (int32_t slot = FirstSlot(); slot != -1 && total < capacity; slot = NextSlot(slot))
    if (Controle* child = GetChild(slot))
      total += child->CollectInRect(x0 - iX, y0 - iY, x1 - iX, y1 - iY, out + total, mode, capacity - total);
  return total;
}

Controle* ControleConteneur::Capture(int32_t px, int32_t py) {
  if (bMasked) return nullptr;
  // An absolute container lies at a screen position, so its children's point is taken from the
  // stored mouse position instead of the parent's coordinates.
  const int32_t lx = bAbsolute ? iMouseX - iX : px - iX;
  const int32_t ly = bAbsolute ? iMouseY - iY : py - iY;
  iCaptureX = lx;
  iCaptureY = ly;
  // Children are asked before the container and are not limited to its rectangle, so a child that
  // sticks out can still be hit.
  for (int32_t slot = FirstSlot(); slot != -1; slot = NextSlot(slot))
    if (Controle* child = GetChild(slot))
      if (Controle* hit = child->Capture(lx, ly)) return hit;
  return IsInside(px, py) ? this : nullptr;
}

Controle* ControleConteneur::FindByName(const char* name) {
  for (int32_t slot = FirstSlot(); slot != -1; slot = NextSlot(slot)) {
    Controle* child = GetChild(slot);
    // The icon zone is skipped whole: neither it nor its icons can be found by name from its
    // parent.
    if (!child || child->iType == CONTROLE_ZONE_ICONES) continue;
    if (Controle* found = child->FindByName(name)) return found;
  }
  // The container's own name is compared last, so a descendant with the same name wins.
  return Controle::FindByName(name);
}

void ControleConteneur::Draw(int32_t ox, int32_t oy) {
  // Masking a container hides its whole subtree, except that a masked icon zone is still drawn.
  if (bMasked && iType != CONTROLE_ZONE_ICONES) return;
  DrawFrame(0, ox, oy);
  const int32_t cx = ox + iX, cy = oy + iY;
  const bool icons = FlyingIconsShown();
  // Oldest first, so newer children cover older ones, in agreement with Capture.
  for (int32_t slot = LastSlot(); slot != -1; slot = PrevSlot(slot))
    if (Controle* child = GetChild(slot))
      if (icons || child->iType != CONTROLE_ICONE_VOLANTE) child->Draw(cx, cy);
}

// Reaches the whole subtree and remembers no earlier state: a child that had been deactivated on
// its own becomes active too.
void ControleConteneur::Activate() {
  bActive = 1;
  for (int32_t slot = FirstSlot(); slot != -1; slot = NextSlot(slot))
    if (Controle* child = GetChild(slot)) child->Activate();
}

void ControleConteneur::Deactivate() {
  bActive = 0;
  for (int32_t slot = FirstSlot(); slot != -1; slot = NextSlot(slot))
    if (Controle* child = GetChild(slot)) child->Deactivate();
}

// ---------------------------------------------------------------------------------
// The factory

namespace {

const char* const UNHANDLED_CONTROL = "DeclareControle : Unhandled control";

}  // namespace

Controle* DeclareControle(ControleConteneur* parent, int32_t type, RessourceControle* resource) {
  switch (type) {
    case CONTROLE_ONGLET: return new C_TAB_CONTROL(parent, resource);
    case CONTROLE_PLAN: return new Plan(parent, resource);
    case CONTROLE_MINIMAP: return new MinimapSlot(parent, resource, 0, 0, true);
    case CONTROLE_TABLEAU: return new C_BOARD_CONTROL(parent, resource);
    case CONTROLE_BOUTON: return new Bouton(parent, CONTROLE_BOUTON, resource, 0, 0, true);
    case CONTROLE_BOUTON_POUSSOIR: return new BoutonPoussoir(parent, resource);
    case CONTROLE_BOUTON_CYCLIQUE: return new cCyclicButton(parent, resource);
    case CONTROLE_BOUTON_LISTE: return new C_LISTBUTTON_CONTROL(parent, resource);
    case CONTROLE_BOUTON_BASCULE: return new C_SWITCH_BUTTON(parent, resource);
    case CONTROLE_PANNEAU: return new C_PANEL_CONTROL(parent, resource);
    case CONTROLE_ZONE_TEXTE: return new C_TEXTZONE_CONTROL(parent, resource);
    case CONTROLE_FENETRE_MESSAGE: return new C_WINDOW_MESSAGE(parent, resource);
    case CONTROLE_ZONE_ICONES: return new ZoneIcones(parent, resource);
    case CONTROLE_BLOC_ONGLETS: return new C_TAB_BLOCK_CONTROL(parent, resource);
    // Flying icons (10) and the root (25) have type numbers but cannot be declared here, so a file
    // that asks for them ends up in this case.
    default: throw ThrowText(UNHANDLED_CONTROL);
  }
}

Controle* DeclareControleFromFile(ControleConteneur* parent, cIniFile& file, const char* section) {
  const int number = file.GetInt(section, "ressource", 0);
  RessourceControle* resource = ihm ? ihm->GetRessource(number, section) : nullptr;
  // The type lies in the section named after the resource's number: ressource=37 reads the type in
  // [37]. A missing type reads as 0, a tab.
  const int type = file.GetInt(std::to_string(number).c_str(), "type", 0);
  // These buttons take their size and their states from their sprite.
  if ((type == CONTROLE_BOUTON_POUSSOIR || type == CONTROLE_BOUTON_CYCLIQUE || type == CONTROLE_BOUTON_LISTE) &&
      !(resource && resource->lpUnit))
    RefuseDeclaration(std::string("IHM.INI [") + section + "] : ressource " + std::to_string(number) +
                      " gives the button no sprite");
  Controle* control = nullptr;
  try {
    control = DeclareControle(parent, type, resource);
  } catch (const char* text) {
    // The kind comes from the resource's section: a kind no control has, or one that cannot
    // stand where the tree puts it (a tab outside a tab block), is refused naming that key.
    throw NamedText(text, file.Where(std::to_string(number).c_str(), "type"));
  }
  if (parent) {
    control->SetFromFile(file, section);  // the parent owns it already
    return control;
  }
  // With no parent to delete the control, the pointer frees it if reading its section throws.
  std::unique_ptr<Controle> owned(control);
  owned->SetFromFile(file, section);
  return owned.release();
}

Unit* SpriteOf(const Controle* control) { return control->lpRessource ? control->lpRessource->lpUnit : nullptr; }

// Without a sprite the size is left alone. A size set here before SetFromFile remains when the
// section gives no dx or dy.
void SizeFromSprite(Controle* control) {
  if (const Unit* unit = SpriteOf(control)) {
    control->iDX = unit->iMaxWidth;
    control->iDY = unit->iMaxHeight;
  }
}
