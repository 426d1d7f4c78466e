// The save routines of the world objects: the table of every army and group (chunk
// 0xBBBB), the parts every world object shares, the army, the group base and the
// twenty group classes with their member passes.
//
// Loading makes the saved objects anew, each at its saved world index, beside the
// world that is running: they replace it only once the whole table has been read and
// accepted. A table that is refused (an index out of place, a code or class the game
// does not have, a member count beyond its class, an army number out of range or
// taken, a count or a value out of its bounds) leaves the running world as it was.
#pragma once
#include <cstddef>
#include <cstdint>

#include "save/FileChunked.h"

class C_SAVELOAD;
class C_SELFRANDOM;
class GroupeDravonel;

enum : uint32_t {
  CHUNK__ANIMALS = 0xBBBB,
  CHUNK__ARMY_SPEED_FLYING = 0x4447,
  CHUNK__GPETS_COORD2GO = 0x444E,
  CHUNK__GWORKER_GREENFLYPOS = 0x4450,
  CHUNK__BURST_STATES = 0x4455
};

enum {
  // Bytes of a group's creation record in a save.
  SAVED_CREATION_RECORD_SIZE = 184,
  // Bytes of the group's own block that goes whole.
  GROUP_PORTION_SIZE = 416,
  // Where, in that block, lie the tunnel flag that marks the group's icon and the
  // float a load resets.
  GROUP_PORTION_TUNNEL_FLAG = 128,
  GROUP_PORTION_RESET_FLOAT = 168,
  // The most member groups an army of a save may list: every other world object.
  MAX_SAVED_ARMY_GROUPS = 8192
};

// The body of chunk 0xBBBB: the count of used entries, the 8193 records, then the
// generator of unique ids, the cursor of free world indices and the insects' next
// unique id (absent from older saves). Outside a mission a table read is checked and
// kept nowhere.
int C_ALL_ANIMALS__SaveLoad(C_FILE_CHUNKED* stream, void* object);

// The burst groups' timer, stage and drop and their insects' fall height and stage:
// chunk 0x4455 inside 0xBBBB, after the table's counters, written only when the world
// has a burst group (older saves lack it, and their burst groups start as made).
// Loading gives the state to the objects the table read, `made` being a
// std::vector<ObjetMonde*> of them by index; an entry that names no burst group or
// none of its insects, or a value out of its bounds, refuses the load.
int BurstStates__SaveLoad(C_FILE_CHUNKED* stream, void* made);
// Whether the world holds a burst group a save writes.
bool HasSavedBurstGroup();

// The parts every world object shares.
int C_ICONIZED_OBJECT__SaveLoad(C_FILE_CHUNKED* stream, void* object);
int C_LOCATED_OBJECT__SaveLoad(C_FILE_CHUNKED* stream, void* object);
int ObjetMonde__SaveLoad(C_FILE_CHUNKED* stream, void* object);
int ArmeeDravonel__SaveLoad(C_FILE_CHUNKED* stream, void* object);

// The group base, the shared parts of the kinds and the twenty class routines.
int GroupeDravonel__SaveLoad(C_FILE_CHUNKED* stream, void* object);
int GroupPreyPredator__SaveLoad(C_FILE_CHUNKED* stream, void* object);
int GroupeInsectesVolants__SaveLoad(C_FILE_CHUNKED* stream, void* object);

// {group code, group}: the routine of the code's class on the group; any other code
// moves nothing.
struct C_GROUP_CONSTRUCTOR {
  int32_t GroupTypeCode = 0;
  GroupeDravonel* lpGroup = nullptr;
};
int C_GROUP_CONSTRUCTOR__SaveLoad(C_FILE_CHUNKED* stream, void* object);

// The group codes a save may hold: 1 to 5 and 8 to 20.
bool IsSavedGroupCode(int32_t code);

namespace world_save {

// A field of a block that goes whole: its offset in the block, where it lives and its
// size. The bytes of the block no field covers (padding, pointers, words no one uses)
// go as zeros.
struct S_PORTION_FIELD {
  int32_t offset;
  void* field;
  int32_t size;
};

// Writes or reads a block of `size` bytes made of those fields. Reading fills the
// fields only when the whole block was read.
int MovePortion(C_SAVELOAD& s, int32_t size, const S_PORTION_FIELD* fields, size_t count);
template <size_t N>
int MovePortion(C_SAVELOAD& s, int32_t size, const S_PORTION_FIELD (&fields)[N]) {
  return MovePortion(s, size, fields, N);
}

// A 4-byte value in a chunk of its own. Loading puts it straight into the field: the
// objects a load makes are thrown away whole when it fails.
int ChunkValue(C_SAVELOAD& s, int id, void* field);

// An object's cursor into the shared random table, as the records' routine saves it;
// read straight into the object (the shared start of new objects goes back on a
// failed load).
int SelfRandom(C_SAVELOAD& s, C_FILE_CHUNKED* stream, C_SELFRANDOM& self);

}  // namespace world_save
