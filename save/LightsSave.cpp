#include "save/LightsSave.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Maths.h"
#include "render/Lumiere.h"
#include "save/SaveLoad.h"

namespace {

// A light's common part as a stream holds it: read whole and checked before any of
// it reaches the light.
struct S_LIGHT_STATE {
  int32_t ActionMax = -1, par_from = -1, par_to = -1, TempsCourant = 0;
  uint8_t LumiereEnAttente = 0;
  int32_t CouleurR = 0, CouleurG = 0, CouleurB = 0;
  std::vector<Lumiere_Parametre> Frames;
};

int MoveKeyFrame(C_SAVELOAD& s, Lumiere_Parametre& f) {
  int bytes = s.Scratch(&f.actif, 1);
  bytes += s.Scratch(&f.PosX, 4) + s.Scratch(&f.PosY, 4) + s.Scratch(&f.PosZ, 4);
  bytes += s.Scratch(&f.r, 1) + s.Scratch(&f.g, 1) + s.Scratch(&f.b, 1);
  bytes += s.Scratch(&f.TempsParcours, 4) + s.Scratch(&f.TempsArret, 4);
  return bytes;
}

// A key frame a cycle can run through: a flag, numbers, and times that do not run
// backwards (a cycle with a negative time would never end its step).
bool KeyFrameFits(const Lumiere_Parametre& f) {
  return f.actif <= 1 && std::isfinite(f.PosX) && std::isfinite(f.PosY) && std::isfinite(f.PosZ) &&
         f.TempsParcours >= 0 && f.TempsArret >= 0;
}

// Saving writes the light's part; loading reads it into `state` and checks it, and
// fails the stream when it does not fit.
int MoveLightBase(C_SAVELOAD& s, C_FILE_CHUNKED* stream, LumiereBase& light, S_LIGHT_STATE& state) {
  if (s.IsSaving()) {
    state.ActionMax = light.ActionMax, state.par_from = light.par_from, state.par_to = light.par_to;
    state.TempsCourant = light.TempsCourant, state.LumiereEnAttente = light.LumiereEnAttente;
    state.CouleurR = light.CouleurR, state.CouleurG = light.CouleurG, state.CouleurB = light.CouleurB;
    state.Frames.assign(light.TabActionLumiere, light.TabActionLumiere + light.iCapacity);
  }
  int bytes = s.Scratch(&state.ActionMax, 4) + s.Scratch(&state.par_from, 4) + s.Scratch(&state.par_to, 4);
  bytes += s.Scratch(&state.TempsCourant, 4) + s.Scratch(&state.LumiereEnAttente, 1);
  bytes += s.Scratch(&state.CouleurR, 4) + s.Scratch(&state.CouleurG, 4) + s.Scratch(&state.CouleurB, 4);
  // The key frames' count: the table holds whole blocks of 16.
  int32_t SizeOfTDyn = static_cast<int32_t>(state.Frames.size());
  bytes += s.Scratch(&SizeOfTDyn, 4);
  if (s.IsSaving()) {
    for (Lumiere_Parametre& f : state.Frames) bytes += MoveKeyFrame(s, f);
    return bytes;
  }
  if (stream->Failed()) return 0;
  const int32_t most = LumiereBase::MAX_KEY_FRAME + 1;
  if (!Within(SizeOfTDyn, 0, most) || SizeOfTDyn % LumiereBase::CHUNK != 0) {
    s.Refuse("Probleme: lumiere de " + std::to_string(SizeOfTDyn) + " etapes\n");
    return 0;
  }
  state.Frames.assign(static_cast<size_t>(SizeOfTDyn), Lumiere_Parametre{});
  for (Lumiere_Parametre& f : state.Frames) MoveKeyFrame(s, f);
  if (stream->Failed()) return 0;
  bool fits = Within(state.ActionMax, -1, SizeOfTDyn - 1) && Within(state.par_from, -1, state.ActionMax) &&
              Within(state.par_to, -1, state.ActionMax) && state.TempsCourant >= 0 && state.LumiereEnAttente <= 1;
  for (const int32_t c : {state.CouleurR, state.CouleurG, state.CouleurB}) fits = fits && Within(c, 0, 255);
  for (const Lumiere_Parametre& f : state.Frames) fits = fits && KeyFrameFits(f);
  if (!fits) s.Refuse("Probleme: lumiere invalide\n");
  return 0;
}

void ApplyLightBase(LumiereBase& light, const S_LIGHT_STATE& state) {
  auto table = std::make_unique<Lumiere_Parametre[]>(state.Frames.size());
  std::copy(state.Frames.begin(), state.Frames.end(), table.get());
  delete[] light.TabActionLumiere;
  light.TabActionLumiere = state.Frames.empty() ? nullptr : table.release();
  light.iCapacity = static_cast<int32_t>(state.Frames.size());
  light.ActionMax = state.ActionMax, light.par_from = state.par_from, light.par_to = state.par_to;
  light.TempsCourant = state.TempsCourant, light.LumiereEnAttente = state.LumiereEnAttente;
  light.CouleurR = state.CouleurR, light.CouleurG = state.CouleurG, light.CouleurB = state.CouleurB;
}

// A point light: the common part, then its position.
struct S_POINT_LIGHT_STATE {
  S_LIGHT_STATE Base;
  float PosLumiere[3] = {0.0f, 0.0f, 0.0f};
};

int MovePointLight(C_SAVELOAD& s, C_FILE_CHUNKED* stream, Lumiere& light, S_POINT_LIGHT_STATE& state) {
  int bytes = MoveLightBase(s, stream, light, state.Base);
  if (s.IsSaving()) std::copy(light.PosLumiere, light.PosLumiere + 3, state.PosLumiere);
  for (float& v : state.PosLumiere) bytes += s.Scratch(&v, 4);
  if (s.IsLoading() && !stream->Failed())
    for (const float v : state.PosLumiere)
      if (!std::isfinite(v)) s.Refuse("Probleme: position de lumiere invalide\n");
  return bytes;
}

void ApplyPointLight(Lumiere& light, const S_POINT_LIGHT_STATE& state) {
  ApplyLightBase(light, state.Base);
  std::copy(state.PosLumiere, state.PosLumiere + 3, light.PosLumiere);
}

}  // namespace

int Lumiere_Parametre__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !object || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  auto* frame = static_cast<Lumiere_Parametre*>(object);
  Lumiere_Parametre read = *frame;
  const int bytes = MoveKeyFrame(s, read);
  if (s.IsSaving() || stream->Failed()) return bytes;
  if (!KeyFrameFits(read)) {
    s.Refuse("Probleme: etape de lumiere invalide\n");
    return 0;
  }
  *frame = read;
  return 0;
}

int LumiereBase__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !object || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  auto* light = static_cast<LumiereBase*>(object);
  S_LIGHT_STATE state;
  const int bytes = MoveLightBase(s, stream, *light, state);
  if (s.IsLoading() && !stream->Failed()) ApplyLightBase(*light, state);
  return bytes;
}

int Lumiere__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !object || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  auto* light = static_cast<Lumiere*>(object);
  S_POINT_LIGHT_STATE state;
  const int bytes = MovePointLight(s, stream, *light, state);
  if (s.IsLoading() && !stream->Failed()) ApplyPointLight(*light, state);
  return bytes;
}

int LumiereAmbiante__SaveLoad(C_FILE_CHUNKED* stream, void* object) { return LumiereBase__SaveLoad(stream, object); }

int LumiereManager__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !object || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  auto* manager = static_cast<LumiereManager*>(object);
  int32_t LumiereMax = manager->LumiereMax;
  int bytes = s.Scratch(&LumiereMax, 4);
  if (s.IsSaving()) {
    // One record for every index up to the highest, so that a load reads as many as
    // the count says: a slot without a light (the file gave its letter none) goes as
    // the index -1 alone.
    for (int32_t i = 0; i <= LumiereMax; ++i) {
      Lumiere* light = manager->TabLumiere[i];
      int32_t indice = light ? i : -1;
      bytes += s.Scratch(&indice, 4);
      S_POINT_LIGHT_STATE state;
      if (light) bytes += MovePointLight(s, stream, *light, state);
    }
    S_LIGHT_STATE ambient;
    bytes += MoveLightBase(s, stream, manager->ambiante, ambient);
    return bytes + s.Scratch(&manager->Puissance, 4);
  }
  if (stream->Failed()) return 0;
  if (!Within(LumiereMax, -1, LumiereManager::NB_LUMIERES - 1)) {
    s.Refuse("Probleme: " + std::to_string(LumiereMax) + " lumieres\n");
    return 0;
  }
  std::vector<std::pair<int32_t, S_POINT_LIGHT_STATE>> lights;
  for (int32_t n = 0; n <= LumiereMax && !stream->Failed(); ++n) {
    int32_t indice = -1;
    s.Scratch(&indice, 4);
    if (stream->Failed() || indice == -1) continue;
    if (!Within(indice, 0, LumiereMax)) {
      s.Refuse("Probleme: lumiere d'indice " + std::to_string(indice) + "\n");
      return 0;
    }
    lights.emplace_back(indice, S_POINT_LIGHT_STATE{});
    Lumiere scratch;
    MovePointLight(s, stream, scratch, lights.back().second);
  }
  S_LIGHT_STATE ambient;
  if (!stream->Failed()) MoveLightBase(s, stream, manager->ambiante, ambient);
  int32_t Puissance = 0;
  s.Scratch(&Puissance, 4);
  if (stream->Failed()) return 0;
  if (!Within(Puissance, 0, 256)) {
    s.Refuse("Probleme: puissance des lumieres " + std::to_string(Puissance) + "\n");
    return 0;
  }
  // Nothing reaches the manager before all of it was read and checked. A light the
  // save holds and the manager lacks is made as the lights' file makes it; lights the
  // save lacks stay, and keep running.
  for (const auto& [indice, state] : lights) {
    Lumiere*& light = manager->TabLumiere[indice];
    if (!light) {
      light = new Lumiere;
      light->CreateEngineLight();
    }
    ApplyPointLight(*light, state);
  }
  for (int32_t i = LumiereManager::NB_LUMIERES - 1; i > LumiereMax; --i)
    if (manager->TabLumiere[i]) {
      LumiereMax = i;
      break;
    }
  manager->LumiereMax = LumiereMax;
  ApplyLightBase(manager->ambiante, ambient);
  manager->Puissance = Puissance;
  return 0;
}
