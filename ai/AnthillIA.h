// The construction planner of a computer camp: at a fixed period it chooses the kind
// of room its anthill needs next and a place of the lattice for it, and orders it
// built; the anthill's workers then build it.
#pragma once
#include <cstdint>
#include <string>

class C_AH_ANTHILL;
class C_FILE_CHUNKED;

class C_AH_IA {
 public:
  enum { NB_PALIERS = 256, MAX_BUILT_ROOMS = 136 };
  // Room codes the planner asks for or looks at.
  enum { CODE_OEU1 = 0, CODE_OEU2 = 1, CODE_ECL2 = 4, CODE_SOL1 = 5, CODE_ENT2 = 7, CODE_GAR1 = 13, CODE_GAR2 = 14 };
  // Place kinds of the anthill's tables.
  enum { KIND_EGGS = 0, KIND_HATCHING = 2, KIND_STOCK = 3 };

  // Reads the camp's AI file; a missing file leaves the defaults.
  explicit C_AH_IA(C_AH_ANTHILL* anthill);
  ~C_AH_IA();
  C_AH_IA(const C_AH_IA&) = delete;
  C_AH_IA& operator=(const C_AH_IA&) = delete;

  // Run every frame, before the camp's general AI: one planning step every
  // TimeToBuild.
  void Update(int ms);
  // The room code the anthill needs next, -1 for none.
  int32_t ChooseRoomType();
  // The lattice place for a room of that code, -1 for none.
  int32_t ChoosePlace(int32_t code);

  // The planner in a saved game: its tier table, tiers and timings. A load finds the
  // anthill of its camp again; a tier beyond the table fails it.
  static int C_AH_IA__SaveLoad(C_FILE_CHUNKED* stream, void* object);

  int32_t tbPalierRoomToBuild[NB_PALIERS] = {};
  int32_t PalierEnCours = 0;
  int32_t NbPaliers = 0;
  int32_t TimeToBuild = 2000;
  int32_t CoefToBuild = 10000;
  int32_t FirstTimeToBuild = 0;
  int32_t iTimeSinceLastStep = 0;
  int32_t iCamp;  // kept: the anthills close before the camps
  C_AH_ANTHILL* lpAnthill;
  int32_t iNbSampleOfMaterialForIA = 5;
  int32_t ENDIA = 0;

 private:
  void ReadIni(const std::string& path);
};

// The camp's AI file: in a skirmish the shared file of the computer player chosen for
// the camp, otherwise the level's file of the camp.
std::string ArmyIniPath(int32_t camp);
