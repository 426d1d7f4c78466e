// The world click's decisions, apart from the picking that feeds them.
#pragma once
#include <cstdint>

class GroupeDravonel;

// A scatter draw of the shared random table for n selected controls: in [-2n, 2n - 1].
int32_t ScatterOf(int32_t n);
// A press on a map (the minimap, the anthill map, the whole map) sends the selection to
// (x, y): each selected own group scattered by the selection's size (two draws of
// ScatterOf), each selected own army straight there.
void MoveSelectionTo(float x, float y);
// The world click at a ground point with the group under the cursor (null for none):
// selects an own group (or its army), sets the selection on an enemy, or sends the
// selection to the point.
void WorldClickAt(float gx, float gy, bool groundValid, GroupeDravonel* picked);
