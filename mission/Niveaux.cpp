#include "mission/Niveaux.h"

cNiveaux* lpNiveaux = nullptr;

void InitPackNiveaux() {
  if (!lpNiveaux) lpNiveaux = new cNiveaux;
}

void ClosePackNiveaux() {
  delete lpNiveaux;
  lpNiveaux = nullptr;
}
