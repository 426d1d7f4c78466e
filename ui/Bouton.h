// The clickable controls of the interface: the toggle button, the push button, the
// button that steps through states, the button whose picture the game sets, and the
// button that opens a panel of cartridges.
//
// A press completed over a button raises event 10, which the button's row turns into a
// game action. Every Draw first runs the manager's refresh when the control is marked.
// Sprite frames: 0 off, 1 on, 3 while dragged. Opening a panel gives up the room being
// placed.
#pragma once
#include <cstdint>

#include "ui/Controle.h"

class C_PANEL_CONTROL;

// The sound of a press completed over a toggle button.
#define BOUTON_SOUND 127

// A toggle: a press turns it on (or off); leaving it while pressed undoes the press.
class Bouton : public Controle {
 public:
  // Takes the size of the resource's sprite, when it has one.
  Bouton(ControleConteneur* parent, int32_t type, RessourceControle* resource, int32_t x, int32_t y,
         bool registerInParent);

  void OnLButtonDown() override;
  void OnLButtonUp() override;
  void OnMouseEnter() override;
  void OnMouseLeave() override;
  void Select() override;
  void Unselect() override;
  void Draw(int32_t ox, int32_t oy) override;
  void DrawDragged(int32_t mx, int32_t my) override;
  virtual void SetOn() { bOn = 1; }
  virtual void SetOff() { bOn = 0; }
  virtual bool IsOn() const { return bOn != 0; }

  uint8_t bOn = 0;

 protected:
  // This button is the one that the last left press hit.
  bool IsPressedControl() const;
  void Toggle();
  // Frame `frame` of the sprite at the mouse point less the drag offset.
  void DrawFrameAt(int frame, int32_t mx, int32_t my);
};

// On only while the left button is held over it.
class BoutonPoussoir : public Controle {
 public:
  BoutonPoussoir(ControleConteneur* parent, RessourceControle* resource);

  void OnLButtonDown() override;
  void OnLButtonUp() override;
  void OnMouseEnter() override;
  void OnMouseLeave() override;
  void Select() override;
  void Unselect() override;
  void Draw(int32_t ox, int32_t oy) override;
  void DrawDragged(int32_t mx, int32_t my) override;
  bool IsPressed() const { return bPressed != 0; }
  void SetPressed() { bPressed = 1; }
  void ClearPressed() { bPressed = 0; }

  uint8_t bPressed = 0;
};

// Steps through n states, n from a sprite of 2n + 1 frames: frame 2 x state at rest,
// 2 x state + 1 while pressed, the last frame while hidden.
class cCyclicButton : public Controle {
 public:
  cCyclicButton(ControleConteneur* parent, RessourceControle* resource);

  void OnLButtonDown() override;
  void OnLButtonUp() override;
  void Draw(int32_t ox, int32_t oy) override;
  int32_t GetState() const { return iState; }
  // Any value: the caller keeps it below the count.
  void SetState(int32_t state) { iState = state; }
  int32_t GetStateCount() const { return iNbStates; }
  // (frames - 1) / 2 of the sprite, 0 without one.
  void ResetStateCount();
  // The next state, back to 0 at the count.
  int32_t NextState();
  bool IsHot() const { return bHot != 0; }
  void SetHot() { bHot = 1; }
  void ClearHot() { bHot = 0; }

  int32_t iState = 0;
  int32_t iNbStates = 0;
  int32_t bHot = 0;
};

// Its picture shows a state that the game sets: the mouse raises the events but never
// switches it off.
class C_SWITCH_BUTTON : public Bouton {
 public:
  C_SWITCH_BUTTON(ControleConteneur* parent, RessourceControle* resource);

  void OnLButtonDown() override;
  void OnMouseEnter() override;
  void OnMouseLeave() override;
  void Draw(int32_t ox, int32_t oy) override;
  void SetOn() override { bSwitch = 1; }
  void SetOff() override { bSwitch = 0; }
  bool IsOn() const override { return bSwitch != 0; }

  uint8_t bSwitch = 0;
};

// Opens and closes its panel of cartridges; at most one panel is open.
class C_LISTBUTTON_CONTROL : public Bouton {
 public:
  C_LISTBUTTON_CONTROL(ControleConteneur* parent, RessourceControle* resource);
  ~C_LISTBUTTON_CONTROL() override;

  // Reads `Panel`: the section of the panel, which must build a panel; a missing or
  // wrong section is refused with a text naming it.
  void SetFromFile(cIniFile& file, const char* section) override;
  void OnLButtonDown() override;
  Controle* Capture(int32_t px, int32_t py) override;
  Controle* FindByName(const char* name) override;
  void Draw(int32_t ox, int32_t oy) override;
  void Activate() override;
  void Deactivate() override;
  // The root records the panel as the open one (none when switched off).
  void SetOn() override;
  void SetOff() override;
  C_PANEL_CONTROL* GetPanel() const { return lpPanel; }

  C_PANEL_CONTROL* lpPanel = nullptr;  // owned
};
