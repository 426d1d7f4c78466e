/*
 * Turns a princess into the new queen of her anthill. StepMutate walks the group into the queen
 * room, claims the anthill by writing the group's Id into iPrincessMutating, turns the leader and
 * holds her still. UpdateMutation then plays the three stages and has the anthill create the queen
 * when the last one ends. The two work together through iPrincessActionStep, iMutationStage and
 * lpCurrentMorphAnimation: StepMutate waits until stage 2 has no animation left, then lets the
 * princess die. Success, refusal and interruption alike are cleared up by AbandonMutation.
 */
#include "world/GroupOfPrincess.h"

#include "anthill/Anthill.h"
#include "anthill/Place.h"
#include "anthill/RoomKinds.h"
#include "anthill/TheAnthills.h"
#include "core/IniVariables.h"
#include "core/Maths.h"
#include "insects/CombatServices.h"
#include "insects/ElementGroupe.h"
#include "net/Reseau.h"
#include "render/Animation.h"
#include "render/ObjetSarvek3D.h"
#include "save/SaveLoad.h"
#include "world/CampCivilized.h"
#include "world/TheCamps.h"

const char* const PRINCESS_MORPH_MODELS[3] = {".\\O3D\\AH\\Q\\cmant\\XformA30", ".\\O3D\\AH\\Q\\cmant\\XformB18",
                                              ".\\O3D\\AH\\Q\\cmant\\XformC30"};

namespace {

// Also serves as a mark: AbandonMutation compares the model's scale with this exact value to tell
// whether the princess was hidden, so hiding her must use the same constant.
constexpr float HIDDEN_SCALE = 0.01f;
constexpr float GROWN_SCALE = 9.0f;
constexpr float LAST_STAGE_SCALE = 2.0f;
enum { STEP_START = 0, STEP_GO_TO_ROOM = 1, STEP_IN_ROOM = 2, STEP_TURN = 3, STEP_MUTATE = 4, STEP_END = 5 };

C_AH_ROOM_OF_QUEEN* QueenRoom(const C_AH_ANTHILL* anthill, float place) {
  // The place comes from an order parameter, a float. The range is tested before the cast, and in
  // this form the test also refuses NaN.
  if (!anthill || !(place >= 0.0f && place < static_cast<float>(NB_AH_PLACES))) return nullptr;
  return dynamic_cast<C_AH_ROOM_OF_QUEEN*>(anthill->GetBuiltPlace(static_cast<int32_t>(place)));
}

// Where the queen stands in her room.
void GetQueenPosition(const C_AH_ROOM_OF_QUEEN& room, float* x, float* y) {
  const V3E_VECTOR at = room.GetQueenPosition();
  *x = at.x;
  *y = at.y;
}

}  // namespace

void ReleaseAnimation::operator()(C_ANIMATION* animation) const {
  if (!animation) return;
  animation->Release();
  delete animation;
}

GroupOfPrincess::GroupOfPrincess(const S_GROUP_CREATION* record)
    : GroupeDravonel(record), GroupeCombattantesDravonel(record, 1u << KIND_PRINCESS) {
  C_CAMP_CIVILIZED* camp = lpTheCamps ? lpTheCamps->GetCivilizedCamp(Camp) : nullptr;
  // While a save is loaded no slot is taken here, and iPrincessSlot keeps its -1.
  if (!IsLoadingSavedGame() && camp && camp->lpListOfIDOfPrincesses) {
    iPrincessSlot = camp->lpListOfIDOfPrincesses->InsertElement();
    if (int32_t* id = camp->lpListOfIDOfPrincesses->C_SLOTLIST_GetPointeurOnSlot(iPrincessSlot)) *id = Id;
  }
}

GroupOfPrincess::~GroupOfPrincess() {
  lpCurrentMorphAnimation.reset();
  C_AH_ANTHILL* anthill = AnthillOfCamp(Camp);
  // The mark is cleared when it names this group; another princess may hold it by now.
  if (!IsNetworkGame() && anthill && anthill->iPrincessMutating == Id) anthill->iPrincessMutating = -1;
  C_CAMP_CIVILIZED* camp = lpTheCamps ? lpTheCamps->GetCivilizedCamp(Camp) : nullptr;
  if (camp && camp->lpListOfIDOfPrincesses && iPrincessSlot != -1)
    camp->lpListOfIDOfPrincesses->DeleteElement(iPrincessSlot);
  iPrincessSlot = -1;
}

// Boarding and unboarding orders of the player win over panic, so a frightened group still
// finishes them. Panic comes next, provided the reflex level holds an order. Otherwise the highest
// level with an order is taken, and LEVEL_IDLE when all are empty.
int32_t GroupOfPrincess::ChooseCurrentAction() {
  const int32_t player = Actions[LEVEL_PLAYER].code;
  if (player == ORDER_BOARD || player == ORDER_UNBOARD) return LEVEL_PLAYER;
  if (Stress > static_cast<float>(GetPanicLevel()) && !Actions[LEVEL_REFLEX].IsEmpty()) return LEVEL_REFLEX;
  for (int32_t level = NB_ORDER_LEVELS - 1; level >= 0; --level)
    if (!Actions[level].IsEmpty()) return level;
  return LEVEL_IDLE;
}

void GroupOfPrincess::AbandonMutation() {
  C_AH_ANTHILL* anthill = AnthillOfCamp(Camp);
  if (anthill && anthill->iPrincessMutating == Id) anthill->iPrincessMutating = -1;
  // A princess who stood still for her transformation and lives on (another order, the
  // room or the mark lost, no transformation files) walks again, shown at her size.
  ElementGroupe* leader = LeaderInsect();
  // This test must come before the step is reset below, since STEP_MUTATE is what tells that the
  // leader was made unable to move. A dead leader is left as she is, hidden, because the queen has
  // taken her place.
  if (iPrincessActionStep == STEP_MUTATE && leader && leader->status != STATE_DEAD) {
    leader->bCanMove = 1;
    if (leader->lpModel && leader->lpModel->fScale == HIDDEN_SCALE) leader->lpModel->SetScale(IniVariables.Indoor);
  }
  iPrincessActionStep = STEP_START;
  bMutating = 0;
  iMutationStage = -1;
  lpCurrentMorphAnimation.reset();
}

void GroupOfPrincess::ExecuteCodedAction() {
  iCurrentAction = ChooseCurrentAction();
  // The mutation's own walking orders are given at LEVEL_WORKER_ROOM, so that level must not count
  // as an interruption.
  if (bMutating && iCurrentAction != LEVEL_COLONY && iCurrentAction != LEVEL_WORKER_ROOM) AbandonMutation();
  if (iCurrentAction == LEVEL_IDLE && Actions[LEVEL_IDLE].IsEmpty()) SetDefaultAction();
  cCodedAction* action = &Actions[iCurrentAction];
  bool done = false;
  switch (action->code) {
    case ORDER_ATTACK:
    case ORDER_FLEE:
    case ORDER_MOVE:
    case ORDER_GO_TO_PLACE:
    case ORDER_GUARD:
    case ORDER_PATROL:
    case ORDER_JOIN:
    case ORDER_IDLE:
    case ORDER_SPECIFIC:
    case ORDER_BOARD:
    case ORDER_UNBOARD: done = RunStep(action); break;
    case ORDER_PRINCESS_TO_QUEEN: done = StepMutate(action); break;
    default: break;
  }
  action = NextOrderToStart(action, done);
  if (!action) return;
  // The change into a queen has no start of its own: its first StepMutate call begins from
  // STEP_START. It is still recorded as the last action.
  switch (action->code) {
    case ORDER_ATTACK: StartAttack(action); break;
    case ORDER_FLEE: StartFlee(action); break;
    case ORDER_MOVE: StartMoveTo(action); break;
    case ORDER_GO_TO_PLACE: StartGoToPlace(action); break;
    case ORDER_GUARD: StartGuard(action); break;
    case ORDER_PATROL: StartPatrol(action); break;
    case ORDER_JOIN: StartJoin(action); break;
    case ORDER_IDLE: StartIdle(action); break;
    case ORDER_SPECIFIC: StartSpecificAction(action); break;
    case ORDER_BOARD: StartBoard(action); break;
    case ORDER_UNBOARD: StartUnboard(action); break;
    default: break;
  }
  LastActionDone = *action;
}

bool GroupOfPrincess::StepMutate(cCodedAction* action) {
  const float place = action->a;
  C_AH_ANTHILL* anthill = AnthillOfCamp(Camp);
  if (iPrincessActionStep == STEP_START) {
    // A place of -1 means there is no room to go to: STEP_END falls to the default case, and the
    // order ends as done.
    if (place == -1.0f) {
      iPrincessActionStep = STEP_END;
    } else {
      bMutating = 1;
      iPrincessActionStep = STEP_GO_TO_ROOM;
    }
  }
  switch (iPrincessActionStep) {
    case STEP_GO_TO_ROOM:
      GiveOrder(ORDER_GO_TO_PLACE, LEVEL_WORKER_ROOM, place, static_cast<float>(Camp), 0);
      iPrincessActionStep = STEP_IN_ROOM;
      return false;
    case STEP_IN_ROOM: {
      const C_AH_ROOM_OF_QUEEN* room = QueenRoom(anthill, place);
      // The room must exist, the anthill must have no queen, and no princess may be changing there
      // (-1); otherwise the order is given up.
      if (room && !anthill->lpQueenGroup && anthill->iPrincessMutating == -1) {
        float x = 0.0f, y = 0.0f;
        GetQueenPosition(*room, &x, &y);
        GiveOrder(ORDER_MOVE, LEVEL_WORKER_ROOM, x, y, 0);
        iPrincessActionStep = STEP_TURN;
        return false;
      }
      break;
    }
    case STEP_TURN: {
      const C_AH_ROOM_OF_QUEEN* room = QueenRoom(anthill, place);
      // Checked again because the walk to the queen's spot took time, in which a queen may have
      // appeared or another princess claimed the anthill.
      if (!room || anthill->lpQueenGroup) break;
      if (anthill->iPrincessMutating != -1 && anthill->iPrincessMutating != Id) break;
      // Claimed before the turn, which can last several steps; those steps pass the check above
      // because the mark already holds this group's Id.
      anthill->iPrincessMutating = Id;
      if (ElementGroupe* leader = LeaderInsect()) {
        leader->TurnTo(room->fZRotation - HALF_PI_F);
        // The order is kept and this state runs again until the turn is over; the leader is held
        // still after that.
        if (leader->bTurning) return false;
        leader->bCanMove = 0;
      }
      iPrincessActionStep = STEP_MUTATE;
      return false;
    }
    case STEP_MUTATE:
      if (!anthill || anthill->iPrincessMutating != Id) break;
      // An empty animation pointer alone proves nothing, as it is also empty before the first
      // stage and between stages. Together with stage 2 it means that the last stage has been
      // played.
      if (lpCurrentMorphAnimation || iMutationStage != 2) return false;
      if (ElementGroupe* leader = LeaderInsect()) leader->Die();
      if (Camp == CampJoueur) CombatPlaySound(SOUND_NEW_QUEEN, 0);
      break;
    default: break;
  }
  AbandonMutation();
  return true;
}

void GroupOfPrincess::UpdateMutation(int ms) {
  ElementGroupe* leader = LeaderInsect();
  // Her own model is shrunk almost to nothing, as the stage animation is shown in her place.
  if (leader && leader->lpModel && leader->lpModel->fScale != HIDDEN_SCALE) leader->lpModel->SetScale(HIDDEN_SCALE);
  // No stage starts before the leader stands turned and still, nor while a move order is pending.
  if (iPrincessActionStep != STEP_MUTATE || Actions[LEVEL_WORKER_ROOM].code == ORDER_MOVE) return;
  const float indoor = IniVariables.Indoor;
  if (C_ANIMATION* animation = lpCurrentMorphAnimation.get()) {
    if (iMutationStage == 1) {
      animation->Animate(ms, true);
      if (ObjetSarvek3D* model = animation->lpModel) {
        // Grows from the indoor scale to 9 in 10000 ms: with an indoor scale of 1, a call of 50 ms
        // adds 8 * 50 * 0.0001 = 0.04.
        model->SetScale(model->fScale + (GROWN_SCALE - indoor) * static_cast<float>(ms) * 0.0001f);
        // This stage ends by size, not by the result of Animate. The reset frees the animation and
        // its model, so neither pointer may be used afterwards.
        if (model->fScale >= GROWN_SCALE) lpCurrentMorphAnimation.reset();
      }
    } else if (animation->Animate(ms, false)) {
      lpCurrentMorphAnimation.reset();
      if (iMutationStage == 2)
        if (C_AH_ANTHILL* anthill = AnthillOfCamp(Camp)) anthill->CreateQueen(iSituation_Index);
    }
    return;
  }
  // All stages are played and StepMutate has yet to end the order. Without this return the stage
  // would rise to 3, past the end of the model names.
  if (iMutationStage == 2) return;
  if (iMutationStage == -1) HideIcon();
  // Goes -1, 0, 1, 2, one stage per call that finds no animation running.
  ++iMutationStage;
  const char* name = PRINCESS_MORPH_MODELS[iMutationStage];
  C_AH_ANTHILL* anthill = AnthillOfCamp(Camp);
  C_AH_PLACE* room = anthill ? anthill->GetBuiltPlace(iSituation_Index) : nullptr;
  try {
    lpCurrentMorphAnimation.reset(new C_ANIMATION(name, name, 0));
  } catch (const char*) {
    // The transformation cannot be shown without its files: the princess stays one
    // (the loader has logged what is missing).
    AbandonMutation();
    return;
  }
  C_ANIMATION& animation = *lpCurrentMorphAnimation;
  if (leader) {
    const V3E_VECTOR at{leader->x, leader->y, leader->z, 0.0f};
    animation.SetPosition(&at, room);
  }
  if (ObjetSarvek3D* model = animation.lpModel) {
    // The same heading the leader took in STEP_TURN, so the animation takes over without a visible
    // jump.
    if (room) model->SetRotationZ(room->fZRotation - HALF_PI_F);
    model->SetScale(iMutationStage == 2 ? LAST_STAGE_SCALE : indoor);
  }
}
