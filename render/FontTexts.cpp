/*
 * Passes each queued-text call on to the global fonts in lpPolices, from index 0 up, skipping the
 * slots that hold no font.
 */
#include "render/FontTexts.h"

#include "render/Font.h"

void DesactiveTextesPolices() {
  for (cFont* f : lpPolices)
    if (f) f->DesactiveTextes();
}

void ActiveTextesPolices() {
  for (cFont* f : lpPolices)
    if (f) f->ActiveTextes();
}

void AfficheTextesPolices(int elapsed) {
  for (cFont* f : lpPolices)
    if (f) f->AfficheTextes(elapsed);
}

void AfficheTextesMultiLignesPolices(int elapsed) {
  for (cFont* f : lpPolices)
    if (f) f->AfficheTextesMultiLignes(elapsed);
}
