// The territory of a colony camp on the level's grid of cells: a disc around its
// anthill and, for every resource zone the camp owns, a corridor as wide as the zone
// joining it to the anthill. Cells gain strength while they stay in the territory and
// lose it once they leave.
#pragma once
#include <cstdint>
#include <vector>

#include "ai/ResourceZones.h"

class C_FILE_CHUNKED;

struct BlockTerritoire {
  uint8_t inside = 0;
  int32_t strength = 0;  // 0..100
  void Clear() { inside = 0, strength = 0; }
  // A word the set-up leaves unset, the inside flag (with three bytes of padding) and
  // the strength: 12 bytes.
  static int BlockTerritoire__SaveLoad(C_FILE_CHUNKED* stream, void* object);
};

// Shared by the territories of all camps: from "TERRITOIRE.INI", read once per run.
extern int32_t iRayon;
extern int32_t iSecurityZone;
extern int32_t dt_update_territoire;
extern int32_t TailleTerritoire;
// The count of inside cells of the territory handled last.
extern int32_t NbBlocs;
// The values are read again at the next construction (tests, a new data folder).
void ResetTerritoireIni();

class cTerritoire {
 public:
  // The widest security radius whose square (the disc's test) is still an int, and the
  // widest margin around a zone: a level's side. TERRITOIRE.INI and a save hold to them.
  static constexpr int32_t MAX_SECURITY_RAY = 46340;
  static constexpr int32_t MAX_SECURITY_ZONE = 1024;
  explicit cTerritoire(int32_t camp);
  ~cTerritoire();
  cTerritoire(const cTerritoire&) = delete;
  cTerritoire& operator=(const cTerritoire&) = delete;

  void MarkAnthillCircle();
  // Every dt_update_territoire: true when it recomputed.
  bool Update(int ms);
  // From the zones the camp owns among its observer's ranking.
  void Recompute();
  // From those zones, with the anthill at cell (ax, ay).
  void Recompute(const std::vector<S_AI_RESOURCE_ZONE>& ownedZones, int32_t ax, int32_t ay);

  // The camp, the cells inside and the distances, the shared timing and sizes, then
  // every cell of the grid. A load reads into the grid the level's set-up made.
  static int cTerritoire__SaveLoad(C_FILE_CHUNKED* stream, void* object);

  // The cell at (x, y), null outside the grid.
  BlockTerritoire* GetBlock(int32_t x, int32_t y);
  bool IsInside(int32_t x, int32_t y) const;

  int32_t dt_courant = 0;
  int32_t iCamp;
  int32_t N = 0;
  std::vector<BlockTerritoire> world;
  float fMaxDistance = 0.0f;
  int32_t iMaxBlockDistance = 0;

 private:
  bool AnthillCell(int32_t* ax, int32_t* ay) const;
  void MarkDisc(int32_t ax, int32_t ay, bool recomputing);
  std::vector<uint8_t> mask;
};
