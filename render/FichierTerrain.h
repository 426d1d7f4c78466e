// The surface world's data packs, read whole at mission start: terrain block models
// with their grids and placement lists (".\DTA\OBJECTS.DTA", "BDTA") and plant models
// (".\DTA\PLANTS.DTA", "BKP "). Each entry's model is created from memory.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Fichier.h"
#include "platform/win/Win.h"

class ObjetSarvek3D;
class ObjetSarvek3DPlante;

class FichierTerrain {
 public:
  enum { GRID_BYTES = 128 * 128, ENTRY_RECORD = 8, PLACEMENT_ITEM = 20 };

  explicit FichierTerrain(const char* path);
  ~FichierTerrain();
  FichierTerrain(const FichierTerrain&) = delete;
  FichierTerrain& operator=(const FichierTerrain&) = delete;

  // Entry i's model data (its grid first), or null past the pack.
  BYTE* GetModelData(uint32_t i);
  // A new terrain object from entry i (never culled), or null past the pack.
  ObjetSarvek3D* CreateObjet(BYTE** data, int unused, uint32_t i);
  bool GetFirstPlacement(uint32_t i, BYTE** item);
  bool GetNextPlacement(BYTE** item);

  std::unique_ptr<Fichier> lpFichier;
  uint32_t iNbEntries;
  std::vector<uint32_t> Offsets;  // from the start of the model area
  std::vector<BYTE> ModelArea;
  std::vector<BYTE> PlacementArea;
  std::vector<BYTE*> Placements;  // each entry's placement list
  std::vector<BYTE> EntryRecords;
  BYTE* lpCurrentList;
  uint32_t iCurrentItem;
};

class FichierPlante {
 public:
  explicit FichierPlante(const char* path);
  ~FichierPlante();
  FichierPlante(const FichierPlante&) = delete;
  FichierPlante& operator=(const FichierPlante&) = delete;

  // A new plant from entry i, or null past the pack.
  ObjetSarvek3DPlante* CreatePlante(uint32_t i);

  std::unique_ptr<Fichier> lpFichier;
  std::vector<uint32_t> Offsets;
  std::vector<BYTE> ModelArea;
  uint32_t iNbEntries;
};
