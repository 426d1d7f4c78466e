/*
 * Keeps the resource items of the map (lying, falling or growing) and moves them on each frame.
 * The catalogue holds one hidden prototype model per type and stage. An item owns a copy of one
 * while it has a model, and its own fields hold its state, so it also lives without one. Each item
 * is filed in a falling, growing or static list, and UpdateAllResources walks them in that order
 * after updating the zones, so an item that lands is already static when deterioration runs.
 * Extraction goes through ExtractPoint, which keeps the item, its model stage and its zone in
 * step. One extra decorative item falls near the camera, outside the lists.
 */
#include "surface/AllResources.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "core/Chronos.h"
#include "core/CosmeticRandom.h"
#include "core/Erreur.h"
#include "core/File.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Random.h"
#include "core/Trace.h"
#include "render/CameraSarvek.h"
#include "render/LookAt.h"
#include "sound/SoundKernel.h"
#include "surface/Niveau.h"
#include "surface/Seasons.h"
#include "surface/Terrain.h"
#include "surface/ZRList.h"
#include "surface/ZoneRessource.h"

cAllResources* lpAllResources = nullptr;
// Borrowed pointers to paths owned by the caller of InitPackHelix. A null entry makes FallStep
// land the item at once.
cHelix* lpHelix[5] = {};

namespace {

// True for an empty name or the word "null" in either letter case: OR with 0x20 turns an ASCII
// capital into its small letter, so 'N' (0x4E) becomes 'n' (0x6E).
bool IsNullName(const char* name) {
  return name[0] == 0 || (std::strlen(name) == 4 && (name[0] | 0x20) == 'n' && (name[1] | 0x20) == 'u' &&
                          (name[2] | 0x20) == 'l' && (name[3] | 0x20) == 'l');
}

// A drifting item falls 38.4 units a second (a spinning leaf half that) and the leaf
// turns 23.561945 radians a second, counted in the game's time: where a falling item
// stands is part of a saved game, so it follows the game, never the machine's speed.
float PerSecond(float rate, int32_t ms) { return rate * static_cast<float>(ms) / 1000.0f; }

// Without the seasons module this gives 0, so the tests for season 2 (autumn) fail and growth goes
// on.
int32_t SeasonIndex() { return lpSeasons ? lpSeasons->GetSeason() : 0; }

// Null when there is no zone list or when the slot holds no food zone, so callers must test the
// result.
cZRFoodMaterial* ItemZone(const cResourceInstance* item) {
  if (!lpZRList) return nullptr;
  return dynamic_cast<cZRFoodMaterial*>(lpZRList->GetZone(item->dwResourceZoneListID));
}

void Place(cResourceInstance* item) {
  if (item->lpModel)
    item->lpModel->PlaceOnGround(item->vSavedVector[0], item->vSavedVector[1], item->vSavedVector[2], item->iDiversity);
}

}  // namespace

// ---------------------------------------------------------------------------------
// Models

cResourceObject::cResourceObject(const char* name, int32_t type)
    : ObjetSarvek3D((std::string(".\\O3D\\RES\\") + name + ".O3D").c_str()), iType(type), dwCreationTick(GetTimeMs()) {
  if (type >= 48) SetScale(0.0f);
}

// The shadow is deliberately not taken from the prototype: each object deletes its own, and a
// shared one would be deleted twice.
cResourceObject::cResourceObject(const cResourceObject& prototype)
    : ObjetSarvek3D(prototype), iType(prototype.iType), dwCreationTick(prototype.dwCreationTick) {
  if (iType >= 48) SetScale(0.0f);
}

cResourceObject::~cResourceObject() { DeleteShadow(); }

void cResourceObject::DeleteShadow() {
  delete lpShadow;
  lpShadow = nullptr;
}

// Makes the shadow once; a second call changes nothing. The final size varies by about a tenth
// either way around b. With a prototype scale of 1 and type 12, b is 2 and d is 0.2, so
// fShadowBase falls between 1.8 and just under 2.2. Types 48 to 67 get no shadow.
void cResourceObject::AddShadow(uint32_t randomDraw) {
  if (lpShadow || !lpGlobals) return;
  const bool leaf = iType >= 12 && iType <= 33;
  const ObjetSarvek3D* prototype = leaf ? lpGlobals->lpOmbre2 : lpGlobals->lpOmbre;
  if (!prototype) return;
  const float a = prototype->fScale;
  float b;
  if (iType < 12)
    b = 0.02f * a;
  else if (iType <= 21 || (iType >= 24 && iType <= 33))
    b = 2.0f * a;
  else if (iType <= 23)
    b = 0.6f * a;
  else if (iType <= 39)
    b = 0.5f * a;
  else if (iType <= 47)
    b = 0.8f * a;
  else if (iType <= 67)
    return;
  else
    b = 0.2f * a;
  lpShadow = new ObjetSarvek3D(*prototype);
  // PlaceOnGround replaces this scale with one worked out from fShadowBase, except for types 48 to
  // 77, which it leaves alone.
  lpShadow->SetScale(iType < 12 ? 0.02f * a : 0.2f * a);
  const float d = 0.1f * b;
  // A span of 0 must not reach the modulo, which would divide by zero; the draw then counts as 0.
  const int32_t span = static_cast<int32_t>(20000.0f * d);
  fShadowBase = b - d + static_cast<float>(span > 0 ? randomDraw % static_cast<uint32_t>(span) : 0u) * 0.0001f;
}

// The shadow stays on the visible ground and grows as the item comes down: at height 0 its scale
// is fShadowBase, at 150 half of that, at 300 nothing.
void cResourceObject::PlaceOnGround(float x, float y, float z, int32_t type) {
  SetPosition(x, y, z);
  if (!lpShadow || (type >= 48 && type <= 77)) return;
  const float ground = sol ? sol->GetHauteurVisible(x, y) : 0.0f;
  lpShadow->SetScale((300.0f - (z - ground)) / 3.0f * fShadowBase * 0.01f);
  lpShadow->SetPosition(x, y, ground);
}

// ---------------------------------------------------------------------------------
// Fall paths

void InitPackHelix(HelixPaths& paths) {
  // The borrowed pointers are cleared first, because the resets below destroy the paths they point
  // to.
  ClosePackHelix();
  for (int i = 0; i < 5; ++i) {
    paths[static_cast<size_t>(i)].reset();
    char path[32];
    std::snprintf(path, sizeof path, ".\\HLX\\HELIX%d.HLX", i + 1);
    BYTE* data = nullptr;
    DWORD size = 0;
    if (!ReadWholeFile(path, &data, &size)) {
      WriteLog((std::string(path) + " is missing: its items land at once\n").c_str());
      continue;
    }
    // Takes over the buffer at once, so that it is freed on each way out of this round, a refused
    // file included.
    std::unique_ptr<BYTE[]> owned(data);
    std::string problem;
    std::vector<S_HELIX_POINT> points = ReadHelixPoints({data, size}, &problem);
    if (points.empty()) {
      WriteLog((std::string(path) + " : " + problem + ": refused, its items land at once\n").c_str());
      continue;
    }
    // The caller's array owns the path and lpHelix only looks at it, so the array must outlive its
    // use or ClosePackHelix must be called first.
    paths[static_cast<size_t>(i)] = std::make_unique<cHelix>(std::move(points));
    lpHelix[i] = paths[static_cast<size_t>(i)].get();
  }
  WriteLog("InitPackHelix : OK\n");
}

void ClosePackHelix() {
  for (cHelix*& h : lpHelix) h = nullptr;
}

// The index is one below the file's number: vertical falls use HELIX5, types 22 and 23 HELIX3, the
// rest HELIX1. The result may be null.
cHelix* GetHelixForResourceType(int32_t type) {
  if (cAllResources::IsVerticalFall(type)) return lpHelix[4];
  if (type == 22 || type == 23) return lpHelix[2];
  return lpHelix[0];
}

// ---------------------------------------------------------------------------------
// Items

cResourceInstance::cResourceInstance(bool cosmetic) : bCosmetic(cosmetic) {
  // Only an item of the world takes a place in the world's random sequence; a cosmetic one must
  // leave it untouched.
  if (!cosmetic) {
    C_SELFRANDOM r;
    Self_RndIndex = r.Self_RndIndex;
  }
  // Must follow the setting of Self_RndIndex, which RandomModulo reads for a world item.
  iHelixPoint = RandomModulo(10);
}

cResourceInstance::~cResourceInstance() { delete lpModel; }

// A world item draws from its own saved index and stores the new one back, so its draws continue
// where its last one stopped, whatever other items drew in between.
int32_t cResourceInstance::RandomModulo(int32_t n) {
  if (bCosmetic) return CosmeticRandom.Modulo(n);
  C_SELFRANDOM r;
  r.Self_RndIndex = Self_RndIndex;
  const int32_t v = r.RandomModulo(n);
  Self_RndIndex = r.Self_RndIndex;
  return v;
}

// ---------------------------------------------------------------------------------
// The catalogue and the chain

cAllResources::cAllResources() {
  {
    cIniFile seasons("SEASONS.INI", nullptr, 16);
    fGrowthStepTimePerFrame = seasons.GetFloat("RESOURCE", "GROWTH_STEP", 0.0001f);
    fGrowthThreshold = seasons.GetFloat("RESOURCE", "GROWTH_THRESHOLD", 0.01f);
  }
  LoadCatalogue(LoadResourceRecords(), true);
}

// Loads no models: GetPrototype then gives null for each type, SetMeshStage returns -1, and items
// live by their numbers alone.
cAllResources::cAllResources(const std::vector<S_RESOURCE_RECORD>& records) { LoadCatalogue(records, false); }

// ClearAllItems reaches the zones through lpZRList, so that pointer must be live or null here. The
// decorative item is in no list and is deleted apart.
cAllResources::~cAllResources() {
  ClearAllItems();
  delete lpDecorative;
}

// A record's position is its resource type; records beyond the catalogue's size are ignored. Stage
// 0 needs only a name, a later stage also needs ExtraStages to reach it: with ExtraStages 2, stage
// 3 is not loaded even if named.
void cAllResources::LoadCatalogue(const std::vector<S_RESOURCE_RECORD>& records, bool loadModels) {
  for (size_t t = 0; t < records.size() && t < Catalogue.size(); ++t) {
    const S_RESOURCE_RECORD& r = records[t];
    S_CATALOGUE_ENTRY& e = Catalogue[t];
    e.iPoints = r.Points;
    e.iExtraStages = r.ExtraStages;
    if (!loadModels) continue;
    for (int32_t k = 0; k < NB_STAGES; ++k) {
      const bool wanted = k == 0 ? !IsNullName(r.Models[0]) : r.ExtraStages >= k && !IsNullName(r.Models[k]);
      if (!wanted) continue;
      try {
        e.Stages[static_cast<size_t>(k)] = std::make_unique<cResourceObject>(r.Models[k], static_cast<int32_t>(t));
      } catch (const char* text) {
        // The model's text names the model; the record that named it is added.
        const char* named =
            NamedText(text, ".\\INI\\RESOURCES.BIN, resource " + std::to_string(t) + ", stage " + std::to_string(k));
        LogException(named);
        throw named;
      }
      // Prototypes serve only to be copied and stay hidden; code that copies one calls Unhide on
      // the copy.
      e.Stages[static_cast<size_t>(k)]->Hide(1);
    }
  }
}

int32_t cAllResources::GetPoints(int32_t type) const {
  return type >= 0 && type < NB_RESOURCE_TYPES ? Catalogue[static_cast<size_t>(type)].iPoints : 0;
}

int32_t cAllResources::GetStageCount(int32_t type) const {
  return type >= 0 && type < NB_RESOURCE_TYPES ? Catalogue[static_cast<size_t>(type)].iExtraStages : 0;
}

// Null for a type or stage out of range and for one without a model. The catalogue keeps
// ownership.
const cResourceObject* cAllResources::GetPrototype(int32_t type, int32_t stage) const {
  if (type < 0 || type >= NB_RESOURCE_TYPES || stage < 0 || stage >= NB_STAGES) return nullptr;
  return Catalogue[static_cast<size_t>(type)].Stages[static_cast<size_t>(stage)].get();
}

// Clamps the point to the map before asking the terrain. With iTailleNiveau 10, high is 950, so x
// = 1200 is read at 949.9. The negated test also sends a NaN to -50. The result lies 0.5 above the
// terrain, and is 0.5 without one.
float cAllResources::GetGroundHeight(float x, float y) {
  const float high = 100.0f * static_cast<float>(iTailleNiveau) - 50.0f;
  auto clamp = [high](float v) {
    if (!(v >= -50.0f)) return -50.0f;
    if (v >= high) return high - 0.1f;
    return v;
  };
  return (sol ? sol->GetHauteur(clamp(x), clamp(y)) : 0.0f) + 0.5f;
}

// Copies the effect already in the smoke list when there is one, and loads the file only when the
// list is empty.
void cAllResources::CreateSmoke(float x, float y) {
  if (!lpResourceSmoke) return;
  cLookAt* smoke = lpResourceSmoke->lpHead ? new (std::nothrow) cLookAt(*lpResourceSmoke->lpHead->effect)
                                           : new (std::nothrow) cLookAt(".\\O3D\\IROU01.O3D");
  if (!smoke) throw ThrowText("cAllResources::CreateSmoke : cLookAt allocation failed");
  smoke->SetFrameRate(RESOURCE_SMOKE_FR);
  lpResourceSmoke->AjouteElement(smoke, x, y);
}

cResourceInstance* cAllResources::First() const {
  for (const S_SECTION& s : Sections)
    if (s.lpHead) return s.lpHead;
  return nullptr;
}

// The item must be in no list, or its old neighbours would keep pointing to it. It goes in at the
// head, so a walk already under way in that list does not meet it.
void cAllResources::Link(cResourceInstance* item, int32_t section) {
  S_SECTION& s = Sections[static_cast<size_t>(section)];
  item->lpPrev = nullptr;
  item->lpNext = s.lpHead;
  if (s.lpHead) s.lpHead->lpPrev = item;
  s.lpHead = item;
  if (!s.lpTail) s.lpTail = item;
  ++s.iCount;
  item->iSection = section;
}

// Chooses the list from the item's state alone. Growing needs a type from 48 to 77 that is still
// at stage 0 and not stopped; a plant already bitten into counts as static.
void cAllResources::Refile(cResourceInstance* item, bool lying) {
  const int32_t type = item->iDiversity;
  int32_t section = STATIC;
  // A falling item leaves the falling list only once it has landed with a model: one
  // without a model (every loaded item) stays there, landed or not.
  if (IsFallingType(type) && (!item->bOK2Extract || (!item->lpModel && !lying)))
    section = FALLING;
  else if (type >= 48 && type <= 77 && !item->bStopGrowth && item->dwCurrentMesh == 0)
    section = GROWING;
  MoveTo(item, section);
}

// Harmless for an item in no list. The neighbours are joined, or the list's head or tail moved
// where there is none; the item itself is not deleted.
void cAllResources::Unlink(cResourceInstance* item) {
  if (item->iSection < 0) return;
  S_SECTION& s = Sections[static_cast<size_t>(item->iSection)];
  (item->lpPrev ? item->lpPrev->lpNext : s.lpHead) = item->lpNext;
  (item->lpNext ? item->lpNext->lpPrev : s.lpTail) = item->lpPrev;
  item->lpPrev = item->lpNext = nullptr;
  --s.iCount;
  item->iSection = -1;
}

// Takes ownership of the model, which may be null. A falling type waits hidden for UpdateFalling
// to count down its delay; other types can be extracted at once.
cResourceInstance* cAllResources::CreateItem(cResourceObject* model, int32_t zone, int32_t type, int32_t delay) {
  auto* item = new cResourceInstance;
  item->dwResourceZoneListID = zone;
  item->iDiversity = type;
  item->lTimeBeforeUnhide = delay;
  item->lpModel = model;
  ++dwMaxInGameObjectsList;
  // A new item stands on the visible ground where it is filed.
  item->vSavedVector[2] = sol ? sol->GetHauteurVisible(item->vSavedVector[0], item->vSavedVector[1]) : 0.0f;
  Place(item);
  if (IsFallingType(type)) {
    if (model) model->Hide(1);
    Link(item, FALLING);
  } else {
    item->bOK2Extract = 1;
    item->bResourceHide = 0;
    if (model) model->Unhide(1);
    // The same field serves three times: as the delay before a fall, as the growth timer counting
    // up, and as the rot timer counting down. A growing item therefore starts from 0, not from the
    // caller's delay.
    if (type >= 48 && type <= 77) item->lTimeBeforeUnhide = 0;
    Link(item, type >= 48 && type <= 77 ? GROWING : STATIC);
  }
  return item;
}

// Returns the stage, or -1 with nothing changed when it has no prototype. An item without a model
// only notes the stage unless create is set; ShowItemModel builds the model later from that
// number.
int32_t cAllResources::SetMeshStage(cResourceInstance* item, int32_t stage, bool create) {
  const cResourceObject* prototype = GetPrototype(item->iDiversity, stage);
  if (!prototype) return -1;
  if (!item->lpModel && !create) {
    item->dwCurrentMesh = stage;
    return stage;
  }
  float x = item->vSavedVector[0], y = item->vSavedVector[1], z = item->vSavedVector[2] + 0.2f;
  if (item->lpModel) {
    V3E_VECTOR p;
    item->lpModel->GetPosition(&p);
    x = p.x, y = p.y, z = p.z;
  }
  // The copy is made before the old model is deleted, so a failed copy leaves the item intact. The
  // old model's shadow goes with it.
  auto* model = new cResourceObject(*prototype);
  delete item->lpModel;
  item->lpModel = model;
  item->dwCurrentMesh = stage;
  model->Unhide(1);
  model->PlaceOnGround(x, y, z, item->iDiversity);
  model->SetRotationZ(item->fRotationAngle);
  // A copy of these types starts at scale 0 and would stay invisible without the item's own scale.
  if (item->iDiversity >= 48) model->SetScale(item->fCurrentScale);
  return stage;
}

// Takes one point and returns what is left: 0 when it was the last, -1 when the item or its zone
// had nothing to give. Stages are tested before the point goes: with 20 points and three extra
// stages, stage 1 appears at the first extraction, stage 2 at the eleventh (10 left) and stage 3
// at the sixteenth (5 left).
int32_t cAllResources::ExtractPoint(cResourceInstance* item) {
  cZRFoodMaterial* zone = ItemZone(item);
  if (item->iPoints <= 0 || (zone && zone->IsEmpty())) return -1;
  const int32_t stages = GetStageCount(item->iDiversity);
  if (item->dwCurrentMesh == 0) {
    SetMeshStage(item, 1, false);
    item->bStartDeterioration = 1;
  } else if (stages >= 2 && item->iPoints == item->iMaxPoints / 2) {
    SetMeshStage(item, 2, false);
  } else if (stages >= 3 && item->iPoints == item->iMaxPoints / 4) {
    SetMeshStage(item, 3, false);
  }
  --item->iPoints;
  if (zone) zone->RemoveItem(item->iDiversity);
  // Each extraction, by whatever caller, starts a full rot period again.
  if (lpZRList) item->lTimeBeforeUnhide = lpZRList->GetTypeValues(item->iDiversity).RotPeriod;
  if (item->iPoints > 0) return item->iPoints;
  // The emptied item stays in its list, hidden and not extractable; UpdateDeterioration passes
  // over it.
  delete item->lpModel;
  item->lpModel = nullptr;
  item->bResourceHide = 1;
  item->bOK2Extract = 0;
  item->bObjectOnGround = 0;
  return 0;
}

void cAllResources::ShowItemModel(cResourceInstance* item) {
  SetMeshStage(item, item->dwCurrentMesh, true);
  if (!item->lpModel) return;
  // SetMeshStage always shows the model it makes, so hiding must come after it.
  if (item->bResourceHide) item->lpModel->Hide(1);
  // A shadow exists only while its zone is shown: its size is drawn from the views' own
  // stream, so that what the camera shows never moves the item's stream.
  if (!item->bObjectOnGround) item->lpModel->AddShadow(static_cast<uint32_t>(CosmeticRandom.Next()));
}

// The item keeps its own position: every move of the item places its model from it,
// and a model made afresh stands 0.2 above it. Taking the model's height back would
// raise the item by 0.2 each time the camera passes over its zone, so the world would
// follow what the view showed.
void cAllResources::HideItemModel(cResourceInstance* item) {
  if (!item->lpModel) return;
  delete item->lpModel;
  item->lpModel = nullptr;
}

void cAllResources::ClearCarrierMarks() {
  for (S_SECTION& s : Sections)
    for (cResourceInstance* item = s.lpHead; item; item = item->lpNext) item->iGroupCarrierOMId = -1;
}

// Items are deleted without being unlinked, since the whole section is reset afterwards; the next
// pointer must be read before the delete.
void cAllResources::ClearAllItems() {
  for (S_SECTION& s : Sections) {
    for (cResourceInstance* item = s.lpHead; item;) {
      cResourceInstance* next = item->lpNext;
      // The zone forgets the item's slot with it.
      if (cZRFoodMaterial* zone = ItemZone(item)) zone->ForgetItem(item->iSlot);
      delete item;
      item = next;
    }
    s = S_SECTION{};
  }
  dwMaxInGameObjectsList = 0;
  lResourceFallingTimeSynchro = 0;
}

// ---------------------------------------------------------------------------------
// The frame's steps

void cAllResources::Land(cResourceInstance* item, float z) {
  // Changes the item's state but not its list: the caller refiles it. The shadow is dropped
  // because an item on the ground has none, as in ShowItemModel.
  item->vSavedVector[2] = z;
  item->bResourceHide = 0;
  item->bOK2Extract = 1;
  item->bObjectOnGround = 1;
  if (item->lpModel) item->lpModel->DeleteShadow();
}

// Returns true when the item landed in this call. Vertical falls advance by steps of 128 ms, the
// height of drifting items by dt. The ground used here is already 0.5 above the terrain, so over
// terrain at 10 an item comes to rest at 10.7.
bool cAllResources::FallStep(cResourceInstance* item, bool first, int32_t steps, int32_t dt) {
  const cHelix* helix = GetHelixForResourceType(item->iDiversity);
  const float ground = GetGroundHeight(item->vSavedVector[0], item->vSavedVector[1]);
  if (!helix) {
    Land(item, ground + 0.2f);
    Place(item);
    return true;
  }
  const int32_t last = helix->GetNbPoints() - 1;
  // Drawn from the cosmetic stream, so that a shadow's size never shifts the item's own draws.
  const uint32_t draw = static_cast<uint32_t>(CosmeticRandom.Next());
  if (IsVerticalFall(item->iDiversity)) {
    if (first) {
      if (item->lpModel) item->lpModel->AddShadow(draw);
      // The fall starts at point 50 and goes on 5 points a step. On a path of 200 points it
      // reaches the last, 199, after 30 steps, or 3.84 seconds.
      item->iHelixPoint = 50;
    } else {
      item->iHelixPoint += 5 * steps;
    }
    item->iHelixPoint = std::min(item->iHelixPoint, last);
    const S_HELIX_POINT& p = helix->Points[static_cast<size_t>(item->iHelixPoint)];
    // For a vertical fall the path's z is the height above ground; x and y stay as they are.
    item->vSavedVector[2] = ground + p.z;
    if (item->iHelixPoint == last) {
      Land(item, ground + 0.2f);
      Place(item);
      return true;
    }
    // Touching the ground before the last point is a bounce, not a landing: it gives smoke and a
    // sound, and the fall goes on.
    if (!(item->vSavedVector[2] > ground)) {
      CreateSmoke(item->vSavedVector[0], item->vSavedVector[1]);
      if (lpSoundKernel) lpSoundKernel->PlaySound(50, 0);
    }
    Place(item);
    return false;
  }
  if (first) {
    if (item->lpModel) item->lpModel->AddShadow(draw);
    // Starts 50 to 177 above ground, at one of the path's first 64 points. These draws come from
    // the item's own stream, so changing their order or number changes its later draws.
    item->vSavedVector[2] = ground + 50.0f + static_cast<float>(item->RandomModulo(128));
    item->iHelixPoint = item->RandomModulo(64);
    std::copy(item->vSavedVector, item->vSavedVector + 4, item->vHelixStartPosition);
    if (item->iDiversity == 22) item->fRotationAngle -= static_cast<float>(item->RandomModulo(628) / 100);
  } else {
    item->iHelixPoint += 1;
  }
  item->iHelixPoint = std::clamp(item->iHelixPoint, 0, last);
  const S_HELIX_POINT& p = helix->Points[static_cast<size_t>(item->iHelixPoint)];
  // Type 22 sinks straight down at half speed and spins; the others take the path's x and y as
  // offsets from the start, with its rotation. Over 50 ms the first drops 0.96, the others 1.92.
  if (item->iDiversity == 22) {
    item->vSavedVector[0] = item->vHelixStartPosition[0];
    item->vSavedVector[1] = item->vHelixStartPosition[1];
    item->vSavedVector[2] -= PerSecond(19.2f, dt);
  } else {
    item->vSavedVector[0] = item->vHelixStartPosition[0] + p.x;
    item->vSavedVector[1] = item->vHelixStartPosition[1] + p.y;
    item->vSavedVector[2] -= PerSecond(38.4f, dt);
    if (item->lpModel) {
      // Holds the rotation only, with no translation; Place below sets the position.
      V3E_MATRIX m{};
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m.m[r][c] = p.Rows[r][c];
      m.m[3][3] = 1.0f;
      item->lpModel->SetMatrix(&m);
    }
  }
  bool landed = false;
  // The end of the path also lands the item, even if it is still above the ground.
  if (!(item->vSavedVector[2] > ground) || item->iHelixPoint == last) {
    Land(item, ground + 0.2f);
    landed = true;
  }
  Place(item);
  if (item->iDiversity == 22) {
    item->fRotationAngle -= PerSecond(23.561945f, dt);
    if (item->lpModel) item->lpModel->SetRotationZ(item->fRotationAngle);
  }
  return landed;
}

void cAllResources::UpdateFalling(int32_t dt, bool restart) {
  // Whole steps of 128 ms are used and the rest is kept: 100 left over plus a dt of 50 gives one
  // step and leaves 22.
  const int32_t c = dt + lResourceFallingTimeSynchro;
  const int32_t steps = c / 128;
  lResourceFallingTimeSynchro = c % 128;
  UpdateDecorative(dt);
  cResourceInstance* item = Sections[FALLING].lpHead;
  // The count is taken before the walk and the next item before any move, since MoveTo relinks the
  // item into another list.
  for (int32_t n = Sections[FALLING].iCount; n > 0 && item; --n) {
    cResourceInstance* next = item->lpNext;
    // Without a model there is no fall to show: the item lands at once but stays in this list.
    if (!item->lpModel) {
      if (!item->bOK2Extract) {
        Land(item, GetGroundHeight(item->vSavedVector[0], item->vSavedVector[1]) + 0.5f);
        item->lTimeBeforeUnhide = NO_DELAY;
      }
    } else if (item->bOK2Extract) {
      // Landed while it had no model and has been given one since, so it can now leave.
      MoveTo(item, STATIC);
    } else {
      bool first = false;
      // NO_DELAY means the fall has begun. A delay of 100 with a dt of 40 goes to 60, 20, then
      // -20, and the fall starts in that third call, the only one to set first here.
      if (item->lTimeBeforeUnhide != NO_DELAY) {
        item->lTimeBeforeUnhide -= dt;
        if (item->lTimeBeforeUnhide > 0) {
          item = next;
          continue;
        }
        item->lTimeBeforeUnhide = NO_DELAY;
        item->bResourceHide = 0;
        item->lpModel->Unhide(1);
        first = true;
      }
      if (FallStep(item, first || restart, steps, dt)) MoveTo(item, STATIC);
    }
    item = next;
  }
}

void cAllResources::UpdateGrowth(int32_t dt) {
  iGrowthAccumulator += dt;
  // Counts whole ticks of 50 ms and keeps the rest: 120 ms gives 2 ticks and leaves 20.
  const int32_t k = static_cast<int32_t>(static_cast<float>(iGrowthAccumulator) * 0.02f);
  if (k <= 0) return;
  iGrowthAccumulator -= 50 * k;
  const float step = static_cast<float>(k) * fGrowthStepTimePerFrame;
  cResourceInstance* item = Sections[GROWING].lpHead;
  for (int32_t n = Sections[GROWING].iCount; n > 0 && item; --n) {
    cResourceInstance* next = item->lpNext;
    const int32_t type = item->iDiversity;
    const int32_t period = lpZRList ? lpZRList->GetTypeValues(type).GrowthPeriod : 0;
    if (item->bOK2Extract == 1) {
      item->lTimeBeforeUnhide += dt;
      if (item->lTimeBeforeUnhide >= period) {
        item->lTimeBeforeUnhide = 0;
        // Both groups need the same number of ticks, as the factor cancels out. With the defaults
        // of the INI reading, types 68 to 77 gain 0.001 a tick up to 0.1, types 48 to 67 gain
        // 0.0002 up to 0.02: 100 ticks' worth each.
        float limit = 0.0f, increment = 0.0f;
        if (type >= 68 && type <= 77) {
          limit = 10.0f * fGrowthThreshold;
          increment = 10.0f * step;
        } else if (type >= 48 && type <= 67) {
          limit = 2.0f * fGrowthThreshold;
          increment = 2.0f * step;
        }
        if (limit > 0.0f) {
          // A plant already bitten into keeps the size it has and grows no more.
          if (item->dwCurrentMesh != 0) {
            MoveTo(item, STATIC);
          } else {
            item->fCurrentScale += increment;
            if (item->fCurrentScale >= limit) {
              item->fCurrentScale = limit;
              item->bStopGrowth = 1;
              MoveTo(item, STATIC);
            }
            if (item->lpModel) item->lpModel->SetScale(item->fCurrentScale);
          }
        }
      }
    }
    item = next;
  }
}

// Moves falling and growing items to the static list as they are: Land is not called, and flags,
// height and scale stay unchanged.
void cAllResources::StopAllGrowth() {
  for (int32_t s : {FALLING, GROWING}) {
    cResourceInstance* item = Sections[static_cast<size_t>(s)].lpHead;
    for (int32_t n = Sections[static_cast<size_t>(s)].iCount; n > 0 && item; --n) {
      cResourceInstance* next = item->lpNext;
      MoveTo(item, STATIC);
      item = next;
    }
  }
}

void cAllResources::UpdateDeterioration(int32_t dt) {
  const bool autumn = SeasonIndex() == 2;
  cResourceInstance* item = Sections[STATIC].lpHead;
  for (int32_t n = Sections[STATIC].iCount; n > 0 && item; --n) {
    cResourceInstance* next = item->lpNext;
    const int32_t rot = lpZRList ? lpZRList->GetTypeValues(item->iDiversity).RotPeriod : 0;
    // Outside autumn only type 78 rots. The timers of the others stand still and go on from there
    // next autumn.
    if (item->bResourceHide == 1 || (!autumn && item->iDiversity != 78)) {
      item = next;
      continue;
    }
    // The first pass only starts the timer, so a full rot period goes by before the first point is
    // lost.
    if (!item->bStartDeterioration) {
      item->bStartDeterioration = 1;
      item->lTimeBeforeUnhide = rot;
    } else if (item->iPoints > 0) {
      item->lTimeBeforeUnhide -= dt;
      if (item->lTimeBeforeUnhide <= 0) {
        item->lTimeBeforeUnhide = rot;
        if (ExtractPoint(item) == 0) {
          item->bResourceHide = 1;
          if (item->lpModel) item->lpModel->Hide(1);
        }
      }
    }
    item = next;
  }
}

// ---------------------------------------------------------------------------------
// The decorative fall near the camera

void cAllResources::UpdateDecorative(int32_t dt) {
  iDecorativeAccumulator += dt;
  if (iDecorativeAccumulator > 29999) {
    iDecorativeAccumulator = 0;
    MakeDecorativeItem();
  }
  cResourceInstance* item = lpDecorative;
  // A landed decorative item stays where it is until the next one replaces it.
  if (!item || item->bObjectOnGround) return;
  const int32_t c = dt + iDecorativeFallClock;
  const int32_t steps = c / 128;
  iDecorativeFallClock = c % 128;
  // MakeDecorativeItem sets -1 to mark a fall not yet begun; FallStep then sets a real point, so
  // this holds for one call only.
  const bool first = item->iHelixPoint == -1;
  if (FallStep(item, first, steps, dt)) item->bObjectOnGround = 1;
}

void cAllResources::MakeDecorativeItem() {
  if (!lpZRList || !lpCameraSarvek) return;
  for (int32_t i = 0; i < lpZRList->GetNbSlots(); ++i) {
    auto* zone = dynamic_cast<cZRFoodMaterial*>(lpZRList->GetZone(i));
    if (!zone || zone->GetItemCount() == 0) continue;
    // front() needs a zone with items, hence the count test above.
    const cResourceInstance* head = zone->GetItem(zone->ItemSlots().front());
    if (!head || head->iDiversity < 12 || head->iDiversity > 47) continue;
    const float points[5][2] = {{zone->fXMax, zone->fYMax},
                                {zone->fXMax, zone->fYMin},
                                {zone->fXMin, zone->fYMax},
                                {zone->fXMin, zone->fYMin},
                                {zone->fCentreX, zone->fCentreY}};
    if (!std::any_of(std::begin(points), std::end(points),
                     [](const float* p) { return IsPointInView(p[0], p[1], -1); }))
      continue;
    const V3E_VECTOR& target = lpCameraSarvek->Target;
    // From 16 to 1 below the camera's target on each axis: a target at 200 gives 184 to 199.
    const float x = target.x - 16.0f + static_cast<float>(CosmeticRandom.Modulo(16));
    const float y = target.y - 16.0f + static_cast<float>(CosmeticRandom.Modulo(16));
    if (sol && sol->IsInsideSpot(x, y)) continue;
    // Only one decorative item exists at a time; an earlier one, even from this same loop, is
    // freed first.
    delete lpDecorative;
    // Being cosmetic, it makes its draws in FallStep without touching the world's sequence.
    auto* item = new cResourceInstance(true);
    item->dwResourceZoneListID = i;
    item->iDiversity = head->iDiversity;
    item->bStopGrowth = 1;
    item->bResourceHide = 0;
    item->vSavedVector[0] = x, item->vSavedVector[1] = y, item->vSavedVector[2] = target.z;
    item->iHelixPoint = -1;
    if (const cResourceObject* prototype = GetPrototype(item->iDiversity, 0)) {
      item->lpModel = new cResourceObject(*prototype);
      item->lpModel->Unhide(1);
    }
    lpDecorative = item;
    iDecorativeFallClock = 0;
  }
}

// ---------------------------------------------------------------------------------
// The module

void InitPackAllResources() {
  // Closing first frees an earlier manager, and leaves the pointer null if the constructor throws.
  ClosePackAllResources();
  lpAllResources = new cAllResources;
  WriteLog("InitPackAllResources : OK\n");
}

void ClosePackAllResources() {
  delete lpAllResources;
  lpAllResources = nullptr;
}

// The zones are updated even without a manager. When winter starts, falls already under way begin
// again from a new height.
void UpdateAllResources(int ms, bool winterStarted) {
  NoteTrace(winterStarted ? "UpdateAllResources winter" : "UpdateAllResources", ms);
  if (lpZRList) lpZRList->Update(ms);
  cAllResources* r = lpAllResources;
  if (!r) return;
  r->UpdateFalling(ms, winterStarted);
  if (SeasonIndex() == 2)
    r->StopAllGrowth();
  else
    r->UpdateGrowth(ms);
  r->UpdateDeterioration(ms);
}
