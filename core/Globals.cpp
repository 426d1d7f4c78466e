/*
 * Defines the global record and flags; lpGlobals starts null and nothing here allocates it.
 */
#include "core/Globals.h"

#include <cstring>

cGlobals* lpGlobals = nullptr;
void** lpGroupMembers = nullptr;
uint8_t bEndOfGame = 0;
int32_t iNextPage = -1;
uint8_t bOpenMenusRequest = 0;

cGlobals::cGlobals()
    : lpOmbre(nullptr),
      lpOmbre2(nullptr),
      iElapsed(0),
      iRealElapsed(0),
      iLeftButton(0),
      iRightButton(0),
      iReserved0(0),
      bWaitForKey(0),
      bReadingSavHeader(0),
      iReserved2(0),
      iDayPeriod(0),
      bDayPeriodChanged(1) {
  // The table holds only character and int8_t arrays, so zero bytes make its names empty.
  std::memset(&ClassTable, 0, sizeof(ClassTable));
}

cGlobals::~cGlobals() = default;
