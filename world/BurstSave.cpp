// The burst groups' swelling and drop and their insects' fall, in a block of its own
// after the world table.
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "insects/GroundInsects.h"
#include "save/SaveLoad.h"
#include "world/GroupOfBurst.h"
#include "world/GroupeDravonel.h"
#include "world/Monde.h"
#include "world/ObjetMonde.h"
#include "world/WorldSave.h"

namespace burst_save {

// What a burst group plays by and nothing rebuilds.
struct S_SAVED_BURST {
  // Index in the world table, by which Load finds the group again among the objects just read.
  int32_t w = -1;
  float fTimer = 0.0f;
  int32_t iState = -1;
  int32_t iDropping = 0;
  float DropPoint[2] = {0.0f, 0.0f};
  // A world index kept as a float, as the group itself holds it.
  float fDropTarget = -1.0f;
  float Step[2] = {0.0f, 0.0f};
  // How many S_SAVED_BURST_MEMBER records follow this one in the block.
  int32_t iMembers = 0;
};
// The record is written and read as raw bytes, so its size is part of the save format: ten fields
// of 4 bytes, without padding.
static_assert(sizeof(S_SAVED_BURST) == 40);

// One of its insects, by its slot in the group.
struct S_SAVED_BURST_MEMBER {
  int32_t iSlot = -1;
  float fFallHeight = 0.0f;
  float fModelHeight = 0.0f;
  int32_t iStage = 0;
};
static_assert(sizeof(S_SAVED_BURST_MEMBER) == 16);

// The burst group a save writes at that index: one the table holds and writes.
GroupOfBurst* SavedBurstGroup(int32_t w) {
  // w indexes the table unchecked and must lie in 0..NB_WORLD_IDS - 1. An entry that is its own
  // lpGroup is the group itself; its members point to another object and are passed over.
  const ObjetMonde* entry = ObjetMondeTable[w];
  if (!entry || entry->lpGroup != entry || entry->mort) return nullptr;
  return dynamic_cast<GroupOfBurst*>(entry->lpGroup);
}

// Pairs each burst insect with its slot, skipping gaps and other kinds. With insects in slots 0, 2
// and 5 the pairs keep those numbers, so Load can address the same slots.
std::vector<std::pair<int32_t, cBurst*>> BurstMembers(GroupOfBurst* group) {
  std::vector<std::pair<int32_t, cBurst*>> out;
  for (int32_t slot = 0; slot <= group->Members.GetHighestSlot(); ++slot)
    if (auto* burst = dynamic_cast<cBurst*>(group->Members.Get(slot))) out.emplace_back(slot, burst);
  return out;
}

bool Finite(std::initializer_list<float> values) {
  for (float v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// Returns 0 so that Load can refuse and leave in a single statement.
int Refuse(C_SAVELOAD& s, const std::string& what) {
  s.Refuse("Probleme: groupe explosif invalide: " + what + "\n");
  return 0;
}

// Writes a count, then per group its record followed directly by its insects' records. One group
// of 3 insects takes 4 + 40 + 3 * 16 = 92 bytes. Load must read in this same order.
int Save(C_SAVELOAD& s) {
  std::vector<int32_t> groups;
  // The indices are gathered first because the count stands before the groups.
  for (int32_t w = 0; w < NB_WORLD_IDS; ++w)
    if (SavedBurstGroup(w)) groups.push_back(w);
  int32_t count = static_cast<int32_t>(groups.size());
  int bytes = s.Scratch(&count, 4);
  for (int32_t w : groups) {
    GroupOfBurst* g = SavedBurstGroup(w);
    const auto members = BurstMembers(g);
    S_SAVED_BURST r{w,
                    g->fBurstTimer,
                    g->iBurstState,
                    g->bDropping,
                    {g->DropPoint[0], g->DropPoint[1]},
                    g->fDropTarget,
                    {g->Step[0], g->Step[1]},
                    static_cast<int32_t>(members.size())};
    bytes += s.Scratch(&r, sizeof r);
    for (const auto& [slot, m] : members) {
      S_SAVED_BURST_MEMBER e{slot, m->fFallHeight, m->fModelHeight, m->iSwellStage};
      bytes += s.Scratch(&e, sizeof e);
    }
  }
  return bytes;
}

// Gives each listed group of `made` (the objects the table read, by index) its state;
// the objects are thrown away whole when the load fails, so nothing is remembered.
int Load(C_SAVELOAD& s, C_FILE_CHUNKED* stream, const std::vector<ObjetMonde*>& made) {
  int32_t count = 0;
  s.Scratch(&count, 4);
  if (stream->Failed()) return 0;
  // A world index holds one group at most, so a larger count cannot come from Save.
  if (count < 0 || count > NB_WORLD_IDS) return Refuse(s, std::to_string(count) + " groupes");
  for (int32_t k = 0; k < count; ++k) {
    S_SAVED_BURST r;
    s.Scratch(&r, sizeof r);
    if (stream->Failed()) return 0;
    // The lookup goes to the objects of this load and not to ObjetMondeTable, and an index outside
    // them counts as no group.
    ObjetMonde* entry = r.w >= 0 && r.w < static_cast<int32_t>(made.size()) ? made[static_cast<size_t>(r.w)] : nullptr;
    auto* g = entry && entry->lpGroup == entry ? dynamic_cast<GroupOfBurst*>(entry->lpGroup) : nullptr;
    const std::string at = "l'index " + std::to_string(r.w);
    if (!g) return Refuse(s, at + " n'est pas un groupe explosif");
    // Must come before the range tests below: a NaN makes each of their comparisons false and
    // would pass them.
    if (!Finite({r.fTimer, r.DropPoint[0], r.DropPoint[1], r.fDropTarget, r.Step[0], r.Step[1]}))
      return Refuse(s, at + ": une valeur");
    if (r.iState < -1 || r.iState > 2 || r.iDropping < 0 || r.iDropping > 1) return Refuse(s, at + ": l'etat");
    // -1 or the index past the last when the drop has no target (the update steers
    // only toward a world index).
    if (r.fDropTarget < -1.0f || r.fDropTarget > static_cast<float>(WORLD_ID_NONE)) return Refuse(s, at + ": la cible");
    if (std::fabs(r.Step[0]) > GroupOfBurst::MAX_STEER || std::fabs(r.Step[1]) > GroupOfBurst::MAX_STEER)
      return Refuse(s, at + ": le pas");
    // The group's members must already be in place here; a record may list fewer insects than the
    // group has, not more.
    if (r.iMembers < 0 || r.iMembers > g->Members.GetCount()) return Refuse(s, at + ": les insectes");
    g->fBurstTimer = r.fTimer;
    g->iBurstState = r.iState;
    g->bDropping = static_cast<uint8_t>(r.iDropping);
    g->DropPoint[0] = r.DropPoint[0];
    g->DropPoint[1] = r.DropPoint[1];
    g->fDropTarget = r.fDropTarget;
    g->Step[0] = r.Step[0];
    g->Step[1] = r.Step[1];
    for (int32_t i = 0; i < r.iMembers; ++i) {
      S_SAVED_BURST_MEMBER e;
      s.Scratch(&e, sizeof e);
      if (stream->Failed()) return 0;
      // A slot that is empty, out of range or holds another kind of insect gives null and refuses
      // the load.
      auto* m = e.iSlot >= 0 && e.iSlot <= g->Members.GetHighestSlot() ? dynamic_cast<cBurst*>(g->Members.Get(e.iSlot))
                                                                       : nullptr;
      if (!m) return Refuse(s, at + ": l'insecte " + std::to_string(e.iSlot));
      if (!Finite({e.fFallHeight, e.fModelHeight}) || e.iStage < 0 || e.iStage > 2)
        return Refuse(s, at + ": l'insecte " + std::to_string(e.iSlot));
      m->fFallHeight = e.fFallHeight;
      m->fModelHeight = e.fModelHeight;
      m->iSwellStage = e.iStage;
    }
  }
  // Bytes left over mean that the counts and the records do not agree.
  if (stream->BytesLeftInChunk() != 0) return Refuse(s, std::to_string(stream->BytesLeftInChunk()) + " octets de trop");
  // The result is 0 on success as on failure; a failure shows through Refuse or the stream's
  // Failed().
  return 0;
}

}  // namespace burst_save

bool HasSavedBurstGroup() {
  // Uses the same test as Save, so true means that Save would write at least one group.
  for (int32_t w = 0; w < NB_WORLD_IDS; ++w)
    if (burst_save::SavedBurstGroup(w)) return true;
  return false;
}

int BurstStates__SaveLoad(C_FILE_CHUNKED* stream, void* made) {
  if (!stream || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  if (s.IsSaving()) return burst_save::Save(s);
  // When loading, made must point to a std::vector<ObjetMonde*>, as the cast below cannot check
  // it. Saving ignores it, so null is fine there.
  if (!made) return 0;
  return burst_save::Load(s, stream, *static_cast<const std::vector<ObjetMonde*>*>(made));
}
