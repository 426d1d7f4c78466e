#include "mission/Niveaux.h"

cNiveaux* lpNiveaux = nullptr;
