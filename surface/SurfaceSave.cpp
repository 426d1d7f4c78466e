#include "surface/SurfaceSave.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Chronos.h"
#include "core/Erreur.h"
#include "core/Maths.h"
#include "core/Random.h"
#include "render/Lumiere.h"
#include "render/ObjetSarvek3D.h"
#include "render/S3DEngine.h"
#include "save/SaveLoad.h"
#include "surface/AllResources.h"
#include "surface/Meteo.h"
#include "surface/Niveau.h"
#include "surface/Riviere.h"
#include "surface/Seasons.h"
#include "surface/Terrain.h"
#include "surface/ZRList.h"
#include "surface/ZoneRessource.h"
#include "world/GroupOfPets.h"
#include "world/IconizedObject.h"
#include "world/ObjetMonde.h"

cServiceSlot<ISurfaceSaveInterface> SurfaceSaveInterface("surface save interface");

namespace {

bool Flag(uint8_t value) { return value <= 1; }

void GiveItemBackToCarrier(cResourceInstance* item, int32_t carrier) {
  if (carrier < 0 || carrier >= NB_WORLD_IDS) return;
  if (auto* pets = dynamic_cast<GroupOfPets*>(GetGroupFromWorldId(carrier))) pets->lpItemNode = item;
}

// Every grazing group whose save named the slot of the item it feeds on gets that item
// of its food zone back: several groups may feed on one item, which names one carrier.
void GiveItemsBackToGrazers(const cZRList& list) {
  for (int32_t id = 0; id < NB_WORLD_IDS; ++id) {
    auto* pets = dynamic_cast<GroupOfPets*>(GetGroupFromWorldId(id));
    if (!pets || pets->iReserved0 <= 0) continue;
    const auto* zone = dynamic_cast<const cZRFoodMaterial*>(list.GetZone(pets->iFoodZone));
    pets->lpItemNode = zone ? zone->GetItem(pets->iReserved0 - 1) : nullptr;
  }
}

// A run of a saved record: fields put at their byte offsets, little-endian, the
// words between them zeros.
class cImage {
 public:
  explicit cImage(size_t size) : Bytes(size, 0) {}
  void Put(size_t at, int32_t value) {
    for (int i = 0; i < 4; ++i) Bytes[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
  }
  void PutF(size_t at, float value) { Put(at, std::bit_cast<int32_t>(value)); }
  void PutB(size_t at, uint8_t value) { Bytes[at] = value; }
  int32_t I(size_t at) const {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Bytes[at + i]) << (8 * i);
    return static_cast<int32_t>(v);
  }
  float F(size_t at) const { return std::bit_cast<float>(I(at)); }
  uint8_t B(size_t at) const { return Bytes[at]; }
  bool Finite(size_t at, int n) const {
    for (int i = 0; i < n; ++i)
      if (!std::isfinite(F(at + 4 * static_cast<size_t>(i)))) return false;
    return true;
  }
  int Move(C_SAVELOAD& s) { return s.Scratch(Bytes.data(), static_cast<int>(Bytes.size())); }
  std::vector<uint8_t> Bytes;
};

// Keeps the game's random state across making an object while loading: the saved
// game's draws were restored before, and a load must not spend any of them.
class cKeepDraws {
 public:
  cKeepDraws() : iCursor(RandomTable ? RandomTable->Cursor : 0), iNext(C_SELFRANDOM::iOuOnEnEst) {}
  ~cKeepDraws() {
    if (RandomTable) RandomTable->Cursor = iCursor;
    C_SELFRANDOM::iOuOnEnEst = iNext;
  }
  cKeepDraws(const cKeepDraws&) = delete;
  cKeepDraws& operator=(const cKeepDraws&) = delete;

 private:
  int32_t iCursor;
  int32_t iNext;
};

bool Failed(C_FILE_CHUNKED* stream) { return stream->Failed(); }

// ---------------------------------------------------------------------------------
// The calendar's runs

cImage SeasonTables(const cSeasons& c) {
  cImage t(120);
  for (int s = 0; s < cSeasons::NB_SEASONS; ++s) {
    for (int k = 0; k < 4; ++k) {
      t.Put(16 * s + 4 * k, c.Temperature[s][k]);
      t.Put(48 + 16 * s + 4 * k, c.Hydrometry[s][k]);
    }
    t.Put(96 + 4 * s, c.RainMaxTime[s]);
    t.Put(108 + 4 * s, c.StormMaxTime[s]);
  }
  return t;
}

cImage SeasonCalendar(const cSeasons& c) {
  cImage t(SEASONS_CALENDAR_SIZE);
  const int32_t words[] = {c.iYearCount,      c.iSeason,     c.iDay,           c.iNbDayPerSeason, c.iDayDuration,
                           c.iSeasonDuration, c.iDayTime,    c.iYearTimeLeft,  c.iTemperature,    c.iHydrometry,
                           c.iRainScore,      c.iStormScore, c.iRainThreshold, c.iStormThreshold};
  for (size_t i = 0; i < std::size(words); ++i) t.Put(4 + 4 * i, words[i]);
  t.PutB(60, c.bWinterPending);
  return t;
}

// Whether the strip's saved rectangles fit the frame the running control shows.
bool StripFits(const int32_t read[2][6], const int32_t kept[2][6]) {
  const int32_t width = std::max(kept[0][2], kept[1][2]), height = std::max(kept[0][3], kept[1][3]);
  for (int r = 0; r < 2; ++r) {
    const int32_t* p = read[r];
    if (!Within(p[0], 0, p[2]) || !Within(p[2], p[0], width) || !Within(p[1], 0, p[3]) || !Within(p[3], p[1], height))
      return false;
    if (!Within(p[4], -(1 << 20), 1 << 20)) return false;
  }
  return true;
}

// The box a mission script keeps free of fog, after the minimap: its flag, then its
// corners. A save made before they went ends with the minimap, and its game loads
// with no box, as it did.
int SaveLoadNoFogBox(C_SAVELOAD& s, C_FILE_CHUNKED* stream) {
  int32_t flag = sol ? sol->bNoFog : 0;
  float box[4] = {};
  if (sol) std::copy(sol->NoFogBox, sol->NoFogBox + 4, box);
  if (s.IsSaving()) return s.Scratch(&flag, 4) + s.Scratch(box, sizeof box);
  if (stream->Failed() || stream->BytesLeftInChunk() == 0) return 0;
  s.Scratch(&flag, 4);
  s.Scratch(box, sizeof box);
  if (stream->Failed()) return 0;
  // The script's own bound on a point.
  const bool corners = std::all_of(box, box + 4, [](float v) { return std::fabs(v) <= 1.0e7f; });
  if (!Within(flag, 0, 1) || !corners) {
    s.Refuse("Probleme: zone sans brouillard invalide: " + std::to_string(flag) + "\n");
    return 0;
  }
  if (sol) {
    s.Remember(&sol->bNoFog, sizeof sol->bNoFog);
    s.Remember(sol->NoFogBox, sizeof sol->NoFogBox);
    sol->bNoFog = static_cast<uint8_t>(flag);
    std::copy(box, box + 4, sol->NoFogBox);
  }
  return 0;
}

}  // namespace

// ---------------------------------------------------------------------------------
// The fog of war

int Niveau__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  Niveau* level = object ? static_cast<Niveau*>(object) : lpCodageNiveau;
  const int64_t side = level ? level->iSize : 0;
  const size_t bitmap = static_cast<size_t>((side * side + 7) / 8);
  int32_t square = static_cast<int32_t>(side * side);
  int bytes = s.Scratch(&square, 4);
  if (s.IsLoading()) {
    if (Failed(stream)) return 0;
    // Without a level the body of any level is read, checked and kept nowhere.
    const int64_t savedSide = std::llround(std::sqrt(static_cast<double>(std::max(square, 0))));
    const bool fits =
        level ? square == side * side && level->UnknownArea.size() == bitmap && level->OldUnknownArea.size() == bitmap
              : savedSide * savedSide == square && savedSide <= Niveau::MAX_SIZE;
    if (!fits) {
      s.Refuse("Probleme: brouillard de guerre sauve pour " + std::to_string(square) + " cases, le niveau en a " +
               std::to_string(side * side) + "\n");
      return 0;
    }
    if (!level) {
      std::vector<uint8_t> bits(static_cast<size_t>((int64_t{square} + 7) / 8) * 2);
      s.Scratch(bits.data(), static_cast<int>(bits.size()));
    }
  }
  if (level) {
    bytes += s.Raw(level->UnknownArea.data(), static_cast<int>(bitmap));
    bytes += s.Raw(level->OldUnknownArea.data(), static_cast<int>(bitmap));
  }
  if (SurfaceSaveInterface.IsInstalled()) bytes += SurfaceSaveInterface->SaveLoadMinimap(stream);
  return bytes + SaveLoadNoFogBox(s, stream);
}

// ---------------------------------------------------------------------------------
// The river

int Riviere__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  Riviere* river = static_cast<Riviere*>(object);
  int32_t canChange = river ? river->bCanChangeRiverLevel : 1;
  cImage block(RIVER_BLOCK_SIZE);
  if (river) {
    block.PutF(0, river->fLevel);
    block.PutF(4, river->fTarget);
    block.Put(8, river->iWavePhase);
    block.Put(12, river->iTexturePhase);
  }
  int bytes = s.Scratch(&canChange, 4);
  bytes += block.Move(s);
  if (s.IsSaving() || Failed(stream)) return bytes;
  // Every value within the range play keeps it in (a value out of range is also one
  // that is not finite).
  if (!Within(canChange, 0, 1) || !Riviere::IsPlayedLevel(block.F(0)) || !Riviere::IsPlayedLevel(block.F(4)) ||
      !Riviere::IsPlayedWavePhase(block.I(8)) || !Within(block.I(12), 0, Riviere::TEXTURE_CYCLE - 1)) {
    s.Refuse("Probleme: riviere invalide\n");
    return 0;
  }
  if (!river) return 0;
  for (void* field : {static_cast<void*>(&river->bCanChangeRiverLevel), static_cast<void*>(&river->fLevel),
                      static_cast<void*>(&river->fTarget), static_cast<void*>(&river->iWavePhase),
                      static_cast<void*>(&river->iTexturePhase)})
    s.Remember(field, 4);
  river->bCanChangeRiverLevel = canChange;
  river->fLevel = block.F(0);
  river->fTarget = block.F(4);
  river->iWavePhase = block.I(8);
  river->iTexturePhase = block.I(12);
  // The river moves on by whole steps, one at each motion step: once the first step
  // has run, its timer rests at one step.
  s.Remember(&river->iTimer, 4);
  river->iTimer = Time.MotionStep > 0 ? Riviere::STEP_MS : 0;
  return 0;
}

// ---------------------------------------------------------------------------------
// The calendar

// The runs keep their sizes and offsets; five words that the seasons leave at 0 carry
// clocks the calendar alone does not give back (below), so that a loaded game goes
// on as the saved one would. A save that holds 0 there starts those clocks afresh.
int cSeasons__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  cSeasons* seasons = object ? static_cast<cSeasons*>(object) : lpSeasons;
  std::unique_ptr<cSeasons> scratch;
  if (!seasons) seasons = (scratch = std::make_unique<cSeasons>()).get();

  int32_t kept[2][6] = {};
  const bool strip = SurfaceSaveInterface.IsInstalled() && SurfaceSaveInterface->GetSeasonStrip(kept[0], kept[1]);
  cImage tables = SeasonTables(*seasons), flags(2), rects(48), calendar = SeasonCalendar(*seasons);
  flags.PutB(0, seasons->bFirstUpdate);
  flags.PutB(1, seasons->bWinterCounterStarted);
  for (int r = 0; r < 2; ++r)
    for (int k = 0; k < 6; ++k) rects.Put(24 * r + 4 * k, kept[r][k]);
  // The fourth ints of spring's and summer's temperatures, always 0, hold the strip's
  // clock, which the rectangles alone do not give.
  int32_t stripClock[2] = {0, 0};
  if (s.IsSaving() && strip && SurfaceSaveInterface->GetStripClock(stripClock)) {
    tables.Put(12, stripClock[0]);
    tables.Put(28, stripClock[1]);
  }
  // Autumn's, likewise, holds where the lights stand in their cycles, which give the
  // day's period: a loaded game is lit as the saved one was.
  // Neither this nor the minimap's frame count below goes in the network digest: each
  // machine's frames run them.
  if (s.IsSaving() && !s.bDigest && seasons == lpSeasons) tables.Put(44, LightClock());
  // Spring's fourth hydrometry int holds the minimap's frame count, which paces the
  // fog of war's updates.
  if (s.IsSaving() && !s.bDigest && seasons == lpSeasons && SurfaceSaveInterface.IsInstalled())
    tables.Put(60, SurfaceSaveInterface->GetMinimapFrame());
  // The word the calendar leaves unused holds the wild zones' spawning clock, which
  // follows the seasons: the time into its half-second round (low half) and the time
  // since the zones last spawned (high half).
  if (s.IsSaving() && lpZRList && seasons == lpSeasons)
    calendar.Put(
        0, static_cast<int32_t>((static_cast<uint32_t>(std::clamp(lpZRList->iTimeSinceSpawnStep, 0, 65535)) << 16) |
                                static_cast<uint32_t>(std::clamp(lpZRList->iSpawnAccumulator, 0, 65535))));
  int bytes = tables.Move(s) + flags.Move(s) + rects.Move(s) + calendar.Move(s);
  if (s.IsSaving() || Failed(stream)) return bytes;

  int32_t read[2][6];
  for (int r = 0; r < 2; ++r)
    for (int k = 0; k < 6; ++k) read[r][k] = rects.I(24 * r + 4 * k);
  const int32_t season = calendar.I(8), day = calendar.I(12), days = calendar.I(16);
  // The day's curves divide by the number of days: it must be the running calendar's.
  // A calendar of another length (SEASONS.INI changed since the save) is refused, not
  // taken: the statistics keep one value a day for the year the mission started with
  // (their own saved rows refuse a year of another length), and a year of other days
  // would leave their graphs short of days or with days never filled.
  // Without a calendar, the default one (no day) is read and checked all the same.
  const char* bad = nullptr;
  if (!Flag(flags.B(0)) || !Flag(flags.B(1)) || !Flag(calendar.B(60))) bad = "drapeau";
  // A calendar that stands still has no day.
  else if (scratch ? days < 0 : days != seasons->iNbDayPerSeason || (days < 2 && seasons->IsRunning()))
    bad = "NbDayPerSeason";
  else if (!Within(season, 0, cSeasons::NB_SEASONS - 1) || !Within(day, 0, std::max(days, 1) - 1))
    bad = "date";
  else if (calendar.I(4) < 0 || calendar.I(20) < 0 || calendar.I(24) < 0 || calendar.I(28) < 0)
    bad = "horloge";
  else if (strip && !StripFits(read, kept))
    bad = "bande des saisons";
  if (bad) {
    s.Refuse(std::string("Probleme: saisons invalides (") + bad + ")\n");
    return 0;
  }
  if (scratch) return 0;

  cSeasons& c = *seasons;
  stripClock[0] = tables.I(12), stripClock[1] = tables.I(28);
  const int32_t lightClock = tables.I(44), minimapFrame = tables.I(60);
  tables.Put(12, 0), tables.Put(28, 0), tables.Put(44, 0), tables.Put(60, 0);
  for (int t = 0; t < cSeasons::NB_SEASONS; ++t) {
    for (int k = 0; k < 4; ++k) {
      s.Remember(&c.Temperature[t][k], 4), c.Temperature[t][k] = tables.I(16 * t + 4 * k);
      s.Remember(&c.Hydrometry[t][k], 4), c.Hydrometry[t][k] = tables.I(48 + 16 * t + 4 * k);
    }
    s.Remember(&c.RainMaxTime[t], 4), c.RainMaxTime[t] = tables.I(96 + 4 * t);
    s.Remember(&c.StormMaxTime[t], 4), c.StormMaxTime[t] = tables.I(108 + 4 * t);
  }
  s.Remember(&c.bFirstUpdate, 1), c.bFirstUpdate = flags.B(0);
  // A calendar saved before its first update (the game kept right after a mission's
  // set-up) has its first year's start still to come: that start is no year's end and
  // strikes no winter, as in the game that was saved.
  if (seasons == lpSeasons) s.Remember(&bFirstYear, 1), bFirstYear = c.bFirstUpdate;
  s.Remember(&c.bWinterCounterStarted, 1);
  int32_t* words[] = {&c.iYearCount,      &c.iSeason,     &c.iDay,           &c.iNbDayPerSeason, &c.iDayDuration,
                      &c.iSeasonDuration, &c.iDayTime,    &c.iYearTimeLeft,  &c.iTemperature,    &c.iHydrometry,
                      &c.iRainScore,      &c.iStormScore, &c.iRainThreshold, &c.iStormThreshold};
  for (size_t i = 0; i < std::size(words); ++i) s.Remember(words[i], 4), *words[i] = calendar.I(4 + 4 * i);
  s.Remember(&c.bWinterPending, 1), c.bWinterPending = calendar.B(60);
  // Old saves hold 0 there: their lights start their cycles afresh.
  if (seasons == lpSeasons) StartLightsAt(lightClock);
  if (seasons == lpSeasons && SurfaceSaveInterface.IsInstalled()) SurfaceSaveInterface->SetMinimapFrame(minimapFrame);
  if (lpZRList && seasons == lpSeasons) {
    // A round of a second or more is no clock the zones can have run: it starts again.
    const uint32_t clock = static_cast<uint32_t>(calendar.I(0));
    const int32_t round = static_cast<int32_t>(clock & 0xFFFF), since = static_cast<int32_t>(clock >> 16);
    s.Remember(&lpZRList->iSpawnAccumulator, 4);
    s.Remember(&lpZRList->iTimeSinceSpawnStep, 4);
    lpZRList->iSpawnAccumulator = round < 1000 ? round : 0;
    lpZRList->iTimeSinceSpawnStep = round < 1000 ? since : 0;
  }
  // The countdown shows again where the saved game showed it.
  if (flags.B(1))
    c.StartWinterCounter();
  else {
    c.StopWinterCounter();
    c.bWinterCounterStarted = 0;
  }
  if (strip) {
    // The strip keeps its saved progress at the running control's place: both parts
    // move together so that the leftmost starts where the control's leftmost does, on
    // the control's own rows.
    const int32_t shift = std::min(kept[0][4], kept[1][4]) - std::min(read[0][4], read[1][4]);
    for (int r = 0; r < 2; ++r) {
      read[r][4] += shift;
      read[r][5] = kept[r][5];
    }
    SurfaceSaveInterface->SetSeasonStrip(read[0], read[1]);
    // A clock past its column's length, or of a column longer than the season, starts
    // the column afresh.
    if (!Within(stripClock[1], 0, std::max(c.iSeasonDuration, 0)) || !Within(stripClock[0], 0, stripClock[1] + 60000))
      stripClock[0] = stripClock[1] = 0;
    SurfaceSaveInterface->SetStripClock(stripClock);
  }
  return 0;
}

// ---------------------------------------------------------------------------------
// The weather

namespace {

// Makes the drops of a loaded rain: the first from the model, the others its copies,
// while there is a scene to show them in.
void MakeDrop(cRain& rain, int i) {
  if (rain.DropObjects[i] || !lpS3DEngine || !lpS3DEngine->lpScene) return;
  if (i > 0 && rain.DropObjects[0]) {
    rain.DropObjects[i] = new ObjetSarvek3D(*rain.DropObjects[0]);
    return;
  }
  try {
    rain.DropObjects[i] = new ObjetSarvek3D(rain.szModel);
  } catch (const char* text) {
    WriteLog((std::string("cRain__SaveLoad : ") + text + "\n").c_str());
  }
}

// The drops; when loading into a weather without a rain, the rain is made for them.
int RainSaveLoad(C_SAVELOAD& s, C_FILE_CHUNKED* stream, cMeteo3D* owner, cRain* rain) {
  int32_t count = rain ? rain->iNbDrops : 0;
  int bytes = s.Scratch(&count, 4);
  if (s.IsSaving()) {
    for (int32_t i = 0; i < count; ++i) {
      int32_t one = 1;
      bytes += s.Scratch(&one, 4);
      cImage point(16);
      for (int k = 0; k < 4; ++k) point.PutF(4 * k, (&rain->Drops[i].x)[k]);
      bytes += point.Move(s);
    }
    return bytes;
  }
  if (Failed(stream)) return 0;
  if (!Within(count, 0, cRain::NB_DROPS)) {
    s.Refuse("Probleme: pluie de " + std::to_string(count) + " gouttes\n");
    return 0;
  }
  bool present[cRain::NB_DROPS] = {};
  V3E_VECTOR points[cRain::NB_DROPS] = {};
  for (int32_t i = 0; i < count; ++i) {
    int32_t one = 0;
    s.Scratch(&one, 4);
    if (Failed(stream)) return 0;
    if (!Within(one, 0, 1)) {
      s.Refuse("Probleme: goutte de pluie invalide\n");
      return 0;
    }
    present[i] = one == 1;
    if (!present[i]) continue;
    cImage point(16);
    point.Move(s);
    if (Failed(stream)) return 0;
    if (!point.Finite(0, 4)) {
      s.Refuse("Probleme: goutte de pluie hors du monde\n");
      return 0;
    }
    points[i] = V3E_VECTOR{point.F(0), point.F(4), point.F(8), point.F(12)};
  }
  if (!rain && owner && count > 0) rain = owner->lpRain = new cRain;
  if (!rain) return 0;
  if (count == 0) {
    rain->DeleteDrops();
    return 0;
  }
  rain->iNbDrops = count;
  for (int32_t i = 0; i < count; ++i) {
    if (!present[i]) continue;
    MakeDrop(*rain, i);
    rain->PlaceDrop(i, &points[i]);
  }
  return 0;
}

}  // namespace

int cRain__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !lpSaveLoad) return 0;
  return RainSaveLoad(*lpSaveLoad, stream, nullptr, static_cast<cRain*>(object));
}

int cMeteo3D__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  cMeteo3D* meteo = object ? static_cast<cMeteo3D*>(object) : lpMeteo3D;
  cImage state(METEO_STATE_SIZE);
  int32_t waits[2] = {-1, -1};
  if (meteo) {
    state.Put(4, meteo->iFlashPeriod);
    state.Put(8, meteo->iFlashTime);
    state.Put(12, meteo->iStormDuration);
    state.Put(16, meteo->iRainDuration);
    state.Put(20, meteo->iStormState);
    state.Put(24, meteo->iRainState);
    state.Put(28, meteo->iFlashStart);
    state.Put(32, meteo->iTimeBetweenAnim);
    waits[0] = meteo->lWaitTimeBeforeRain;
    waits[1] = meteo->lWaitTimeBeforeStorm;
  } else {
    for (size_t at = 4; at < METEO_STATE_SIZE; at += 4) state.Put(at, -1);
  }
  state.Put(36, -1);
  int bytes = state.Move(s);
  bytes += s.Scratch(&waits[0], 4);
  bytes += s.Scratch(&waits[1], 4);
  if (s.IsLoading()) {
    if (Failed(stream)) return 0;
    bool sound = true;
    for (size_t at = 4; at <= 32; at += 4) sound = sound && state.I(at) >= -1;
    if (!sound || waits[0] < -1 || waits[1] < -1) {
      s.Refuse("Probleme: meteo invalide\n");
      return 0;
    }
    if (meteo) {
      int32_t* fields[] = {&meteo->iFlashPeriod, &meteo->iFlashTime, &meteo->iStormDuration, &meteo->iRainDuration,
                           &meteo->iStormState,  &meteo->iRainState, &meteo->iFlashStart,    &meteo->iTimeBetweenAnim};
      for (size_t i = 0; i < std::size(fields); ++i) s.Remember(fields[i], 4), *fields[i] = state.I(4 + 4 * i);
      s.Remember(&meteo->lWaitTimeBeforeRain, 4), meteo->lWaitTimeBeforeRain = waits[0];
      s.Remember(&meteo->lWaitTimeBeforeStorm, 4), meteo->lWaitTimeBeforeStorm = waits[1];
    }
  }
  bytes += RainSaveLoad(s, stream, meteo, meteo ? meteo->lpRain : nullptr);
  return bytes;
}

// ---------------------------------------------------------------------------------
// The resource zones

namespace {

// One zone as it lies in a saved game, read whole before any of it is used.
struct S_SAVED_ZONE {
  int32_t iSlot = -1;
  int32_t iKind = 0;  // the kind it was read as
  bool bCreate = false;
  float Rect[4] = {};
  cImage Icon{ICONIZED_PART_SIZE};
  int32_t Random[2] = {};
  cImage State{ZONE_STATE_SIZE};
  cImage Place{ZONE_PLACE_SIZE};
  cImage Camps{ZONE_CAMPS_RUN_SIZE};
  cImage Ownership{ZONE_OWNERSHIP_RUN_SIZE};
  uint8_t bDestroy = 0;
  uint8_t Flags[NB_WILD_TYPES] = {};
  cImage Spawn{ZONE_SPAWN_RUN_SIZE};
  int32_t ZoneList[16] = {};
  int32_t iIndex = 0;
  std::vector<int32_t> Types;
};

// The icon part of a zone.
cImage IconOf(const cZoneRessource& z) {
  cImage t(ICONIZED_PART_SIZE);
  t.Put(0, static_cast<int32_t>(z.dwObjectType));
  t.Put(4, z.bIsUnderControl);
  t.Put(8, z.iIconBloodLustState);
  t.PutB(12, z.mort);
  for (int k = 0; k < 4; ++k) t.PutF(13 + 4 * k, z.vCurrentPos[k]), t.PutF(37 + 4 * k, z.vCurrentPos[k]);
  t.Put(29, z.Camp);
  t.Put(33, z.Id);
  return t;
}

void FillRecord(S_SAVED_ZONE& r, cZoneRessource& z) {
  r.iKind = z.iType;
  r.Rect[0] = z.fXMin, r.Rect[1] = z.fXMax, r.Rect[2] = z.fYMin, r.Rect[3] = z.fYMax;
  r.Icon = IconOf(z);
  r.Random[0] = z.Self_RndIndex;
  r.Random[1] = C_SELFRANDOM::iOuOnEnEst;
  r.State.Put(4, z.iType);
  r.State.Put(8, z.iId);
  r.State.Put(12, z.iBaseQuantity);
  r.State.Put(16, z.iRichness);
  r.State.Put(20, z.iCurrentQuantity);
  r.State.Put(24, z.iPointsLeft);
  r.Place.PutF(4, z.fCentreX);
  r.Place.PutF(8, z.fCentreY);
  r.Place.Put(12, z.iIndex);
  r.Place.Put(20, z.iShowCount);
  if (auto* fm = dynamic_cast<cZRFoodMaterial*>(&z)) {
    for (int c = 0; c < NB_COLONY_CAMPS; ++c) {
      r.Camps.PutB(4 + c, fm->Discovered[c]);
      r.Camps.PutB(20 + c, fm->Forbidden[c]);
      r.Camps.PutB(36 + c, fm->Exploited[c]);
      r.Ownership.Put(92 + 4 * c, fm->Presence[c]);
    }
    std::copy(std::begin(fm->Allowed), std::end(fm->Allowed), r.Ownership.Bytes.begin());
    r.Ownership.Put(164, fm->iOwner);
    r.Ownership.PutB(168, fm->bOwnerFixed);
    r.Ownership.Put(172, fm->iFileValue);
    if (auto* food = dynamic_cast<cZRFood*>(&z)) r.bDestroy = food->bDestroyZoneWhenEmpty;
  } else if (auto* pp = dynamic_cast<cZRPreyPredator*>(&z)) {
    std::copy(std::begin(pp->cInsectIDList), std::end(pp->cInsectIDList), r.Flags);
    r.Spawn.Put(0, pp->iSpawnPeriod);
    r.Spawn.Put(4, pp->iSpawnTimer);
    r.Spawn.Put(8, pp->iLivingPoints);
    r.iIndex = pp->NextIndex();
    r.Types = pp->Types;
    if (auto* prey = dynamic_cast<cZRPrey*>(&z))
      std::copy(std::begin(prey->iResourceZoneList), std::end(prey->iResourceZoneList), r.ZoneList);
  }
}

// Moves one zone's record of the kind given (its rectangle first); false when the
// stream failed or a count is out of bounds.
bool MoveRecord(C_SAVELOAD& s, C_FILE_CHUNKED* stream, S_SAVED_ZONE& r, int& bytes) {
  for (float& f : r.Rect) bytes += s.Scratch(&f, 4);
  bytes += r.Icon.Move(s);
  bytes += s.Scratch(&r.Random[0], 4) + s.Scratch(&r.Random[1], 4);
  bytes += r.State.Move(s);
  bytes += r.Place.Move(s);
  // Read where the game holds no zone list: the record says its own kind.
  if (r.iKind == 0) r.iKind = r.State.I(4);
  if (r.iKind == ZONE_FOOD || r.iKind == ZONE_MATERIAL) {
    bytes += r.Camps.Move(s);
    bytes += r.Ownership.Move(s);
    if (r.iKind == ZONE_FOOD) bytes += s.Scratch(&r.bDestroy, 1);
    return !Failed(stream);
  }
  if (r.iKind != ZONE_PREY && r.iKind != ZONE_PREDATOR) return !Failed(stream);
  bytes += s.Scratch(r.Flags, NB_WILD_TYPES);
  bytes += r.Spawn.Move(s);
  if (r.iKind == ZONE_PREY)
    for (int32_t& z : r.ZoneList) bytes += s.Scratch(&z, 4);
  bytes += s.Scratch(&r.iIndex, 4);
  int32_t count = static_cast<int32_t>(r.Types.size());
  bytes += s.Scratch(&count, 4);
  if (s.IsSaving()) {
    for (int32_t& t : r.Types) bytes += s.Scratch(&t, 4);
    return true;
  }
  if (Failed(stream)) return false;
  // No year list holds more types than the budget's cap; read as they come.
  if (!Within(count, 0, 65536)) {
    s.Refuse("Probleme: zone de proies ou de predateurs de " + std::to_string(count) + " types\n");
    return false;
  }
  for (int32_t i = 0; i < count && !Failed(stream); ++i) {
    int32_t t = 0;
    s.Scratch(&t, 4);
    r.Types.push_back(t);
  }
  return !Failed(stream);
}

// What in a zone's record a loaded zone cannot hold; null when it all fits.
const char* CheckRecord(const S_SAVED_ZONE& r, const cZoneRessource* existing, const cZRList* list) {
  for (float f : r.Rect)
    if (!std::isfinite(f)) return "rectangle";
  const float side = static_cast<float>(list ? std::max(list->iCellSide, 1) : Niveau::MAX_SIZE) * 100.0f;
  if (r.Rect[0] > r.Rect[1] || r.Rect[2] > r.Rect[3] || r.Rect[1] < -50.0f || r.Rect[3] < -50.0f || r.Rect[0] > side ||
      r.Rect[2] > side)
    return "rectangle";
  if (existing && (existing->fXMin != r.Rect[0] || existing->fXMax != r.Rect[1] || existing->fYMin != r.Rect[2] ||
                   existing->fYMax != r.Rect[3]))
    return "rectangle";
  // What only the zone's making gives must be the zone's own.
  const uint32_t kinds = existing ? existing->dwObjectType : 1u << KIND_RESOURCE_ZONE;
  const int32_t lust = existing ? existing->iIconBloodLustState : -1;
  const int32_t camp = existing ? existing->Camp : 0, id = existing ? existing->Id : 0;
  if (static_cast<uint32_t>(r.Icon.I(0)) != kinds || r.Icon.I(8) != lust || r.Icon.I(29) != camp ||
      r.Icon.I(33) != id || !Within(r.Icon.I(4), 0, 1) || !Flag(r.Icon.B(12)) || !r.Icon.Finite(13, 4) ||
      !r.Icon.Finite(37, 4))
    return "icone";
  if (!Within(r.Random[0], 0, RANDOM_TABLE_SIZE - 1) || !Within(r.Random[1], 0, C_SELFRANDOM::MOST_COUNTER))
    return "index aleatoire";
  if (r.State.I(4) != r.iKind) return "type";
  if (!r.Place.Finite(4, 2) || r.Place.I(12) != r.iSlot) return "place";
  if (r.iKind == ZONE_FOOD || r.iKind == ZONE_MATERIAL) {
    for (size_t i = 4; i < ZONE_CAMPS_RUN_SIZE; ++i)
      if (!Flag(r.Camps.B(i))) return "camps";
    for (int c = 0; c < NB_COLONY_CAMPS; ++c)
      if (!Within(r.Ownership.I(92 + 4 * static_cast<size_t>(c)), 0, 81)) return "presence";
    if (!Within(r.Ownership.I(164), -1, NB_COLONY_CAMPS - 1) || !Flag(r.Ownership.B(168))) return "proprietaire";
    if (!Flag(r.bDestroy)) return "destruction";
  } else {
    for (int32_t t : r.Types)
      if (!Within(t, 0, NB_WILD_TYPES - 1)) return "type d'insecte";
    if (!Within(r.iIndex, 0, static_cast<int64_t>(r.Types.size()))) return "prochain type";
    // Play keeps the spawn clock at 0 or more and its period at -1 (the rest of the
    // year in view) or more.
    if (r.Spawn.I(4) < 0 || r.Spawn.I(0) < -1) return "horloge des apparitions";
  }
  return nullptr;
}

// Puts a record into its zone, each field remembered so that a refused load puts it
// back.
void ApplyRecord(C_SAVELOAD& s, const S_SAVED_ZONE& r, cZoneRessource& z) {
  auto set = [&s](auto& field, auto value) {
    s.Remember(&field, sizeof field);
    field = value;
  };
  set(z.fXMin, r.Rect[0]), set(z.fXMax, r.Rect[1]), set(z.fYMin, r.Rect[2]), set(z.fYMax, r.Rect[3]);
  set(z.bIsUnderControl, r.Icon.I(4));
  set(z.mort, r.Icon.B(12));
  for (int k = 0; k < 4; ++k) set(z.vCurrentPos[k], r.Icon.F(13 + 4 * static_cast<size_t>(k)));
  set(z.Self_RndIndex, r.Random[0]);
  set(C_SELFRANDOM::iOuOnEnEst, r.Random[1]);
  set(z.iId, r.State.I(8));
  set(z.iBaseQuantity, r.State.I(12));
  set(z.iRichness, r.State.I(16));
  set(z.iCurrentQuantity, r.State.I(20));
  set(z.iPointsLeft, r.State.I(24));
  set(z.fCentreX, r.Place.F(4));
  set(z.fCentreY, r.Place.F(8));
  // Loaded items have no model yet: none is shown.
  set(z.iShowCount, 0);
  if (auto* fm = dynamic_cast<cZRFoodMaterial*>(&z)) {
    for (int c = 0; c < NB_COLONY_CAMPS; ++c) {
      set(fm->Discovered[c], r.Camps.B(4 + static_cast<size_t>(c)));
      set(fm->Forbidden[c], r.Camps.B(20 + static_cast<size_t>(c)));
      set(fm->Exploited[c], r.Camps.B(36 + static_cast<size_t>(c)));
      set(fm->Presence[c], r.Ownership.I(92 + 4 * static_cast<size_t>(c)));
    }
    for (int t = 0; t < NB_RESOURCE_TYPES; ++t) set(fm->Allowed[t], r.Ownership.B(static_cast<size_t>(t)));
    set(fm->iOwner, r.Ownership.I(164));
    set(fm->bOwnerFixed, r.Ownership.B(168));
    set(fm->iFileValue, r.Ownership.I(172));
    if (auto* food = dynamic_cast<cZRFood*>(&z)) set(food->bDestroyZoneWhenEmpty, r.bDestroy);
  } else if (auto* pp = dynamic_cast<cZRPreyPredator*>(&z)) {
    for (int t = 0; t < NB_WILD_TYPES; ++t) set(pp->cInsectIDList[t], r.Flags[t]);
    set(pp->iSpawnPeriod, r.Spawn.I(0));
    set(pp->iSpawnTimer, r.Spawn.I(4));
    set(pp->iLivingPoints, r.Spawn.I(8));
    set(pp->NextIndex(), r.iIndex);
    pp->Types = r.Types;
    if (auto* prey = dynamic_cast<cZRPrey*>(&z))
      for (int k = 0; k < 16; ++k) set(prey->iResourceZoneList[k], r.ZoneList[k]);
  }
}

// The wild animals the zones' caps count as alive: the spawns raise the counts and
// every wild death lowers them, so they are no census and only the save can give them
// back. Two words after the generation flag, which older saves lack (the counts then
// stay as the level's set-up left them). The network digest leaves them out.
constexpr uint32_t kLiveAnimalsBytes = 2 * 4;
constexpr int32_t kMostLiveAnimals = 1000000000;

int LiveAnimals(C_SAVELOAD& s, C_FILE_CHUNKED* stream, cZRList* list) {
  int32_t counts[2] = {list ? list->iLivePredators : 0, list ? list->iLivePreys : 0};
  if (s.IsSaving()) return s.bDigest ? 0 : s.Scratch(counts, sizeof counts);
  if (Failed(stream) || stream->BytesLeftInChunk() == 0) return 0;
  if (stream->BytesLeftInChunk() != kLiveAnimalsBytes) {
    s.Refuse("Probleme: liste des zones de ressources invalide: " + std::to_string(stream->BytesLeftInChunk()) +
             " octets d'animaux vivants\n");
    return 0;
  }
  s.Scratch(counts, sizeof counts);
  if (Failed(stream)) return 0;
  // Deaths of animals the level or a script placed lower the counts below the spawns,
  // as far as a long game takes them; a billion either way is no count of a game.
  for (int32_t count : counts)
    if (!Within(count, -kMostLiveAnimals, kMostLiveAnimals)) {
      s.Refuse("Probleme: liste des zones de ressources invalide: " + std::to_string(count) + " animaux vivants\n");
      return 0;
    }
  if (!list) return 0;
  s.Remember(&list->iLivePredators, 4);
  s.Remember(&list->iLivePreys, 4);
  list->iLivePredators = counts[0];
  list->iLivePreys = counts[1];
  return 0;
}

}  // namespace

int cZRList__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  cZRList* list = object ? static_cast<cZRList*>(object) : lpZRList;
  int32_t slots = list ? list->GetNbSlots() : 0;
  int bytes = s.Scratch(&slots, 4);
  if (s.IsSaving()) {
    for (int32_t i = 0; i < slots; ++i) {
      cZoneRessource* zone = list->GetZone(i);
      int32_t valid = zone ? 1 : 0;
      bytes += s.Scratch(&valid, 4);
      if (!zone) continue;
      S_SAVED_ZONE r;
      r.iSlot = i;
      FillRecord(r, *zone);
      MoveRecord(s, stream, r, bytes);
    }
    uint8_t active = list ? list->bActiveRessourceGeneration : 1;
    bytes += s.Scratch(&active, 1);
    return bytes + LiveAnimals(s, stream, list);
  }

  if (Failed(stream)) return 0;
  // Without a zone list, the saved zones are read, checked and kept nowhere.
  if (list ? slots != list->GetNbSlots() : !Within(slots, 0, 65536)) {
    s.Refuse("Probleme: liste de " + std::to_string(slots) + " zones de ressources, le niveau en a " +
             std::to_string(list ? list->GetNbSlots() : 0) + "\n");
    return 0;
  }
  std::vector<S_SAVED_ZONE> records;
  for (int32_t i = 0; i < slots; ++i) {
    int32_t valid = 0;
    s.Scratch(&valid, 4);
    if (Failed(stream)) return 0;
    if (!Within(valid, 0, 1)) {
      s.Refuse("Probleme: case de zone de ressources invalide\n");
      return 0;
    }
    if (!valid) continue;
    const cZoneRessource* existing = list ? list->GetZone(i) : nullptr;
    S_SAVED_ZONE& r = records.emplace_back();
    r.iSlot = i;
    // A slot the level left empty held a food zone made during play.
    r.bCreate = !existing;
    r.iKind = existing ? existing->iType : list ? ZONE_FOOD : 0;
    if (!MoveRecord(s, stream, r, bytes)) return 0;
    if (const char* bad = CheckRecord(r, existing, list)) {
      s.Refuse(std::string("Probleme: zone de ressources ") + std::to_string(i) + " invalide (" + bad + ")\n");
      return 0;
    }
    if (!list) records.pop_back();
  }
  uint8_t active = 1;
  s.Scratch(&active, 1);
  if (Failed(stream)) return 0;
  if (!Flag(active)) {
    s.Refuse("Probleme: generation des ressources invalide\n");
    return 0;
  }
  LiveAnimals(s, stream, list);
  if (Failed(stream)) return 0;
  if (!list) return 0;
  for (const S_SAVED_ZONE& r : records) {
    if (r.bCreate) {
      const cKeepDraws keep;
      list->CreateFoodZone(r.Rect[0], r.Rect[2], r.Rect[1], r.Rect[3], r.iSlot);
    }
    if (cZoneRessource* zone = list->GetZone(r.iSlot)) ApplyRecord(s, r, *zone);
  }
  s.Remember(&list->bActiveRessourceGeneration, 1);
  list->bActiveRessourceGeneration = active;
  list->RecountExploitedZones();
  return 0;
}

// ---------------------------------------------------------------------------------
// The resource items

namespace {

enum { ITEM_RECORD_SIZE = 93 };

// The order the sections are written in.
constexpr int32_t kSavedSections[3] = {cAllResources::STATIC, cAllResources::GROWING, cAllResources::FALLING};

// The section of the saved item at `at`, from the sections' counts.
int32_t SavedSection(const int32_t (&inSection)[3], size_t at) {
  size_t end = 0;
  for (int32_t k = 0; k < 3; ++k)
    if (at < (end += static_cast<size_t>(inSection[k]))) return kSavedSections[k];
  return cAllResources::STATIC;
}

cImage ItemRecord(const cResourceInstance& item) {
  cImage t(ITEM_RECORD_SIZE);
  t.Put(0, item.dwResourceZoneListID);
  for (int k = 0; k < 4; ++k) t.PutF(4 + 4 * k, item.vSavedVector[k]), t.PutF(36 + 4 * k, item.vHelixStartPosition[k]);
  t.Put(20, item.Self_RndIndex);
  t.Put(24, C_SELFRANDOM::iOuOnEnEst);
  t.PutF(28, item.fCurrentScale);
  t.Put(32, item.iHelixPoint);
  t.PutB(52, item.bStartDeterioration);
  t.PutB(53, item.bStopGrowth);
  t.PutB(54, item.bObjectOnGround);
  t.PutB(55, item.bOK2Extract);
  t.PutB(56, item.bResourceHide);
  t.Put(57, item.lTimeBeforeUnhide);
  t.Put(61, item.iDiversity);
  t.Put(65, item.iPoints);
  t.Put(69, item.iMaxPoints);
  t.Put(73, static_cast<int32_t>(item.dwGrowthCounter));
  t.Put(77, static_cast<int32_t>(item.dwDegradationCounter));
  t.Put(81, item.dwCurrentMesh);
  t.PutF(85, item.fRotationAngle);
  t.Put(89, item.iGroupCarrierOMId);
  return t;
}

// The item's zone is checked against the list, when the game holds one.
const char* CheckItem(const cImage& t, const cZRList* list) {
  const int32_t zone = t.I(0);
  if (list) {
    const cZoneRessource* z = Within(zone, 0, list->GetNbSlots() - 1) ? list->GetZone(zone) : nullptr;
    if (!dynamic_cast<const cZRFoodMaterial*>(z)) return "zone";
  } else if (zone < 0) {
    return "zone";
  }
  if (!t.Finite(4, 4) || !t.Finite(28, 1) || !t.Finite(36, 4) || !t.Finite(85, 1)) return "position";
  if (!Within(t.I(20), 0, RANDOM_TABLE_SIZE - 1) || !Within(t.I(24), 0, C_SELFRANDOM::MOST_COUNTER))
    return "index aleatoire";
  if (t.I(32) < 0) return "chute";
  for (size_t i = 52; i <= 56; ++i)
    if (!Flag(t.B(i))) return "drapeau";
  if (!Within(t.I(61), 0, NB_RESOURCE_TYPES - 1)) return "type";
  if (!Within(t.I(81), 0, cAllResources::NB_STAGES - 1)) return "modele";
  if (!Within(t.I(89), -1, 8192)) return "porteur";
  return nullptr;
}

// A zone's table of item slots in short (see SlotList_GetChains).
struct S_ZONE_CHAINS {
  int32_t iZone = -1;
  std::vector<int32_t> Used, FreeFirst;
};

// A zone's chains: its slot in the zone list, then each chain as its count and slots.
// A count beyond any table is refused.
int MoveChains(C_SAVELOAD& s, C_FILE_CHUNKED* stream, S_ZONE_CHAINS& c) {
  int bytes = s.Scratch(&c.iZone, 4);
  for (std::vector<int32_t>* chain : {&c.Used, &c.FreeFirst}) {
    int32_t n = static_cast<int32_t>(chain->size());
    bytes += s.Scratch(&n, 4);
    if (s.IsLoading()) {
      if (Failed(stream)) return 0;
      if (!Within(n, 0, MAX_ZONE_ITEMS)) {
        s.Refuse("Probleme: table de ressources de " + std::to_string(n) + " places\n");
        return 0;
      }
      chain->resize(static_cast<size_t>(n));
    }
    for (int32_t& slot : *chain) bytes += s.Scratch(&slot, 4);
  }
  return bytes;
}

// What in the saved slots the zones cannot hold; null when each zone's items (those
// with a slot) name the used slots of its table once each, and its chains name each
// slot at most once.
const char* CheckChains(const std::vector<S_ZONE_CHAINS>& chains, const std::vector<cImage>& records,
                        const std::vector<int32_t>& itemSlots, const cZRList& list) {
  std::map<int32_t, std::vector<int32_t>> slotsOfZone;
  for (size_t k = 0; k < records.size(); ++k)
    if (itemSlots[k] != -1) slotsOfZone[records[k].I(0)].push_back(itemSlots[k]);
  std::vector<bool> seenZone(static_cast<size_t>(list.GetNbSlots()), false);
  for (const S_ZONE_CHAINS& c : chains) {
    const auto* zone = Within(c.iZone, 0, list.GetNbSlots() - 1)
                           ? dynamic_cast<const cZRFoodMaterial*>(list.GetZone(c.iZone))
                           : nullptr;
    if (!zone || seenZone[static_cast<size_t>(c.iZone)]) return "zone";
    seenZone[static_cast<size_t>(c.iZone)] = true;
    const int32_t capacity = zone->lpItems->ListMaxSize;
    std::vector<int32_t> named(static_cast<size_t>(capacity), 0);
    for (const std::vector<int32_t>* chain : {&c.Used, &c.FreeFirst})
      for (int32_t slot : *chain)
        if (!Within(slot, 0, capacity - 1) || named[static_cast<size_t>(slot)]++ != 0) return "chaine";
    std::vector<int32_t> items = slotsOfZone[c.iZone], used = c.Used;
    std::sort(items.begin(), items.end());
    std::sort(used.begin(), used.end());
    if (items != used) return "place";
  }
  // Every zone holding an item has its table.
  for (const auto& [zone, slots] : slotsOfZone)
    if (!slots.empty() && !seenZone[static_cast<size_t>(zone)]) return "zone";
  return nullptr;
}

// The free slots of each harvest zone's table once the running world's items are
// cleared: only an item its table holds gives its slot back, not one it let go of.
std::vector<int32_t> RoomAfterClear(const cZRList& list, const cAllResources* all) {
  std::vector<int32_t> room(static_cast<size_t>(list.GetNbSlots()), 0);
  for (int32_t i = 0; i < list.GetNbSlots(); ++i)
    if (const auto* fm = dynamic_cast<const cZRFoodMaterial*>(list.GetZone(i)))
      room[static_cast<size_t>(i)] = fm->lpItems->ListMaxSize - fm->lpItems->NbInsertedSlots;
  for (int32_t section = 0; all && section < cAllResources::NB_SECTIONS; ++section)
    for (const cResourceInstance* item = all->Section(section).lpHead; item; item = item->lpNext) {
      const int32_t zone = item->dwResourceZoneListID;
      const auto* fm =
          Within(zone, 0, list.GetNbSlots() - 1) ? dynamic_cast<const cZRFoodMaterial*>(list.GetZone(zone)) : nullptr;
      if (fm && fm->GetItem(item->iSlot) == item) ++room[static_cast<size_t>(zone)];
    }
  return room;
}

// The first saved item that finds no free slot in its zone's table; -1 when every one
// fits. An item its zone had let go of (slot -1) comes back outside the table and takes
// none; without saved slots every item takes one.
int32_t FirstItemWithoutRoom(const std::vector<cImage>& records, const std::vector<int32_t>& itemSlots,
                             std::vector<int32_t> room) {
  for (size_t k = 0; k < records.size(); ++k) {
    if (!itemSlots.empty() && itemSlots[k] == -1) continue;
    if (--room[static_cast<size_t>(records[k].I(0))] < 0) return static_cast<int32_t>(k);
  }
  return -1;
}

// The items each section holds, from its tail: read back in this order, each item put
// at its section's head, every section comes back in its order.
int SaveResourceItems(C_SAVELOAD& s, C_FILE_CHUNKED* stream, cAllResources* all, int32_t (&tail)[4]) {
  std::vector<cResourceInstance*> items;
  int32_t inSection[3] = {};
  for (int32_t k = 0; k < 3; ++k)
    if (all)
      for (cResourceInstance* item = all->Section(kSavedSections[k]).lpTail; item; item = item->lpPrev, ++inSection[k])
        items.push_back(item);
  int32_t count = static_cast<int32_t>(items.size());
  int bytes = s.Scratch(&count, 4);
  for (cResourceInstance* item : items) {
    cImage record = ItemRecord(*item);
    bytes += record.Move(s);
    // The carrier's index lives only while a save runs.
    item->iGroupCarrierOMId = -1;
  }
  for (int32_t& v : tail) bytes += s.Scratch(&v, 4);
  // How many items each section holds: an item's state does not tell its section (an
  // emptied falling item lies where it was emptied, and one that never landed waits).
  for (int32_t& n : inSection) bytes += s.Scratch(&n, 4);
  // Each item's slot in its zone's table, then every zone's chains of slots: a worker
  // names the item it gathers by that slot, the zone picks its items in the chain's
  // order, and new items take the free slots in turn.
  // An item its zone no longer holds (the zone grew its items anew at a year's turn)
  // has none: -1.
  for (cResourceInstance* item : items) {
    const auto* zone =
        lpZRList ? dynamic_cast<const cZRFoodMaterial*>(lpZRList->GetZone(item->dwResourceZoneListID)) : nullptr;
    int32_t slot = zone && zone->GetItem(item->iSlot) == item ? item->iSlot : -1;
    bytes += s.Scratch(&slot, 4);
  }
  std::vector<S_ZONE_CHAINS> chains;
  for (int32_t i = 0; lpZRList && i < lpZRList->GetNbSlots(); ++i)
    if (const auto* fm = dynamic_cast<const cZRFoodMaterial*>(lpZRList->GetZone(i))) {
      S_ZONE_CHAINS& c = chains.emplace_back();
      c.iZone = i;
      SlotList_GetChains(fm->lpItems, &c.Used, &c.FreeFirst);
    }
  int32_t zones = static_cast<int32_t>(chains.size());
  bytes += s.Scratch(&zones, 4);
  for (S_ZONE_CHAINS& c : chains) bytes += MoveChains(s, stream, c);
  return bytes;
}

// A resources chunk as read, each part checked before anything of the running world
// changes.
struct S_SAVED_RESOURCES {
  // The items saved; without a zone list none is kept in `records`.
  int32_t count = 0;
  std::vector<cImage> records;
  int32_t tail[4] = {};
  bool sectionsSaved = false;
  int32_t inSection[3] = {};
  std::vector<int32_t> itemSlots;
  std::vector<S_ZONE_CHAINS> chains;
};

// The items and the four numbers that close the list. No zone holds more than its item
// table; without a zone list the items are read, checked and kept nowhere.
bool ReadResourceItems(C_SAVELOAD& s, C_FILE_CHUNKED* stream, const cZRList* list, S_SAVED_RESOURCES& saved) {
  int32_t& count = saved.count;
  s.Scratch(&count, 4);
  if (Failed(stream)) return false;
  const int64_t most = int64_t{list ? list->GetNbSlots() : 65536} * MAX_ZONE_ITEMS;
  if (!Within(count, 0, most)) {
    s.Refuse("Probleme: " + std::to_string(count) + " ressources sauvees\n");
    return false;
  }
  std::vector<cImage>& records = saved.records;
  for (int32_t i = 0; i < count; ++i) {
    cImage& record = records.emplace_back(ITEM_RECORD_SIZE);
    record.Move(s);
    if (Failed(stream)) return false;
    if (const char* bad = CheckItem(record, list)) {
      s.Refuse("Probleme: ressource " + std::to_string(i) + " invalide (" + bad + ")\n");
      return false;
    }
    if (!list) records.pop_back();
  }
  int32_t(&tail)[4] = saved.tail;
  for (int32_t& v : tail) s.Scratch(&v, 4);
  if (Failed(stream)) return false;
  if (!std::isfinite(std::bit_cast<float>(tail[2])) || !std::isfinite(std::bit_cast<float>(tail[3])) || tail[0] < 0) {
    s.Refuse("Probleme: ressources invalides\n");
    return false;
  }
  return true;
}

// The sections' counts; older saves lack them: their items are filed by their state.
bool ReadResourceSections(C_SAVELOAD& s, C_FILE_CHUNKED* stream, S_SAVED_RESOURCES& saved) {
  int32_t(&inSection)[3] = saved.inSection;
  saved.sectionsSaved = stream->BytesLeftInChunk() > 0;
  if (!saved.sectionsSaved) return true;
  for (int32_t& n : inSection) s.Scratch(&n, 4);
  if (Failed(stream)) return false;
  if (std::any_of(std::begin(inSection), std::end(inSection), [](int32_t n) { return n < 0; }) ||
      int64_t{inSection[0]} + inSection[1] + inSection[2] != saved.count) {
    s.Refuse("Probleme: sections des ressources invalides\n");
    return false;
  }
  return true;
}

// Each item's slot and the zones' chains; older saves lack them: their items take the
// slots the load hands out.
bool ReadResourceSlots(C_SAVELOAD& s, C_FILE_CHUNKED* stream, const cZRList* list, S_SAVED_RESOURCES& saved) {
  if (!saved.sectionsSaved || stream->BytesLeftInChunk() <= 0) return true;
  std::vector<int32_t>& itemSlots = saved.itemSlots;
  std::vector<S_ZONE_CHAINS>& chains = saved.chains;
  itemSlots.resize(static_cast<size_t>(saved.count));
  for (int32_t& slot : itemSlots) s.Scratch(&slot, 4);
  int32_t zones = 0;
  s.Scratch(&zones, 4);
  if (Failed(stream)) return false;
  if (!Within(zones, 0, list ? list->GetNbSlots() : 65536)) {
    s.Refuse("Probleme: " + std::to_string(zones) + " tables de ressources\n");
    return false;
  }
  for (int32_t z = 0; z < zones && !Failed(stream); ++z) MoveChains(s, stream, chains.emplace_back());
  if (Failed(stream)) return false;
  if (list)
    if (const char* bad = CheckChains(chains, saved.records, itemSlots, *list)) {
      s.Refuse(std::string("Probleme: places des ressources invalides (") + bad + ")\n");
      return false;
    }
  return true;
}

// The saved items in place of the running world's, each back in its zone's table at its
// slot and in its section, then the list's four numbers.
void RestoreResourceItems(C_SAVELOAD& s, cAllResources* all, const cZRList* list, const S_SAVED_RESOURCES& saved) {
  const std::vector<cImage>& records = saved.records;
  const std::vector<int32_t>& itemSlots = saved.itemSlots;
  const int32_t(&tail)[4] = saved.tail;
  s.Remember(&C_SELFRANDOM::iOuOnEnEst, 4);
  s.Remember(&all->dwMaxInGameObjectsList, 4);
  // A saved game's set-up makes no item; a game loaded over a running one drops its.
  all->ClearAllItems();
  all->dwMaxInGameObjectsList = 0;
  // The lying items were saved first: a landed falling item saved before the last item
  // of another kind was lying (its model had put it there), one after it still waits in
  // the falling list.
  size_t lastOfOtherKind = 0;
  for (size_t k = 0; k < records.size(); ++k)
    if (!cAllResources::IsFallingType(records[k].I(61))) lastOfOtherKind = k + 1;
  std::map<int32_t, std::vector<std::pair<int32_t, cResourceInstance*>>> byZone;
  size_t index = 0;
  for (const cImage& t : records) {
    const size_t at = index++;
    const bool lying = at < lastOfOtherKind;
    auto* zone = static_cast<cZRFoodMaterial*>(list->GetZone(t.I(0)));
    cResourceInstance* item = nullptr;
    {
      const cKeepDraws keep;
      const int32_t zoneDraws = zone->Self_RndIndex;
      // An item its zone no longer held takes no slot there.
      const bool held = itemSlots.empty() || itemSlots[at] != -1;
      item = held ? zone->AddItem(t.F(4), t.F(8), 0, 0, false, t.I(0)) : all->CreateItem(nullptr, t.I(0), 0, 0);
      zone->Self_RndIndex = zoneDraws;
    }
    if (!item) continue;
    for (int k = 0; k < 4; ++k) {
      item->vSavedVector[k] = t.F(4 + 4 * static_cast<size_t>(k));
      item->vHelixStartPosition[k] = t.F(36 + 4 * static_cast<size_t>(k));
    }
    item->Self_RndIndex = t.I(20);
    C_SELFRANDOM::iOuOnEnEst = t.I(24);
    item->fCurrentScale = t.F(28);
    item->iHelixPoint = t.I(32);
    item->bStartDeterioration = t.B(52);
    item->bStopGrowth = t.B(53);
    item->bObjectOnGround = t.B(54);
    item->bOK2Extract = t.B(55);
    item->bResourceHide = t.B(56);
    item->lTimeBeforeUnhide = t.I(57);
    item->iDiversity = t.I(61);
    item->iPoints = t.I(65);
    item->iMaxPoints = t.I(69);
    item->dwGrowthCounter = static_cast<uint32_t>(t.I(73));
    item->dwDegradationCounter = static_cast<uint32_t>(t.I(77));
    item->dwCurrentMesh = t.I(81);
    item->fRotationAngle = t.F(85);
    // A grazing group gets back the item it fed on; workers name theirs by zone and
    // slot. The carrier's index lives only while a save runs.
    GiveItemBackToCarrier(item, t.I(89));
    item->iGroupCarrierOMId = -1;
    if (saved.sectionsSaved)
      all->FileIn(item, SavedSection(saved.inSection, at));
    else
      all->Refile(item, lying);
    if (!itemSlots.empty() && itemSlots[at] != -1) byZone[t.I(0)].emplace_back(itemSlots[at], item);
    if (!itemSlots.empty() && itemSlots[at] == -1) item->iSlot = -1;
  }
  for (const S_ZONE_CHAINS& c : saved.chains)
    static_cast<cZRFoodMaterial*>(list->GetZone(c.iZone))->PlaceItems(c.Used, c.FreeFirst, byZone[c.iZone]);
  GiveItemsBackToGrazers(*list);
  s.Remember(&all->lResourceFallingTimeSynchro, 4);
  s.Remember(&all->fGrowthStepTimePerFrame, 4);
  s.Remember(&all->fGrowthThreshold, 4);
  all->dwMaxInGameObjectsList = tail[0];
  all->lResourceFallingTimeSynchro = tail[1];
  all->fGrowthStepTimePerFrame = std::bit_cast<float>(tail[2]);
  all->fGrowthThreshold = std::bit_cast<float>(tail[3]);
}

}  // namespace

// After the items and the four numbers that close the list, the chunk holds the
// sections' counts, each item's slot in its zone's table and the zones' chains of
// slots (each explained above); older saves end before any of them and still load.
int cAllResources__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  cAllResources* all = object ? static_cast<cAllResources*>(object) : lpAllResources;
  if (s.IsSaving()) {
    int32_t tail[4] = {};
    if (all) {
      tail[0] = all->dwMaxInGameObjectsList;
      tail[1] = all->lResourceFallingTimeSynchro;
      tail[2] = std::bit_cast<int32_t>(all->fGrowthStepTimePerFrame);
      tail[3] = std::bit_cast<int32_t>(all->fGrowthThreshold);
    }
    return SaveResourceItems(s, stream, all, tail);
  }
  const cZRList* list = lpZRList;
  S_SAVED_RESOURCES saved;
  if (!ReadResourceItems(s, stream, list, saved)) return 0;
  if (!ReadResourceSections(s, stream, saved) || !ReadResourceSlots(s, stream, list, saved)) return 0;
  // The saved items replace those of the running world; only the items that come back
  // into a zone's table need its room, which the slots saved after the items tell.
  if (list) {
    const int32_t full = FirstItemWithoutRoom(saved.records, saved.itemSlots, RoomAfterClear(*list, all));
    if (full != -1) {
      s.Refuse("Probleme: ressource " + std::to_string(full) + " invalide (zone pleine)\n");
      return 0;
    }
  }
  // The zones make their items in the mission's item list: only that list takes them.
  if (!all || all != lpAllResources || !list) return 0;
  RestoreResourceItems(s, all, list, saved);
  return 0;
}
