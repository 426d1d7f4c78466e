#include "mission/ZoneEffets.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/TheAnthills.h"
#include "core/Erreur.h"
#include "core/IniFile.h"
#include "core/Random.h"
#include "insects/CombatServices.h"
#include "insects/ElementGroupe.h"
#include "insects/InsectFeatures.h"
#include "insects/Insecte.h"
#include "mission/MissionNetwork.h"
#include "platform/win/MessageBox.h"
#include "render/Animation.h"
#include "render/ObjetSarvek3D.h"
#include "render/QspSquare.h"
#include "render/S3DEngine.h"
#include "save/SaveLoad.h"
#include "sound/SoundKernel.h"
#include "surface/Terrain.h"
#include "world/GroupeDravonel.h"
#include "world/LocatedObject.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

C_The_ZoneEffets* The_Zone_Effets = nullptr;

namespace {

// Inside an anthill the reach and the model are three times larger.
constexpr float ANTHILL_REACH_FACTOR = 3.0f;
enum {
  SURFACE_SEARCH_MAX = 200,   // units collected by the surface search
  ANIMATION_STEP_MS = 33,     // the model's animation advances by one frame period per update
  SECTION_NAMES_BYTES = 1024  // the catalogue's section list
};
enum { RACE_PREY = 8, RACE_PREDATOR = 9, DEATH_BY_ZONE_EFFECT = 3, NO_GROUP_INDEX = 8193 };

bool IsAnimalRace(int32_t race) { return race == RACE_PREY || race == RACE_PREDATOR; }

int32_t FoodValueOf(const C_INSECT_FEATURES* f) {
  if (!f) return 0;
  return f->GenericPowerFaim == -1 ? f->GenericPower : f->GenericPowerFaim;
}

// The anthill whose origin lies near the point, outside network games.
C_AH_ANTHILL* AnthillNear(float x, float y) {
  if (MissionNetwork->IsGameStarted() || !lpTheAnthills) return nullptr;
  const int32_t camp = lpTheAnthills->FindAnthillNear(x, y);
  return camp < 0 ? nullptr : lpTheAnthills->GetAnthill(camp);
}

// The lattice place of the anthill under a world point, -1 when none.
int32_t PlaceIndexAt(const C_AH_ANTHILL& anthill, float x, float y) {
  const int32_t index = lpTheAnthills->GetPlaceIndexFromPos(x - anthill.OrigineAH[0], y - anthill.OrigineAH[1]);
  if (index < 0 || index >= C_AH_ANTHILL::NB_PLACES || !anthill.GetPlace(index)) return -1;
  return index;
}

Insecte* InsectOf(C_LOCATED_OBJECT* object) {
  if (!object || !object->bIsInsecte) return nullptr;
  return dynamic_cast<Insecte*>(static_cast<Unit3D*>(static_cast<BagIndex<Unit3D*>*>(object)));
}

}  // namespace

// ---------------------------------------------------------------------------------
// One effect

C_ZoneEffets::C_ZoneEffets(const S_TYPE_ZONE_EFFET& type) : LpParamZone(type) {
  if (LpParamZone.NameO3d != "NONE") {
    // The turn is drawn whether or not this machine can show the model, so that every
    // machine's random table goes on alike.
    const int32_t r = GetRandomModulo(360);
    if (lpS3DEngine && lpS3DEngine->lpScene) {
      // What cannot be loaded is not shown; the effect goes on, and the log says why.
      try {
        lpModel = std::make_unique<ObjetSarvek3D>(LpParamZone.NameO3d.c_str());
        lpModel->SetScale(LpParamZone.Scale);
        lpModel->SetRotationZ(static_cast<float>(r) * 0.15915494f);
        lpModel->ApplyScale();
        lpModel->Hide(1);
      } catch (const char* text) {
        WriteLog((std::string("C_ZoneEffets : ") + text + "\n").c_str());
        lpModel.reset();
      }
      // The animation plays the model's own nodes: its name is given without ".a3d".
      if (lpModel && LpParamZone.NameA3d != "NONE") {
        try {
          lpAnimation = std::make_unique<C_ANIMATION>(lpModel.get(), LpParamZone.NameA3d.c_str(), 0);
        } catch (const char* text) {
          WriteLog((std::string("C_ZoneEffets : ") + text + "\n").c_str());
          lpAnimation.reset();
        }
      }
    }
  }
  Activated = LpParamZone.TimeToActivate == 0 ? 1 : 0;
}

C_ZoneEffets::~C_ZoneEffets() {
  // The animation plays on the model: it goes first, with its frames.
  if (lpAnimation) lpAnimation->Release();
  lpAnimation.reset();
  lpModel.reset();
}

void C_ZoneEffets::SetSource(const Insecte* source) {
  AmIFromAInsecte = source ? 1 : 0;
  IdWhoAmI = source ? source->m_dwUniqueID : -1;
  iWhoAmIGroup = source ? source->GetGroupIndex() : -1;
}

Insecte* C_ZoneEffets::GetWhoAmI() const {
  if (!AmIFromAInsecte || iWhoAmIGroup < 0 || iWhoAmIGroup >= NO_GROUP_INDEX) return nullptr;
  const GroupeDravonel* group = GetGroupFromWorldId(iWhoAmIGroup);
  if (!group) return nullptr;
  for (int32_t slot = 0; slot <= group->Members.GetHighestSlot(); ++slot) {
    ElementGroupe* member = group->Members.Get(slot);
    if (member && member->m_dwUniqueID == IdWhoAmI) return member->status == STATE_DEAD ? nullptr : member;
  }
  return nullptr;
}

void C_ZoneEffets::ShowModel() {
  float height = 0.0f;
  const C_AH_ANTHILL* anthill = AnthillNear(PosX, PosY);
  if (!anthill) {
    height = sol ? sol->GetHauteurVisible(PosX, PosY) : 0.0f;
  } else {
    // Near an anthill but in none of its places the model stands at the anthill's level.
    height = anthill->OrigineAH[2];
    const int32_t place = PlaceIndexAt(*anthill, PosX, PosY);
    if (place != -1) {
      height = anthill->GetGroundHeight(place, PosX, PosY);
      lpModel->SetScale(ANTHILL_REACH_FACTOR * LpParamZone.Scale);
    }
  }
  if (LpParamZone.NumSon >= 0) {
    if (lpSoundKernel) lpSoundKernel->PlaySound3D(LpParamZone.NumSon, PosX, PosY, height, 0, nullptr);
    LpParamZone.NumSon = -1;
  }
  lpModel->Unhide(1);
  lpModel->SetPosition(PosX, PosY, height);
  if (lpS3DEngine && lpS3DEngine->lpScene && lpModel->lpObject)
    V3e_Scene_All_Light_Include_Object(lpS3DEngine->lpScene, lpModel->lpObject);
}

bool C_ZoneEffets::Update(uint32_t elapsed) {
  if (LpParamZone.FlagMouvement) {
    const Insecte* source = GetWhoAmI();
    if (!source) return true;
    PosX = source->x;
    PosY = source->y;
  }
  if (lpModel) ShowModel();
  // A finishing effect without its animation (one loaded where no scene makes it) has
  // nothing left to play.
  if (bFinishing && !lpAnimation) return true;
  if (lpAnimation) {
    if (bFinishing && lpAnimation->Animate(ANIMATION_STEP_MS, false)) return true;
    lpAnimation->Animate(ANIMATION_STEP_MS, false);
  }
  LastDt += elapsed;
  if (!Activated && LastDt > LpParamZone.TimeToActivate) {
    LastDt = 0;
    Activated = 1;
  }
  if (bFinishing || !Activated) return false;
  if (LastDt <= LpParamZone.TimeDuration / LpParamZone.TimeToRepeat) return false;
  LastDt = 0;
  ++NbRepeat;
  Apply();
  if (static_cast<uint32_t>(NbRepeat) != LpParamZone.TimeToRepeat) return false;
  if (!lpAnimation) return true;
  bFinishing = 1;
  return false;
}

bool C_ZoneEffets::IsLeftOut(const Insecte* insect) const {
  switch (LpParamZone.WhoIsAffected) {
    case ZONE_WHO_ALLIES: return !CampsAllied(Camp, insect->lpGroup->Camp);
    case ZONE_WHO_ENEMIES: return CampsAllied(Camp, insect->lpGroup->Camp);
    case ZONE_WHO_ALL_BUT_SOURCE: return insect->m_dwUniqueID == IdWhoAmI;
    default: return false;
  }
}

void C_ZoneEffets::Apply() {
  if (LpParamZone.WhoIsAffected == ZONE_WHO_SOURCE) {
    if (Insecte* source = GetWhoAmI()) ActOn(source);
    return;
  }
  std::vector<Insecte*> reached;
  if (const C_AH_ANTHILL* anthill = AnthillNear(PosX, PosY)) {
    const int32_t index = PlaceIndexAt(*anthill, PosX, PosY);
    const C_AH_PLACE* place = index == -1 ? nullptr : anthill->GetPlace(index);
    const C_SLOTLIST<C_LOCATED_OBJECT*>* objects = place ? place->lpObjectRegister : nullptr;
    if (!objects) return;
    const float reach = ANTHILL_REACH_FACTOR * LpParamZone.Rayon;
    for (int32_t slot = objects->GetFirstSlot(); slot != -1; slot = objects->GetNextSlot(slot)) {
      C_LOCATED_OBJECT* const* entry = objects->C_SLOTLIST_GetPointeurOnSlot(slot);
      Insecte* insect = entry ? InsectOf(*entry) : nullptr;
      if (!insect || insect->status == STATE_DEAD || !insect->lpGroup || IsLeftOut(insect)) continue;
      const float dx = insect->x - PosX, dy = insect->y - PosY;
      if (dx * dx + dy * dy < reach * reach) reached.push_back(insect);
    }
  } else if (lpS3DEngine) {
    qsp_recherche_point search(PosX, PosY, LpParamZone.Rayon, SURFACE_SEARCH_MAX);
    QspSquare::Recherche(&lpS3DEngine->QspRoot, &search);
    for (int32_t i = 0; i < search.iCount; ++i) {
      Insecte* insect = dynamic_cast<Insecte*>(search.lpResults[i]);
      if (!insect || insect->status == STATE_DEAD || !insect->lpGroup || IsLeftOut(insect)) continue;
      const float dx = insect->x - PosX, dy = insect->y - PosY;
      if (dx * dx + dy * dy < LpParamZone.Rayon * LpParamZone.Rayon) reached.push_back(insect);
    }
  }
  // The insects are gathered first: a death takes its insect out of the lists walked.
  for (Insecte* insect : reached)
    if (insect->status != STATE_DEAD && insect->lpGroup) ActOn(insect);
}

void C_ZoneEffets::ActOn(Insecte* insect) {
  GroupeDravonel* group = insect->lpGroup;
  switch (LpParamZone.Def_ZoneAction) {
    case ZONE_ACTION_LIFE: {
      const C_INSECT_FEATURES* f = insect->GetFeatures();
      insect->iLife += static_cast<int32_t>(ParamAction);
      if (f && insect->iLife > f->vie) insect->iLife = f->vie;
      if (insect->iLife >= 0) break;
      Insecte* source = GetWhoAmI();
      if (source && source->lpGroup && !IsAnimalRace(source->lpGroup->iRace) && group && IsAnimalRace(group->iRace))
        source->AddPreyFoodToStock(FoodValueOf(f));
      insect->iDeathCause = DEATH_BY_ZONE_EFFECT;
      insect->Kill();
      break;
    }
    case ZONE_ACTION_SPEED: {
      if (!group) break;
      // A negative speed is imposed: the group keeps it until its next full update.
      const float s = group->GetSpeed();
      if (s >= 0.0f) group->fSpeed = -(s * ParamAction);
      break;
    }
    case ZONE_ACTION_STRESS:
      if (group) group->StressVariation = ParamAction;
      break;
    case ZONE_ACTION_HIT:
      if (group) group->RegisterHit(static_cast<int32_t>(ParamAction));
      break;
    default: break;
  }
}

// ---------------------------------------------------------------------------------
// The manager

C_The_ZoneEffets::C_The_ZoneEffets() { ReadCatalogue(); }

C_The_ZoneEffets::~C_The_ZoneEffets() = default;

void C_The_ZoneEffets::ReadCatalogue() {
  cIniFile ini(CATALOGUE, nullptr, SECTION_NAMES_BYTES);
  if (ini.IsNotLoaded()) return;
  char names[SECTION_NAMES_BYTES] = {};
  ini.ListSections(names, sizeof names);
  int position = 0;
  for (int32_t index = 0; position < SECTION_NAMES_BYTES && names[position]; ++index) {
    char section[SECTION_NAMES_BYTES] = {};
    position = ini.GetListItem(names, section, position);
    S_TYPE_ZONE_EFFET t;
    t.IdTypeBase = index;
    t.Def_TypeZone = ini.GetInt(section, "Def_TypeZone", 0);
    t.Def_ZoneAction = ini.GetInt(section, "Def_ZoneAction", 0);
    t.Rayon = ini.GetFloat(section, "Rayon", 0.0f);
    t.Largeur = ini.GetFloat(section, "Largeur", 0.0f);
    t.Hauteur = ini.GetFloat(section, "Hauteur", 0.0f);
    char name[128] = {};
    ini.GetString(section, "NameO3d", "NONE", name);
    t.NameO3d = name;
    ini.GetString(section, "NameA3d", "NONE", name);
    t.NameA3d = name;
    t.NumSon = ini.GetInt(section, "NumSon", -1);
    t.Scale = ini.GetFloat(section, "Scale", 1.0f);
    t.TimeToActivate = static_cast<uint32_t>(ini.GetInt(section, "TimeToActivate", 0));
    t.TimeDuration = static_cast<uint32_t>(ini.GetInt(section, "TimeDuration", 0));
    t.TimeToRepeat = static_cast<uint32_t>(ini.GetInt(section, "TimeToRepeat", 1));
    if (t.TimeToRepeat == 0) t.TimeToRepeat = t.TimeDuration / 50;
    t.FlagMouvement = ini.GetInt(section, "FlagMouvement", 0);
    t.WhoIsAffected = ini.GetInt(section, "WhoIsAffected", 0);
    if (t.TimeToRepeat == 0) {
      // Without repeats the effect has no period: the row is kept in its place, so
      // that the following rows keep their index, and never starts.
      t.bRefused = true;
      const std::string text = std::string(CATALOGUE) + " [" + section + "] : TimeToRepeat 0 et TimeDuration " +
                               std::to_string(t.TimeDuration) + " (moins de 50) : effet refuse";
      MessageBox(nullptr, text.c_str(), "C_The_ZoneEffets", MB_OK);
    }
    Types.push_back(std::move(t));
  }
}

void C_The_ZoneEffets::CreateZoneEffect(int32_t type, float parameter, float x, float y, int32_t camp,
                                        Insecte* source) {
  if (type < 0 || type >= static_cast<int32_t>(Types.size()) || Types[type].bRefused) return;
  for (std::unique_ptr<C_ZoneEffets>& slot : Active) {
    if (slot) continue;
    slot = std::make_unique<C_ZoneEffets>(Types[type]);
    slot->ParamAction = parameter;
    slot->PosX = x;
    slot->PosY = y;
    slot->Camp = camp;
    slot->SetSource(source);
    ++iNbActive;
    return;
  }
  // A full list starts nothing.
}

void C_The_ZoneEffets::Update(int ms) {
  if (iNbActive == 0) return;
  for (std::unique_ptr<C_ZoneEffets>& slot : Active) {
    if (!slot || !slot->Update(static_cast<uint32_t>(ms))) continue;
    slot.reset();
    --iNbActive;
  }
}

void CreateZoneEffets(C_The_ZoneEffets& effects) { The_Zone_Effets = &effects; }

void DeleteZoneEffets() { The_Zone_Effets = nullptr; }

// ---------------------------------------------------------------------------------
// Saved games

namespace {

// One effect as it lies in a saved game, read whole before any of it is used.
struct S_SAVED_EFFECT {
  int32_t IdTypeBase = 0;
  float ParamAction = 0.0f, PosX = 0.0f, PosY = 0.0f;
  int32_t Camp = 0, AmIFromAInsecte = 0, IdWhoAmI = -1, iGroup = -1, Activated = 0;
  uint32_t LastDt = 0;
  int32_t NbRepeat = 0;
};

int MoveEffect(C_SAVELOAD& s, S_SAVED_EFFECT& e) {
  int bytes = s.Scratch(&e.ParamAction, 4) + s.Scratch(&e.PosX, 4) + s.Scratch(&e.PosY, 4);
  bytes += s.Scratch(&e.Camp, 4) + s.Scratch(&e.AmIFromAInsecte, 4) + s.Scratch(&e.IdWhoAmI, 4);
  if (e.AmIFromAInsecte) bytes += s.Scratch(&e.iGroup, 4);
  bytes += s.Scratch(&e.Activated, 4) + s.Scratch(&e.LastDt, 4) + s.Scratch(&e.NbRepeat, 4);
  return bytes;
}

// The kind is checked against the catalogue, when the game holds one.
bool EffectFits(const S_SAVED_EFFECT& e, const std::vector<S_TYPE_ZONE_EFFET>* types) {
  const bool kind = types ? e.IdTypeBase >= 0 && e.IdTypeBase < static_cast<int32_t>(types->size()) &&
                                !(*types)[static_cast<size_t>(e.IdTypeBase)].bRefused
                          : e.IdTypeBase >= 0;
  if (!kind) return false;
  // Play counts the repeats up to the kind's number of them, which it holds while the
  // effect's closing animation plays.
  const uint32_t repeats = types ? (*types)[static_cast<size_t>(e.IdTypeBase)].TimeToRepeat : UINT32_MAX;
  if (e.NbRepeat < 0 || static_cast<uint32_t>(e.NbRepeat) > repeats) return false;
  return std::isfinite(e.ParamAction) && std::isfinite(e.PosX) && std::isfinite(e.PosY) && e.Camp >= -1 &&
         e.Camp <= 255 && (e.AmIFromAInsecte == 0 || e.AmIFromAInsecte == 1) && e.iGroup >= -1 &&
         e.iGroup < NO_GROUP_INDEX && (e.Activated == 0 || e.Activated == 1);
}

}  // namespace

int C_The_ZoneEffets::C_The_ZoneEffets__SaveLoad(C_FILE_CHUNKED* stream, void* object) {
  if (!stream || !lpSaveLoad) return 0;
  C_SAVELOAD& s = *lpSaveLoad;
  C_The_ZoneEffets* list = static_cast<C_The_ZoneEffets*>(object);
  int32_t count = list ? list->iNbActive : 0;
  int bytes = s.Scratch(&count, 4);
  if (s.IsSaving()) {
    if (!list) return bytes;
    for (const std::unique_ptr<C_ZoneEffets>& effect : list->Active) {
      if (!effect) continue;
      S_SAVED_EFFECT e{effect->LpParamZone.IdTypeBase,
                       effect->ParamAction,
                       effect->PosX,
                       effect->PosY,
                       effect->Camp,
                       effect->AmIFromAInsecte,
                       effect->IdWhoAmI,
                       effect->iWhoAmIGroup,
                       effect->Activated,
                       effect->LastDt,
                       effect->NbRepeat};
      bytes += s.Scratch(&e.IdTypeBase, 4);
      bytes += MoveEffect(s, e);
    }
    return bytes;
  }
  if (stream->Failed()) return 0;
  if (count < 0 || count > MAX_ACTIVE) {
    s.Refuse("Probleme: " + std::to_string(count) + " effets de zone sauves, " + std::to_string(MAX_ACTIVE) +
             " au plus\n");
    return 0;
  }
  // Without a list (outside a mission) the effects are read, checked and kept nowhere.
  std::vector<S_SAVED_EFFECT> effects;
  for (int32_t i = 0; i < count; ++i) {
    S_SAVED_EFFECT& e = effects.emplace_back();
    s.Scratch(&e.IdTypeBase, 4);
    MoveEffect(s, e);
    if (stream->Failed()) return 0;
    if (!EffectFits(e, list ? &list->Types : nullptr)) {
      s.Refuse("Probleme: effet de zone " + std::to_string(i) + " invalide\n");
      return 0;
    }
  }
  if (!list) return 0;
  // The saved effects replace those of a game running when the load came: a mission's
  // set-up makes none, so only a game loaded over a running one has any, and keeping
  // them would add to the saved game effects it never had.
  for (std::unique_ptr<C_ZoneEffets>& slot : list->Active) slot.reset();
  list->iNbActive = 0;
  for (const S_SAVED_EFFECT& e : effects) {
    for (std::unique_ptr<C_ZoneEffets>& slot : list->Active) {
      if (slot) continue;
      {
        // The model's turn takes no draw from the saved game's random numbers.
        const int32_t cursor = RandomTable ? RandomTable->Cursor : 0;
        slot = std::make_unique<C_ZoneEffets>(list->Types[static_cast<size_t>(e.IdTypeBase)]);
        if (RandomTable) RandomTable->Cursor = cursor;
      }
      slot->ParamAction = e.ParamAction;
      slot->PosX = e.PosX;
      slot->PosY = e.PosY;
      slot->Camp = e.Camp;
      slot->AmIFromAInsecte = e.AmIFromAInsecte;
      slot->IdWhoAmI = e.IdWhoAmI;
      slot->iWhoAmIGroup = e.AmIFromAInsecte ? e.iGroup : -1;
      slot->Activated = e.Activated;
      slot->LastDt = e.LastDt;
      slot->NbRepeat = e.NbRepeat;
      // An effect saved after its last repeat was playing its closing animation.
      slot->bFinishing = static_cast<uint32_t>(e.NbRepeat) == slot->LpParamZone.TimeToRepeat ? 1 : 0;
      ++list->iNbActive;
      break;
    }
  }
  return 0;
}

void CreateZoneEffect(int32_t type, float param, float x, float y, int32_t camp, Insecte* source) {
  if (The_Zone_Effets) The_Zone_Effets->CreateZoneEffect(type, param, x, y, camp, source);
}
