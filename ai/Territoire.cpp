/*
 * Builds and refreshes a camp's territory grid. The constructor sizes it from iTailleNiveau and
 * marks the first disc, unless a save is being loaded; after that Update gathers elapsed time and
 * calls Recompute, which draws the owned zones and their corridors into mask, moves each cell's
 * strength one point accordingly and lays the disc on top. The settings, TailleTerritoire and
 * NbBlocs are globals shared by all territories, so handling one camp overwrites the count left by
 * another.
 */
#include "ai/Territoire.h"

#include <algorithm>
#include <cmath>

#include "ai/Observator.h"
#include "anthill/Anthill.h"
#include "core/IniFile.h"
#include "core/Trace.h"
#include "save/SaveLoad.h"
#include "surface/Niveau.h"
#include "world/CampCivilized.h"
#include "world/TheCamps.h"

int32_t iRayon = 5;
int32_t iSecurityZone = 2;
int32_t dt_update_territoire = 3000;
int32_t TailleTerritoire = 0;
int32_t NbBlocs = 0;

namespace {
// While this is set, a new territory keeps the globals as they stand, including values a loaded
// save has put there.
bool bIniRead = false;

void ReadIni() {
  cIniFile ini("TERRITOIRE.INI", nullptr, 8);
  // A ray below one cell would leave the anthill outside its own territory; the disc
  // squares it. The values held are those a save gives back.
  iRayon = ini.GetIntWithin("GENERAL", "SecurityRay", 5, 1, cTerritoire::MAX_SECURITY_RAY);
  iSecurityZone = ini.GetIntWithin("GENERAL", "SecurityZone", 2, 0, cTerritoire::MAX_SECURITY_ZONE);
  // The accumulator loses dt_update_territoire at each recomputation: a period below 1 ms would
  // let it grow without end.
  dt_update_territoire = ini.GetIntWithin("GENERAL", "UpdateDt", 3000, 1, INT32_MAX);
  bIniRead = true;
}
}  // namespace

void ResetTerritoireIni() { bIniRead = false; }

cTerritoire::cTerritoire(int32_t camp) : iCamp(camp) {
  if (!bIniRead) ReadIni();
  N = std::clamp<int32_t>(iTailleNiveau, 0, Niveau::MAX_SIZE);
  TailleTerritoire = N;
  // The grid is made even when a save is being loaded, since the load fills these cells in place
  // and does not resize them.
  world.assign(static_cast<size_t>(N) * N, BlockTerritoire{});
  mask.assign(world.size(), 0);
  NbBlocs = N * N;
  if (!IsLoadingSavedGame()) MarkAnthillCircle();
}

cTerritoire::~cTerritoire() = default;

BlockTerritoire* cTerritoire::GetBlock(int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= N || y >= N) return nullptr;
  return &world[static_cast<size_t>(x + y * N)];
}

bool cTerritoire::IsInside(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= N || y >= N) return false;
  return world[static_cast<size_t>(x + y * N)].inside != 0;
}

bool cTerritoire::AnthillCell(int32_t* ax, int32_t* ay) const {
  const C_CAMP_CIVILIZED* camp = lpTheCamps ? lpTheCamps->GetCivilizedCamp(iCamp) : nullptr;
  const C_AH_ANTHILL* anthill = camp ? camp->GetAnthill() : nullptr;
  if (!anthill) return false;
  *ax = anthill->iMapX, *ay = anthill->iMapY;
  return true;
}

// Only a cell not yet inside adds to NbBlocs, so the caller must have set the count and the flags
// first. When recomputing, strength falls with the squared distance: with a ray of 5, k is 4, the
// anthill's cell gets 100 and a cell 3 away gets 4 * (25 - 9) = 64. A higher strength already
// there is kept.
void cTerritoire::MarkDisc(int32_t ax, int32_t ay, bool recomputing) {
  const int32_t r2 = iRayon * iRayon;
  const float k = 100.0f / static_cast<float>(r2);
  for (int32_t y = std::max(0, ay - iRayon); y <= std::min(N - 1, ay + iRayon); ++y)
    for (int32_t x = std::max(0, ax - iRayon); x <= std::min(N - 1, ax + iRayon); ++x) {
      const int32_t d2 = (x - ax) * (x - ax) + (y - ay) * (y - ay);
      // The rim is left out: with a ray of 5, the cell exactly 5 away stays unmarked.
      if (d2 >= r2) continue;
      BlockTerritoire& block = world[static_cast<size_t>(x + y * N)];
      if (!block.inside) ++NbBlocs;
      block.inside = 1;
      if (recomputing)
        block.strength = std::max(block.strength, static_cast<int32_t>(k * static_cast<float>(r2 - d2)));
      else
        block.strength = 2;
    }
}

void cTerritoire::MarkAnthillCircle() {
  NbBlocs = 0;
  // Strength 1 outside the disc falls to 0 at the first recomputation unless a zone covers the
  // cell.
  for (BlockTerritoire& block : world) block.inside = 0, block.strength = 1;
  int32_t ax, ay;
  if (AnthillCell(&ax, &ay)) MarkDisc(ax, ay, false);
}

// The period must be exceeded, not just reached, and the excess is carried over: at 3000 ms
// nothing happens, at 3010 ms it recomputes and keeps 10. One call recomputes at most once,
// however long ms is.
bool cTerritoire::Update(int ms) {
  NoteTrace("cTerritoire::Update", ms);
  dt_courant += ms;
  if (dt_courant <= dt_update_territoire) return false;
  Recompute();
  dt_courant -= dt_update_territoire;
  return true;
}

// Without an anthill it returns before anything is changed, so the grid, the distances and NbBlocs
// stay as they were.
void cTerritoire::Recompute() {
  int32_t ax = 0, ay = 0;
  const bool hasAnthill = AnthillCell(&ax, &ay);
  std::vector<S_AI_RESOURCE_ZONE> owned;
  const C_CAMP_CIVILIZED* camp = lpTheCamps ? lpTheCamps->GetCivilizedCamp(iCamp) : nullptr;
  if (hasAnthill && camp && camp->IA_Observator) {
    const C_AH_IA_OBSERVATOR* observer = camp->IA_Observator;
    for (int32_t i = 0; i < observer->iNbRankedZones; ++i) {
      S_AI_RESOURCE_ZONE zone;
      if (GetResourceZone(observer->RankedZones[i].zone, &zone) && zone.owner == iCamp) owned.push_back(zone);
    }
  }
  // A camp without an anthill has no territory to hold.
  if (!hasAnthill) return;
  Recompute(owned, ax, ay);
}

void cTerritoire::Recompute(const std::vector<S_AI_RESOURCE_ZONE>& ownedZones, int32_t ax, int32_t ay) {
  fMaxDistance = 0.0f;
  iMaxBlockDistance = 0;
  std::fill(mask.begin(), mask.end(), 0);
  auto mark = [&](int32_t x, int32_t y) {
    if (x >= 0 && y >= 0 && x < N && y < N) mask[static_cast<size_t>(x + y * N)] = 1;
  };

  for (const S_AI_RESOURCE_ZONE& zone : ownedZones) {
    // Zone coordinates count 100 to a cell; from here on everything is in cells.
    const float zx = zone.centreX * 0.01f, zy = zone.centreY * 0.01f;
    const float dx = static_cast<float>(ax) - zx, dy = static_cast<float>(ay) - zy;
    const float d = std::sqrt(dx * dx + dy * dy);
    // Half the square's side: a zone 600 by 400 with a margin of 2 gives 3 + 2 = 5. The longer
    // side is used for both axes.
    const float h =
        std::max(zone.fXMax - zone.fXMin, zone.fYMax - zone.fYMin) * 0.5f * 0.01f + static_cast<float>(iSecurityZone);
    // Float values that do not fit an int make the casts below undefined, so such a zone is
    // skipped before it can affect the distances.
    if (!std::isfinite(d) || !std::isfinite(h) || std::fabs(zx) > 1e6f || std::fabs(zy) > 1e6f || h > 1e6f) continue;
    fMaxDistance = std::max(fMaxDistance, d);
    iMaxBlockDistance = std::max(iMaxBlockDistance, static_cast<int32_t>(d + 2.0f * h));

    auto markSquare = [&](float cx, float cy) {
      const int32_t x0 = std::max(0, static_cast<int32_t>(cx - h)), x1 = std::min(N - 1, static_cast<int32_t>(cx + h));
      const int32_t y0 = std::max(0, static_cast<int32_t>(cy - h)), y1 = std::min(N - 1, static_cast<int32_t>(cy + h));
      for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x) mark(x, y);
    };
    markSquare(zx, zy);
    // A zone on the anthill's own cell has no way to go.
    if (d <= 0.0f) continue;

    const float ux = dx / d, uy = dy / d;
    float cx = zx, cy = zy;
    // The square moves a cell length at a time: at most the distance plus one step.
    for (int32_t step = 0; step <= static_cast<int32_t>(d) + 1; ++step) {
      // Passing the anthill on either axis ends the corridor. An axis with no movement never
      // counts as passed.
      const bool passedX = (ux > 0.0f && cx > static_cast<float>(ax)) || (ux < 0.0f && cx < static_cast<float>(ax));
      const bool passedY = (uy > 0.0f && cy > static_cast<float>(ay)) || (uy < 0.0f && cy < static_cast<float>(ay));
      if (passedX || passedY) break;
      cx += ux, cy += uy;
      // The column at the leading x edge and the row at the leading y edge.
      const int32_t edgeX = static_cast<int32_t>(ux >= 0.0f ? cx + h : cx - h);
      // Drawing just the two leading edges is enough, because the previous positions have already
      // filled the rest of the square.
      const int32_t edgeY = static_cast<int32_t>(uy >= 0.0f ? cy + h : cy - h);
      const int32_t y0 = std::max(0, static_cast<int32_t>(cy - h)), y1 = std::min(N - 1, static_cast<int32_t>(cy + h));
      const int32_t x0 = std::max(0, static_cast<int32_t>(cx - h)), x1 = std::min(N - 1, static_cast<int32_t>(cx + h));
      for (int32_t y = y0; y <= y1; ++y) mark(edgeX, y);
      for (int32_t x = x0; x <= x1; ++x) mark(x, edgeY);
    }
  }

  NbBlocs = 0;
  for (size_t i = 0; i < world.size(); ++i) {
    BlockTerritoire& block = world[i];
    // One point per recomputation: a cell left at strength 100 stays inside for 99 more passes and
    // drops out at the hundredth, while a newly covered cell enters at once with 1.
    block.strength = std::min(block.strength + (mask[i] ? 1 : -1), 100);
    if (block.strength > 0) {
      block.inside = 1, ++NbBlocs;
    } else {
      block.inside = 0, block.strength = 0;
    }
  }
  // The disc comes last, so the decay above cannot take the anthill's surroundings out of the
  // territory.
  MarkDisc(ax, ay, true);
  iMaxBlockDistance = std::max(iMaxBlockDistance, 2 * iRayon);
}
