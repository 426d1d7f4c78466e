// The plain control that stands for the minimap until it is built, and the helpers the declaration of the tree shares.
#pragma once
#include <cstdint>
#include <string>

#include "ui/Controle.h"
#include "ui/IconeVolante.h"  // the icon zone, declared by the tree

class cIniFile;
class Unit;

// The icon slots of the root, and the capacity of a container's list made at its
// first adopted child.
#define IHM_NB_ICON_SLOTS 700

// A control that draws its current frame and takes its size from its sprite.
class ControleSimple : public Controle {
 public:
  ControleSimple(ControleConteneur* parent, int32_t type, RessourceControle* resource);
};

// The sprite of an image pack. A missing pack gives no sprite (its name is logged); a
// broken one throws the pack's error.
Unit* LoadIhmSprite(const char* path);

// Picture `frame` of the sprite with its hot spot at (x, y) on the back buffer; nothing
// for a missing sprite or frame.
void DrawPicture(const Unit* unit, int32_t frame, int32_t x, int32_t y);

// Ends a declaration that the file gets wrong: the text is logged and thrown.
[[noreturn]] void RefuseDeclaration(const std::string& text);

// A control's kind comes from the resource its section names: " ([name] ressource = N,
// of type T)", for a refusal of a control of the wrong kind.
std::string KindFromResource(cIniFile& file, const std::string& name);

// Declares the control of that section in the container (none: a free-standing control
// that the caller owns), guarded like the children of a `controles` key.
Controle* DeclareNamedControl(ControleConteneur* container, cIniFile& file, const char* name);

// Declares the children named by `names` (one blank ends each name; empty names declare
// nothing) in the container, whose child list gets one slot a name.
void DeclareChildren(ControleConteneur* container, cIniFile& file, const char* names);
