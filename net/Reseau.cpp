#include "net/Reseau.h"

#include "core/Erreur.h"

Reseau* lpReseau = nullptr;

void InitPackReseau() {
  if (!lpReseau) lpReseau = new Reseau;
  WriteLog("InitPackReseau : OK\n");
}

void ClosePackReseau() {
  delete lpReseau;
  lpReseau = nullptr;
}
