// Interface controls: the base control, the container of controls, the resources
// the controls share, and the factory that builds the tree of IHM.INI.
//
// Every control is a rectangle with a sprite, a name, a parent and flags; what it does
// when clicked lies in its C_CONTROL_MANAGER, chosen by the `Fonction` key.
#pragma once
#include <cstdint>

#include "core/SlotList.h"

class cIniFile;
class Unit;
class C_CONTROL_MANAGER;
class ControleConteneur;
class IconeVolante;

// Control type numbers.
enum {
  CONTROLE_ONGLET = 0,  // C_TAB_CONTROL, also the cartridges of the panels
  CONTROLE_PLAN = 1,
  CONTROLE_ZONE_ICONES = 9,
  CONTROLE_ICONE_VOLANTE = 10,
  CONTROLE_BOUTON = 11,
  CONTROLE_BOUTON_POUSSOIR = 12,
  CONTROLE_BOUTON_CYCLIQUE = 14,
  CONTROLE_MINIMAP = 15,
  CONTROLE_BLOC_ONGLETS = 17,
  CONTROLE_TABLEAU = 18,
  CONTROLE_PANNEAU = 20,
  CONTROLE_BOUTON_LISTE = 21,
  CONTROLE_ZONE_TEXTE = 22,
  CONTROLE_BOUTON_BASCULE = 23,
  CONTROLE_FENETRE_MESSAGE = 24,
  CONTROLE_IHM = 25,
};

// The value of `dx` and `dy` that stands for a key not given.
#define CONTROLE_TAILLE_ABSENTE 10000

// A description shared by the controls that name it: sprite, tooltip, paragraph.
class Controle;

// A copy of a text on the heap (delete[]), null for a null text or without memory.
char* CopyText(const char* text);
// The picture of a control's resource, null without one; its size sets the control's.
Unit* SpriteOf(const Controle* control);
void SizeFromSprite(Controle* control);

class RessourceControle {
 public:
  RessourceControle() = default;
  // Takes copies of the texts (either may be null); throws when a copy cannot be made.
  RessourceControle(int32_t number, Unit* sprite, const char* infoBulle, const char* paragraphe, int32_t insectType);
  virtual ~RessourceControle();
  RessourceControle(const RessourceControle&) = delete;
  RessourceControle& operator=(const RessourceControle&) = delete;

  // Reads `graf`, `infobulle` and `paragraphe` of the section; the tooltip text comes
  // from `trad` (IHM_TRAD.INI) and the insect type from `insects` (IHM2INSECT.INI).
  void ReadFromFile(cIniFile& file, const char* section, cIniFile& trad, cIniFile& insects);

  int32_t iNumero = 0;
  Unit* lpUnit = nullptr;  // owned; null without a graphic
  char* m_InfoBulle = nullptr;
  char* m_Paragraphe = nullptr;
  int32_t iTypeInsecte = -1;
};

class Controle {
 public:
  // Registered at the front of the parent's child list when `registerInParent` is set.
  explicit Controle(ControleConteneur* parent = nullptr, int32_t type = 0, RessourceControle* resource = nullptr,
                    int32_t x = 0, int32_t y = 0, int32_t dx = 0, int32_t dy = 0, bool registerInParent = false);
  // Deletes the manager (its receivers leave the bus, its destroy hook runs), then the name.
  virtual ~Controle();
  Controle(const Controle&) = delete;
  Controle& operator=(const Controle&) = delete;

  virtual void SetFromFile(cIniFile& file, const char* section);
  virtual const char* GetInfoBulle();
  // The point is in the parent's coordinates.
  virtual bool IsInside(int32_t px, int32_t py);
  // Writes at most `capacity` controls inside the box to `out`; returns how many.
  virtual int32_t CollectInRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Controle** out, int32_t mode,
                                int32_t capacity);
  virtual void OnLButtonDown();
  virtual void OnLButtonUp();
  virtual void OnRButtonDown();
  virtual void OnRButtonUp();
  virtual void Click();
  virtual void OnDoubleClick();
  virtual void OnMouseEnter();
  virtual void OnMouseLeave();
  virtual Controle* Capture(int32_t px, int32_t py);
  // The control as a floating icon, or null: the icon zone asks this of each child every
  // frame, cheaper than a cast that walks the type tree.
  virtual IconeVolante* AsIcon() { return nullptr; }
  virtual Controle* FindByName(const char* name);
  virtual void Select() { bSelected = 1; }
  virtual void Unselect() { bSelected = 0; }
  virtual void Draw(int32_t ox, int32_t oy);
  virtual void DrawDragged(int32_t mx, int32_t my);
  virtual void Activate() { bActive = 1; }
  virtual void Deactivate() { bActive = 0; }

  int32_t GetAbsX() const;
  int32_t GetAbsY() const;
  Controle* GetRoot() { return lpRoot ? lpRoot : this; }
  void SetParent(ControleConteneur* parent) { lpParentControle = parent; }
  ControleConteneur* GetParent() const { return lpParentControle; }
  void StartDrag(int32_t mx, int32_t my);
  void Show() { bVisible = 1; }
  void Hide() { bVisible = 0; }
  bool IsVisible() const { return bVisible != 0; }
  void SetActiveFlag() { bActive = 1; }
  void ClearActiveFlag() { bActive = 0; }
  bool IsActive() const { return bActive != 0; }
  bool IsSelected() const { return bSelected != 0; }
  void SetDirty() { bDirty = 1; }
  void ClearDirty() { bDirty = 0; }
  bool IsDirty() const { return bDirty != 0; }
  void SetDragged() { bDragged = 1; }
  void ClearDragged() { bDragged = 0; }
  bool IsDragged() const { return bDragged != 0; }
  void Mask() { bMasked = 1; }
  void Unmask() { bMasked = 0; }
  bool IsMasked() const { return bMasked != 0; }
  void AllowSelection() { bSelectable = 1; }
  void ForbidSelection() { bSelectable = 0; }
  bool IsSelectableFlag() const { return bSelectable != 0; }
  // The selectable flag and the manager's selectable query; false without a manager.
  bool CanBeSelected() const;
  bool CanBeDragged() const;
  // Runs the manager's refresh when the control is marked.
  void RefreshIfDirty();
  // Not masked, visible and active.
  bool IsUsable() const { return !bMasked && bVisible && bActive; }
  void SetIndex(int32_t index) { iIndex = index; }
  int32_t GetIndex() const { return iIndex; }
  void SetStateBit(int n) { dwStateBits |= 1u << n; }
  bool TestStateBit(int n) const { return (dwStateBits >> n) & 1u; }
  void ClearStateBits() { dwStateBits = 0; }
  const char* GetName() const { return lpNom; }
  C_CONTROL_MANAGER* GetManager() const { return lpManager; }
  // Hands the manager to the control, which deletes it.
  void SetManager(C_CONTROL_MANAGER* manager);

  int32_t iType;
  RessourceControle* lpRessource;
  C_CONTROL_MANAGER* lpManager = nullptr;
  int32_t iX, iY;
  int32_t iDX, iDY;
  int32_t iCaptureX = 0, iCaptureY = 0;
  int32_t iDragX = 0, iDragY = 0;
  char* lpNom = nullptr;
  ControleConteneur* lpParentControle;
  Controle* lpRoot = nullptr;
  int32_t bSelected = 0;
  int32_t bVisible = 1;
  int32_t bActive = 1;
  int32_t bDirty = 0;
  int32_t bDragged = 0;
  int32_t bMasked = 0;
  int32_t bAbsolute = 0;
  int32_t bIcon = 0;
  int32_t iIndex = -1;
  uint32_t dwStateBits = 0;
  int32_t bSelectable = 1;

 protected:
  // Raises event n through the manager, when there is one.
  void RaiseEvent(int32_t n);
  // The frame `frame` of the resource's sprite at the control's place, origin (ox, oy).
  void DrawFrame(int frame, int32_t ox, int32_t oy);
};

// A control that owns child controls. A new child goes to the front of the list:
// walking from the first slot visits the newest child first, from the last slot the
// children in the order they were added.
class ControleConteneur : public Controle {
 public:
  struct SLOT {
    int32_t next;
    int32_t prev;
    Controle* element;
  };

  explicit ControleConteneur(ControleConteneur* parent = nullptr, int32_t type = 0,
                             RessourceControle* resource = nullptr, int32_t x = 0, int32_t y = 0, int32_t dx = 0,
                             int32_t dy = 0);
  // Deletes every child, newest first, and the child list.
  ~ControleConteneur() override;

  void SetFromFile(cIniFile& file, const char* section) override;
  int32_t CollectInRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Controle** out, int32_t mode,
                        int32_t capacity) override;
  Controle* Capture(int32_t px, int32_t py) override;
  Controle* FindByName(const char* name) override;
  void Draw(int32_t ox, int32_t oy) override;
  void Activate() override;
  void Deactivate() override;
  // The root forgets the child, which is deleted and its slot freed.
  virtual void RemoveChild(Controle* child);

  T_SLOTLIST* GetChildren() const { return lpChildren; }
  // A new child list of that capacity, replacing an empty one.
  void CreateChildList(int32_t capacity);
  // Takes a slot at the front of the list for the child; its index, or -1 when the
  // list is full or missing.
  int32_t AddChild(Controle* child);
  int32_t GetChildCount() const { return lpChildren ? lpChildren->NbInsertedSlots : 0; }
  Controle* GetChild(int32_t slot) const;
  // The first child of that type, newest first; null if none.
  Controle* FindChildByType(int32_t type) const;
  // Walks: newest first (first slot, then next) or oldest first (last slot, then prev).
  int32_t FirstSlot() const { return lpChildren ? lpChildren->FirstSlot : -1; }
  int32_t LastSlot() const { return lpChildren ? lpChildren->iLastSlot : -1; }
  int32_t NextSlot(int32_t slot) const { return SlotList_next(lpChildren, slot); }
  int32_t PrevSlot(int32_t slot) const { return SlotList_prev(lpChildren, slot); }

 protected:
  // The children hit at (px, py), seen from the parent, newest first; the container
  // itself is never the answer. Notes the capture point on the container.
  Controle* CaptureChildren(int32_t px, int32_t py);
  // Deletes every child, newest first, and the child list.
  void DeleteChildren();

  T_SLOTLIST* lpChildren = nullptr;
};

// A new control of the class that the type number names, registered in the parent;
// any other type throws "DeclareControle : Unhandled control".
Controle* DeclareControle(ControleConteneur* parent, int32_t type, RessourceControle* resource);
// Reads `ressource` and that resource's `type`, declares the control and reads its section.
Controle* DeclareControleFromFile(ControleConteneur* parent, cIniFile& file, const char* section);

// The mouse position that SetMousePosition stored, read by the root and by absolute controls.
extern int32_t iMouseX, iMouseY;
// Whether a position came since the interface closed last or the position was
// forgotten (a run without a mouse gets none): until one comes nothing lies under the
// cursor.
extern bool bMousePositionKnown;
void SetMousePosition(int32_t x, int32_t y);
void ForgetMousePosition();

// The screen the controls are laid out on (640 x 480 without a screen).
int32_t ControleScreenWidth();
int32_t ControleScreenHeight();
