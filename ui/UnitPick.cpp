/*
 * Finds the unit under the mouse and gathers the groups that have units in a screen box, both by
 * walking down the unit quadtree. Squares are ruled out in world ground coordinates, while the
 * units themselves are judged in screen pixels, so both kinds of coordinates travel together
 * through the recursion. An IUnitScreen supplies a unit's projection and group; the surface one
 * uses the outdoor camera. The box search marks each group it lists, and the marks stay set after
 * the call, so a second search skips those groups until they are cleared.
 */
#include "ui/UnitPick.h"

#include "insects/Insecte.h"
#include "render/CameraSarvek.h"
#include "render/ObjetSarvek3D.h"
#include "render/QspSquare.h"
#include "render/S3DEngine.h"
#include "surface/Terrain.h"
#include "world/GroupeDravonel.h"
#include "world/TheCamps.h"

namespace {

const float kNear = 10.0f;
// Squared pixels: in a subdivided tree a unit 100 pixels or more from the mouse is not picked,
// even when its own circle is larger.
const float kLeafLimit2 = 10000.0f;

// Whether the child's area may hold units within 10 units of the point.
bool ChildNear(const QspSquare* child, float gx, float gy) {
  // The comparisons are strict, so squares that only touch do not count: a child spanning 25 to 75
  // is near for gx = 16, not for gx = 15.
  const float h = child->HalfExtent();
  return child->fCentreX - h < gx + kNear && child->fCentreX + h > gx - kNear && child->fCentreY - h < gy + kNear &&
         child->fCentreY + h > gy - kNear;
}

// The distance means something to the caller only when the result is true. A projected radius of
// zero can never be hit.
bool Under(QspItem* unit, float mx, float my, IUnitScreen& screen, float* d2) {
  if (unit->IsQspDead()) return false;
  float px = 0, py = 0, r2 = 0;
  if (!screen.Project(unit, &px, &py, &r2)) return false;
  *d2 = (mx - px) * (mx - px) + (my - py) * (my - py);
  return *d2 < r2;
}

// The nearest unit under the mouse in the leaves near the ground point, kept in `best`
// while it is nearer than `bestD2`; the earlier unit keeps a tie. Every square near the
// point is searched rather than the first one that answers: a unit whose circle
// reaches across a square's edge is then found the same whichever square holds it,
// and the unit nearest the mouse wins.
void PickBelow(QspSquare* square, float gx, float gy, float mx, float my, IUnitScreen& screen, QspItem** best,
               float* bestD2) {
  if (square->IsLeaf()) {
    square->ForEachNewestFirst([&](QspItem* unit) {
      float d2 = 0;
      if (Under(unit, mx, my, screen, &d2) && d2 < *bestD2) {
        *best = unit;
        *bestD2 = d2;
      }
    });
    return;
  }
  for (QspSquare* child : square->Children)
    if (child && ChildNear(child, gx, gy)) PickBelow(child, gx, gy, mx, my, screen, best, bestD2);
}

// Edges are included, so a band whose ground box has shrunk to a point still meets the square that
// holds it.
bool Meets(const QspSquare* square, const UNIT_BAND& band) {
  const float h = square->HalfExtent();
  return square->fCentreX - h <= band.xMax && square->fCentreX + h >= band.xMin && square->fCentreY - h <= band.yMax &&
         square->fCentreY + h >= band.yMin;
}

bool Passes(GroupeDravonel* group, int32_t mode) {
  switch (mode) {
    case 1: return group->IsIconShown() != 0;
    case 2: return group->IsEnemyOf(CampJoueur);
    default: return true;
  }
}

}  // namespace

QspItem* PickUnitAtScreenPoint(QspSquare* square, float gx, float gy, float mx, float my, IUnitScreen& screen) {
  if (!square) return nullptr;
  // The ground point and the 100 pixel limit play no part in this case.
  if (square->Depth == 0 && square->IsLeaf()) {
    // A tree of one square: the first unit under the mouse.
    const QspItemArray& units = square->Items;
    for (size_t i = units.size(); i-- > 0;) {
      float d2 = 0;
      if (Under(units[i], mx, my, screen, &d2)) return units[i];
    }
    return nullptr;
  }
  QspItem* best = nullptr;
  float bestD2 = kLeafLimit2;
  PickBelow(square, gx, gy, mx, my, screen, &best, &bestD2);
  return best;
}

int32_t CollectUnitsInScreenBox(QspSquare* square, const UNIT_BAND& band, IUnitScreen& screen, int32_t* list,
                                int32_t count, int32_t capacity) {
  if (!square || count >= capacity) return count;
  if (!square->IsLeaf()) {
    for (QspSquare* child : square->Children)
      if (child && Meets(child, band)) count = CollectUnitsInScreenBox(child, band, screen, list, count, capacity);
    return count;
  }
  const QspItemArray& units = square->Items;
  for (size_t i = units.size(); i-- > 0;) {
    QspItem* unit = units[i];
    if (count >= capacity) break;
    if (unit->IsQspDead()) continue;
    GroupeDravonel* group = screen.GroupOf(unit);
    // A marked group is dropped before the projection, so five units of one group inside the box
    // give one id.
    if (!group || group->IsMarked() || !Passes(group, band.mode)) continue;
    float px = 0, py = 0, r2 = 0;
    if (!screen.Project(unit, &px, &py, &r2)) continue;
    // Only the projected centre counts, not the radius. The mark comes after this test, so a unit
    // outside the box does not keep a later one from bringing the group in.
    if (px < band.left || px > band.right || py < band.top || py > band.bottom) continue;
    list[count++] = group->GetId();
    group->SetMarked(true);
  }
  return count;
}

namespace {

class cSurfaceUnitScreen : public IUnitScreen {
 public:
  bool Project(QspItem* item, float* px, float* py, float* radius2) override {
    Insecte* unit = dynamic_cast<Insecte*>(item);
    if (!unit || !unit->lpModel || !lpCameraSarvek) return false;
    const V3E_VECTOR centre{unit->x, unit->y, unit->z, 1.0f};
    // The squared distance between the two projections is the radius: 3 pixels across and 4 down
    // give 25.
    const V3E_VECTOR side{unit->x + unit->lpModel->fRayon, unit->y, unit->z, 1.0f};
    float qx = 0, qy = 0;
    lpCameraSarvek->ProjectPoint(&centre, px, py);
    lpCameraSarvek->ProjectPoint(&side, &qx, &qy);
    *radius2 = (qx - *px) * (qx - *px) + (qy - *py) * (qy - *py);
    return true;
  }
  GroupeDravonel* GroupOf(QspItem* item) override {
    Insecte* unit = dynamic_cast<Insecte*>(item);
    return unit ? unit->lpGroup : nullptr;
  }
};

}  // namespace

// One shared instance, built on the first call; the caller does not own it.
IUnitScreen& SurfaceUnitScreen() {
  static cSurfaceUnitScreen screen;
  return screen;
}

int32_t PickSurfaceUnitsInScreenBox(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t mode,
                                    int32_t* list, int32_t count, int32_t capacity) {
  if (!sol || !lpS3DEngine) return count;
  UNIT_BAND band{static_cast<float>(left),
                 static_cast<float>(top),
                 static_cast<float>(right),
                 static_cast<float>(bottom),
                 0.0f,
                 0.0f,
                 0.0f,
                 0.0f,
                 mode};
  const int32_t corners[4][2] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
  for (int i = 0; i < 4; ++i) {
    float x = 0.0f, y = 0.0f;
    sol->PickGroundPoint(corners[i][0], corners[i][1], &x, &y);
    // The first corner seeds all four bounds, so the zeros set above never widen the box: corners
    // at x = 300, 500, 280 and 520 give 280 to 520.
    band.xMin = i == 0 || x < band.xMin ? x : band.xMin;
    band.xMax = i == 0 || x > band.xMax ? x : band.xMax;
    band.yMin = i == 0 || y < band.yMin ? y : band.yMin;
    band.yMax = i == 0 || y > band.yMax ? y : band.yMax;
  }
  return CollectUnitsInScreenBox(&lpS3DEngine->QspRoot, band, SurfaceUnitScreen(), list, count, capacity);
}
