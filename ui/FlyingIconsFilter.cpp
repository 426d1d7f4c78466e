/*
 * Holds the one filter that decides whether flying icons are drawn; making it again replaces the
 * old one, and with none made the answer is yes.
 */
#include "ui/FlyingIconsFilter.h"

#include <new>

#include "core/Erreur.h"

cFlyingIconsFilter* lpFlyingIconsFilter = nullptr;

bool FlyingIconsShown() { return !lpFlyingIconsFilter || lpFlyingIconsFilter->LetsIconsThrough(); }

void InitPackFlyingIconsFilter() {
  delete lpFlyingIconsFilter;
  lpFlyingIconsFilter = new (std::nothrow) cFlyingIconsFilter;
  if (!lpFlyingIconsFilter) throw ThrowText("InitPackFlyingIconsFilter : allocation failed");
}

void ClosePackFlyingIconsFilter() {
  delete lpFlyingIconsFilter;
  lpFlyingIconsFilter = nullptr;
}
