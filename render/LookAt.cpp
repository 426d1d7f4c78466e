/*
 * Runs flat effects that face the outdoor camera and slide their texture along a strip of frames.
 * cBaseLookAt reads the strip from the model and moves its u values with time; cLookAt adds the
 * turn to the camera and the placing on the ground. Listed effects and impacts are both kept in
 * linked chains, and the update calls delete an effect as soon as its Update returns true.
 * InitPackLookAtList has to come before effects are added to the global lists.
 */
#include "render/LookAt.h"

#include <cmath>
#include <new>

#include "core/Erreur.h"
#include "core/IniFile.h"
#include "core/MaillonObjet3D.h"
#include "core/Maths.h"
#include "core/Random.h"
#include "core/Trace.h"
#include "render/CacheDMF.h"
#include "render/CameraSarvek.h"

cServiceSlot<IEffectGround> EffectGround("IEffectGround");

cLookAtList* cAcidFireList = nullptr;
cLookAtList* cRainListSplashOnGround = nullptr;
cLookAtList* cRainListSplashOnWater = nullptr;
cLookAtList* lpResourceSmoke = nullptr;

int32_t PROJECTILE_FR = 15;
int32_t SPLASH_FR = 15;
int32_t RESOURCE_SMOKE_FR = 15;

namespace {

constexpr int32_t DEFAULT_FRAME_RATE = 15;

// Every node of the model: the node, its children, then its next siblings.
template <class F>
void ForEachNode(V3E_OBJECT* node, F f) {
  for (; node; node = node->sibling) {
    f(node);
    ForEachNode(node->child, f);
  }
}

// Calls f for each face corner whose uv index is valid. A u shared by several corners is passed
// once per corner, and the order is the same at each walk, which lets BaseU be matched by
// position.
template <class F>
void ForEachFaceU(V3E_OBJECT* root, F f) {
  ForEachNode(root, [&](V3E_OBJECT* node) {
    for (int32_t i = 0; i < node->faceCount; ++i)
      for (int32_t k = 0; k < 3; ++k) {
        const int32_t uv = node->faces[i].uv[k];
        if (uv >= 0 && uv < node->uvCount) f(node->uvs[uv].u);
      }
  });
}

}  // namespace

// ---------------------------------------------------------------------------------
// Texture strips

cBaseLookAt::cBaseLookAt(const char* name) : ObjetSarvek3D(name) { InitTextureAnimation(); }

// iTime and iCurrentFrame are not copied, so the copy plays from its start. BaseU comes from the
// other's table because the other's faces may already be shifted.
cBaseLookAt::cBaseLookAt(const cBaseLookAt& other)
    : ObjetSarvek3D(other),
      BaseU(other.BaseU),
      fInvFrames(other.fInvFrames),
      iNbFrames(other.iNbFrames),
      iFrameRate(other.iFrameRate) {}

void cBaseLookAt::InitTextureAnimation() {
  BaseU.clear();
  ForEachFaceU(lpObject, [&](float& u) { BaseU.push_back(u); });
  iNbFrames = 1;
  const V3E_MATERIAL* first = nullptr;
  ForEachNode(lpObject, [&](V3E_OBJECT* node) {
    if (!first && node->faceCount > 0) first = node->faces[0].material;
  });
  if (first) {
    // The name is read up to its array size in case it has no terminator. A last character of 8
    // gives 8 frames, each 0.125 of u wide; a 0 leaves one frame.
    size_t n = 0;
    while (n < sizeof first->name && first->name[n]) ++n;
    const char last = n > 0 ? first->name[n - 1] : 0;
    if (last >= '1' && last <= '9') iNbFrames = last - '0';
  }
  fInvFrames = 1.0f / static_cast<float>(iNbFrames);
}

bool cBaseLookAt::Animate(int32_t ms, bool loop) {
  if (fInvFrames >= 1.0f) return true;
  iTime += ms;
  // The 64-bit product keeps long times from overflowing. At 15 frames per second, 67 ms is frame
  // 1 and 267 ms is frame 4, the end of a four-frame strip.
  const int32_t frame = static_cast<int32_t>(static_cast<int64_t>(iTime) * iFrameRate / 1000);
  if (frame == iCurrentFrame) return false;
  const int32_t previous = iCurrentFrame;
  iCurrentFrame = frame;
  if (frame >= iNbFrames) {
    if (!loop) return true;
    iCurrentFrame = 0;
    iTime = 0;
  }
  ShiftStrip(previous);
  return false;
}

// Sets each u from its saved value instead of adding to the current one, so shared corners are not
// shifted twice and rounding errors do not build up. Frame 3 of 4 adds 0.75.
void cBaseLookAt::ShiftStrip(int32_t frame) {
  size_t i = 0;
  const float shift = static_cast<float>(frame) * fInvFrames;
  ForEachFaceU(lpObject, [&](float& u) {
    if (i < BaseU.size()) u = BaseU[i++] + shift;
  });
}

// ---------------------------------------------------------------------------------
// Effects facing the camera

void cLookAt::PoseOnGround(float x, float y) {
  const float ground = EffectGround.Installed() ? EffectGround->GetGroundHeight(x, y) : 0.0f;
  SetPosition(x, y, ground + 5.0f);
}

bool cLookAt::Update(int32_t ms, bool loop, bool animate) {
  V3E_VECTOR eye{};
  GetOutdoorCameraEye(&eye);
  // Equal y values would divide by zero, so the effect then keeps its last rotation. atan covers
  // half a circle, so a half turn is added when the eye has the greater y: with equal x, a is 0
  // and the rotation is -PI_F.
  if (fPosY != eye.y) {
    const float a = std::atan((eye.x - fPosX) / (eye.y - fPosY));
    SetRotationZ(fPosY <= eye.y ? -(a + PI_F) : -a);
  }
  return animate ? Animate(ms, loop) : false;
}

// ---------------------------------------------------------------------------------
// Lists

cLookAtList::~cLookAtList() {
  while (lpHead) {
    Node* node = lpHead;
    lpHead = node->next;
    if (!bNoDelete) delete node->effect;
    delete node;
  }
}

void cLookAtList::AjouteElement(cLookAt* effect, float x, float y) {
  // Throws before the list changes, so on failure the effect still belongs to the caller.
  Node* node = new (std::nothrow) Node{nullptr, lpHead, effect};
  if (!node) throw ThrowText("cLookAtList::AjouteElement allocation error");
  if (lpHead) lpHead->prev = node;
  lpHead = node;
  ++iCount;
  effect->PoseOnGround(x, y);
}

// Relinks both neighbours, or the head when the node is first. A caller walking the list has to
// read node->next beforehand.
void cLookAtList::SupprimeElement(Node* node) {
  if (!node) return;
  if (node->prev)
    node->prev->next = node->next;
  else
    lpHead = node->next;
  if (node->next) node->next->prev = node->prev;
  delete node->effect;
  delete node;
  --iCount;
}

void InitPackBaseLookAt() {
  NoteTrace("InitPackBaseLookAt");
  cIniFile ini("LOOKAT.INI", nullptr, 4);
  PROJECTILE_FR = ini.GetInt("LOOKAT", "PROJECTILE_FR", DEFAULT_FRAME_RATE);
  SPLASH_FR = ini.GetInt("LOOKAT", "SPLASH_FR", DEFAULT_FRAME_RATE);
  RESOURCE_SMOKE_FR = ini.GetInt("LOOKAT", "RESOURCE_SMOKE_FR", DEFAULT_FRAME_RATE);
  // A strip cannot play at no speed: such a value plays at the default rate.
  for (int32_t* rate : {&PROJECTILE_FR, &SPLASH_FR, &RESOURCE_SMOKE_FR})
    if (*rate <= 0) *rate = DEFAULT_FRAME_RATE;
}

void InitPackLookAtList() {
  NoteTrace("InitPackLookAtList");
  struct Entry {
    cLookAtList** list;
    const char* error;
  };
  const Entry entries[] = {
      {&cAcidFireList, "InitPackLookAtList : cAcidFireList allocation error"},
      {&cRainListSplashOnGround, "InitPackLookAtList : cRainListSplashOnGround allocation error"},
      {&cRainListSplashOnWater, "InitPackLookAtList : cRainListSplashOnWater allocation error"},
      {&lpResourceSmoke, "InitPackLookAtList : lpResourceSmoke allocation error"},
  };
  for (const Entry& e : entries) {
    delete *e.list;
    *e.list = new (std::nothrow) cLookAtList;
    if (!*e.list) throw ThrowText(e.error);
  }
}

void ClosePackLookAtList() {
  NoteTrace("ClosePackLookAtList");
  for (cLookAtList** list : {&lpResourceSmoke, &cRainListSplashOnWater, &cRainListSplashOnGround, &cAcidFireList}) {
    delete *list;
    *list = nullptr;
  }
}

void UpdateLookAtList(cLookAtList* list, int ms) {
  const char* name = "UpdateLookAtList";
  // The null test is needed because the global pointers are null too when no lists exist, and a
  // null list would match one.
  if (list && list == cAcidFireList)
    name = "UpdateLookAtList cAcidFireList";
  else if (list && list == cRainListSplashOnGround)
    name = "UpdateLookAtList cRainListSplashOnGround";
  else if (list && list == cRainListSplashOnWater)
    name = "UpdateLookAtList cRainListSplashOnWater";
  else if (list && list == lpResourceSmoke)
    name = "UpdateLookAtList lpResourceSmoke";
  NoteTrace(name, ms);
  if (!list) return;
  for (cLookAtList::Node* node = list->lpHead; node;) {
    // Read now, because SupprimeElement frees the node.
    cLookAtList::Node* next = node->next;
    if (node->effect->Update(ms, false, true)) list->SupprimeElement(node);
    node = next;
  }
}

// ---------------------------------------------------------------------------------
// Impacts

namespace {

constexpr int32_t NB_IMPACT_MODELS = 4;
const char* const ImpactModels[NB_IMPACT_MODELS] = {"o3d\\impact\\imp1.o3d", "o3d\\impact\\imp2.o3d",
                                                    "o3d\\impact\\imp3.o3d", "o3d\\impact\\imp4.o3d"};

// A little off the point, inside the map: -50 at the least, and short of the far
// edge.
float ImpactCoordinate(float v) {
  // For a draw of 0 to 99 the offset is a whole number from -2 to 1.
  v += static_cast<float>(GetRandomModulo(100) / 25 - 2);
  if (v < -50.0f) v = -50.0f;
  const int32_t blocks = EffectGround.Installed() ? EffectGround->GetMapBlocks() : 0;
  // Ten blocks give an edge of 950, and 950 or more becomes 949.9. With no ground installed,
  // blocks is 0 and there is no upper limit.
  const float edge = static_cast<float>(blocks * 100 - 50);
  if (blocks > 0 && v >= edge) v = edge - 0.1f;
  return v;
}

}  // namespace

T_MAILLON_OBJET3D<cLookAt>* ImpactBuckets[NB_IMPACT_MODELS] = {};

Impact::Impact(float x, float y) {
  const int32_t model = GetRandomModulo(NB_IMPACT_MODELS);
  T_MAILLON_OBJET3D<cLookAt>*& bucket = ImpactBuckets[model];
  // A running impact of the same model is copied; the model is asked for by name only when its
  // bucket is empty.
  cLookAt* effect = bucket ? new cLookAt(*bucket->lpObjet) : new cLookAt(ImpactModels[model]);
  CacheTexture_AddObject(effect);
  auto* link = new T_MAILLON_OBJET3D<cLookAt>;
  link->lpObjet = effect;
  link->next = bucket;
  if (bucket) bucket->prev = link;
  bucket = link;
  // Separate statements fix the order of the random draws: model, x, then y.
  const float px = ImpactCoordinate(x);
  const float py = ImpactCoordinate(y);
  effect->PoseOnGround(px, py);
}

void UpdateImpacts(int ms) {
  NoteTrace("UpdateImpacts", ms);
  // bucket is a reference, so removing the first link moves the global chain head.
  for (T_MAILLON_OBJET3D<cLookAt>*& bucket : ImpactBuckets) {
    for (T_MAILLON_OBJET3D<cLookAt>* link = bucket; link;) {
      T_MAILLON_OBJET3D<cLookAt>* next = link->next;
      if (link->lpObjet->Update(ms, false, true)) {
        if (link->prev)
          link->prev->next = next;
        else
          bucket = next;
        if (next) next->prev = link->prev;
        link->ReleaseObjet();
        delete link;
      }
      link = next;
    }
  }
}

void CloseImpact() {
  NoteTrace("CloseImpact");
  for (T_MAILLON_OBJET3D<cLookAt>*& bucket : ImpactBuckets) {
    while (bucket) {
      T_MAILLON_OBJET3D<cLookAt>* next = bucket->next;
      bucket->ReleaseObjet();
      delete bucket;
      bucket = next;
    }
  }
}

int32_t CountImpacts() {
  int32_t n = 0;
  for (T_MAILLON_OBJET3D<cLookAt>* bucket : ImpactBuckets)
    for (T_MAILLON_OBJET3D<cLookAt>* link = bucket; link; link = link->next) ++n;
  return n;
}
