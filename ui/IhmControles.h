// The plain controls that stand for the kinds of control whose own behaviour is not
// built yet (buttons, panels, tabs, boards, text zones, the message window, the
// minimap, the icon zone), and the helpers the declaration of the tree shares.
#pragma once
#include <cstdint>

#include "ui/Controle.h"

class cIniFile;
class Unit;

// The icon slots of the root, and the capacity of a container's list made at its
// first adopted child.
#define IHM_NB_ICON_SLOTS 700
// The shown flying icons the icon zone holds.
#define NB_ICONES_ZONE 8192

// A control that draws its current frame and takes its size from its sprite.
class ControleSimple : public Controle {
 public:
  ControleSimple(ControleConteneur* parent, int32_t type, RessourceControle* resource);
};

// A container that draws frame 0 of its sprite under its children and takes its size
// from its sprite.
class ControleConteneurSimple : public ControleConteneur {
 public:
  ControleConteneurSimple(ControleConteneur* parent, int32_t type, RessourceControle* resource);
};

// The container of the flying icons: it hits its icons, never itself.
class ZoneIcones : public ControleConteneur {
 public:
  ZoneIcones(ControleConteneur* parent, RessourceControle* resource);
  Controle* Capture(int32_t px, int32_t py) override;
  // Moves the icons of the camps of kinds 0 and 1 to the visible list (least body
  // until the flying icons' lists are built).
  static void RevealCampIcons();
};

// The sprite of an image pack. A missing pack gives no sprite (its name is logged); a
// broken one throws the pack's error.
Unit* LoadIhmSprite(const char* path);

// Declares the children named by `names` (one blank ends each name; empty names declare
// nothing) in the container, whose child list gets one slot a name.
void DeclareChildren(ControleConteneur* container, cIniFile& file, const char* names);
