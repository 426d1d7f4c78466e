/*
 * Drives the scene's lighting from key-frame cycles read from a settings file, and wraps single
 * engine lights placed in the scene. LumiereManager::Load fills the key frames; its Update sends
 * the elapsed time through LumiereBase::Advance, and the resulting colours go to the engine scaled
 * by Puissance. Key frames and clocks live apart from the engine lights, which can therefore be
 * released and made again. The cycles' clock can be read and set, even before a manager exists.
 */
#include "render/Lumiere.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>

#include "core/Erreur.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Options.h"
#include "core/Trace.h"
#include "render/CameraSarvek.h"
#include "render/ObjetSarvek3D.h"
#include "render/S3DEngine.h"
#include "render/S3DEngineServices.h"

LumiereManager* lpLumiereManager = nullptr;
uint8_t bNightEffects = 0;

namespace {

V3E_SCENE* Scene() { return lpS3DEngine ? lpS3DEngine->lpScene : nullptr; }

// "x, y, z": parts split at commas, spaces and tabs ignored, each part (up to 31
// characters, longer ones cut) read as a decimal number; missing parts are 0.
void ReadTriple(const char* text, float out[3]) {
  out[0] = out[1] = out[2] = 0.0f;
  int part = 0;
  char buffer[32];
  int length = 0;
  for (const char* p = text;; ++p) {
    // The terminator also closes a part, so the last one is stored before the loop ends. "10, 20"
    // gives 10, 20, 0; a fourth part is read and dropped.
    if (*p == ',' || *p == '\0') {
      buffer[length] = '\0';
      if (part < 3) out[part] = float(std::atof(buffer));
      ++part;
      length = 0;
      if (*p == '\0') break;
    } else if (*p != ' ' && *p != '\t' && length < 31) {
      buffer[length++] = *p;
    }
  }
}

// The longest travel or wait a key frame may ask for, in seconds (about 23 days):
// its milliseconds and a frame's elapsed time still fit the light's clock.
constexpr int kMaxSeconds = 2000000;

void LogClamp(const char* file, const char* section, const char* key, const std::string& value,
              const std::string& kept) {
  const std::string line =
      std::string(file) + " : [" + section + "] " + key + "=" + value + " hors limites, ramene a " + kept + "\n";
  WriteLog(line.c_str());
}

// A travel or wait time of the file, in ms: seconds outside 0 to kMaxSeconds are cut
// back to those bounds, with a line naming the file.
int32_t Milliseconds(const char* file, const char* section, const char* key, int seconds) {
  // The limit of 2000000 s gives 2000000000 ms, under the 2147483647 an int32_t can hold.
  const int kept = seconds < 0 ? 0 : seconds > kMaxSeconds ? kMaxSeconds : seconds;
  if (kept != seconds) LogClamp(file, section, key, std::to_string(seconds), std::to_string(kept));
  return kept * 1000;
}

// A colour component of the file, truncated to 8 bits; a number no int can hold
// (or no number at all) is cut to 0 or 255 first, with a line naming the file.
uint8_t Component(const char* file, const char* section, float v) {
  // Converting a float outside the int range is undefined, hence the test. Inside it only the low
  // 8 bits stay: 300 becomes 44 and -1 becomes 255. NaN fails both comparisons and ends as 0.
  if (v >= -2147483648.0f && v < 2147483648.0f) return uint8_t(int(v));
  const uint8_t kept = v > 0.0f ? 255 : 0;
  LogClamp(file, section, "Couleur", std::to_string(v), std::to_string(kept));
  return kept;
}

// Day period of an ambient key frame: frames 1 and 2 share period 1, and frames from 5 up share
// period 4.
int Period(int from) {
  if (from == 0) return 0;
  if (from <= 2) return 1;
  if (from == 3) return 2;
  if (from == 4) return 3;
  return 4;
}

}  // namespace

// ---------------------------------------------------------------------------------
// Place light

C_AH_LIGHT::C_AH_LIGHT() : lpOwner(nullptr), bSpot(0), bEnabled(1), r(0), g(0), b(0), lpLight(nullptr) {}

// The new engine light is white, whatever SetColor stored earlier, so colour, range and multiplier
// are to be set after this call. Without a scene, or with bEnabled at 0, nothing happens.
void C_AH_LIGHT::Create(ObjetSarvek3D* owner, const V3E_VECTOR* position, int spot) {
  if (!bEnabled || !Scene()) return;
  lpOwner = owner;
  bSpot = spot ? 1 : 0;
  lpLight = V3e_Scene_Create_Light(Scene());
  if (!lpLight) return;
  V3e_Light_Set_Global_Position(lpLight, position->x, position->y, position->z);
  r = g = b = 255;
  V3e_Light_Set_Color(lpLight, 255, 255, 255);
  if (owner && owner->lpObject) V3e_Light_Include_Object(lpLight, owner->lpObject, 1);
  if (bSpot) V3e_Light_Create_Spot(lpLight);
  V3e_Light_Unhide(lpLight);
}

void C_AH_LIGHT::SetColor(int red, int green, int blue) {
  r = red, g = green, b = blue;
  if (bEnabled && lpLight) V3e_Light_Set_Color(lpLight, red, green, blue);
}

void C_AH_LIGHT::GetColor(int* red, int* green, int* blue) const { *red = r, *green = g, *blue = b; }

void C_AH_LIGHT::SetRange(float inner, float outer, float hotspot, float falloff) {
  if (!bEnabled || !lpLight) return;
  V3e_Light_Set_Range(lpLight, inner, outer);
  V3e_Light_Set_Attenuation(lpLight, 1);
  // Hotspot and falloff reach only a light that Create made a spot; for others the two arguments
  // have no effect.
  if (bSpot) {
    V3e_Light_Set_Hotspot(lpLight, hotspot);
    V3e_Light_Set_Falloff(lpLight, falloff);
  }
}

void C_AH_LIGHT::SetPosition(const V3E_VECTOR* position) {
  if (bEnabled && lpLight) V3e_Light_Set_Global_Position(lpLight, position->x, position->y, position->z);
}

V3E_VECTOR C_AH_LIGHT::GetPosition() const {
  V3E_VECTOR position{};
  if (lpLight) V3e_Light_Get_Global_Position(lpLight, &position);
  return position;
}

void C_AH_LIGHT::Unhide() {
  if (bEnabled && lpLight) V3e_Light_Unhide(lpLight);
}

void C_AH_LIGHT::IncludeObject(V3E_OBJECT* object) {
  if (bEnabled && lpLight && object) V3e_Light_Include_Object(lpLight, object, 1);
}

void C_AH_LIGHT::ExcludeObject(V3E_OBJECT* object) {
  if (bEnabled && lpLight && object) V3e_Light_Exclude_Object(lpLight, object, 1);
}

void C_AH_LIGHT::SetMultiplier(float multiplier) {
  if (lpLight) V3e_Light_Set_Multiplier(lpLight, multiplier);
}

float C_AH_LIGHT::GetMultiplier() const { return lpLight ? V3e_Light_Get_Multiplier(lpLight) : 0.0f; }

void C_AH_LIGHT::Release() {
  if (lpLight) V3e_Light_Release(lpLight);
  // The null pointer turns a second Release and later engine calls of this light into no-ops.
  lpLight = nullptr;
}

// ---------------------------------------------------------------------------------
// Key-frame cycle

LumiereBase::LumiereBase()
    : TabActionLumiere(nullptr),
      iCapacity(0),
      ActionMax(-1),
      par_from(-1),
      par_to(-1),
      TempsCourant(0),
      LumiereEnAttente(0),
      CouleurR(0),
      CouleurG(0),
      CouleurB(0) {}

LumiereBase::~LumiereBase() { delete[] TabActionLumiere; }

// Grows the table in whole chunks: n equal to CHUNK allocates two. New entries are zeroed, so
// numbers the file skips stay inactive. Growth moves the table, so a pointer from an earlier call
// may no longer be valid. Numbers out of range give null.
Lumiere_Parametre* LumiereBase::GetKeyFrame(int n) {
  if (n < 0 || n > MAX_KEY_FRAME) return nullptr;
  if (n >= iCapacity) {
    int capacity = (n / CHUNK + 1) * CHUNK;
    auto* table = new Lumiere_Parametre[size_t(capacity)]();
    if (TabActionLumiere) std::memcpy(table, TabActionLumiere, sizeof(Lumiere_Parametre) * size_t(iCapacity));
    delete[] TabActionLumiere;
    TabActionLumiere = table;
    iCapacity = capacity;
  }
  if (n > ActionMax) ActionMax = n;
  return &TabActionLumiere[n];
}

// Searches the frames after n, wrapping past ActionMax, and reaches n itself last. With frames 0,
// 2 and 4 active and ActionMax 4, 2 gives 4 and 4 gives 0. With none active, n comes back.
int LumiereBase::NextActive(int n) const {
  for (int step = 1; step <= ActionMax + 1; ++step) {
    int i = (n + step) % (ActionMax + 1);
    if (TabActionLumiere[i].actif) return i;
  }
  return n;
}

// Time of one full turn through the active key frames, in ms. One frame's two times can together
// pass the 32-bit range, hence the 64-bit sum.
int64_t LumiereBase::CycleLength() const {
  int64_t cycle = 0;
  for (int i = 0; i <= ActionMax; ++i)
    if (TabActionLumiere[i].actif) cycle += int64_t(TabActionLumiere[i].TempsParcours) + TabActionLumiere[i].TempsArret;
  return cycle;
}

// Each active frame has two phases, told apart by LumiereEnAttente: travel towards par_to during
// TempsParcours, then a wait of TempsArret. TempsCourant counts the time inside the current phase.
// With addTime false no time is added, but the values are still worked out. Returns false only
// when there are no key frames.
bool LumiereBase::Advance(int32_t ms, bool addTime, float* position) {
  if (ActionMax < 0) return false;
  // par_from at -1 means the cycle has not begun; SetLightClock writes that value to restart it.
  // Frame 0 is tested apart because NextActive(0) would look at it last.
  if (par_from < 0) {
    par_from = TabActionLumiere[0].actif ? 0 : NextActive(0);
    par_to = NextActive(par_from);
    TempsCourant = 0;
  }
  if (addTime) {
    const int64_t now = int64_t(TempsCourant) + ms;
    TempsCourant = int32_t(now > INT32_MAX ? INT32_MAX : now < INT32_MIN ? INT32_MIN : now);
  }
  // A cycle whose times are all 0 would never consume any time: the light stays on
  // its first key frame.
  if (CycleLength() <= 0) {
    const Lumiere_Parametre& f = TabActionLumiere[par_from];
    LumiereEnAttente = 1;
    TempsCourant = 0;
    CouleurR = f.r, CouleurG = f.g, CouleurB = f.b;
    if (position) position[0] = f.PosX, position[1] = f.PosY, position[2] = f.PosZ;
    return true;
  }
  // Consumes whole phases, however many one call spans. With 1000 ms of travel and 500 of wait, a
  // clock of 1600 leaves 600 for the wait, then 100 for the next travel. The exit for empty cycles
  // above keeps this loop from running forever.
  for (;;) {
    const Lumiere_Parametre& f = TabActionLumiere[par_from];
    if (!LumiereEnAttente) {
      if (TempsCourant < f.TempsParcours) break;
      TempsCourant -= f.TempsParcours;
      LumiereEnAttente = 1;
    } else {
      if (TempsCourant < f.TempsArret) break;
      TempsCourant -= f.TempsArret;
      LumiereEnAttente = 0;
      par_from = par_to;
      par_to = NextActive(par_to);
    }
  }
  // With a clock of 0 or more, d is above 0 here, because the loop stops in travel only when
  // TempsCourant is below TempsParcours. Red going from 100 to 200 at 250 of 1000 ms gives (100 x
  // 750 + 200 x 250) / 1000 = 125.
  if (!LumiereEnAttente) {
    const Lumiere_Parametre& from = TabActionLumiere[par_from];
    const Lumiere_Parametre& to = TabActionLumiere[par_to];
    // Long fades weigh 8-bit colours by times of up to 2^31 ms: 64-bit products.
    const int64_t d = from.TempsParcours, t = TempsCourant;
    CouleurR = int32_t((from.r * (d - t) + to.r * t) / d);
    CouleurG = int32_t((from.g * (d - t) + to.g * t) / d);
    CouleurB = int32_t((from.b * (d - t) + to.b * t) / d);
    if (position) {
      float fd = float(d), ft = float(t);
      position[0] = (from.PosX * (fd - ft) + to.PosX * ft) / fd;
      position[1] = (from.PosY * (fd - ft) + to.PosY * ft) / fd;
      position[2] = (from.PosZ * (fd - ft) + to.PosZ * ft) / fd;
    }
  }
  return true;
}

Lumiere::Lumiere() : PosLumiere{0.0f, 0.0f, 0.0f}, lpLight(nullptr) {}

Lumiere::~Lumiere() { ReleaseEngineLight(); }

void Lumiere::CreateEngineLight() {
  if (lpLight || !Scene()) return;
  lpLight = V3e_Scene_Create_Light(Scene());
  if (!lpLight) return;
  V3e_Light_Set_Range(lpLight, 1000000.0f, 1000000.0f);
  V3e_Light_Set_Multiplier(lpLight, 1.0f);
  V3e_Light_Unhide(lpLight);
}

void Lumiere::ReleaseEngineLight() {
  if (lpLight) V3e_Light_Release(lpLight);
  lpLight = nullptr;
}

void Lumiere::Update(int32_t ms, int32_t puissance) {
  // Advance runs before the state test, so the cycle keeps time in other states and without an
  // engine light.
  if (!Advance(ms, !bFreezeLights, PosLumiere)) return;
  if (GetCurrentState() != 1 || !lpLight) return;
  V3E_VECTOR eye{0.0f, 0.0f, 0.0f, 0.0f};
  GetOutdoorCameraEye(&eye);
  if (bNightEffects) {
    // PosLumiere is an offset from the camera's eye, so the light travels with the view.
    V3e_Light_Set_Global_Position(lpLight, eye.x + PosLumiere[0], eye.y + PosLumiere[1], eye.z + PosLumiere[2]);
    // puissance counts in 256ths: a component of 200 at 128 gives 200 x 128 >> 8 = 100.
    V3e_Light_Set_Color(lpLight, CouleurR * puissance >> 8, CouleurG * puissance >> 8, CouleurB * puissance >> 8);
  } else {
    // Without night effects the cycle's values are not used: offset and tint are fixed, and only
    // puissance changes the strength.
    V3e_Light_Set_Global_Position(lpLight, eye.x + 90.0f, eye.y - 90.0f, eye.z + 90.0f);
    V3e_Light_Set_Color(lpLight, puissance * 100 >> 8, puissance * 90 >> 8, puissance * 70 >> 8);
  }
}

void LumiereAmbiante::Update(int32_t ms, int32_t puissance) {
  // The ambient cycle does not look at bFreezeLights, so the day period moves on while the point
  // lights are frozen.
  if (!Advance(ms, true, nullptr)) return;
  if (lpGlobals) {
    int period = Period(par_from);
    // Compared before iDayPeriod is overwritten. The flag is worked out again at each update, so
    // it drops at the next one unless the period changes again.
    lpGlobals->bDayPeriodChanged = period != lpGlobals->iDayPeriod;
    lpGlobals->iDayPeriod = period;
  }
  if (GetCurrentState() != 1 || !Scene()) return;
  if (bNightEffects)
    V3e_Scene_Set_Ambient_Light(Scene(), CouleurR * puissance >> 8, CouleurG * puissance >> 8,
                                CouleurB * puissance >> 8);
  else
    V3e_Scene_Set_Ambient_Light(Scene(), puissance * 30 >> 8, puissance * 30 >> 8, puissance * 20 >> 8);
}

// ---------------------------------------------------------------------------------
// Manager

LumiereManager::LumiereManager() : TabLumiere{}, LumiereMax(-1), Puissance(0), iRunTime(0) {}

LumiereManager::~LumiereManager() {
  for (Lumiere*& l : TabLumiere) {
    delete l;
    l = nullptr;
  }
}

// Reads one key frame per section. The trailing digits are its number and the letter before them
// the light: "LampB12" is key frame 12 of light 1. A name starting with AM goes to the ambient
// light instead.
void LumiereManager::Load(const char* file) {
  cIniFile ini(file, nullptr, 64);
  int count = ini.ListSections(nullptr, 0);
  if (count <= 0) return;
  std::string list(65536, '\0');
  ini.ListSections(list.data(), int(list.size()));
  int position = 0;
  for (int s = 0; s < count; ++s) {
    char name[64];
    if (position >= int(list.size()) - 1) break;
    position = ini.GetListItem(list.c_str(), name, position);
    if (!name[0]) break;
    size_t length = std::strlen(name);
    size_t digits = length;
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1]))) --digits;
    // Names the file's format does not know (no key-frame number, no light letter)
    // are left out.
    if (digits == length || length - digits > 3) continue;
    int n = std::atoi(name + digits);
    LumiereBase* light = nullptr;
    bool point = false;
    if (length >= 2 && std::toupper(static_cast<unsigned char>(name[0])) == 'A' &&
        std::toupper(static_cast<unsigned char>(name[1])) == 'M') {
      light = &ambiante;
    } else {
      if (digits == 0) continue;
      int index = std::toupper(static_cast<unsigned char>(name[digits - 1])) - 'A';
      if (index < 0 || index >= NB_LUMIERES) continue;
      if (!TabLumiere[index]) {
        TabLumiere[index] = new Lumiere;
        TabLumiere[index]->CreateEngineLight();
        bNightEffects = DrawingPreferences->GetNightEffects() == 1;
        if (index > LumiereMax) LumiereMax = index;
      }
      light = TabLumiere[index];
      point = true;
    }
    Lumiere_Parametre* f = light->GetKeyFrame(n);
    if (!f) continue;
    *f = Lumiere_Parametre{};
    // The entry was just cleared, so a section naming the same key frame again replaces the
    // earlier one entirely.
    f->actif = 1;
    float v[3];
    if (point) {
      ReadTriple(ini.FindValue(name, "Position", ""), v);
      f->PosX = v[0], f->PosY = v[1], f->PosZ = v[2];
    }
    ReadTriple(ini.FindValue(name, "Couleur", ""), v);
    f->r = Component(file, name, v[0]), f->g = Component(file, name, v[1]), f->b = Component(file, name, v[2]);
    f->TempsParcours = Milliseconds(file, name, "Parcours", ini.GetInt(name, "Parcours", 0));
    f->TempsArret = Milliseconds(file, name, "Temporisation", ini.GetInt(name, "Temporisation", 0));
  }
}

void LumiereManager::Update(int32_t ms) {
  NoteTrace("LumiereManager::Update", ms);
  iRunTime += ms;
  for (int i = 0; i <= LumiereMax; ++i)
    if (TabLumiere[i]) TabLumiere[i]->Update(ms, Puissance);
  ambiante.Update(ms, Puissance);
}

void LumiereManager::IncludeObject(ObjetSarvek3D* object) {
  if (!object || !object->lpObject || GetCurrentState() != 1) return;
  for (int i = 0; i <= LumiereMax; ++i)
    if (TabLumiere[i] && TabLumiere[i]->lpLight) V3e_Light_Include_Object(TabLumiere[i]->lpLight, object->lpObject, 1);
}

void LumiereManager::ExcludeObject(ObjetSarvek3D* object) {
  if (!object || !object->lpObject) return;
  for (int i = 0; i <= LumiereMax; ++i)
    if (TabLumiere[i] && TabLumiere[i]->lpLight) V3e_Light_Exclude_Object(TabLumiere[i]->lpLight, object->lpObject, 1);
}

void LumiereManager::DimLights(int step, int steps) {
  if (GetCurrentState() != 1 || steps == 0) return;
  // Grey falls from 150 at step 0 to 118 halfway and 86 at the last step. A later Update in state
  // 1 writes the cycle colours over it.
  int grey = 150 - step * 64 / steps;
  if (grey < 0) grey = 0;
  for (int i = 0; i <= LumiereMax; ++i)
    if (TabLumiere[i] && TabLumiere[i]->lpLight) V3e_Light_Set_Color(TabLumiere[i]->lpLight, grey, grey, grey);
  if (Scene()) V3e_Scene_Set_Ambient_Light(Scene(), 127, 127, 127);
}

namespace {

// Where the next manager's lights start (a loaded game's).
int32_t iLightsStartAt = 0;

}  // namespace

// Reduces iRunTime by a common multiple of the cycles, so each light keeps its place: cycles of
// 4000 and 6000 ms give 12000, and a run of 30000 becomes 6000.
int32_t LumiereManager::GetLightClock() const {
  int64_t common = 1;
  const auto join = [&common](int64_t cycle) {
    if (cycle > 0 && common > 0) common = common / std::gcd(common, cycle) * cycle;
    // 0 marks a multiple too large for int32_t and stops further joins. The ambient cycle alone is
    // then used, so the point lights may come back at another place.
    if (common > INT32_MAX) common = 0;
  };
  for (int i = 0; i <= LumiereMax; ++i)
    if (TabLumiere[i]) join(TabLumiere[i]->CycleLength());
  join(ambiante.CycleLength());
  if (common == 0) common = ambiante.CycleLength();
  return common > 0 ? int32_t(iRunTime % common) : 0;
}

void LumiereManager::SetLightClock(int32_t ms) {
  if (ms < 0) ms = 0;
  // Each light comes back to its start after its cycle: it walks only the part of one
  // cycle the clock stands in, whatever clock a save held.
  const auto start = [ms](LumiereBase& light, float* position) {
    const int64_t cycle = light.CycleLength();
    light.par_from = light.par_to = -1;
    light.LumiereEnAttente = 0;
    // addTime is true so that frozen lights are placed as well. A clock of 4000 in a cycle of 1500
    // becomes 1000; a cycle of 0 cannot divide, so ms is passed as it is.
    light.Advance(cycle > 0 ? static_cast<int32_t>(ms % cycle) : ms, true, position);
  };
  for (int i = 0; i <= LumiereMax; ++i)
    if (Lumiere* light = TabLumiere[i]) start(*light, light->PosLumiere);
  start(ambiante, nullptr);
  iRunTime = ms;
}

void CreateLumiereManager(const char* file) {
  // Copied first, because DeleteLumiereManager sets iLightsStartAt to 0.
  const int32_t startAt = iLightsStartAt;
  DeleteLumiereManager();
  lpLumiereManager = new LumiereManager;
  lpLumiereManager->Load(file);
  if (startAt > 0) lpLumiereManager->SetLightClock(startAt);
}

void DeleteLumiereManager() {
  delete lpLumiereManager;
  lpLumiereManager = nullptr;
  // A start time left here would be taken up by the next manager.
  iLightsStartAt = 0;
}

// Before the surface view makes the manager (a game loaded in the anthill view), the
// clock is the one its lights will start at: a save made then keeps it.
int32_t LightClock() { return lpLumiereManager ? lpLumiereManager->GetLightClock() : iLightsStartAt; }

void StartLightsAt(int32_t ms) {
  if (lpLumiereManager)
    lpLumiereManager->SetLightClock(ms);
  else
    iLightsStartAt = ms > 0 ? ms : 0;
}

void InitPackLumiere() {
  if (!lpLumiereManager) return;
  for (Lumiere* l : lpLumiereManager->TabLumiere)
    if (l) l->CreateEngineLight();
}

// Frees the engine lights only. Key frames and clocks stay in the manager, so InitPackLumiere can
// make the lights again and the cycles go on from where they are.
void ClosePackLumiere() {
  if (!lpLumiereManager) return;
  for (Lumiere* l : lpLumiereManager->TabLumiere)
    if (l) l->ReleaseEngineLight();
}
