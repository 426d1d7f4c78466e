// Every concrete group kind, for the factory.
#pragma once

#include "world/GroupOfBeetles.h"
#include "world/GroupOfBurst.h"
#include "world/GroupOfDoorkeepers.h"
#include "world/GroupOfFlying.h"
#include "world/GroupOfGnats.h"
#include "world/GroupOfGourdNurse.h"
#include "world/GroupOfGourds.h"
#include "world/GroupOfPets.h"
#include "world/GroupOfPrincess.h"
#include "world/GroupOfPunchingBall.h"
#include "world/GroupOfQueen.h"
#include "world/GroupOfWorkers.h"
#include "world/GroupPreyPredator.h"
#include "world/GroupeCombattantesDravonel.h"
