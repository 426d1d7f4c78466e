// The world click's decisions, apart from the picking that feeds them.
#pragma once
#include <cstdint>

class ArmeeDravonel;
class GroupeDravonel;

// A draw of the shared random table for an order the interface gives. In a network
// game only the machine whose player clicked draws, and what it drew travels with the
// order: the draw is taken at the interface's own place in the table, so that the
// shared cursor, which every machine's world draws from at the same steps, does not
// move on this machine alone.
int32_t InterfaceDraw();
// A scatter draw of the shared random table for n selected controls: in [-2n, 2n - 1].
int32_t ScatterOf(int32_t n);
// A press on a map (the minimap, the anthill map, the whole map) sends the selection to
// (x, y): each selected own group scattered by the selection's size (two draws of
// ScatterOf), each selected own army straight there.
void MoveSelectionTo(float x, float y);
// The player-move flag of a group the interface sends somewhere, set before its move
// order. In a network game the order's turn sets it on every machine instead: set
// here it would stand in this machine's world alone.
void MarkMovedByPlayer(GroupeDravonel* group);
// An interface attack of a group on one object: the group files the target, then
// takes the order at the player's level. In a network game the target travels with
// the order, as a list of one, and every machine files it at the order's turn.
void OrderGroupAttack(GroupeDravonel* group, int32_t id, float b, uint8_t c);
// A target the interface names for every group of an army before the army's attack
// order: filed by the groups outside a network game; in one, the groups' order
// targets, which the army's order carries to every machine.
void AddArmyAttackTarget(ArmeeDravonel* army, int32_t id);
// The world click at a ground point with the group under the cursor (null for none):
// selects an own group (or its army), sets the selection on an enemy, or sends the
// selection to the point.
void WorldClickAt(float gx, float gy, bool groundValid, GroupeDravonel* picked);
