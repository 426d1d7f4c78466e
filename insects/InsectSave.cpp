#include "insects/InsectSave.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/TheAnthills.h"
#include "core/Globals.h"
#include "core/Maths.h"
#include "core/Random.h"
#include "insects/Beetle.h"
#include "insects/ElementGroupe.h"
#include "insects/GroundInsects.h"
#include "insects/InsecteVolant.h"
#include "render/S3DEngine.h"
#include "save/SaveLoad.h"
#include "world/ArmeeDravonel.h"
#include "world/GroupeDravonel.h"
#include "world/Monde.h"
#include "world/PlayerIcons.h"
#include "world/WorldSave.h"

using world_save::ChunkValue;
using world_save::MovePortion;
using world_save::S_PORTION_FIELD;

namespace {

int Refuse(C_SAVELOAD& s, const std::string& what) {
  s.Refuse("Probleme: insecte invalide: " + what + "\n");
  return 0;
}

bool Loaded(C_SAVELOAD& s, C_FILE_CHUNKED* stream) { return s.IsLoading() && !stream->Failed(); }

bool Finite(const float* v, int n) {
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}

// The targets read by a load, by insect, until the relink turns them into insects.
std::unordered_map<const Insecte*, int32_t> PendingTargets;
// A body some member still aims at, as a load read it, until the relink lays it down.
struct S_PENDING_BODY {
  int32_t classIndex = 0;
  float position[3] = {0.0f, 0.0f, 0.0f};
  float size = 0.0f;
  int32_t timeSinceDeath = 0;
  int32_t flying = 0;
  std::vector<int32_t> aimers;
};
// Newest first, as the engine's table lists them.
std::vector<S_PENDING_BODY> PendingBodies;
// The places the loaded insects held in their unit quadtree leaves' lists (1: the
// newest), put back once all are filed: the lists' walk orders the neighbours an
// insect meets.
std::vector<std::pair<int32_t, Insecte*>> PendingCellPlaces;
// The located objects the load read, whose anthill places' lists are put back in order.
std::vector<C_LOCATED_OBJECT*> LoadedLocatedObjects;

// An insect's place among the living in its quadtree leaf's list, 1 for the newest; 0
// when not filed. The dead that still lie in a leaf are not counted: a load files
// none of them before the living.
int32_t CellPlaceOf(const Insecte& i) {
  if (!i.lpQspSquare) return 0;
  const QspItemArray& items = i.lpQspSquare->Items;
  int32_t place = 1;
  for (size_t k = items.size(); k-- > 0;) {
    if (items[k] == static_cast<const QspItem*>(&i)) return place;
    if (items[k] && !items[k]->IsQspDead()) ++place;
  }
  return 0;
}

ElementGroupe* Member(void* object) { return static_cast<ElementGroupe*>(object); }

bool IsInsectState(int32_t status) {
  return status == STATE_IDLE || status == STATE_MOVING || status == STATE_MELEE || status == STATE_DEAD ||
         status == STATE_SHOOTING || status == STATE_CHARGING;
}

// The insect's first block (44 bytes): the animation it plays, its turn rate and the
// big shooter's mark; the animation record, target, group and own features are
// pointers and go as zeros.
int FirstPortion(C_SAVELOAD& s, Insecte& i) {
  // The last pointer's word holds the insect's rank in its anthill place's list (0: not
  // said); the network digest compares what the machines hold, not the order they walk
  // it in.
  int32_t placeRank = s.IsSaving() && !s.bDigest ? C_AH_PLACE::RankInItsPlace(i) : 0;
  // The word before, its place in its unit quadtree leaf's list.
  int32_t cellPlace = s.IsSaving() && !s.bDigest ? CellPlaceOf(i) : 0;
  // The animation an insect plays moves on only while its model is shown, as this
  // machine's camera sees it: the digest leaves it out, as it leaves out the frames.
  int32_t noAnimation[3] = {0, 0, 0};
  const bool digest = s.IsSaving() && s.bDigest;
  const S_PORTION_FIELD fields[] = {{0, digest ? &noAnimation[0] : &i.dwAnimFlags, 4},
                                    {8, digest ? &noAnimation[1] : &i.OrdreAnim.Anim_after, 4},
                                    {12, digest ? &noAnimation[2] : &i.iCurrentAnimation, 4},
                                    {16, &i.fTurnRate, 4},
                                    {28, &i.bBigShooter, 1},
                                    {36, &cellPlace, 4},
                                    {40, &placeRank, 4}};
  const int bytes = MovePortion(s, INSECT_FIRST_PORTION_SIZE, fields);
  if (s.IsLoading()) {
    i.iLoadedPlaceRank = placeRank;
    LoadedLocatedObjects.push_back(&i);
    if (cellPlace > 0) PendingCellPlaces.emplace_back(cellPlace, &i);
  }
  return bytes;
}

// Far larger than any insect.
constexpr float MAX_SAVED_SIZE = 10000.0f;

// The second block (204 bytes): scales, movement, life, cooldowns, flight flags, class,
// hunger and the smoothing of the group's full update.
int SecondPortion(C_SAVELOAD& s, Insecte& i) {
  // The size the last scaling gave (contacts reach by it) rides in a spare word: 0 in
  // older saves, which keep the size the insect was made with, as does a value of
  // another writer that is no size.
  float size = i.fSize;
  // Whether a dying insect's animation still plays depends on this machine's view.
  uint8_t noDying = 0;
  const S_PORTION_FIELD fields[] = {{0, &i.fGrowthScale, 4},
                                    {4, &i.fClassModelScale, 4},
                                    {8, &i.fAdultModelScale, 4},
                                    {12, i.NextPosition, 16},
                                    {28, &i.fSpeed, 4},
                                    {32, &i.fBaseSpeed, 4},
                                    {36, &i.fBaseSize, 4},
                                    {40, &i.iScaledFireRange, 4},
                                    {44, i.AnimValues, 12},
                                    {56, &i.iWayPointIndex, 4},
                                    {60, &i.bNewMove, 1},
                                    {61, &i.bCanMove, 1},
                                    {62, &i.bHoldsDoor, 1},
                                    {63, &i.bSavedCanMove, 1},
                                    {64, &i.bTurning, 1},
                                    {65, s.IsSaving() && s.bDigest ? &noDying : &i.bDyingAnimation, 1},
                                    {66, &i.bBigInsect, 1},
                                    {67, &i.bPushed, 1},
                                    {68, i.Destination, 8},
                                    {76, i.SteerTarget, 8},
                                    {84, i.SavedTarget, 8},
                                    {92, i.Velocity, 8},
                                    {100, &i.iPauseTimer, 4},
                                    {104, &i.iAvoidSide, 4},
                                    {108, &i.iSavedState, 4},
                                    {112, &i.iChargeCounter, 4},
                                    {116, &i.iLife, 4},
                                    {120, i.Cooldowns, 12},
                                    {132, &i.iRegenerationTimer, 4},
                                    {136, &i.fFlightSpan, 4},
                                    {140, &i.bFlying, 1},
                                    {141, &i.bLandingRequest, 1},
                                    {142, &i.bTakeOffPending, 1},
                                    {143, &i.bFlyer, 1},
                                    {144, &i.bHold, 1},
                                    {148, &i.iClassIndex, 4},
                                    {152, &i.fHunger, 4},
                                    {156, &i.fHungerPeriod, 4},
                                    {160, &i.iLastAttackerCamp, 4},
                                    {164, &i.iDeathCause, 4},
                                    {168, &i.iUpdateSituation, 4},
                                    {172, i.StepIncrement, 12},
                                    {184, &i.bSkipUpdate, 1},
                                    {188, &size, 4}};
  const int bytes = MovePortion(s, INSECT_SECOND_PORTION_SIZE, fields);
  if (s.IsLoading() && std::isfinite(size) && size > 0.0f && size <= MAX_SAVED_SIZE) i.fSize = size;
  return bytes;
}

std::string BadInsect(const Insecte& i) {
  if (!Within(i.iClassIndex, 0, CLASS_NONE)) return "la classe " + std::to_string(i.iClassIndex);
  if (!IsInsectState(i.status)) return "l'etat " + std::to_string(i.status);
  if (!Within(i.iWayPointIndex, -1, MAX_SAVED_WAYPOINTS)) return "le point de passage";
  if (!Within(i.iLastAttackerCamp, -1, 255)) return "le camp de l'agresseur";
  if (!Finite(&i.x, 3) || !Finite(i.NextPosition, 4) || !Finite(i.Destination, 2) || !Finite(i.SteerTarget, 2) ||
      !Finite(i.SavedTarget, 2) || !Finite(i.Velocity, 2) || !Finite(i.Angle, 4) || !Finite(i.AngleCourant, 4))
    return "la position";
  return "";
}

}  // namespace

int Unit3D__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !object || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  auto* u = static_cast<Unit3D*>(object);
  Point3D& p = *u;
  int bytes = s.Scratch(&p.x, 4) + s.Scratch(&p.y, 4) + s.Scratch(&p.z, 4) + s.Scratch(&p.iUnused, 4);
  bytes += C_LOCATED_OBJECT__SaveLoad(stream, static_cast<C_LOCATED_OBJECT*>(u));
  bytes += world_save::SelfRandom(s, stream, *u);
  bytes += s.Scratch(&u->m_dwUniqueID, 4);
  // The frames of the animations advance only while the unit is shown: the digest
  // leaves them out.
  float noFrame = 0.0f;
  bytes += s.Scratch(s.bDigest ? &noFrame : &u->FrameCouranteMap, 4);
  bytes += s.Scratch(u->orientation, 12);
  bytes += s.Scratch(&u->UnitVusCourant, 4);
  bytes += s.Scratch(s.bDigest ? &noFrame : &u->FrameCourante, 4);
  bytes += s.Scratch(&u->TimeSinceDeath, 4);
  bytes += s.Scratch(&u->bMustBeFreed, 1);
  bytes += s.Scratch(&u->Vitesse, 4);
  bytes += s.Scratch(u->Angle, 16);
  if (s.bDigest) {
    // So does the tilt as drawn ease toward the ground's.
    float drawn[4] = {0.0f, 0.0f, u->AngleCourant[2], u->AngleCourant[3]};
    bytes += s.Scratch(drawn, 16);
  } else {
    bytes += s.Scratch(u->AngleCourant, 16);
  }
  // Whether the unit is in this machine's view, and so fully managed, depends on where
  // its camera looks; a network game manages every unit alike whatever it shows.
  uint8_t notViewed = 0;
  // On the surface its byte also says whether the unit was shown (2), which a loaded
  // game shows again as it was (4: said). Older saves hold 0 or 1 and say nothing, nor
  // does a unit in an anthill, which the anthill's view shows with all of its anthill.
  const bool outdoors = u->iSituation < 1;
  uint8_t viewed =
      s.IsSaving() ? uint8_t(u->bUnitViewable | (outdoors && u->IsShown() ? 2 : 0) | (outdoors ? 4 : 0)) : 0;
  bytes += s.Scratch(s.bDigest ? &notViewed : &viewed, 1);
  if (s.IsLoading()) {
    u->bUnitViewable = viewed & 1;
    u->iSavedShown = (viewed & 4) ? int8_t((viewed >> 1) & 1) : int8_t(-1);
  }
  bytes += s.Scratch(s.bDigest ? &notViewed : &u->bGestionComplete, 1);
  bytes += s.Scratch(&u->bInTunnel, 1);
  bytes += s.Scratch(&u->status, 4);
  return bytes;
}

int Insecte__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !object || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  auto* i = static_cast<Insecte*>(object);
  int bytes = Unit3D__SaveLoad(stream, static_cast<Unit3D*>(i));
  bytes += FirstPortion(s, *i);
  bytes += SecondPortion(s, *i);
  // The date of birth reads this machine's own clock, which the machines of a network
  // game do not share (each loaded the level in its own time): the digest leaves it
  // out, as it leaves out the clock's own record; what growth makes of it is kept.
  int32_t noDate = 0;
  for (int32_t* field : {&i->m_iAdultTypeInsect, &i->m_dwGrowthTime, s.bDigest ? &noDate : &i->m_dwDateOfBirth,
                         &i->m_iGenPowerFaimMax, &i->m_iGenPowerFaimEaten, &i->m_iCurrentGrowingMaxLife})
    bytes += s.Scratch(field, 4);
  if (s.IsSaving()) {
    // As in the first block, the digest leaves out the animation being played.
    int32_t ordered = i->OrdreAnim.anim && !s.bDigest ? 1 : 0;
    bytes += s.Scratch(&ordered, 4);
    if (ordered) {
      // The flags say whether the animation plays once: the insect holds that bit.
      int32_t flags = (i->OrdreAnim.anim->iFlags & ~ANIMATION_ONCE) | (i->dwAnimFlags & ANIMATION_ONCE);
      bytes += s.Scratch(&flags, 4);
      bytes += s.Scratch(&i->OrdreAnim.Anim_after, 4);
    }
    int32_t target = EncodeInsectRef(i->dwInsectCible);
    return bytes + s.Scratch(&target, 4);
  }
  int32_t ordered = 0, flags = 0, after = ANIM_NONE, target = -1;
  s.Scratch(&ordered, 4);
  if (ordered) {
    s.Scratch(&flags, 4);
    s.Scratch(&after, 4);
  }
  s.Scratch(&target, 4);
  if (stream->Failed()) return 0;
  const std::string bad = BadInsect(*i);
  if (!bad.empty()) return Refuse(s, bad);
  if (!Within(i->m_iAdultTypeInsect, -1, CLASS_NONE)) return Refuse(s, "la classe adulte");
  // The animation that was playing is ordered again from the model's own record.
  const int32_t playing = i->iCurrentAnimation;
  i->OrdreAnim.anim = nullptr;
  if (ordered && playing != ANIM_NONE) {
    // Ordering it starts it over: the frame, speeds and turn rate it had go back.
    const float frame = i->FrameCourante, speed = i->Vitesse, base = i->fBaseSpeed, turn = i->fTurnRate;
    i->iCurrentAnimation = ANIM_NONE;
    i->SetAnimation(playing, (flags & ANIMATION_ONCE) ? 0 : 1, after);
    if (i->iCurrentAnimation == playing) {
      i->FrameCourante = frame;
      i->Vitesse = speed;
      i->fBaseSpeed = base;
      i->fTurnRate = turn;
    }
  }
  // The target stays a reference until the relink.
  i->dwInsectCible = nullptr;
  if (target != -1) PendingTargets[i] = target;
  return 0;
}

int InsecteVolant__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  auto* v = object ? dynamic_cast<InsecteVolant*>(Member(object)) : nullptr;
  if (!v) {
    Refuse(s, "un insecte sans partie volante");
    return 0;
  }
  if (s.IsLoading() && !v->bFlying) {
    // Landing takes the walker out of the flyers' list and drops its shadow; the
    // animation its insect part has just restored plays on where it was, and the
    // scaled speed, size and reach it was saved with stand (landing scales them to the
    // situation, which may not be the one they were last scaled in).
    const auto order = v->OrdreAnim;
    const int32_t animation = v->iCurrentAnimation, flags = v->dwAnimFlags, reach = v->iScaledFireRange;
    const float frame = v->FrameCourante, speed = v->Vitesse, base = v->fBaseSpeed, turn = v->fTurnRate;
    const float scaledSpeed = v->fSpeed, size = v->fSize;
    v->Land();
    v->fSpeed = scaledSpeed;
    v->fSize = size;
    v->iScaledFireRange = reach;
    v->OrdreAnim = order;
    v->iCurrentAnimation = animation;
    v->dwAnimFlags = flags;
    v->FrameCourante = frame;
    v->Vitesse = speed;
    v->fBaseSpeed = base;
    v->fTurnRate = turn;
    if (v->HasMeshLevels() && animation != ANIM_NONE) v->SetMeshLevelForAnimation(animation);
  }
  const S_PORTION_FIELD fields[] = {{0, &v->fCruiseHeight, 4},
                                    {4, v->HoverCentre, 16},
                                    {20, v->PreviousVelocity, 16},
                                    {36, v->Velocity, 16},
                                    {52, v->PreviousFlightTarget, 16},
                                    {68, v->FlightTarget, 16},
                                    {84, &v->fCurveT, 4},
                                    {88, v->LastStep, 16},
                                    {104, &v->fPitch, 4},
                                    {108, &v->fFlightHeading, 4},
                                    {112, &v->bDeferredLanding, 1},
                                    {113, &v->bFinalApproach, 1},
                                    {114, &v->bFalling, 1}};
  const int bytes = MovePortion(s, FLYING_PORTION_SIZE, fields);
  if (Loaded(s, stream) && (!Finite(v->FlightTarget, 4) || !Finite(v->HoverCentre, 4) || !std::isfinite(v->fCurveT)))
    return Refuse(s, "le vol");
  return bytes;
}

int ElementGroupe__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !object || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  ElementGroupe* e = Member(object);
  int bytes = ChunkValue(s, CHUNK__B_IS_DISAPPEARED, &e->bIsDisappeared);
  bytes += ChunkValue(s, CHUNK__I_BEETLE_ID, &e->iBeetleID);
  if (Loaded(s, stream) && (!Within(e->bIsDisappeared, 0, 1) || !Within(e->iBeetleID, -1, NB_WORLD_IDS - 1)))
    return Refuse(s, "le scarabee porteur");
  return bytes + Insecte__SaveLoad(stream, static_cast<Insecte*>(e));
}

int CombattanteDravonel__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  return ElementGroupe__SaveLoad(stream, object);
}
int cPet__SaveLoad(C_FILE_CHUNKED* stream, void* object) { return ElementGroupe__SaveLoad(stream, object); }
int cQueen__SaveLoad(C_FILE_CHUNKED* stream, void* object) { return ElementGroupe__SaveLoad(stream, object); }
int cPreyPredator__SaveLoad(C_FILE_CHUNKED* stream, void* object) { return ElementGroupe__SaveLoad(stream, object); }
int cGourd__SaveLoad(C_FILE_CHUNKED* stream, void* object) { return ElementGroupe__SaveLoad(stream, object); }

int cPredator__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  return ElementGroupe__SaveLoad(stream, object) + cPreyPredator__SaveLoad(stream, object);
}
int cPrey__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  return ElementGroupe__SaveLoad(stream, object) + cPreyPredator__SaveLoad(stream, object);
}
int cFlyingFighter__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  return CombattanteDravonel__SaveLoad(stream, object) + InsecteVolant__SaveLoad(stream, object);
}
int cFlyingPet__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  return cPet__SaveLoad(stream, object) + InsecteVolant__SaveLoad(stream, object);
}
int cFlyingPredator__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  return cPredator__SaveLoad(stream, object) + InsecteVolant__SaveLoad(stream, object);
}
int cFlyingPrey__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  return cPrey__SaveLoad(stream, object) + InsecteVolant__SaveLoad(stream, object);
}
int cFlyingWorker__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  return cWorker__SaveLoad(stream, object) + InsecteVolant__SaveLoad(stream, object);
}
int cBeetle__SaveLoad(C_FILE_CHUNKED* stream, void* object) { return cFlyingPet__SaveLoad(stream, object); }
int cGnat__SaveLoad(C_FILE_CHUNKED* stream, void* object) { return cFlyingPet__SaveLoad(stream, object); }

int cWorker__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !object || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  auto* w = dynamic_cast<cWorker*>(Member(object));
  if (!w) return Refuse(s, "un ouvrier d'un autre type");
  int bytes = ElementGroupe__SaveLoad(stream, object);
  bytes += s.Scratch(&w->iSampleTexture, 4);
  if (Loaded(s, stream) && !Within(w->iSampleTexture, 0, SAMPLE_TEXTURE_EMPTY)) return Refuse(s, "la charge montree");
  return bytes;
}

int cGreenfly__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !object || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  auto* g = dynamic_cast<cGreenfly*>(Member(object));
  if (!g) return Refuse(s, "un puceron d'un autre type");
  int bytes = cPet__SaveLoad(stream, object);
  bytes += s.Scratch(&g->iIsGreenflyIsFull, 4);
  bytes += s.Scratch(&g->iPositionInGroup, 4);
  if (s.IsSaving()) {
    bytes += ChunkValue(s, CHUNK__GREENFLIE_S_WORKER, &g->iIdOfWorkerWhichOnMe);
    bytes += ChunkValue(s, CHUNK__GREENFLIE_S_WORKER, &g->iUniqueIdOfWorkerWhichOnMe);
    int32_t iWorkerID = g->iIdOfWorkerWhichOnMe;
    if (iWorkerID == GREENFLY_NO_WORKER) iWorkerID = g->lpMilkingWorkers ? g->lpMilkingWorkers->GetId() : -1;
    return bytes + s.Scratch(&iWorkerID, 4);
  }
  if (stream->Failed()) return 0;
  g->iIdOfWorkerWhichOnMe = GREENFLY_NO_WORKER;
  g->iUniqueIdOfWorkerWhichOnMe = GREENFLY_NO_WORKER;
  // A greenfly saved without its worker's two chunks keeps them unrecorded: the
  // chunk is looked for where it would start, and the stream stays where it was.
  const int at = stream->Tell();
  uint32_t header = 0;
  stream->ReadBytes(&header, 4);
  stream->Seek(at, 0);
  if (header == ((CHUNK__GREENFLIE_S_WORKER << 16) | CHUNK_MAGIC)) {
    ChunkValue(s, CHUNK__GREENFLIE_S_WORKER, &g->iIdOfWorkerWhichOnMe);
    ChunkValue(s, CHUNK__GREENFLIE_S_WORKER, &g->iUniqueIdOfWorkerWhichOnMe);
  }
  int32_t iWorkerID = -1;
  s.Scratch(&iWorkerID, 4);
  g->lpMilkingWorkers = nullptr;
  return 0;
}

int CWayPoint__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !object || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  auto* w = static_cast<CWayPoint*>(object);
  const auto point = [&s](WAYPOINT& p) {
    return s.Scratch(&p.x, 4) + s.Scratch(&p.y, 4) + s.Scratch(&p.bIsTunnelIO, 1) + s.Scratch(&p.AnthillNum, 4) +
           s.Scratch(&p.PlaceNum, 4) + s.Scratch(&p.JunctionNum, 4);
  };
  if (s.IsSaving()) {
    int32_t count = w->NbWayPoints < 0 ? 0 : std::min<int32_t>(w->NbWayPoints, static_cast<int32_t>(w->Entries.size()));
    int bytes = s.Scratch(&count, 4) + s.Scratch(&w->NextWayPoint, 4);
    for (int32_t i = 0; i < count; ++i) bytes += point(w->Entries[static_cast<size_t>(i)]);
    return bytes;
  }
  int32_t count = 0, next = -1;
  s.Scratch(&count, 4);
  s.Scratch(&next, 4);
  if (stream->Failed()) return 0;
  if (!Within(count, 0, MAX_SAVED_WAYPOINTS) || !Within(next, -1, count))
    return Refuse(s, std::to_string(count) + " points de passage, le prochain " + std::to_string(next));
  std::vector<WAYPOINT> read(static_cast<size_t>(count));
  for (WAYPOINT& p : read) point(p);
  if (stream->Failed()) return 0;
  for (const WAYPOINT& p : read)
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || p.bIsTunnelIO > 1 || !Within(p.AnthillNum, -1, 15) ||
        !Within(p.PlaceNum, -1, 318) || !Within(p.JunctionNum, -1, 2))
      return Refuse(s, "un point de passage");
  w->Entries.clear();
  w->NbWayPoints = 0;
  w->NextWayPoint = -1;
  for (const WAYPOINT& p : read) {
    w->AddPlacePoint(p.x, p.y, p.AnthillNum, p.PlaceNum, p.JunctionNum);
    if (p.bIsTunnelIO) w->SetLastTunnelIO();
  }
  // The next point is the saved one, even -1 before saved points: appending moved it
  // to 0, and a group that had not yet taken up its points must not start on them
  // because of a load.
  w->NextWayPoint = next;
  return 0;
}

int32_t EncodeInsectRef(Insecte* insect) {
  GroupeDravonel* group = insect ? insect->lpGroup : nullptr;
  if (!group || !group->HasWorldId()) return -1;
  GroupMemberList& list = group->Members;
  const int32_t cursor = list.GetCursor();
  int32_t position = 0;
  ElementGroupe* member = nullptr;
  for (bool more = list.First(&member); more && static_cast<Insecte*>(member) != insect; more = list.Next(&member))
    ++position;
  list.SetCursor(cursor);
  return (group->GetId() << 16) | position;
}

Insecte* DecodeInsectRef(int32_t ref) {
  if (ref == -1) return nullptr;
  const int32_t index = static_cast<int32_t>(static_cast<uint32_t>(ref) >> 16);
  const int32_t position = ref & 0xFFFF;
  if (index >= NB_WORLD_IDS) return nullptr;
  // Only a group that lives has members a target may name.
  GroupeDravonel* group = GetLiveGroup(index);
  if (!group) return nullptr;
  GroupMemberList& list = group->Members;
  const int32_t cursor = list.GetCursor();
  ElementGroupe* member = nullptr;
  bool more = list.First(&member);
  for (int32_t step = 0; more && step < position; ++step) more = list.Next(&member);
  list.SetCursor(cursor);
  return more ? static_cast<Insecte*>(member) : nullptr;
}

namespace {

// As many as the engine's table holds.
constexpr int32_t MOST_SAVED_BODIES = 1024;
// Far past the time a body lies before it may go.
constexpr int32_t MOST_BODY_TIME_MS = 1 << 20;

// The bodies members aim at, newest first, each with the references of its aimers in
// ascending order. A member of a group taken out of the world is no aimer: it is not
// saved.
std::vector<std::pair<Insecte*, std::vector<int32_t>>> TargetedBodies() {
  std::vector<std::pair<Insecte*, std::vector<int32_t>>> out;
  std::unordered_map<const Insecte*, std::vector<int32_t>> aimers;
  if (!monde || !lpS3DEngine) return out;
  monde->ForEachRegistered([&aimers](ObjetMonde* object) {
    GroupeDravonel* group = object ? object->lpGroup : nullptr;
    if (!group || group != object || group->mort || !group->HasWorldId()) return;
    for (int32_t slot = 0; slot <= group->Members.GetHighestSlot(); ++slot) {
      ElementGroupe* m = group->Members.Get(slot);
      const Insecte* target = m ? m->dwInsectCible : nullptr;
      if (target && !target->lpGroup && target->status == STATE_DEAD) aimers[target].push_back(EncodeInsectRef(m));
    }
  });
  if (aimers.empty()) return out;
  for (Unit3D* unit : lpS3DEngine->Corpses()) {
    const auto found = unit->lpOwner ? aimers.find(unit->lpOwner) : aimers.end();
    if (found == aimers.end()) continue;
    std::vector<int32_t> refs = found->second;
    std::sort(refs.begin(), refs.end());
    out.emplace_back(unit->lpOwner, std::move(refs));
  }
  return out;
}

// The bodies read are laid again, the oldest first so that the table lists them in
// their saved order, and their aimers take them back as targets. A body is no unit of
// the scene: it is not drawn, and making it gives out no insect id and moves no new
// object's random cursor.
void LayPendingBodies() {
  std::vector<S_PENDING_BODY> bodies;
  bodies.swap(PendingBodies);
  if (!lpS3DEngine) return;
  const int32_t ids = Unit3D::iUniqueIdCounter, cursors = C_SELFRANDOM::iOuOnEnEst;
  for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) {
    DefObjet3D* model = nullptr;
    if (lpGlobals && it->classIndex < NB_INSECT_CLASSES)
      lpS3DEngine->FindDefObjet3D(lpGlobals->ClassTable.Names[it->classIndex][S_CLASS_TABLE::MODEL], &model);
    auto* body = new Insecte(model);
    body->iClassIndex = it->classIndex;
    body->x = it->position[0];
    body->y = it->position[1];
    body->z = it->position[2];
    body->fSize = it->size;
    body->bFlying = static_cast<uint8_t>(it->flying);
    body->TimeSinceDeath = it->timeSinceDeath;
    body->status = STATE_DEAD;
    lpS3DEngine->AddCorpse(body);
    for (int32_t ref : it->aimers)
      if (Insecte* aimer = DecodeInsectRef(ref)) aimer->dwInsectCible = body;
  }
  Unit3D::iUniqueIdCounter = ids;
  C_SELFRANDOM::iOuOnEnEst = cursors;
}

}  // namespace

int TargetedBodies__SaveLoad(C_FILE_CHUNKED* stream) {
  if (!stream || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  if (s.IsSaving()) {
    const auto bodies = TargetedBodies();
    int32_t count = static_cast<int32_t>(bodies.size());
    int bytes = s.Scratch(&count, 4);
    for (const auto& [body, refs] : bodies) {
      int32_t classIndex = body->iClassIndex, time = body->TimeSinceDeath, flying = body->bFlying ? 1 : 0;
      int32_t aimers = static_cast<int32_t>(refs.size());
      float position[3] = {body->x, body->y, body->z}, size = body->fSize;
      bytes += s.Scratch(&classIndex, 4) + s.Scratch(position, 12) + s.Scratch(&size, 4) + s.Scratch(&time, 4) +
               s.Scratch(&flying, 4) + s.Scratch(&aimers, 4);
      for (int32_t ref : refs) bytes += s.Scratch(&ref, 4);
    }
    return bytes;
  }
  PendingBodies.clear();
  int32_t count = 0;
  s.Scratch(&count, 4);
  if (stream->Failed()) return 0;
  if (!Within(count, 0, MOST_SAVED_BODIES)) return Refuse(s, std::to_string(count) + " corps");
  std::vector<S_PENDING_BODY> read(static_cast<size_t>(count));
  for (S_PENDING_BODY& b : read) {
    int32_t aimers = 0;
    s.Scratch(&b.classIndex, 4);
    s.Scratch(b.position, 12);
    s.Scratch(&b.size, 4);
    s.Scratch(&b.timeSinceDeath, 4);
    s.Scratch(&b.flying, 4);
    s.Scratch(&aimers, 4);
    if (stream->Failed()) return 0;
    if (!Within(b.classIndex, 0, CLASS_NONE) || !Finite(b.position, 3) || !std::isfinite(b.size) || b.size < 0.0f ||
        b.size > MAX_SAVED_SIZE || !Within(b.timeSinceDeath, 0, MOST_BODY_TIME_MS) || !Within(b.flying, 0, 1) ||
        !Within(aimers, 1, int32_t{NB_WORLD_IDS} * MAX_GROUP_MEMBERS))
      return Refuse(s, "un corps vise");
    b.aimers.resize(static_cast<size_t>(aimers));
    for (int32_t& ref : b.aimers) s.Scratch(&ref, 4);
    if (stream->Failed()) return 0;
  }
  PendingBodies = std::move(read);
  return 0;
}

void ForgetPendingInsectTargets() {
  PendingTargets.clear();
  PendingBodies.clear();
  PendingCellPlaces.clear();
  LoadedLocatedObjects.clear();
}

void NoteLoadedLocatedObject(C_LOCATED_OBJECT* object) { LoadedLocatedObjects.push_back(object); }

namespace {

// The army takes back the groups its load listed, as joining does, without losing the
// orders the groups were saved with, nor its captain's place and slowest speeds:
// joining works those out from the groups, where the saved game had them from its
// last step.
void RelinkArmy(ArmeeDravonel& army) {
  std::vector<int32_t> ids;
  ids.swap(army.TabGroupIDSavedTmp);
  army.NbGroup = 0;
  const float captain[] = {army.XCapitaine, army.YCapitaine, army.ZCapitaine, army.XDestCapitaine, army.YDestCapitaine};
  const float ground = army.VitesseDuGroupeLePlusLentSol, flying = army.VitesseDuGroupeLePlusLentVol;
  for (int32_t id : ids) {
    GroupeDravonel* group = GetGroupFromWorldId(id);
    if (!group) continue;
    cCodedAction kept[NB_ORDER_LEVELS];
    for (int l = 0; l < NB_ORDER_LEVELS; ++l) kept[l] = group->Actions[l];
    group->iArmyID = WORLD_ID_NONE;
    army.AddGroup(id);
    for (int l = 0; l < NB_ORDER_LEVELS; ++l) group->Actions[l] = kept[l];
  }
  army.XCapitaine = captain[0];
  army.YCapitaine = captain[1];
  army.ZCapitaine = captain[2];
  army.XDestCapitaine = captain[3];
  army.YDestCapitaine = captain[4];
  army.VitesseDuGroupeLePlusLentSol = ground;
  army.VitesseDuGroupeLePlusLentVol = flying;
}

// An anthill's place of a situation and place index, or null.
C_AH_PLACE* PlaceOfSituation(int32_t situation, int32_t index) {
  if (situation < 1 || !lpTheAnthills) return nullptr;
  C_AH_ANTHILL* anthill = lpTheAnthills->GetAnthill(situation - 1);
  return anthill ? anthill->GetPlace(index) : nullptr;
}

// The located part is filed again from the position: the places' lists and the
// quadtree hold pointers. What the object last left (its previous situation and place)
// is what it was saved with: the next moves out of a place read it.
void RelocateFromPosition(C_LOCATED_OBJECT& object, float x, float y) {
  const int32_t oldIndex = object.Old_iSituation_Index, old = object.Old_iSituation;
  const int32_t situation = object.iSituation, index = object.iSituation_Index;
  object.Old_iSituation_Index = object.Old_iSituation = object.iSituation = object.iSituation_Index = -1;
  object.UpdateSituation(x, y);
  object.Old_iSituation_Index = oldIndex;
  object.Old_iSituation = old;
  // An insect is listed in the place it last walked into, which may not be the one
  // under it yet: it goes back to the place it was saved in.
  if (!object.bIsInsecte || object.iSituation != situation || object.iSituation_Index == index) return;
  C_AH_PLACE* saved = PlaceOfSituation(situation, index);
  if (!saved) return;
  if (C_AH_PLACE* now = PlaceOfSituation(object.iSituation, object.iSituation_Index)) now->RemoveLocatedObject(&object);
  saved->AddLocatedObject(&object);
}

// A group in an anthill is filed in the place its members last walked into, not in
// the one under its centre: it goes back to the place it was saved in.
void RefileGroupInSavedPlace(GroupeDravonel& group, int32_t situation, int32_t index) {
  if (group.iSituation != situation || group.iSituation_Index == index) return;
  C_AH_PLACE* saved = PlaceOfSituation(situation, index);
  if (!saved) return;
  if (C_AH_PLACE* now = PlaceOfSituation(group.iSituation, group.iSituation_Index)) now->RemoveInsect(&group);
  saved->AddInsect(&group);
}

// A group stands in the anthill its own last move filed it in, which its position
// need not say: members that walked out leave their group there, out of any place,
// until its own situation follows them. Such a group keeps its saved anthill, out of
// the surface's quadtree as it was saved.
void KeepSavedAnthill(GroupeDravonel& group, int32_t situation) {
  if (situation < 1 || group.iSituation == situation || !lpTheAnthills || !lpTheAnthills->GetAnthill(situation - 1))
    return;
  if (group.iSituation == 0 && group.lpQspOwner && group.lpQspOwner->lpQspSquare) QspSquare::Remove(group.lpQspOwner);
  if (C_AH_PLACE* now = PlaceOfSituation(group.iSituation, group.iSituation_Index)) now->RemoveInsect(&group);
  group.iSituation = situation;
  group.iSituation_Index = -1;
}

void RelinkGroup(GroupeDravonel& group) {
  const int32_t savedSituation = group.iSituation, savedPlace = group.iSituation_Index;
  RelocateFromPosition(group, group.vCurrentPos[0], group.vCurrentPos[1]);
  const bool carried = group.iCarrierID != -1;
  if (group.bInTunnel && group.lpIcon) PlayerIcons->SetIconTunnelMark(group.lpIcon, true);
  for (int32_t slot = 0; slot <= group.Members.GetHighestSlot(); ++slot) {
    ElementGroupe* member = group.Members.Get(slot);
    if (!member) continue;
    RelocateFromPosition(*member, member->x, member->y);
    member->UpdateQuadtree();
    const auto pending = PendingTargets.find(member);
    member->dwInsectCible = pending == PendingTargets.end() ? nullptr : DecodeInsectRef(pending->second);
    if (carried) {
      member->RemoveFromPlace();
      member->iBeetleID = group.iCarrierID;
      member->bIsDisappeared = 1;
    } else {
      // A member of a group still boarding keeps the carrier it has walked onto, hidden
      // as it was, until the rest of its group is aboard too.
      if (member->iBeetleID != -1 && member->lpModel) member->lpModel->Hide(1);
      member->bIsDisappeared = 0;
    }
  }
  // A carried group leaves its place once its members were filed again: a member
  // walking into a place files its group there.
  if (carried) group.RemoveFromLocation();
  if (!carried) KeepSavedAnthill(group, savedSituation);
  if (!carried) RefileGroupInSavedPlace(group, savedSituation, savedPlace);
}

}  // namespace

void RelinkInsectsAfterLoad() {
  if (!lpSaveLoad || !lpSaveLoad->IsLoading()) return;
  if (lpSaveLoad->lpCurrentFile && lpSaveLoad->lpCurrentFile->Failed()) {
    PendingTargets.clear();
    PendingBodies.clear();
    PendingCellPlaces.clear();
    LoadedLocatedObjects.clear();
    C_AH_PLACE::LoadedGroupLists.clear();
    return;
  }
  if (monde) {
    monde->ForEachRegistered([](ObjetMonde* object) {
      if (object->lpArmy == object)
        RelinkArmy(*object->lpArmy);
      else if (object->lpGroup)
        RelinkGroup(*object->lpGroup);
    });
  }
  C_AH_PLACE::RestoreAllLocatedObjectsOrders(LoadedLocatedObjects);
  LoadedLocatedObjects.clear();
  C_AH_PLACE::RestoreGroupLists();
  // A leaf's list keeps the newest first: filing the insects of the surface from the
  // highest place to the lowest puts those of each leaf in their saved order.
  std::stable_sort(PendingCellPlaces.begin(), PendingCellPlaces.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [place, insect] : PendingCellPlaces)
    if (insect->lpQspSquare && insect->iSituation == 0 && lpS3DEngine) {
      QspSquare::Remove(insect);
      QspSquare::InsertUnit(&lpS3DEngine->QspRoot, insect);
    }
  PendingCellPlaces.clear();
  PendingTargets.clear();
  LayPendingBodies();
}
