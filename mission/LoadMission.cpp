#include "mission/LoadMission.h"

cIniFile* lpUnitsAddIni = nullptr;

cLoadMission::~cLoadMission() = default;

void cLoadMission::LoadCommonPart() {}

int cLoadMission::LoadCampaignUnits() { return 0; }

int cLoadMission::LoadSkirmishUnits() { return 0; }
