/*
 * Hands one record of a network level's lists to the module that takes that list. A null module or
 * another list number, start points included, drops the record.
 */
#include "surface/NetworkModules.h"

#include "surface/ReinforcementBranches.h"
#include "surface/SpawnPoints.h"

void S_NETWORK_LEVEL_MODULES::AddMapObject(int32_t list, int32_t column, int32_t row, int32_t type) const {
  switch (list) {
    case LIST_BRANCHES:
      if (lpReinforcements) lpReinforcements->AddBranch(column, row, type);
      break;
    case LIST_PREY_POINTS:
      if (lpPreySpawn) lpPreySpawn->AddPoint(column, row, type);
      break;
    case LIST_PREDATOR_POINTS:
      if (lpPredatorSpawn) lpPredatorSpawn->AddPoint(column, row, type);
      break;
    default: break;
  }
}
