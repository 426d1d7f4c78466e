// The flying icons: a small control over every object the player can designate,
// projected onto the screen, larger when the camera is near, with gauges; and the
// zone that holds them, with the list of the icons that the fog of war hides.
//
// What an icon does when pressed, hovered or drawn lies in its row of the function
// table, chosen by its object's icon type.
//
// Each frame the zone draws, the fog of war moves icons between its visible and hidden
// lists by the player's map and sight; in a network game another player's group shows
// that player's name as its tooltip; the compass's right press is the root's middle
// button.
#pragma once
#include <cstdint>

#include "core/SlotList.h"
#include "ui/Controle.h"

class C_ICONIZED_OBJECT;
class cIniFile;
class cZoneRessource;

// The capacity of each list of the zone.
#define ZONE_NB_ICONES 8192
// Beyond this distance from the camera an icon is neither drawn nor hit.
#define ICON_TOO_FAR 5000
// The interface resource and the function-table row of the compass icon.
#define COMPASS_RESOURCE 109
#define COMPASS_ROW 17

// The icon resource: the camera distances at which the icon changes size. Its sprite
// holds one pair of frames a band (normal, highlighted).
class RessourceIconeVolante : public RessourceControle {
 public:
  RessourceIconeVolante() = default;
  ~RessourceIconeVolante() override;
  // Reads "d0" .. "d(n-1)", n = (frames - 2) / 2 of the sprite, at least one band.
  void ReadThresholds(cIniFile& file, const char* section);

  int32_t iNbThresholds = 0;
  int32_t* Thresholds = nullptr;  // owned
};

class IconeVolante : public Controle {
 public:
  // Adopted by `parent` (the icon zone), which owns it from then on; `graphic` is the
  // number of its interface resource. With an object, the function-table row of the
  // object's icon type is its manager.
  IconeVolante(ControleConteneur* parent, int32_t type, int32_t graphic, C_ICONIZED_OBJECT* object);
  // Its object forgets it, the selection and the root drop it.
  ~IconeVolante() override;

  const char* GetInfoBulle() override;
  int32_t CollectInRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Controle** out, int32_t mode,
                        int32_t capacity) override;
  Controle* Capture(int32_t px, int32_t py) override;
  IconeVolante* AsIcon() override { return this; }
  void Select() override {
    bSelected = 1;
    bHighlighted = 1;
  }
  void Unselect() override {
    bSelected = 0;
    bHighlighted = 0;
  }
  // Raises event 9: its row draws it.
  void Draw(int32_t ox, int32_t oy) override;
  void DrawDragged(int32_t mx, int32_t my) override;
  // A numbered army's icon stands for the group's: the group's own is not shown.
  void MarkArmyMember() { bArmyMember = 1; }
  // Set by the beetles' drop of a burst group, cleared by the group once its insects
  // stand on the ground again.
  void SetDropMark() { iDropMark = 1; }
  void ClearDropMark() { iDropMark = 0; }
  void Highlight() { bHighlighted = 1; }
  void Unhighlight() { bHighlighted = 0; }
  bool IsHighlighted() const { return bHighlighted != 0; }
  // Moves the icon between the zone's visible and hidden lists.
  void HideInFog();
  void RevealFromFog();
  bool IsHiddenInFog() const { return iHiddenSlot != -1; }
  // The frame shown: 2 x band, + 1 when highlighted.
  int32_t GetFrame() const;
  // The object as a resource zone, or null.
  const cZoneRessource* GetResourceZone() const;
  Unit* GetSprite() const { return lpRessource ? lpRessource->lpUnit : nullptr; }

  ControleConteneur* lpParent;
  int32_t iGraphic;
  float fWorldX = 0.0f, fWorldY = 0.0f;
  int32_t iDistance = 0;
  int32_t iDepthKey = 0;
  uint8_t bTooFar = 0;
  uint8_t bArmyMember = 0;
  uint8_t bDragMark = 0;
  int32_t iDropMark = 0;
  // Set by its group while one of the group's members is in a tunnel (and on the
  // icon of the army the group is in).
  uint8_t bTunnelMark = 0;
  C_ICONIZED_OBJECT* lpObject;
  int32_t bHighlighted = 0;
  int32_t iHiddenSlot = -1;
  uint8_t bOnScreen = 0;
  int32_t iBand = 0;
  uint8_t b3DInfo = 0;
};

// The container of the flying icons: the visible list is its children, the hidden list
// its own; the compass is its oldest child.
class ZoneIcones : public ControleConteneur {
 public:
  ZoneIcones(ControleConteneur* parent, RessourceControle* resource);
  ~ZoneIcones() override;

  Controle* Capture(int32_t px, int32_t py) override;
  void Draw(int32_t ox, int32_t oy) override;
  void RemoveChild(Controle* child) override;
  T_SLOTLIST* GetHiddenList() const { return lpHidden; }
  IconeVolante* GetHiddenIcon(int32_t slot) const;
  int32_t GetHiddenCount() const { return lpHidden ? lpHidden->NbInsertedSlots : 0; }
  // Moves icons between the two lists by the fog rules, while the fog option is on.
  void UpdateFogVisibility();
  // Every hidden icon of a player's camp comes back.
  static void RevealCampIcons();

  // Takes a slot of the hidden list for the icon; its index or -1.
  int32_t AddHidden(IconeVolante* icon);
  void ReleaseHidden(int32_t slot);
  // Takes the icon's slot of the visible list back, without deleting it.
  void DetachChild(Controle* child);

  T_SLOTLIST* lpHidden = nullptr;  // owned
  IconeVolante* lpCompass = nullptr;
};

// Set by the border-only display key: icons whose object projects inside the screen
// are not drawn.
extern uint8_t bIconsOnBorderOnly;

// The width and height of the 3D view: the screen less the control panel.
int32_t View3DWidth();
int32_t View3DHeight();

// The icon's anchor from its object's projection; kept off the screen when asked and
// outside it, else pinned inside the 3D view on the line from its centre.
void ProjectIcon(IconeVolante* icon, int32_t keepOffScreen);
// The same from the screen point (sx, sy) of the projection.
void PlaceProjectedIcon(IconeVolante* icon, float sx, float sy, int32_t keepOffScreen);
// The frame, size, band, distance, depth key and too-far flag from the camera's distance
// to the icon's world x, y.
void SelectIconFrame(IconeVolante* icon);
void DrawLifeGauge(IconeVolante* icon, int32_t x, int32_t y);
void DrawStressGauge(IconeVolante* icon, int32_t x, int32_t y);
// The compass icon's draw and right press (function-table row 17).
void CompassDraw(Controle* owner);
// Where the compass stands on the 3D view's border for the heading a, the view less the
// icon's size being width x height.
void CompassPosition(float a, int32_t width, int32_t height, int32_t* x, int32_t* y);
void CompassRightPress(Controle* owner);
