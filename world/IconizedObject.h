// The base of everything that can carry a flying icon on the interface: its class
// bits, its icon, its camp, its world id and position.
#pragma once
#include <cstdint>

class ArmeeDravonel;
class GroupeDravonel;
class IconeVolante;
class cZoneRessource;

// Class bits of dwObjectType.
enum {
  KIND_ARMY = 0,
  KIND_FIGHTERS = 1,
  KIND_GROUP = 2,
  KIND_RESOURCE_ZONE = 3,
  KIND_ANTHILL_ROOM = 4,
  KIND_PETS = 5,
  KIND_QUEEN = 6,
  KIND_GOURDS = 7,
  KIND_GNATS = 8,
  KIND_PRINCESS = 9,
  KIND_BEETLES = 10,
  KIND_WORKERS = 11,
  KIND_ANTHILL = 12,
  KIND_DOORKEEPERS = 13,
  KIND_PREY = 14,
  KIND_PREDATORS = 15,
  KIND_PREY_PREDATOR = 16,
  KIND_PASSAGE = 17,
  KIND_PUNCHING_BALL = 18,
  KIND_BURST = 19,
  KIND_GOURD_NURSE = 20,
};

// The control type of a flying icon, and that of the icon zone that owns them.
enum { CONTROL_ICON_ZONE = 9, CONTROL_FLYING_ICON = 10 };

class C_ICONIZED_OBJECT {
 public:
  C_ICONIZED_OBJECT() = default;
  virtual ~C_ICONIZED_OBJECT();
  C_ICONIZED_OBJECT(const C_ICONIZED_OBJECT&) = delete;
  C_ICONIZED_OBJECT& operator=(const C_ICONIZED_OBJECT&) = delete;

  void SetKindFlag(int32_t bit) { dwObjectType |= 1u << (static_cast<uint32_t>(bit) % 32u); }
  bool HasKindFlag(int32_t bit) const { return (dwObjectType >> (static_cast<uint32_t>(bit) % 32u)) & 1u; }

  // Replaces the icon by a new one of that type in the interface's icon zone.
  IconeVolante* CreateIcon(int32_t iconType);
  void DeleteIcon();
  int32_t GetIconType() const { return IconType; }
  void ShowIcon() { bIsUnderControl = 1; }
  void HideIcon();
  int32_t IsIconShown() const { return bIsUnderControl; }
  bool IsEnemyOf(int32_t camp) const;
  // The layer of the fog-of-war icon filter: 0 anthill, 1 surface, 2 elsewhere.
  int32_t GetLayer() const;
  // The object as a resource zone, null for any other (the icons' fog pass asks it of
  // every icon each frame, where a cast's search of the class tree would cost more).
  virtual const cZoneRessource* AsResourceZone() const { return nullptr; }
  void SetBloodLustStep(int32_t step) { iIconBloodLustState = step; }

  uint32_t dwObjectType = 0;
  int32_t bIsUnderControl = 1;
  int32_t iIconBloodLustState = -1;
  IconeVolante* lpIcon = nullptr;
  int32_t IconType = -1;
  int32_t Camp = 0;
  int32_t Id = 0;
  uint8_t mort = 0;
  float vCurrentPos[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  GroupeDravonel* lpGroup = nullptr;
  ArmeeDravonel* lpArmy = nullptr;
};
