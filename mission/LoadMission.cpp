#include "mission/LoadMission.h"

#include "core/StubCalls.h"

cIniFile* lpUnitsAddIni = nullptr;

cLoadMission::~cLoadMission() = default;

void cLoadMission::LoadCommonPart() { NoteStubCall("cLoadMission::LoadCommonPart"); }

int cLoadMission::LoadCampaignUnits() {
  NoteStubCall("cLoadMission::LoadCampaignUnits");
  return 0;
}

int cLoadMission::LoadSkirmishUnits() {
  NoteStubCall("cLoadMission::LoadSkirmishUnits");
  return 0;
}
