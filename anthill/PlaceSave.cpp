// The three layers every corridor and room routine of a saved game shares: the
// header with which a place re-registers itself in its anthill, the body of every
// place and the body of every room.
#include <cstdint>
#include <cstring>
#include <string>

#include "anthill/Anthill.h"
#include "anthill/BuildMarker.h"
#include "anthill/Corridor.h"
#include "anthill/Place.h"
#include "anthill/Room.h"
#include "anthill/RoomFeatures.h"
#include "anthill/SaveInternal.h"
#include "anthill/TheAnthills.h"
#include "render/Animation.h"
#include "save/RecordsSave.h"
#include "world/CorridorBlocking.h"

namespace {
using anthill_save::Finite;
using anthill_save::MoveRaw;
using anthill_save::Refuse;

// Thirteen 4-byte slots: the reserved word at 0, seven integers at 4 to 28, the full flag as one
// byte at 32 with three bytes of padding, then four worker counts at 36 to 48. 13 * 4 gives the 52
// bytes.
enum { ROOM_BLOCK = 52 };

// Copying through memcpy works whatever the alignment of the block; the value keeps the machine's
// own byte order.
void Put(uint8_t* block, int at, int32_t value) { std::memcpy(block + at, &value, 4); }
int32_t Get(const uint8_t* block, int at) {
  int32_t value;
  std::memcpy(&value, block + at, 4);
  return value;
}
}  // namespace

// On a save, writes the id, the room code and the camp and returns their byte count. On a load,
// the three words are a claim to verify: the current anthill, the table slot and the slot's type
// must agree with them before the place is registered again. A load that succeeds returns 0, not a
// byte count.
int C_AH_PLACE::SaveLoadHeader(C_FILE_CHUNKED* stream, C_AH_PLACE* place) {
  if (!stream || !place || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  // Loading overwrites these copies and not the place, so the checks below run before the place
  // itself is touched.
  int32_t id = place->INT_ID, code = place->PlaceType, camp = place->iCamp;
  int bytes = s.Scratch(&id, 4) + s.Scratch(&code, 4) + s.Scratch(&camp, 4);
  if (s.IsSaving() || stream->Failed()) return bytes;
  C_AH_ANTHILL* anthill = anthill_save::lpCurrentAnthill;
  const std::string what = "la place " + std::to_string(id);
  if (!anthill || !lpTheAnthills || camp != anthill->iCamp || lpTheAnthills->GetAnthill(camp) != anthill)
    return Refuse(s, what + " du camp " + std::to_string(camp));
  // The id indexes the slot tables and the code goes to the kind lookup below, so both are bounded
  // first.
  if (!Within(id, 0, NB_AH_PLACES - 1) || !Within(code, 0, C_AH_THE_ANTHILLS::NB_ROOM_CODES - 1))
    return Refuse(s, what + " de code " + std::to_string(code));
  // The place stands in slot INT_ID of one of the anthill's tables; the built one,
  // when it holds it there (the places under construction are read first).
  const bool built = anthill->m_lpmclPlacesBuilt.GetObject(id) == place;
  C_MULTICLASSLIST& table = built ? anthill->m_lpmclPlacesBuilt : anthill->m_lpmclPlacesBuilding;
  if (table.GetObject(id) != place) return Refuse(s, what + " n'est pas dans sa case");
  const bool corridor = id >= NB_AH_ROOMS;
  const int32_t kind = corridor ? MULTICLASS_CORRIDOR : lpTheAnthills->GetPlaceKindOfRoomCode(code);
  // Ids from NB_AH_ROOMS up are corridors, lower ones rooms. An id of NB_AH_ROOMS with a code
  // other than ROOM_CODE_CORRIDOR gives true on one side and false on the other, and the load
  // refuses; so does a room's id with the corridor code.
  if (corridor != (code == ROOM_CODE_CORRIDOR) || table.GetType(id) != kind)
    return Refuse(
        s, what + " de code " + std::to_string(code) + " dans une case de type " + std::to_string(table.GetType(id)));
  // Registration has to give back the very object passed in, because the corridor routine goes on
  // to read the body into that same pointer.
  C_AH_PLACE* registered =
      built ? anthill->CreateBuiltPlace(id, code, camp, 0, -1.0f) : anthill->CreateBuildingPlace(id, code, camp, 0);
  if (registered != place) return Refuse(s, what + " ne s'inscrit pas");
  return 0;
}

// One pass serves both directions. Most loaded values go straight into the place and are checked
// afterwards, so a refusal can leave the place partly overwritten.
int C_AH_PLACE::C_AH_PLACE__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  auto* place = static_cast<C_AH_PLACE*>(object);
  if (!stream || !place || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  C_AH_PLACE& p = *place;
  const std::string what = "la place " + std::to_string(p.INT_ID);
  // The registers belong to the place the re-registration made; the word is checked.
  int32_t mustDelete = p.BMustDeleteMyC_SlotLists;
  int bytes = s.Scratch(&mustDelete, 4);
  bytes += MoveRaw(s, p.fMyceliumValue) + MoveRaw(s, p.fXWorld) + MoveRaw(s, p.fYWorld) + MoveRaw(s, p.fZWorld) +
           MoveRaw(s, p.fHealth) + MoveRaw(s, p.iDegradationStep) + MoveRaw(s, p.TimeBetweenTwoLandslides) +
           MoveRaw(s, p.TimeSinceLastLandslide) + MoveRaw(s, p.NbMaterialForConstruction) +
           MoveRaw(s, p.NbMaterialForGraphics) + MoveRaw(s, p.EtapeConstruction) + MoveRaw(s, p.StepFrameConstruction);
  // -1 marks a place without a building animation. The frame goes ahead of the animation's own
  // record, so a load learns from it whether that record follows: -1 skips it, 0 or more builds an
  // animation to read it into.
  int32_t FrameAnim = p.AnimationPlaceBuilding ? p.AnimationPlaceBuilding->iCurrentFrame : -1;
  bytes += s.Scratch(&FrameAnim, 4);
  if (s.IsLoading() && !stream->Failed()) {
    if (!Within(mustDelete, 0, 1) || !Within(FrameAnim, -1, 1000000) || !Finite(p.fMyceliumValue) ||
        !Finite(p.fXWorld) || !Finite(p.fYWorld) || !Finite(p.fZWorld) || !Finite(p.fHealth) ||
        !Finite(p.EtapeConstruction) || !Finite(p.StepFrameConstruction))
      return Refuse(s, what);
    // The pointer is replaced below or the save has no animation, so one the place already holds
    // is released first.
    p.ReleaseAnimation(p.AnimationPlaceBuilding);
    if (FrameAnim != -1) {
      char name[128];
      p.GetSavedSiteAnimationName(p.GetAnthill(), name);
      p.AnimationPlaceBuilding = new C_ANIMATION(name, name, 0);
      p.AnimationPlaceBuilding->SetInPlace(&p);
    }
  }
  if (FrameAnim != -1) bytes += C_ANIMATION__SaveLoad(stream, p.AnimationPlaceBuilding);
  bytes += MoveRaw(s, p.fMycValueWhenLastGraphicalUpdate) + MoveRaw(s, p.IdInListOfGeneralAH);
  // The file holds no sign of whether this record is present. The place being loaded must already
  // have its object exactly when the saved one had it, or everything read afterwards is shifted.
  if (p.lpManageObjectMush)
    bytes += C_MANAGE_OBJECT_SETTING::C_MANAGE_OBJECT_SETTING__SaveLoad(stream, p.lpManageObjectMush, true);
  bytes += MoveRaw(s, p.bIndicMycChanged);
  // No junction count is saved: the loop ends at the first missing junction. The loaded place must
  // therefore have as many leading junctions as the saved one, at 8 bytes each.
  for (int32_t i = 0; i < NB_JUNCTIONS && !stream->Failed(); ++i) {
    C_AH_JUNCTION* junction = p.GetJunction(i);
    if (!junction) break;
    int32_t state = junction->StateTemp, keeper = junction->GetDoorkeeperID();
    bytes += s.Scratch(&state, 4) + s.Scratch(&keeper, 4);
    if (s.IsSaving() || stream->Failed()) continue;
    // A door held by a group (and its twin) is saved blocked, with the group as its
    // keeper: it loads so, and the group's own record takes the door back.
    if (!Within(state, C_AH_JUNCTION::STATE_NOTHING, JUNCTION_STATE_BLOCKED) ||
        !(keeper == -1 || Within(keeper, 0, NB_WORLD_IDS - 1)))
      return Refuse(s, what + ": la jonction " + std::to_string(i));
    junction->StateTemp = state;
    anthill_save::ReadJunctionStates.emplace_back(junction, state);
    junction->SetDoorkeeperID(keeper);
  }
  bytes += MoveRaw(s, p.fZRotation);
  // Second check, for the fields read after the first one.
  if (s.IsLoading() && !stream->Failed() &&
      (!Within(p.bIndicMycChanged, 0, 1) || !Finite(p.fZRotation) || !Finite(p.fMycValueWhenLastGraphicalUpdate)))
    return Refuse(s, what);
  // A site's marker, made with the place before its turn was read, takes that turn, as
  // a site's marker takes its place's: the site's first step turns the place by it.
  if (s.IsLoading() && !stream->Failed() && p.BuildMarker) p.BuildMarker->SetRotation(p.fZRotation);
  return bytes;
}

// Moves the place body, then the room's fixed block. A loaded block is checked whole before its
// values reach the room, so a refused block leaves the room's own fields unchanged.
int C_AH_ROOM::C_AH_ROOM__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  auto* room = static_cast<C_AH_ROOM*>(object);
  if (!stream || !room || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  int bytes = C_AH_PLACE::C_AH_PLACE__SaveLoad(stream, static_cast<C_AH_PLACE*>(room));
  C_AH_ROOM& r = *room;
  // The reserved word and the padding after the full flag go as zeros.
  uint8_t block[ROOM_BLOCK] = {};
  if (s.IsSaving()) {
    Put(block, 4, r.DegradationPeriod);
    Put(block, 8, r.ActionTime);
    Put(block, 12, r.TimeSinceLastDegradation);
    Put(block, 16, r.ActionTimer);
    Put(block, 20, r.PeriodTimer);
    Put(block, 24, r.ActionTimeTimer);
    Put(block, 28, r.Efficiency);
    // Only byte 32 is set; bytes 33 to 35 stay zero from the initialisation.
    block[32] = r.bFull ? 1 : 0;
    Put(block, 36, r.NbWorkersForMaintenance);
    Put(block, 40, r.NbWorkersBringingFood);
    Put(block, 44, r.NbWorkersTakingEggs);
    Put(block, 48, r.NbWorkersOnHeaps);
    return bytes + s.Scratch(block, ROOM_BLOCK);
  }
  if (stream->Failed()) return 0;
  s.Scratch(block, ROOM_BLOCK);
  if (stream->Failed()) return 0;
  const int32_t efficiency = Get(block, 28);
  // Efficiency must lie in 0 to 100 (100 passes, 101 refuses), the flag byte must be 0 or 1, and
  // the degradation period and action time must not be negative.
  if (!Within(efficiency, 0, 100) || block[32] > 1 || Get(block, 4) < 0 || Get(block, 8) < 0)
    return Refuse(s, "le bloc de la salle " + std::to_string(r.INT_ID));
  // Visits offsets 36, 40, 44 and 48, the four worker counts. These are counts and not ids, so
  // NB_WORLD_IDS itself is accepted.
  for (int at = 36; at < ROOM_BLOCK; at += 4)
    if (!Within(Get(block, at), 0, NB_WORLD_IDS))
      return Refuse(s, "les ouvrieres de la salle " + std::to_string(r.INT_ID));
  r.DegradationPeriod = Get(block, 4);
  r.ActionTime = Get(block, 8);
  r.TimeSinceLastDegradation = Get(block, 12);
  r.ActionTimer = Get(block, 16);
  r.PeriodTimer = Get(block, 20);
  r.ActionTimeTimer = Get(block, 24);
  r.Efficiency = efficiency;
  r.bFull = block[32];
  r.NbWorkersForMaintenance = Get(block, 36);
  r.NbWorkersBringingFood = Get(block, 40);
  r.NbWorkersTakingEggs = Get(block, 44);
  r.NbWorkersOnHeaps = Get(block, 48);
  return 0;
}

// The header comes first in the stream, and its failure keeps the body from being read. Unlike
// this routine, the room's one moves no header itself.
int C_AH_CORRIDOR::C_AH_CORRIDOR__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  auto* corridor = static_cast<C_AH_CORRIDOR*>(object);
  if (!stream || !corridor) return 0;
  const int bytes = C_AH_PLACE::SaveLoadHeader(stream, corridor);
  if (stream->Failed()) return bytes;
  return bytes + C_AH_PLACE::C_AH_PLACE__SaveLoad(stream, static_cast<C_AH_PLACE*>(corridor));
}

// Room features take no bytes in a saved game, in either direction.
int C_AH_ROOM_FEATURES::C_AH_ROOM_FEATURES__SaveLoad(C_FILE_CHUNKED*, void*) { return 0; }
