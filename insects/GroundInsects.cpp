/*
 * Runs the deaths of the ground insect kinds and keeps the model parts that show a member's state
 * up to date. Each Die method first turns away an insect already dead or without a group, does any
 * work of its kind while the group can still be read, and ends in Insecte::Die, for wild animals
 * by way of cPreyPredator::Die. Abdomens and load strips are computed from kept modelled values,
 * not from what the node shows now, so repeating an update does not add up.
 */
#include "insects/GroundInsects.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "anthill/Anthill.h"
#include "anthill/TheAnthills.h"
#include "core/Globals.h"
#include "insects/CombatServices.h"
#include "insects/InsectFeatures.h"
#include "net/Reseau.h"
#include "render/ObjetSarvek3D.h"
#include "render/S3DEngine.h"
#include "surface/ZRList.h"
#include "world/GroupOfDoorkeepers.h"
#include "world/GroupOfGourds.h"
#include "world/GroupPreyPredator.h"
#include "world/GroupeDravonel.h"
#include "world/TheCamps.h"

namespace {

// The u values of a strip as the model first had them, per model and node, face
// vertex after face vertex.
std::map<std::string, std::vector<float>>& SavedStrips() {
  // Built at the first call and kept until the program ends; nothing here empties it, so a model
  // loaded again under the same path finds its old entry.
  static std::map<std::string, std::vector<float>> saved;
  return saved;
}

bool IsDeadOrAlone(const Insecte& insect) { return insect.status == STATE_DEAD || !insect.lpGroup; }

int32_t ClampLevel(int32_t level) { return std::clamp<int32_t>(level, 0, 2); }

// The death causes that set off a punching ball's zone effect.
bool IsViolentCause(int32_t cause) { return cause == 3 || cause == 4 || cause == 5; }

const char* ModelPath(const Unit3D& unit) { return unit.lpDef ? unit.lpDef->Path : ""; }

}  // namespace

void ScaleAbdomen(V3E_OBJECT* node, float* marker, float modelled[4], int32_t level) {
  if (!node) return;
  // The scale is read once per insect. Reading it again after a change would take the swollen size
  // for the modelled one: level 2 on a scale of 1 gives 3, and the next call would give 9.
  if (*marker == -1.0f) {
    V3E_VECTOR scale{};
    V3e_Object_Get_Local_Scale(node, &scale);
    modelled[0] = scale.x;
    modelled[1] = scale.y;
    modelled[2] = scale.z;
    modelled[3] = scale.w;
    *marker = 1.0f;
  }
  const float factor = static_cast<float>(ClampLevel(level) + 1);
  V3e_Object_Set_Local_Scale(node, modelled[0] * factor, modelled[1] * factor, modelled[2] * factor);
}

void ShiftStrip(V3E_OBJECT* node, const char* model, int32_t step) {
  if (!node || !node->faces || !node->uvs) return;
  std::vector<float>& saved = SavedStrips()[std::string(model ? model : "") + '|' + node->name];
  int32_t k = 0;
  for (int32_t f = 0; f < node->faceCount; ++f) {
    const V3E_FACE& face = node->faces[f];
    for (int32_t i = 0; i < 3; ++i, ++k) {
      const int32_t uv = face.uv[i];
      if (uv < 0 || uv >= node->uvCount) continue;
      // A node with more face vertices than when its values were saved adds its new
      // ones as they are now.
      if (k >= static_cast<int32_t>(saved.size())) saved.push_back(node->uvs[uv].u);
      // With a saved u of 0.10, step 2 gives 0.10 + 0.34 = 0.44, whatever step was applied before.
      node->uvs[uv].u = step == SAMPLE_TEXTURE_EMPTY ? 0.0f : saved[k] + static_cast<float>(step) * SAMPLE_TEXTURE_STEP;
    }
  }
}

const char* StripNodeOfCaste(int32_t caste) {
  switch (caste) {
    case 0: return "ouvri_miam";
    case 10: return "cons_miam";
    case 11: return "culti_miam";
    case 14: return "nour_miam";
    default: return nullptr;
  }
}

// --- Burst soldiers. ---

cBurst::cBurst(const char* modelName, GroupeDravonel* group, DefObjet3D* definition)
    : ElementGroupe(modelName, group, definition), CombattanteDravonel(modelName, group, definition) {
  fFallHeight = fModelHeight = z;
}

void cBurst::Die() {
  if (IsDeadOrAlone(*this)) return;
  GroupeDravonel* group = lpGroup;
  // Recomputed first, so that the effect follows the timer at the moment of death and not the
  // stage last pushed to this member.
  const int32_t stage = RecomputeBurstStage(group, iSwellStage);
  const C_INSECT_FEATURES* f = GetFeatures();
  // The stage is added to the class's effect number: 12 with stage 2 creates effect 14. A class
  // number of -1 means no effect.
  if (f && f->EffectZoneAtDeath != -1 && (iDeathCause == 1 || IsViolentCause(iDeathCause)))
    CreateZoneEffect(f->EffectZoneAtDeath + stage, f->ParamOfEffectZoneAtDeath, group->Position[0], group->Position[1],
                     group->Camp, nullptr);
  Insecte::Die();
}

// Only stored here; the model changes at the next UpdateAbdomenScale.
void cBurst::SetSwellStage(int32_t stage) { iSwellStage = ClampLevel(stage); }

void cBurst::SetFallHeights(float h) { fFallHeight = fModelHeight = z = h; }

void cBurst::UpdateAbdomenScale() {
  if (!lpModel) return;
  // The marker and the modelled scale belong to the insect, not to the model, so a model made anew
  // is sized from the first reading. While the node is not found the marker stays at -1 and the
  // reading waits.
  ScaleAbdomen(lpModel->FindNode("Soldexabd"), &fScaleRead, AbdomenScale, iSwellStage);
}

// --- Doorkeepers, gourd nurses, punching balls. ---

void cDoorkeeper::Die() {
  if (IsDeadOrAlone(*this)) return;
  ReleaseDoorOf(lpGroup);
  Insecte::Die();
}

void cGourdNurse::SetFillLevel(int32_t level) { iFillLevel = ClampLevel(level); }

void cGourdNurse::UpdateAbdomenScale() {
  if (!lpModel) return;
  ScaleAbdomen(lpModel->FindNode("gour_abd"), &fScaleRead, AbdomenScale, iFillLevel);
}

void cPunchingBall::Die() {
  if (IsDeadOrAlone(*this)) return;
  const C_INSECT_FEATURES* f = GetFeatures();
  // Unlike a burst soldier, cause 1 sets off nothing here and no stage is added to the effect
  // number.
  if (f && f->EffectZoneAtDeath != -1 && IsViolentCause(iDeathCause))
    CreateZoneEffect(f->EffectZoneAtDeath, f->ParamOfEffectZoneAtDeath, lpGroup->Position[0], lpGroup->Position[1],
                     lpGroup->Camp, nullptr);
  Insecte::Die();
}

// --- Queen and gourds. ---

cQueen::cQueen(const char* modelName, GroupeDravonel* group, DefObjet3D* definition)
    : ElementGroupe(modelName, group, definition) {
  // ElementGroupe::ShowInAnthill starts the idle animation only for members with this flag set.
  bCanMove = 0;
}

void cQueen::Die() {
  if (IsDeadOrAlone(*this)) return;
  // Situations count anthills from 1, with 0 for the surface and negative values off the map, so
  // situation 3 is anthill 2.
  if (iSituation >= 1 && lpTheAnthills)
    if (C_AH_ANTHILL* anthill = lpTheAnthills->GetAnthill(iSituation - 1)) anthill->RemoveQueen();
  Insecte::Die();
}

cGourd::cGourd(const char* modelName, GroupeDravonel* group, DefObjet3D* definition)
    : ElementGroupe(modelName, group, definition) {
  bCanMove = 0;
}

void cGourd::Die() {
  if (IsDeadOrAlone(*this)) return;
  if (auto* gourds = dynamic_cast<GroupOfGourds*>(lpGroup)) gourds->ReleaseRoomSlot();
  Insecte::Die();
}

void cGourd::UpdateModel() {
  ElementGroupe::UpdateModel();
  // Done after the base's update, which may change lpModel; the group gets null when there is no
  // model, so it does not keep the node of a model that is gone.
  if (auto* gourds = dynamic_cast<GroupOfGourds*>(lpGroup))
    gourds->lpAbdomenNode = lpModel ? lpModel->FindNode("gour_abd") : nullptr;
}

// --- Workers. ---

cWorker::cWorker(const char* modelName, GroupeDravonel* group, DefObjet3D* definition)
    : ElementGroupe(modelName, group, definition) {}

void cWorker::Die() {
  if (IsDeadOrAlone(*this)) return;
  Insecte::Die();
}

void cWorker::UpdateModel() {
  const bool wasShown = IsShown();
  ElementGroupe::UpdateModel();
  // A worker that was already shown had its strip set by SetSampleTexture; the call itself does
  // nothing if the base left the worker hidden.
  if (!wasShown) UpdateSampleTexture();
}

void cWorker::SetSampleTexture(int32_t step) {
  iSampleTexture = std::clamp<int32_t>(step, 0, SAMPLE_TEXTURE_EMPTY);
  if (IsShown()) UpdateSampleTexture();
}

void cWorker::UpdateSampleTexture() {
  if (!lpModel || !IsShown()) return;
  if (HasMeshLevels()) {
    // Every mesh level gets the shift, so the load looks the same whichever level is displayed.
    for (int32_t i = 0; i < iNbMeshLevels; ++i)
      if (V3E_OBJECT* variant = lpMeshLevels ? lpMeshLevels[i] : nullptr)
        ShiftStrip(V3e_Object_Get_First_Child(variant), ModelPath(*this), iSampleTexture);
    return;
  }
  // A class outside the table gives -1, for which StripNodeOfCaste returns null and the model is
  // left alone.
  const int32_t caste =
      lpGlobals && iClassIndex >= 0 && iClassIndex < NB_INSECT_CLASSES ? lpGlobals->ClassTable.Caste[iClassIndex] : -1;
  if (const char* name = StripNodeOfCaste(caste))
    ShiftStrip(V3e_Object_Find_Node_Nocase(lpModel->lpObject, name), ModelPath(*this), iSampleTexture);
}

// --- Pets. ---

cGreenfly::cGreenfly(const char* modelName, GroupeDravonel* group, DefObjet3D* definition)
    : ElementGroupe(modelName, group, definition), cPet(modelName, group, definition) {
  // Replaces any starting hunger the ElementGroupe constructor drew from the class's features.
  fHunger = static_cast<float>(lpTheAnthills ? lpTheAnthills->HungerForLunch : 1);
}

// --- Wild animals. ---

void cPreyPredator::Die() {
  if (IsDeadOrAlone(*this)) return;
  GroupeDravonel* group = lpGroup;
  auto* wild = dynamic_cast<GroupPreyPredator*>(group);
  // The common death has not run yet, so a count of 1 means that the dying insect is the last
  // member.
  if (wild && group->GetMemberCount() == 1 && wild->iCampSlot != -1 && lpTheCamps) {
    if (auto* camp = dynamic_cast<C_CAMP_UNCIVILIZED*>(lpTheCamps->GetCamp(group->Camp)))
      camp->RemoveGroup(wild->iCampSlot);
    // Cleared even when no camp was found, so the slot is given back at most once.
    wild->iCampSlot = -1;
  }
  if (lpSender) {
    S_ANIMAL_DEATH_EVENT event{};
    event.Id = SENDER_EVENT_ID(0, EVENT_ANIMAL_DEATH);
    event.lpInsect = this;
    lpSender->Send(&event);
  }
  Insecte::Die();
}

void cPredator::Die() {
  if (IsDeadOrAlone(*this)) return;
  // The guard above is needed although cPreyPredator::Die has its own: without it a second call
  // would lower the count again before being turned away.
  if (!IsNetworkGame()) LowerLivingPredators();
  cPreyPredator::Die();
}

void cPrey::Die() {
  if (IsDeadOrAlone(*this)) return;
  if (!IsNetworkGame()) LowerLivingPrey();
  cPreyPredator::Die();
}

// --- What a death tells the groups and the zone list. ---

int32_t RecomputeBurstStage(GroupeDravonel* group, int32_t lastStage) {
  auto* burst = dynamic_cast<GroupOfBurst*>(group);
  if (!burst) return lastStage;
  burst->SetBurstState(burst->StageOfTimer());
  return burst->iBurstState;
}

void ReleaseDoorOf(GroupeDravonel* group) {
  if (auto* keepers = dynamic_cast<GroupOfDoorkeepers*>(group)) keepers->ReleaseDoor();
}

void LowerLivingPredators() {
  if (lpZRList) --lpZRList->iLivePredators;
}

void LowerLivingPrey() {
  if (lpZRList) --lpZRList->iLivePreys;
}
