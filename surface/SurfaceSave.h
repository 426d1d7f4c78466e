// The save routines of the surface world: the fog of war, the river, the calendar,
// the weather and its rain, the resource zones and the resource items.
//
// Each routine moves its fields at their saved widths and offsets (padding and
// pointer words as zeros). When loading, a routine reads its whole body first and
// checks every value against what the running game can hold; only a body found sound
// reaches the world, so a refused load leaves these objects as they were. Objects a
// load makes (a food zone made during play, the items, the drops) take no draw of the
// game's random numbers: the saved game's own draws come back as they were saved.
#pragma once
#include <cstdint>

#include "core/Service.h"
#include "save/FileChunked.h"

class cAllResources;
class cMeteo3D;
class cRain;
class cSeasons;
class cZRList;
class Niveau;
class Riviere;

// What the surface saves need of the interface: the minimap's explored grid and the
// season strip's two animated rectangles on the minimap control.
class ISurfaceSaveInterface {
 public:
  virtual ~ISurfaceSaveInterface() = default;
  // The minimap's routine on the running minimap; without one, a default record is
  // written, and a record read is checked and kept nowhere.
  virtual int SaveLoadMinimap(C_FILE_CHUNKED* stream) = 0;
  // The strip's rectangles as six ints each (left, top, right, bottom, x, y); false
  // when there is no minimap control.
  virtual bool GetSeasonStrip(int32_t first[6], int32_t second[6]) = 0;
  virtual void SetSeasonStrip(const int32_t first[6], const int32_t second[6]) = 0;
  // The strip's clock: the time into its current column and the column's length, in
  // ms; false when there is no minimap control.
  virtual bool GetStripClock(int32_t clock[2]) {
    clock[0] = clock[1] = 0;
    return false;
  }
  virtual void SetStripClock(const int32_t[2]) {}
  // The minimap's frame count, which paces its fog-of-war updates; 0 without one.
  virtual int32_t GetMinimapFrame() { return 0; }
  virtual void SetMinimapFrame(int32_t) {}
};
extern cServiceSlot<ISurfaceSaveInterface> SurfaceSaveInterface;

enum {
  SEASONS_CALENDAR_SIZE = 64,
  METEO_STATE_SIZE = 40,
  RIVER_BLOCK_SIZE = 20,
  ZONE_STATE_SIZE = 32,
  ZONE_PLACE_SIZE = 24,
  ZONE_CAMPS_RUN_SIZE = 52,
  ZONE_OWNERSHIP_RUN_SIZE = 176,
  ZONE_SPAWN_RUN_SIZE = 20,
  // The icon part of a zone: class bits, control, blood lust, death byte, position,
  // camp, world index, position again.
  ICONIZED_PART_SIZE = 53
};

// The fog of war (on a Niveau): N x N, the unknown-area bitmaps, then the minimap's
// discovery. A body whose size is not the running level's is refused.
int Niveau__SaveLoad(C_FILE_CHUNKED* stream, void* object);
// The river (on a Riviere; without one, a river that may change at level 0 is saved
// and a river read is checked and kept nowhere): whether its level may change, then
// its level, target and two phases (the texture's pointer word as 0).
int Riviere__SaveLoad(C_FILE_CHUNKED* stream, void* object);
// The calendar (on a cSeasons): its tables, flags, the season strip and the clock.
int cSeasons__SaveLoad(C_FILE_CHUNKED* stream, void* object);
// The weather (on a cMeteo3D): its rain and storm state, both waits and the drops.
int cMeteo3D__SaveLoad(C_FILE_CHUNKED* stream, void* object);
// The drops of a rain (on a cRain, which may be null: no drop).
int cRain__SaveLoad(C_FILE_CHUNKED* stream, void* object);
// The zone list (on a cZRList): each slot's zone by its kind, then whether resources
// grow and fall.
int cZRList__SaveLoad(C_FILE_CHUNKED* stream, void* object);
// The resource items (on a cAllResources), each made again in its zone.
int cAllResources__SaveLoad(C_FILE_CHUNKED* stream, void* object);
