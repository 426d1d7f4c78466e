// The player's selection as the simulation reads and changes it, and the selection
// lights of the 3D view.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Service.h"

class IconeVolante;
class GroupeDravonel;
class ElementGroupe;

class IPlayerSelection {
 public:
  virtual ~IPlayerSelection() = default;

  virtual void ClearSelection() = 0;
  virtual void SelectIcon(IconeVolante* icon) = 0;
  // Adds an icon to the selection without clearing it.
  virtual void AddIconToSelection(IconeVolante* icon) = 0;
  // The world ids of the selected objects, in the selection's order.
  virtual std::vector<int32_t> SelectedObjectIds() = 0;
  virtual int32_t SelectionCount() = 0;
  // A group that no longer exists leaves the stored selections.
  virtual void ForgetSelectedGroup(int32_t groupId) = 0;
  // An object that no longer exists is no longer the ground marker's.
  virtual void ForgetGroundSelectObject(int32_t objectId) = 0;
  // The selection lights of the 3D view.
  virtual void ExcludeGroupFromSelectionLights(GroupeDravonel* group) = 0;
  virtual void ExcludeFromSelectionLights(ElementGroupe* member) = 0;
  virtual void IncludeInSelectionLights(int32_t lightSet, ElementGroupe* member) = 0;
};

extern cServiceSlot<IPlayerSelection> PlayerSelection;
