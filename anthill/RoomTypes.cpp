#include "anthill/RoomTypes.h"

#include "core/IniFile.h"

const char* const C_AH_ROOM_TYPES::RoomCodes[NB_ROOM_CODES] = {"OEU1", "OEU2", "REI1", "ECL1", "ECL2", "SOL1",
                                                               "ENT1", "ENT2", "MYC1", "ELC1", "ELP1", "ELM1",
                                                               "GOU1", "GAR1", "GAR2", "COU1"};

void C_AH_ROOM_TYPES::Load(int32_t, int32_t, float, const char* iniName, int32_t race) {
  Destroy();
  iRace = race;
  if (!iniName) return;
  cIniFile ini(iniName, nullptr, 1024);
  for (int32_t code = 0; code < NB_ROOM_CODES; ++code) {
    if (ini.FindSection(RoomCodes[code]) < 0) continue;
    Present[code] = true;
    ++iNbCodes;
    const char* name = RoomCodes[code];
    C_AH_ROOM_FEATURES& f = Features[code];
    f.ConstructionSamples = ini.GetInt(name, "NbConstructionSamples", 0) / 10;
    f.Radius = ini.GetFloat(name, "junc0_y", -60.0f) * -0.9f;
    f.junc0_x = ini.GetFloat(name, "junc0_x", 0.0f);
    f.junc0_y = ini.GetFloat(name, "junc0_y", 0.0f);
    f.junc1_x = ini.GetFloat(name, "junc1_x", 0.0f);
    f.junc1_y = ini.GetFloat(name, "junc1_y", 0.0f);
    f.junc2_x = ini.GetFloat(name, "junc2_x", 0.0f);
    f.junc2_y = ini.GetFloat(name, "junc2_y", 0.0f);
  }
}

void C_AH_ROOM_TYPES::Destroy() {
  iNbCodes = 0;
  for (bool& present : Present) present = false;
  for (C_AH_ROOM_FEATURES& f : Features) f = C_AH_ROOM_FEATURES();
}
