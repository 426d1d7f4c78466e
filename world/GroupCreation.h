// The creation record of a group and the one factory that makes every group kind
// from its group code.
#pragma once
#include <cstdint>

struct DefObjet3D;
class GroupeDravonel;

struct S_GROUP_CREATION {
  enum { NAME_SIZE = 48 };
  int32_t camp = -1;
  float x = 0.0f;
  float y = 0.0f;
  int32_t count = 0;
  int32_t id = -1;     // wanted world id, -1 for the next free one
  int32_t place = -1;  // place index inside an anthill, -1 on the surface
  uint8_t reserved[12] = {};
  char className[NAME_SIZE] = {};
  char classEngineName[NAME_SIZE] = {};
  char classElementName[NAME_SIZE] = {};
  const DefObjet3D* lpModel = nullptr;  // the class's model definition
};

// The group codes, one per concrete group class.
enum {
  GROUP_FIGHTERS = 1,
  GROUP_PREDATOR = 2,
  GROUP_PREY = 3,
  GROUP_FLYING_PREDATORS = 4,
  GROUP_FLYING_PREYS = 5,
  GROUP_PETS = 6,         // abstract: no group
  GROUP_FLYING_PETS = 7,  // abstract: no group
  GROUP_WORKERS = 8,
  GROUP_FLYING_WORKERS = 9,
  GROUP_FLYING_FIGHTERS = 10,
  GROUP_QUEEN = 11,
  GROUP_GOURDS = 12,
  GROUP_PRINCESS = 13,
  GROUP_GREENFLIES = 14,
  GROUP_BEETLES = 15,
  GROUP_GNATS = 16,
  GROUP_DOORKEEPERS = 17,
  GROUP_PUNCHING_BALL = 18,
  GROUP_BURST = 19,
  GROUP_GOURD_NURSE = 20,
};

// A new group of the class the code names, its members created and scattered around
// (x, y), or null for a code without a class (6, 7, outside 1..20) or a class index
// outside the class table. The record gets
// the class's three names and the group's camp. Outside the loading of a saved game
// it also counts a civilized camp's new insects and files a wild group in its camp.
GroupeDravonel* CreateGroup(int32_t groupCode, int32_t classIndex, S_GROUP_CREATION* record);

// The group code the class table gives a class; 0 (no group) outside the table or
// before the table is read.
int32_t GroupCodeOfClass(int32_t classIndex);
