// The global game record: the values that live for a mission, reached through
// lpGlobals (null outside a mission); and the game-wide end-of-game and menu flags.
#pragma once
#include <cstdint>

class ObjetSarvek3D;

enum { NB_INSECT_CLASSES = 110, CLASS_NONE = 110 };

// The insect class table read from RACECLASS.INI: the five names of each class
// (engine class, class, element class, model, features file) as one row, then the
// portrait names, races, castes and group constructors.
struct S_CLASS_TABLE {
  enum { ENGINE_CLASS = 0, CLASS = 1, ELEMENT_CLASS = 2, MODEL = 3, FEATURES_FILE = 4, NB_NAMES = 5 };
  char Names[NB_INSECT_CLASSES][NB_NAMES][64];
  char Portraits[NB_INSECT_CLASSES][64];
  int8_t Race[NB_INSECT_CLASSES];
  int8_t Caste[NB_INSECT_CLASSES];
  int8_t Constructor[NB_INSECT_CLASSES];
};

class cGlobals {
 public:
  cGlobals();
  ~cGlobals();
  cGlobals(const cGlobals&) = delete;
  cGlobals& operator=(const cGlobals&) = delete;

  ObjetSarvek3D* lpOmbre;
  ObjetSarvek3D* lpOmbre2;
  S_CLASS_TABLE ClassTable;
  int32_t iElapsed;      // frame time multiplied by the game speed, ms
  int32_t iRealElapsed;  // raw frame time, ms
  int32_t iLeftButton;   // 0 or 1
  int32_t iRightButton;  // 0 or 2

  // The portion saved and loaded as one block, in this order.
  int32_t iReserved0;
  int32_t bWaitForKey;
  uint8_t bReadingSavHeader;  // 1 while ReadSavHeader reads a file
  int32_t iReserved2;
  int32_t iDayPeriod;
  uint8_t bDayPeriodChanged;
};

extern cGlobals* lpGlobals;
// The 32 members of the group being updated, copied there by the groups' update.
extern void** lpGroupMembers;
enum { NB_GROUP_MEMBERS_SCRATCH = 32 };

// Raised when a game ends (network game over, defeat, victory); the common in-game
// frame then opens the menu on iNextPage.
extern uint8_t bEndOfGame;
extern int32_t iNextPage;
// The open-menus request: the common in-game frame clears it at the end of the frame
// and pushes the menu state.
extern uint8_t bOpenMenusRequest;
