#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/RoomOfPets.h"
#include "anthill/TheAnthills.h"
#include "core/Globals.h"
#include "core/Maths.h"
#include "core/Random.h"
#include "insects/InsectSave.h"
#include "insects/Unit3D.h"
#include "platform/win/CrtRandom.h"
#include "render/S3DEngine.h"
#include "save/RecordsSave.h"
#include "save/SaveLoad.h"
#include "world/ArmeeDravonel.h"
#include "world/ArmeeManager.h"
#include "world/GroupOfQueen.h"
#include "world/GroupeDravonel.h"
#include "world/Monde.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"
#include "world/WorldSave.h"

namespace world_save {

int MovePortion(C_SAVELOAD& s, int32_t size, const S_PORTION_FIELD* fields, size_t count) {
  std::vector<uint8_t> image(static_cast<size_t>(size), 0);
  if (s.IsSaving()) {
    for (size_t i = 0; i < count; ++i) std::memcpy(image.data() + fields[i].offset, fields[i].field, fields[i].size);
    return s.Scratch(image.data(), size);
  }
  s.Scratch(image.data(), size);
  if (!s.lpCurrentFile || s.lpCurrentFile->Failed()) return 0;
  for (size_t i = 0; i < count; ++i) std::memcpy(fields[i].field, image.data() + fields[i].offset, fields[i].size);
  return 0;
}

namespace {
int ScratchValue(C_FILE_CHUNKED* stream, void* object) {
  return stream && object && lpSaveLoad ? lpSaveLoad->Scratch(object, 4) : 0;
}
}  // namespace

int ChunkValue(C_SAVELOAD& s, int id, void* field) { return s.ChunkCall(id, ScratchValue, field); }

// The cursor into the shared random table: saved as the records' routine does; read
// straight into the object (the shared start of new objects is the game's own and
// goes back on a failed load).
int SelfRandom(C_SAVELOAD& s, C_FILE_CHUNKED* stream, C_SELFRANDOM& self) {
  auto Within = [](int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; };
  if (s.IsSaving()) return C_SELFRANDOM__SaveLoad(stream, &self);
  int32_t index = 0, next = 0;
  s.Scratch(&index, 4);
  s.Scratch(&next, 4);
  if (stream->Failed()) return 0;
  if (!Within(index, 0, RANDOM_TABLE_SIZE - 1) || !Within(next, 0, C_SELFRANDOM::MOST_COUNTER)) {
    s.Refuse("Probleme: index aleatoire invalide: " + std::to_string(index) + ", " + std::to_string(next) + "\n");
    return 0;
  }
  s.Remember(&C_SELFRANDOM::iOuOnEnEst, 4);
  self.Self_RndIndex = index;
  C_SELFRANDOM::iOuOnEnEst = next;
  return 0;
}

}  // namespace world_save

using world_save::MovePortion;
using world_save::S_PORTION_FIELD;

namespace {

bool Failed(C_FILE_CHUNKED* stream) { return stream->Failed(); }

int RefuseObject(C_SAVELOAD& s, const std::string& what) {
  s.Refuse("Probleme: objet du monde invalide: " + what + "\n");
  return 0;
}

bool Finite(const float* v, int n) {
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}

}  // namespace

namespace {
// An object's place in its quadtree leaf's list + 1, 0 when it is not filed.
uint16_t CellPlace(const ObjetMonde* o) {
  const size_t place = o->lpQspSquare ? o->lpQspSquare->PlaceFromNewest(o) : 0;
  return place < 0xFFFF ? static_cast<uint16_t>(place) : 0;
}
}  // namespace

int C_ICONIZED_OBJECT__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !object || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  auto* o = static_cast<C_ICONIZED_OBJECT*>(object);
  const int32_t id = o->Id;
  int bytes = s.Scratch(&o->dwObjectType, 4);
  bytes += s.Scratch(&o->bIsUnderControl, 4);
  bytes += s.Scratch(&o->iIconBloodLustState, 4);
  bytes += s.Scratch(&o->mort, 1);
  bytes += s.Scratch(o->vCurrentPos, 16);
  bytes += s.Scratch(&o->Camp, 4);
  bytes += s.Scratch(&o->Id, 4);
  // The position a second time, the same value.
  float again[4];
  std::memcpy(again, o->vCurrentPos, sizeof again);
  bytes += s.Scratch(again, 16);
  if (s.IsLoading() && !Failed(stream)) {
    if (!Within(o->Camp, 0, NB_CAMPS - 1)) return RefuseObject(s, "le camp " + std::to_string(o->Camp));
    if (!Within(o->mort, 0, 1) || !Finite(o->vCurrentPos, 4)) return RefuseObject(s, "la position");
    // The object is at its record's index, which the table's reader gave it.
    if (o->Id != id) return RefuseObject(s, "l'index " + std::to_string(o->Id) + " au lieu de " + std::to_string(id));
  }
  return bytes;
}

int C_LOCATED_OBJECT__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !object || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  auto* o = static_cast<C_LOCATED_OBJECT*>(object);
  int bytes = 0;
  for (int32_t* field : {&o->Old_iSituation_Index, &o->Old_iSituation, &o->iSituation, &o->iSituation_Index})
    bytes += s.Scratch(field, 4);
  for (float* field : {&o->old_z, &o->old_Assiette, &o->old_Inclinaison}) bytes += s.Scratch(field, 4);
  bytes += s.Scratch(&o->bIsGroupOfWorker, 1);
  bytes += s.Scratch(&o->bIsObjetMonde, 1);
  bytes += s.Scratch(&o->bIsInsecte, 1);
  return bytes;
}

int ObjetMonde__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !object || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  auto* o = static_cast<ObjetMonde*>(object);
  int bytes = C_ICONIZED_OBJECT__SaveLoad(stream, static_cast<C_ICONIZED_OBJECT*>(o));
  bytes += C_LOCATED_OBJECT__SaveLoad(stream, static_cast<C_LOCATED_OBJECT*>(o));
  bytes += world_save::SelfRandom(s, stream, *o);
  // A wound sets the time only where the wounded are the local player's (the alert's
  // ten seconds): each machine of a network game keeps its own, which the digest leaves
  // out.
  uint32_t noAttackTime = 0;
  bytes += s.Scratch(s.IsSaving() && s.bDigest ? &noAttackTime : &o->dwLastAttackTime, 4);
  bytes += s.Scratch(&o->NbObjetMondePercus, 4);
  // Each perceived object: its id on 16 bits, two bytes of padding, its distance. The
  // first padding holds the object's registry index + 1 (0: not said), which nothing
  // else rebuilds and which orders the world's steps.
  S_PORTION_FIELD perceived[2 * NB_PERCEIVED + 5];
  for (int i = 0; i < NB_PERCEIVED; ++i) {
    perceived[2 * i] = {8 * i, &o->TabObjetMondePercus[i].id, 2};
    perceived[2 * i + 1] = {8 * i + 4, &o->TabObjetMondePercus[i].value, 4};
  }
  // The network digest compares what the machines hold, not the order they walk it in.
  uint16_t registryPlace = s.IsSaving() && !s.bDigest && Within(o->iRegistryIndex, 0, 0xFFFE)
                               ? static_cast<uint16_t>(o->iRegistryIndex + 1)
                               : 0;
  perceived[2 * NB_PERCEIVED] = {2, &registryPlace, 2};
  // The second padding, the object's place in its quadtree leaf's list + 1.
  uint16_t cellPlace = s.IsSaving() && !s.bDigest ? CellPlace(o) : 0;
  perceived[2 * NB_PERCEIVED + 1] = {10, &cellPlace, 2};
  // The third, the object's rank in its anthill place's list (0: not said).
  uint16_t placeRank =
      s.IsSaving() && !s.bDigest ? static_cast<uint16_t>(std::min(C_AH_PLACE::RankInItsPlace(*o), 0xFFFF)) : 0;
  perceived[2 * NB_PERCEIVED + 2] = {18, &placeRank, 2};
  // The fourth and fifth, the way down to that leaf, which need not cover the object
  // (it is refiled only when it moves): 1 and the way, or 0 when not said.
  uint16_t leafSaid = 0, leafPath = 0;
  if (s.IsSaving() && !s.bDigest && o->lpQspSquare && QspSquare::PathOf(o->lpQspSquare, &leafPath)) leafSaid = 1;
  perceived[2 * NB_PERCEIVED + 3] = {26, &leafSaid, 2};
  perceived[2 * NB_PERCEIVED + 4] = {34, &leafPath, 2};
  bytes += MovePortion(s, 8 * NB_PERCEIVED, perceived);
  if (s.IsLoading()) {
    o->iLoadedPlaceRank = placeRank;
    NoteLoadedLocatedObject(o);
    o->iLoadedRegistryIndex = static_cast<int32_t>(registryPlace) - 1;
    o->iLoadedCellRank = static_cast<int32_t>(cellPlace) - 1;
    o->iLoadedLeafPath = leafSaid == 1 ? leafPath : -1;
  }
  bytes += s.Scratch(&o->iUniqueId, 4);
  bytes += s.Scratch(&o->bCheatStop, 1);
  // The two bookkeeping flags say how the running world holds the object (its
  // registration, its place on the deletion list): an object a load makes keeps those
  // its creation gave, whatever the file says.
  uint8_t mustBeFreed = o->bMustBeFreed, mustBeRemoved = o->bMustBeRemovedFromWorld;
  bytes += s.Scratch(&mustBeFreed, 1);
  bytes += s.Scratch(&mustBeRemoved, 1);
  if (s.IsLoading()) {
    if (Failed(stream)) return 0;
    if (!Within(mustBeFreed, 0, 1) || !Within(mustBeRemoved, 0, 1)) return RefuseObject(s, "un drapeau du monde");
    if (!Within(o->NbObjetMondePercus, 0, NB_PERCEIVED))
      return RefuseObject(s, std::to_string(o->NbObjetMondePercus) + " objets percus");
    // The place list's slot is the one field creation gives that no save holds.
    o->iSlotInPlaceGroupList = -1;
  }
  return bytes;
}

int ArmeeDravonel__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !object || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  auto* a = static_cast<ArmeeDravonel*>(object);
  const int32_t number = a->numero;
  int bytes = ObjetMonde__SaveLoad(stream, static_cast<ObjetMonde*>(a));
  if (s.IsSaving()) {
    int32_t count = a->NbGroup;
    bytes += s.Scratch(&count, 4);
    for (int32_t i = 0; i < count; ++i) bytes += s.Scratch(&a->TabGroupID[static_cast<size_t>(i)], 4);
  } else {
    int32_t count = 0;
    s.Scratch(&count, 4);
    if (Failed(stream)) return 0;
    if (!Within(count, 0, MAX_SAVED_ARMY_GROUPS))
      return RefuseObject(s, std::to_string(count) + " groupes dans une armee");
    a->TabGroupIDSavedTmp.clear();
    for (int32_t i = 0; i < count && !Failed(stream); ++i) {
      int32_t id = WORLD_ID_NONE;
      s.Scratch(&id, 4);
      if (Failed(stream)) return 0;
      if (!Within(id, 0, NB_WORLD_IDS - 1)) return RefuseObject(s, "le groupe " + std::to_string(id) + " d'une armee");
      a->TabGroupIDSavedTmp.push_back(id);
    }
    // The relink takes the groups in again and counts them.
    a->NbGroup = count;
  }
  bytes += s.Scratch(&a->bAvoidFirstIsActionGotoDone, 1);
  bytes += s.Scratch(&a->vitesse, 4);
  bytes += s.Scratch(&a->VitesseDuGroupeLePlusLentSol, 4);
  bytes += world_save::ChunkValue(s, CHUNK__ARMY_SPEED_FLYING, &a->VitesseDuGroupeLePlusLentVol);
  for (float* field : {&a->dx, &a->dy, &a->XCapitaine, &a->YCapitaine, &a->ZCapitaine}) bytes += s.Scratch(field, 4);
  bytes += s.Scratch(&a->numero, 4);
  bytes += s.Scratch(&a->XDestCapitaine, 4);
  bytes += s.Scratch(&a->YDestCapitaine, 4);
  bytes += s.Scratch(&a->StatusCapitaine, 4);
  bytes += s.Scratch(&a->ObjetMondeCibleID, 4);
  bytes += s.Scratch(&a->bAutoReact, 1);
  if (s.IsLoading() && !Failed(stream)) {
    // The number the record gave made the army; the army's own copy must agree.
    if (a->numero != number) return RefuseObject(s, "le numero d'armee " + std::to_string(a->numero));
    if (!Within(a->ObjetMondeCibleID, 0, WORLD_ID_TARGET_LIST))
      return RefuseObject(s, "la cible d'armee " + std::to_string(a->ObjetMondeCibleID));
  }
  return bytes;
}

namespace {

// What a group's record of the table holds after its code and class: the creation
// record as the save builds it.
int CreationRecord(C_SAVELOAD& s, S_GROUP_CREATION& r) {
  int32_t model = 0;
  const S_PORTION_FIELD fields[] = {{0, &r.camp, 4}, {4, &r.x, 4},      {8, &r.y, 4},         {12, &r.count, 4},
                                    {16, &r.id, 4},  {20, &r.place, 4}, {24, r.reserved, 12}, {180, &model, 4}};
  return MovePortion(s, SAVED_CREATION_RECORD_SIZE, fields);
}

// The most members a saved group may hold: what its member list takes. A level may
// make a group larger than its class's own size (`MaxUnit`), so that is no bound.
int32_t MostMembers(int32_t) { return MAX_GROUP_MEMBERS; }

// The objects a load has made, each at the index it will take.
struct S_STAGED {
  int32_t w;
  ObjetMonde* object;
};

// While the table is read the objects are made as a saved game's: no world index,
// no unique id, no population count of their own.
class LoadingFlag {
 public:
  LoadingFlag() : kept(lpSaveLoad->bLoadingSavedGame) { lpSaveLoad->bLoadingSavedGame = 1; }
  ~LoadingFlag() { lpSaveLoad->bLoadingSavedGame = kept; }
  LoadingFlag(const LoadingFlag&) = delete;
  LoadingFlag& operator=(const LoadingFlag&) = delete;

 private:
  uint8_t kept;
};

// An object made by a refused load goes without touching the world: it holds no
// index, so nothing that refers to its index is cleared.
void Discard(std::vector<S_STAGED>& staged) {
  ForgetPendingInsectTargets();
  for (auto it = staged.rbegin(); it != staged.rend(); ++it) {
    it->object->Id = WORLD_ID_NONE;
    delete it->object;
  }
  staged.clear();
}

// The running world's objects go, then the loaded ones take their indices; numbered
// armies take their numbers and icons.
void Commit(std::vector<S_STAGED>& staged) {
  std::vector<ObjetMonde*> old;
  std::unordered_map<const GroupeDravonel*, int32_t> indexOf;
  for (ObjetMonde*& entry : ObjetMondeTable) {
    if (!entry) continue;
    old.push_back(entry);
    if (entry->lpGroup) indexOf[entry->lpGroup] = entry->Id;
    entry->Id = WORLD_ID_NONE;
    entry = nullptr;
  }
  // The armies first, through their manager, which forgets them and their numbers.
  std::vector<ObjetMonde*> others;
  for (ObjetMonde* object : old) {
    if (object->lpArmy != object)
      others.push_back(object);
    else if (lpArmeeManager)
      lpArmeeManager->DeleteArmy(object->lpArmy);
    else
      delete object;
  }
  for (ObjetMonde* object : others) delete object;
  for (const S_STAGED& entry : staged) {
    ObjetMondeTable[entry.w] = entry.object;
    entry.object->Id = entry.w;
    if (entry.object->lpArmy && lpArmeeManager) lpArmeeManager->EnterLoadedArmy(entry.object->lpArmy);
  }
  staged.clear();
  monde->RestoreRegistryOrder();
  monde->RestoreCellOrder();
  // What the anthills hold of the groups, the queen and the breeding rooms' groups,
  // is the group now at the same index (the anthills' own load, when it follows,
  // names them again).
  const auto now = [&indexOf](const GroupeDravonel* group) -> GroupeDravonel* {
    const auto found = indexOf.find(group);
    return found == indexOf.end() ? nullptr : GetGroupFromWorldId(found->second);
  };
  for (int32_t camp = 0; lpTheAnthills && camp < NB_CAMPS; ++camp) {
    C_AH_ANTHILL* anthill = lpTheAnthills->GetAnthill(camp);
    if (!anthill) continue;
    if (anthill->lpQueenGroup) anthill->lpQueenGroup = dynamic_cast<GroupOfQueen*>(now(anthill->lpQueenGroup));
    for (int32_t place = 0; place < C_AH_ANTHILL::NB_PLACES; ++place) {
      auto* room = dynamic_cast<C_AH_ROOM_OF_GENERATION*>(anthill->GetBuiltPlace(place));
      if (!room || !room->lpGroups) continue;
      for (int32_t slot = room->lpGroups->GetFirstSlot(); slot != -1; slot = room->lpGroups->GetNextSlot(slot))
        if (S_AH_PET_GROUP* pets = room->GetPetGroup(slot); pets && pets->lpGroup) pets->lpGroup = now(pets->lpGroup);
    }
  }
}

// One army's record after its flag: its number and the army.
ArmeeDravonel* LoadArmy(C_SAVELOAD& s, C_FILE_CHUNKED* stream, int32_t w, uint32_t& numbers) {
  int32_t number = ArmeeDravonel::NUMBER_NONE;
  s.Scratch(&number, 4);
  if (Failed(stream)) return nullptr;
  const bool numbered = Within(number, 0, ArmeeDravonel::NB_NUMBERS - 1);
  if (!numbered && number != ArmeeDravonel::NUMBER_NONE) {
    RefuseObject(s, "le numero d'armee " + std::to_string(number));
    return nullptr;
  }
  if (numbered && (numbers & (1u << number))) {
    RefuseObject(s, "le numero d'armee " + std::to_string(number) + " deja pris");
    return nullptr;
  }
  if (numbered) numbers |= 1u << number;
  S_GROUP_CREATION record;
  auto* army = new ArmeeDravonel(&record);
  army->Id = w;
  army->numero = number;
  return army;
}

// One group's record after its flag: code, class, creation record, then the group
// made by its class's creation and read by its class's routine.
GroupeDravonel* LoadGroup(C_SAVELOAD& s, C_FILE_CHUNKED* stream, int32_t w) {
  int32_t code = 0, classIndex = 0;
  s.Scratch(&code, 4);
  s.Scratch(&classIndex, 4);
  S_GROUP_CREATION record;
  CreationRecord(s, record);
  if (Failed(stream)) return nullptr;
  if (!IsSavedGroupCode(code)) {
    RefuseObject(s, "le code de groupe " + std::to_string(code));
    return nullptr;
  }
  if (!Within(classIndex, 0, NB_INSECT_CLASSES - 1)) {
    RefuseObject(s, "la classe " + std::to_string(classIndex));
    return nullptr;
  }
  if (!Within(record.count, 0, MostMembers(classIndex)) || !Within(record.camp, 0, NB_CAMPS - 1) ||
      !std::isfinite(record.x) || !std::isfinite(record.y) || record.id != -1 || record.place != -1) {
    RefuseObject(s, "l'enregistrement de creation du groupe " + std::to_string(w) + " (camp " +
                        std::to_string(record.camp) + ", " + std::to_string(record.count) + " insectes sur " +
                        std::to_string(MostMembers(classIndex)) + ")");
    return nullptr;
  }
  DefObjet3D* model = nullptr;
  if (lpGlobals && lpS3DEngine)
    lpS3DEngine->FindDefObjet3D(lpGlobals->ClassTable.Names[classIndex][S_CLASS_TABLE::MODEL], &model);
  if (model) model->iClasse = static_cast<int16_t>(classIndex);
  record.lpModel = model;
  GroupeDravonel* group = CreateGroup(code, classIndex, &record);
  if (!group) {
    RefuseObject(s, "le groupe " + std::to_string(w) + " ne peut etre cree");
    return nullptr;
  }
  group->Id = w;
  // The record's class is the group's, with or without a model that says it.
  group->iClassIndex = classIndex;
  if (group->GetMemberCount() != record.count) {
    RefuseObject(s, "le groupe " + std::to_string(w) + " n'a pas ses " + std::to_string(record.count) + " insectes");
    return group;
  }
  C_GROUP_CONSTRUCTOR constructor{code, group};
  C_GROUP_CONSTRUCTOR__SaveLoad(stream, &constructor);
  if (!Failed(stream) && (group->iGroupCode != code || group->iClassIndex != classIndex))
    RefuseObject(s, "le groupe " + std::to_string(w) + " n'est pas de son code ou de sa classe");
  return group;
}

// An army, or a group not yet taken out of the world.
bool IsSaved(const ObjetMonde* entry) {
  return entry && (entry->lpArmy == entry || (entry->lpGroup == entry && !entry->mort));
}

int SaveTable(C_SAVELOAD& s, C_FILE_CHUNKED* stream) {
  int32_t used = 0;
  for (ObjetMonde* entry : ObjetMondeTable)
    if (IsSaved(entry)) ++used;
  int bytes = s.Scratch(&used, 4);
  for (int32_t w = 0; w < NB_WORLD_IDS; ++w) {
    ObjetMonde* entry = ObjetMondeTable[w];
    int32_t id = IsSaved(entry) ? w : -1;
    bytes += s.Scratch(&id, 4);
    if (id == -1) continue;
    uint8_t isArmy = entry->lpArmy ? 1 : 0;
    bytes += s.Scratch(&isArmy, 1);
    if (isArmy) {
      bytes += s.Scratch(&entry->lpArmy->numero, 4);
      bytes += ArmeeDravonel__SaveLoad(stream, entry->lpArmy);
      continue;
    }
    GroupeDravonel* group = entry->lpGroup;
    int32_t code = group->iGroupCode, classIndex = group->iClassIndex;
    bytes += s.Scratch(&code, 4);
    bytes += s.Scratch(&classIndex, 4);
    S_GROUP_CREATION record;
    record.camp = group->Camp;
    record.x = group->vCurrentPos[0];
    record.y = group->vCurrentPos[1];
    record.count = group->GetMemberCount();
    bytes += CreationRecord(s, record);
    C_GROUP_CONSTRUCTOR constructor{code, group};
    bytes += C_GROUP_CONSTRUCTOR__SaveLoad(stream, &constructor);
  }
  bytes += s.Raw(&IdGenerator, 4);
  bytes += s.Raw(&NextIdToAllow, 4);
  // The insects' next unique id: the zone effects tell their sources by it, and the
  // insects a loaded game makes must take the ids the saved game would have given.
  bytes += s.Raw(&Unit3D::iUniqueIdCounter, 4);
  // After the counter come the bodies members aim at, then, in a world that has burst
  // groups, their states: older saves end before either.
  bytes += TargetedBodies__SaveLoad(stream);
  if (HasSavedBurstGroup()) bytes += s.ChunkCall(CHUNK__BURST_STATES, BurstStates__SaveLoad, nullptr);
  return bytes;
}

// The shared generators as the records before the table left them: making the
// objects of a save draws nothing a saved game would not have drawn.
// Far more insects than a game ever makes, and far from the counter's overflow.
constexpr int32_t MOST_UNIQUE_UNIT_ID = 1 << 30;

class SharedDraws {
 public:
  SharedDraws() : cursor(RandomTable ? RandomTable->Cursor : 0), crt(win::GetRandState()) {}
  ~SharedDraws() {
    if (RandomTable) RandomTable->Cursor = cursor;
    win::SetRandState(crt);
  }
  SharedDraws(const SharedDraws&) = delete;
  SharedDraws& operator=(const SharedDraws&) = delete;

 private:
  int32_t cursor;
  unsigned int crt;
};

void LoadTable(C_SAVELOAD& s, C_FILE_CHUNKED* stream) {
  SharedDraws draws;
  // A refused table leaves the ids of the running game's next insects as they were.
  const int32_t unitIdsBefore = Unit3D::iUniqueIdCounter;
  int32_t used = 0;
  s.Scratch(&used, 4);
  std::vector<S_STAGED> staged;
  uint32_t numbers = 0;
  {
    LoadingFlag loading;
    for (int32_t w = 0; w < NB_WORLD_IDS && !Failed(stream); ++w) {
      int32_t id = -1;
      s.Scratch(&id, 4);
      if (Failed(stream) || id == -1) continue;
      if (id != w) {
        RefuseObject(s, "l'index " + std::to_string(id) + " a la place " + std::to_string(w));
        break;
      }
      uint8_t isArmy = 0;
      s.Scratch(&isArmy, 1);
      if (Failed(stream)) break;
      if (isArmy > 1) {
        RefuseObject(s, "le type de l'objet " + std::to_string(w));
        break;
      }
      ObjetMonde* made = nullptr;
      if (isArmy) {
        ArmeeDravonel* army = LoadArmy(s, stream, w, numbers);
        made = army;
        if (army) {
          staged.push_back({w, army});
          ArmeeDravonel__SaveLoad(stream, army);
        }
      } else {
        made = LoadGroup(s, stream, w);
        if (made) staged.push_back({w, made});
      }
      if (!made) break;
    }
  }
  int32_t generator = IdGenerator, next = NextIdToAllow;
  s.Scratch(&generator, 4);
  s.Scratch(&next, 4);
  if (!Failed(stream) && (generator < 0 || !Within(next, 0, NB_WORLD_IDS - 1)))
    RefuseObject(s, "les compteurs d'index " + std::to_string(generator) + ", " + std::to_string(next));
  // Older saves end the table there and keep the count the load reached.
  int32_t unitIds = -1;
  if (!Failed(stream) && stream->BytesLeftInChunk() > 0) {
    s.Scratch(&unitIds, 4);
    if (!Failed(stream) && !Within(unitIds, 0, MOST_UNIQUE_UNIT_ID))
      RefuseObject(s, "le compteur des insectes " + std::to_string(unitIds));
  }
  // Older saves end before the bodies that members aim at, and before the burst states.
  if (!Failed(stream) && stream->BytesLeftInChunk() > 0) TargetedBodies__SaveLoad(stream);
  if (!Failed(stream) && stream->BytesLeftInChunk() > 0) {
    std::vector<ObjetMonde*> made(NB_WORLD_IDS, nullptr);
    for (const S_STAGED& entry : staged) made[static_cast<size_t>(entry.w)] = entry.object;
    s.ChunkCall(CHUNK__BURST_STATES, BurstStates__SaveLoad, &made);
  }
  // Outside a mission the table is read and checked, then kept nowhere: there is no
  // world to take it.
  if (Failed(stream) || !monde) {
    Discard(staged);
    Unit3D::iUniqueIdCounter = unitIdsBefore;
    return;
  }
  s.Remember(&IdGenerator, 4);
  s.Remember(&NextIdToAllow, 4);
  IdGenerator = generator;
  NextIdToAllow = next;
  Commit(staged);
  if (unitIds >= 0) {
    s.Remember(&Unit3D::iUniqueIdCounter, 4);
    Unit3D::iUniqueIdCounter = unitIds;
  }
}

}  // namespace

bool IsSavedGroupCode(int32_t code) {
  return Within(code, GROUP_FIGHTERS, GROUP_FLYING_PREYS) || Within(code, GROUP_WORKERS, GROUP_GOURD_NURSE);
}

int C_ALL_ANIMALS__SaveLoad(C_FILE_CHUNKED* stream, void*) {
  if (!stream || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  if (s.IsSaving()) return SaveTable(s, stream);
  LoadTable(s, stream);
  return 0;
}
