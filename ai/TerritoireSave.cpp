/*
 * Saves or loads a territory: a header of nine words, then the grid row by row, each cell through
 * its own function. With a side of 100 that is 36 + 10000 * 12 = 120036 bytes. A load also
 * replaces the settings shared by all camps, and returns 0 as soon as a value is refused.
 */
#include <cmath>
#include <cstdint>
#include <string>

#include "ai/Territoire.h"
#include "save/FileChunked.h"
#include "save/SaveLoad.h"

int BlockTerritoire::BlockTerritoire__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !object || !lpSaveLoad) return 0;
  auto* block = static_cast<BlockTerritoire*>(object);
  C_SAVELOAD& s = *lpSaveLoad;
  // These locals only hold the record's place: what a load reads into them is dropped. The struct
  // has no such leading word, so its fields go one by one.
  int32_t unset = 0;
  uint8_t padding[3] = {};
  int bytes = s.Scratch(&unset, 4);
  bytes += s.Raw(&block->inside, 1);
  bytes += s.Scratch(padding, 3);
  bytes += s.Raw(&block->strength, 4);
  return bytes;
}

int cTerritoire::cTerritoire__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !object || !lpSaveLoad) return 0;
  auto* territory = static_cast<cTerritoire*>(object);
  C_SAVELOAD& s = *lpSaveLoad;
  // Kept before the read below replaces iCamp, so that a chunk of another camp can be told apart.
  const int32_t camp = territory->iCamp;
  int bytes = s.Raw(&territory->iCamp, 4);
  bytes += s.Raw(&NbBlocs, 4);
  bytes += s.Raw(&territory->fMaxDistance, 4);
  bytes += s.Raw(&territory->iMaxBlockDistance, 4);
  bytes += s.Raw(&dt_update_territoire, 4);
  bytes += s.Raw(&territory->dt_courant, 4);
  bytes += s.Raw(&iRayon, 4);
  bytes += s.Raw(&iSecurityZone, 4);
  // Compared with N further down, because the number of cells read comes from the grid and not
  // from the save.
  bytes += s.Raw(&TailleTerritoire, 4);
  if (s.IsLoading()) {
    if (stream->Failed()) return 0;
    // The grid is the one the level gave: a save of another level does not fit it.
    const int32_t side = territory->N;
    std::string bad;
    if (territory->iCamp != camp)
      bad = "le camp " + std::to_string(territory->iCamp);
    else if (TailleTerritoire != side)
      bad = "un cote de " + std::to_string(TailleTerritoire) + " cases au lieu de " + std::to_string(side);
    else if (NbBlocs < 0 || NbBlocs > side * side)
      bad = std::to_string(NbBlocs) + " cases dedans";
    else if (iRayon < 1 || iRayon > cTerritoire::MAX_SECURITY_RAY)
      bad = "le rayon " + std::to_string(iRayon);
    else if (dt_update_territoire < 1)
      bad = "la periode " + std::to_string(dt_update_territoire);
    else if (iSecurityZone < 0 || iSecurityZone > cTerritoire::MAX_SECURITY_ZONE || territory->iMaxBlockDistance < 0)
      bad = "les marges";
    else if (!std::isfinite(territory->fMaxDistance))
      bad = "la distance";
    if (!bad.empty()) {
      s.Refuse("Probleme: territoire invalide: " + bad + "\n");
      return 0;
    }
  }
  for (BlockTerritoire& block : territory->world) {
    bytes += BlockTerritoire::BlockTerritoire__SaveLoad(stream, &block);
    // Recompute moves strength by single points between 0 and 100, so a value outside that range
    // is refused. The cells read before it keep their loaded values.
    if (s.IsLoading() && (block.strength < 0 || block.strength > 100)) {
      s.Refuse("Probleme: territoire invalide: une force de " + std::to_string(block.strength) + "\n");
      return 0;
    }
  }
  return bytes;
}
