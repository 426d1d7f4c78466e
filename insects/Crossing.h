// The crossings of the level: tunnels joining two neighbouring cells across water, so
// that insects on foot pass where the water would stop them. Each crossing has a
// passage object at both mouths (with the flying icon a player clicks to send a group
// through) and a tunnel model shown while the terrain block around the mouth is loaded.
// The passages are made once from the level's crossing records at the start of a
// mission and do not change while it runs.
//
// Crossings are not part of a saved game: a load builds them again from the level,
// as a fresh start does. They have no save routine, since nothing would call one, and
// they hold no list of crossings under construction for one to move.
#pragma once
#include <cstdint>
#include <vector>

#include "core/SlotList.h"
#include "world/IconizedObject.h"

class ObjetSarvek3D;

// One mouth of a crossing.
class cCrossingObject : public C_ICONIZED_OBJECT {
 public:
  cCrossingObject() = default;
  ~cCrossingObject() override;

  float fPosX = 0.0f;  // the mouth
  float fPosY = 0.0f;
  float fOrientation = 0.0f;         // radians: the mouth's type x pi/2
  ObjetSarvek3D* lpModel = nullptr;  // the shown tunnel, null while its block is not loaded
};

class cCrossing {
 public:
  enum { MAX_PASSAGES = 256, ICON_PASSAGE = 7 };

  // Loads the three tunnel models (".\O3D\PASSAGE\1TUN1.O3D" to "3TUN1.O3D", kept
  // hidden: a shown tunnel is a copy) and sizes the cell array for the mission's grid.
  // Throws the model loader's text naming a model that cannot be read.
  cCrossing();
  virtual ~cCrossing();
  cCrossing(const cCrossing&) = delete;
  cCrossing& operator=(const cCrossing&) = delete;

  // Opens a passage at a crossing cell and the other end its orientation gives: 0, or
  // -1 when either end is off the grid or not of a crossing kind.
  int32_t BuildPassage(int32_t column, int32_t row);
  // The terrain loaded or unloaded the block of cell `index` (column + row x N).
  void ShowPassageModel(int32_t index);
  void HidePassageModel(int32_t index);
  // A copy of the tunnel model that suits the cell's ground class; null when none.
  ObjetSarvek3D* NewTunnelModel(int32_t column, int32_t row);
  // The passage whose mouth lies in the cell, null when none.
  cCrossingObject* GetPassage(int32_t column, int32_t row) const;

  ObjetSarvek3D* lpTunnelModels[3] = {nullptr, nullptr, nullptr};
  C_SLOTLIST<cCrossingObject>* lpCrossingObjectsList = nullptr;
  // Per cell, the slot of the passage whose mouth lies in it, -1 for none.
  std::vector<int32_t> lpiWorldIDArray;
  int32_t iSize = 0;  // the grid's side N when the object was made

 private:
  void CreatePassageObject(int32_t column, int32_t row, int32_t type);
};

// The crossing object of the mission, from InitPackcCrossing to ClosePackcCrossing.
extern cCrossing* lpCrossing;
void InitPackcCrossing();
void ClosePackcCrossing();

// Kinds a crossing cell may have: 28..31, 40..43 and 52..55.
bool IsCrossingKind(int32_t kind);
// The other end of the crossing at a cell, by the cell's orientation (0 east, 1 north,
// 2 west, 3 south), and the side it lies on: 1, 0, 3 or 2 for orientations 0 to 3.
// -1, the out cell untouched, for a cell off the grid.
int32_t CrossingNeighbourCell(int32_t column, int32_t row, int32_t* outColumn, int32_t* outRow);
// The cell and the other end its orientation gives are both of a crossing kind with a
// crossing value (their water flag) other than 0.
bool IsCrossingCell(int32_t column, int32_t row);
