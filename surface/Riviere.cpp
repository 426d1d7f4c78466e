#include "surface/Riviere.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/IniFile.h"
#include "core/Trace.h"
#include "platform/display/V3a.h"
#include "render/ObjetSarvek3D.h"
#include "render/S3DEngine.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"

Riviere* codage_riviere = nullptr;

namespace {

const float kTwoPi = 6.28318530718f;

// The first node of a model that holds a mesh.
V3E_OBJECT* MeshNode(V3E_OBJECT* node) {
  for (; node; node = V3e_Object_Get_Next(node)) {
    if (V3e_Object_Get_Vertex_Count(node) > 0) return node;
    if (V3E_OBJECT* inside = MeshNode(V3e_Object_Get_First_Child(node))) return inside;
  }
  return nullptr;
}

V3E_OBJECT* MeshOf(ObjetSarvek3D* object) {
  if (!object || !object->lpObject) return nullptr;
  if (V3e_Object_Get_Vertex_Count(object->lpObject) > 0) return object->lpObject;
  return MeshNode(V3e_Object_Get_First_Child(object->lpObject));
}

int32_t CellLevel(int32_t column, int32_t row) {
  const Niveau* grid = sol ? sol->GetCodageTerrain() : lpCodageNiveau;
  const NiveauCell* cell = grid ? grid->GetCell(column, row) : nullptr;
  return cell ? cell->level : 0;
}

// One pixel's channels and back, in the texture's format.
struct Channels {
  int r, g, b;
};
Channels Split(uint16_t p, bool five) {
  if (five) return {(p >> 10) & 31, (p >> 5) & 31, p & 31};
  return {p >> 11, (p >> 5) & 63, p & 31};
}
uint16_t Join(Channels c, bool five) {
  if (five) return static_cast<uint16_t>((c.r << 10) | (c.g << 5) | c.b);
  return static_cast<uint16_t>((c.r << 11) | (c.g << 5) | c.b);
}

}  // namespace

Riviere::Riviere() {
  cIniFile zedi("ZEDI.INI", nullptr, 0);
  iFadeTo = zedi.GetInt("RiviereDetails", "FadeTo", 1);
  lpModel = new ObjetSarvek3D(".\\O3D\\5_5.O3D");
  V3E_MAP* map = nullptr;
  lpTexture = lpModel->GetTexturePixels(&map);
  lpTextureMap = map;
  if (map) {
    iTextureWidth = map->width;
    iTextureHeight = map->height;
  }
  iTextureFormat = V3e_Get_Kernel_Depth() == 15 ? 15 : 16;
  // The water material's engine parameter of 60 has no counterpart in this engine's
  // material record, which nothing here reads beyond colour and map.
  // The master copy is never drawn itself.
  lpModel->bNeverCulled = 1;
  lpModel->Hide(1);
}

Riviere::~Riviere() {
  while (lpTiles) RemoveTile(lpTiles);
  delete lpModel;
}

MaillonObjet3D* Riviere::AddTile(int32_t column, int32_t row) {
  ObjetSarvek3D* tile = new ObjetSarvek3D(*lpModel);
  tile->Unhide(1);
  tile->bNeverCulled = 0;
  MaillonObjet3D* link = new MaillonObjet3D;
  link->lpObjet = tile;
  link->next = lpTiles;
  if (lpTiles) lpTiles->prev = link;
  lpTiles = link;
  ++iNbTiles;
  tile->SetPosition(static_cast<float>(column * 100), static_cast<float>(row * 100),
                    TileHeight(CellLevel(column, row)));
  return link;
}

void Riviere::RemoveTile(MaillonObjet3D* tile) {
  if (!tile) return;
  if (tile->prev)
    tile->prev->next = tile->next;
  else if (lpTiles == tile)
    lpTiles = tile->next;
  if (tile->next) tile->next->prev = tile->prev;
  tile->ReleaseObjet();
  delete tile;
  --iNbTiles;
}

void Riviere::SetLevel(float target) {
  if (!bCanChangeRiverLevel) return;
  fTarget = std::clamp(target, MIN_TARGET, MAX_TARGET);
}

void Riviere::RaiseLevel(float amount) { SetLevel(fTarget + amount); }

void Riviere::LowerLevel(float amount) { SetLevel(fTarget - amount); }

void Riviere::UpdateLevel() {
  if (fTarget == fLevel) return;
  const float level = fLevel + (fTarget - fLevel) * 0.03125f;
  for (MaillonObjet3D* t = lpTiles; t; t = t->next) {
    ObjetSarvek3D* o = t->lpObjet;
    const int32_t column = (static_cast<int32_t>(o->fPosX) + 50) / 100;
    const int32_t row = (static_cast<int32_t>(o->fPosY) + 50) / 100;
    o->SetPosition(o->fPosX, o->fPosY, static_cast<float>(CellLevel(column, row) * 30 - 30) + level);
  }
  fLevel = level;
}

void UpdateRiviere(Riviere* river) {
  NoteTrace("UpdateRiviere");
  if (river) river->UpdateLevel();
}

void Riviere::AnimateTexture(Riviere* river, int ms) {
  NoteTrace("Riviere::AnimateTexture", ms);
  if (river) river->Animate(ms);
}

int32_t Riviere::NextWavePhase(int32_t phase) {
  static_assert(WAVE_REWIND % WAVE_PERIOD == 0 && WAVE_PERIOD % 128 == 0);
  if (phase > INT32_MAX - PHASE_STEP) phase -= WAVE_REWIND;
  return phase + PHASE_STEP;
}

void Riviere::Animate(int ms) {
  iTimer += ms;
  while (iTimer > STEP_MS) {
    iWavePhase = NextWavePhase(iWavePhase);
    iTexturePhase += PHASE_STEP;
    if (iTexturePhase > TEXTURE_CYCLE - 1) iTexturePhase -= TEXTURE_CYCLE;
    iTimer -= STEP_MS;
  }
  if (fLevel <= STILL_LEVEL) return;
  if (lpTiles && lpTexture) {
    const float amplitude = std::clamp(fLevel * 0.25f, 0.2f, 2.0f);
    // The water's texture is only looked at; its waves are kept, as the blocks' shapes.
    if (iFadeTo != 0 && !IsDisplayUnwatched()) CrossFade();
    Ripple(amplitude);
  }
  // The sway of the water blocks' sunken vertices is only seen: they lie under the
  // water's own surface (which the waves above keep), and nothing of the game reads a
  // block's vertices but the picture and the anthill view's picking, whose rays meet the
  // anthills far from the surface's blocks.
  if (!IsDisplayUnwatched()) Wobble();
}

void Riviere::CheckFadeSources() {
  const size_t span = 3 * FRAME_SIDE, side = FRAME_SIDE;
  bool same = FadeSources.size() == span * side && iFadeFormat == iTextureFormat;
  for (size_t y = 0; same && y < side; ++y)
    same = std::memcmp(lpTexture + y * static_cast<size_t>(iTextureWidth) + side, &FadeSources[y * span],
                       span * sizeof(uint16_t)) == 0;
  if (same) return;
  FadeSources.resize(span * side);
  for (size_t y = 0; y < side; ++y)
    std::memcpy(&FadeSources[y * span], lpTexture + y * static_cast<size_t>(iTextureWidth) + side,
                span * sizeof(uint16_t));
  iFadeFormat = iTextureFormat;
  FadeBlends.assign(TEXTURE_CYCLE / PHASE_STEP * side * side, 0);
  FadeMade.assign(TEXTURE_CYCLE / PHASE_STEP, 0);
}

// The visible frame blends two of the three source frames beside it.
void Riviere::CrossFade() {
  if (iTextureWidth < TEXTURE_WIDTH || iTextureHeight < FRAME_SIDE) return;
  const bool five = iTextureFormat == 15;
  const int s = iTexturePhase / 256, w = iTexturePhase % 256;
  const int from = FRAME_SIDE * (1 + s), to = FRAME_SIDE * (1 + (s + 1) % 3);
  // A phase of the steps' cycle has its blend kept.
  const bool kept = iTexturePhase >= 0 && iTexturePhase < TEXTURE_CYCLE && iTexturePhase % PHASE_STEP == 0;
  const size_t side = FRAME_SIDE, row = sizeof(uint16_t) * side;
  uint16_t* blend = nullptr;
  if (kept) {
    CheckFadeSources();
    const size_t index = static_cast<size_t>(iTexturePhase / PHASE_STEP);
    blend = &FadeBlends[index * side * side];
    if (FadeMade[index]) {
      for (size_t y = 0; y < side; ++y)
        std::memcpy(lpTexture + y * static_cast<size_t>(iTextureWidth), blend + y * side, row);
      blend = nullptr;
    } else {
      FadeMade[index] = 1;
    }
  }
  if (!kept || blend) {
    for (int y = 0; y < FRAME_SIDE; ++y) {
      uint16_t* line = lpTexture + static_cast<size_t>(y) * static_cast<size_t>(iTextureWidth);
      for (int x = 0; x < FRAME_SIDE; ++x) {
        const Channels a = Split(line[from + x], five), b = Split(line[to + x], five);
        line[x] = Join({a.r + (b.r - a.r) * w / 256, a.g + (b.g - a.g) * w / 256, a.b + (b.b - a.b) * w / 256}, five);
      }
      if (blend) std::memcpy(blend + static_cast<size_t>(y) * side, line, row);
    }
  }
  if (lpModel && lpModel->lpObject && lpTextureMap) V3e_Map_Update(lpModel->lpObject->scene, lpTextureMap, 0);
}

// The wave phase enters the sine modulo its period, so that a long game rises no
// float rounding.
void Riviere::Ripple(float amplitude) {
  const int phase = iWavePhase % 1024;
  // A vertex's height depends only on its place in the rows of five.
  float heights[5];
  for (int k = 0; k < 5; ++k)
    heights[k] = amplitude * std::sin((static_cast<float>(phase) + 170.66f * static_cast<float>(k)) * kTwoPi / 1024.0f);
  for (MaillonObjet3D* t = lpTiles; t; t = t->next) {
    V3E_OBJECT* mesh = MeshOf(t->lpObjet);
    if (!mesh) continue;
    V3E_VECTOR* v = V3e_Object_Get_Vertices(mesh);
    const int n = V3e_Object_Get_Vertex_Count(mesh);
    for (int i = 0, k = 0; i < n; ++i, k = k == 4 ? 0 : k + 1) v[i].z = heights[k];
  }
}

// The underwater vertices of the water blocks sway; the shifts add up step after step.
void Riviere::Wobble() {
  if (!sol) return;
  const int phase = iWavePhase % 128;
  const float below = fLevel - 30.0f + 5.0f;
  float shifts[5];
  for (int k = 0; k < 5; ++k)
    shifts[k] = std::cos((21.66f * static_cast<float>(k) + static_cast<float>(phase) - 8.0f) * kTwoPi / 128.0f) *
                0.3535f * 0.5f;
  for (TerrainSlot* slot = sol->GetFirstSlot(); slot; slot = sol->GetNextSlot()) {
    const int kind = slot->lpBlock->Cell.kind;
    if (!IsWaterKind(kind) && !IsFlowingWaterKind(kind)) continue;
    V3E_OBJECT* mesh = MeshOf(slot->lpBlock->lpObjet);
    if (!mesh) continue;
    V3E_VECTOR* v = V3e_Object_Get_Vertices(mesh);
    const int n = V3e_Object_Get_Vertex_Count(mesh);
    // One walk through the vertices, each shifted by the amount of its place in the
    // rows of five.
    for (int i = 0, k = 0; i < n; ++i, k = k == 4 ? 0 : k + 1) {
      const int lx = static_cast<int>(v[i].x), ly = static_cast<int>(v[i].y);
      if (lx > -40 && lx < 40 && ly > -40 && ly < 40 && v[i].z < below) {
        v[i].x -= shifts[k];
        v[i].y += shifts[k];
        v[i].z += shifts[k];
      }
    }
  }
}

void InitPackRiviere(Riviere& river) { codage_riviere = &river; }

void ClosePackRiviere() { codage_riviere = nullptr; }
