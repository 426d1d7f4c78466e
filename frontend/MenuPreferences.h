// The front end's preferences and the page identifiers of MENUS.INI [GENERAL]
// (least form until the front end is built: only the page identifiers are read)
// into the settings the game reads.
#pragma once
#include "core/GameSettings.h"
#include "render/S3DEngineServices.h"

// The page identifiers that only the front end looks for, -1 when MENUS.INI does not
// name them.
extern int EncyclopediaPage, CampaignChoicePage, Campaign1Page, Campaign2Page, Campaign3Page, SkirmishConfigPage;

void LoadMenuPreferences();
void SaveMenuPreferences();

// The preferences that drawing follows. Least body until the menu preferences are
// read: NIGHTEFFECTS is 0.
class cDrawingPreferences : public IDrawingPreferences {
 public:
  int GetNightEffects() override;
};
