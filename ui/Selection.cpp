#include "ui/Selection.h"

C_SELECTION* lpSelection = nullptr;

void C_SELECTION::Add(IconeVolante* icon) {
  for (int32_t i = 0; i < iCount; ++i)
    if (Icons[i] == icon) return;
  if (iCount < MAX_SELECTED) Icons[iCount++] = icon;
}

void C_SELECTION::Remove(IconeVolante* icon) {
  for (int32_t i = 0; i < iCount; ++i) {
    if (Icons[i] != icon) continue;
    Icons[i] = Icons[--iCount];
    return;
  }
}
