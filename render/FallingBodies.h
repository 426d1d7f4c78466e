// What the falling list asks of a body killed in the air: the engine keeps the list,
// the insects know how a body moves and where the ground is.
#pragma once

#include "core/Service.h"

class Unit3D;

class IFallingBodies {
 public:
  virtual ~IFallingBodies() = default;
  // The fall starts: the body's horizontal step is rescaled to its speed and its
  // vertical step is 0.
  virtual void StartFalling(Unit3D* unit) = 0;
  // One 50 ms step of the fall; true once the body lies on the ground (its shadow
  // gone).
  virtual bool FallStep(Unit3D* unit) = 0;
  // The body lies on the ground under it at once (its shadow gone).
  virtual void LandNow(Unit3D* unit) = 0;
};
extern cServiceSlot<IFallingBodies> FallingBodies;
