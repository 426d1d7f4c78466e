// What the insects build of a model definition, and the wing beat of the flyers.
#pragma once

struct DefObjet3D;
class ObjetSarvek3D;

// Once per definition: marks the meshes whose name holds "_anim", counts their
// texture coordinates, takes the strip's frame count from the digit after "_anim"
// and copies the model's local matrix.
void BuildAnimatedVertexTable(DefObjet3D* definition, ObjetSarvek3D* model);

// Every shown flyer with variants that plays its flight animation swaps its two wing
// variants once at least 7 ms of game time have passed.
void AnimateWingMeshes();
