// The searches of units under the mouse and inside a band, over the unit quadtree:
// only the squares near the point or meeting the band's ground box are walked.
#pragma once
#include <cstdint>

class QspItem;
class QspSquare;
class GroupeDravonel;

// What the searches read of a unit on the screen and in the world.
class IUnitScreen {
 public:
  virtual ~IUnitScreen() = default;
  // The screen projection p of the unit's centre and the squared screen radius of its
  // model (to the projection of the centre moved by the model's radius along x); false
  // for a unit without a model.
  virtual bool Project(QspItem* unit, float* px, float* py, float* radius2) = 0;
  // The unit's group; null for none.
  virtual GroupeDravonel* GroupOf(QspItem* unit) = 0;
};

// A band on the screen, the ground box under it, and how units are chosen: mode 0 any,
// 1 whose group's icon is enabled, 2 whose group is an enemy of the player.
struct UNIT_BAND {
  float left, top, right, bottom;
  float xMin, yMin, xMax, yMax;
  int32_t mode;
};

// The unit whose screen circle holds the mouse strictly: in a tree without subdivision
// the first found; else, in the leaves within 10 units of the ground point, the nearest
// to the mouse below 100 pixels, the earlier on a tie (the nearest of all those leaves,
// so that a unit in the next leaf that is nearer wins).
QspItem* PickUnitAtScreenPoint(QspSquare* square, float gx, float gy, float mx, float my, IUnitScreen& screen);

// Appends the world id of the group of each live unit inside the band whose group is not
// marked yet and passes the mode, and marks the group; never more than `capacity` ids in
// all. Returns the new count.
int32_t CollectUnitsInScreenBox(QspSquare* square, const UNIT_BAND& band, IUnitScreen& screen, int32_t* list,
                                int32_t count, int32_t capacity);

// The searches over the engine's unit tree, through the outdoor camera.
IUnitScreen& SurfaceUnitScreen();

// The surface units inside the screen box (left, top)-(right, bottom), chosen by the
// mode, appended to the list as CollectUnitsInScreenBox does; the ground box is the
// one under the box's four corners. Returns the new count.
int32_t PickSurfaceUnitsInScreenBox(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t mode,
                                    int32_t* list, int32_t count, int32_t capacity);
