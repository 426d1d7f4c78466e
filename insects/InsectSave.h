// The save routines of the insects, which are saved inside their groups' member
// passes, of the way points of a group, and the relink that turns the insects' saved
// references back into pointers once every group and anthill has been read.
#pragma once
#include <cstdint>

#include "save/FileChunked.h"

class CWayPoint;
class Insecte;

enum : uint32_t { CHUNK__B_IS_DISAPPEARED = 0x4448, CHUNK__I_BEETLE_ID = 0x4449, CHUNK__GREENFLIE_S_WORKER = 0x444F };

enum {
  // Bytes of the insect's two blocks and of the flying part's block.
  INSECT_FIRST_PORTION_SIZE = 44,
  INSECT_SECOND_PORTION_SIZE = 204,
  FLYING_PORTION_SIZE = 128,
  // Bytes of one saved way point.
  WAYPOINT_SAVED_SIZE = 21,
  // The most way points a saved path may hold.
  MAX_SAVED_WAYPOINTS = 4096,
  // A greenfly whose milking worker is not recorded.
  GREENFLY_NO_WORKER = -999
};

// The parts of every insect.
int Unit3D__SaveLoad(C_FILE_CHUNKED* stream, void* object);
int Insecte__SaveLoad(C_FILE_CHUNKED* stream, void* object);
int InsecteVolant__SaveLoad(C_FILE_CHUNKED* stream, void* object);
int ElementGroupe__SaveLoad(C_FILE_CHUNKED* stream, void* object);

// The insect kinds; each takes the member as an ElementGroupe.
int CombattanteDravonel__SaveLoad(C_FILE_CHUNKED* stream, void* object);
int cPet__SaveLoad(C_FILE_CHUNKED* stream, void* object);
int cQueen__SaveLoad(C_FILE_CHUNKED* stream, void* object);
int cPreyPredator__SaveLoad(C_FILE_CHUNKED* stream, void* object);
int cPredator__SaveLoad(C_FILE_CHUNKED* stream, void* object);
int cPrey__SaveLoad(C_FILE_CHUNKED* stream, void* object);
int cFlyingFighter__SaveLoad(C_FILE_CHUNKED* stream, void* object);
int cFlyingPet__SaveLoad(C_FILE_CHUNKED* stream, void* object);
int cFlyingPredator__SaveLoad(C_FILE_CHUNKED* stream, void* object);
int cFlyingPrey__SaveLoad(C_FILE_CHUNKED* stream, void* object);
int cFlyingWorker__SaveLoad(C_FILE_CHUNKED* stream, void* object);
int cBeetle__SaveLoad(C_FILE_CHUNKED* stream, void* object);
int cWorker__SaveLoad(C_FILE_CHUNKED* stream, void* object);
int cGreenfly__SaveLoad(C_FILE_CHUNKED* stream, void* object);
int cGnat__SaveLoad(C_FILE_CHUNKED* stream, void* object);
int cGourd__SaveLoad(C_FILE_CHUNKED* stream, void* object);

// A group's way points (on a CWayPoint): the count, the next one to reach, then each
// point's 21 bytes.
int CWayPoint__SaveLoad(C_FILE_CHUNKED* stream, void* object);

// An insect as (world index of its group) << 16 | (its place in the group's member
// list); -1 for none or an insect of no group. The list's iteration cursor is left
// where it was.
int32_t EncodeInsectRef(Insecte* insect);
// The insect a reference names: null for -1, for a group that is not a live group,
// or for a place past the group's last member. The cursor is left where it was.
Insecte* DecodeInsectRef(int32_t ref);

// The bodies on the ground that members still aim at (after the world objects'
// table): a count, then for each, newest first, its class, position, size, time since
// death, flying flag (4 bytes each) and the references of the members that aim at it.
// A load keeps them until the relink lays them down again.
int TargetedBodies__SaveLoad(C_FILE_CHUNKED* stream);

// After a load of the world objects and the anthills: every army takes its groups
// again, every group and insect finds its place and quadtree square, every insect its
// target, and the insects of a carried group hide aboard. Nothing outside a load.
void RelinkInsectsAfterLoad();
// The targets, quadtree and place ranks read and not yet relinked are forgotten (the
// objects that held them are gone).
void ForgetPendingInsectTargets();
// A located object the load read: its anthill place's list is put in the saved order
// by the relink.
class C_LOCATED_OBJECT;
void NoteLoadedLocatedObject(C_LOCATED_OBJECT* object);
