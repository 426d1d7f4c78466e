#include "save/SaveLoadGame.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

#include "anthill/TheAnthills.h"
#include "core/Chronos.h"
#include "core/GameSettings.h"
#include "core/GameState.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Maths.h"
#include "insects/InsectSave.h"
#include "insects/Projectile.h"
#include "mission/VodizoZcenario.h"
#include "mission/ZoneEffets.h"
#include "render/CameraSarvek.h"
#include "render/CameraSarvekliere.h"
#include "save/RecordsSave.h"
#include "save/SaveLoad.h"
#include "surface/Seasons.h"
#include "surface/SurfaceSave.h"
#include "world/GroupPaths.h"
#include "world/Monde.h"
#include "world/Niveaux.h"
#include "world/PlayerMessages.h"
#include "world/TheCamps.h"
#include "world/TutorialControls.h"
#include "world/WorldSave.h"

BYTE Save105 = 0;
int32_t iCurrentFocusedAH = -1;
BYTE bHeaderMustMatchSetUp = 0;

namespace {
C_SAVELOAD* Object(void* object) { return object ? static_cast<C_SAVELOAD*>(object) : lpSaveLoad; }

// The view the game was played in when it was saved: 1 the surface, 0 the anthill
// (with the camp whose anthill the camera shows). Under a menu or another state, the
// state below decides. The last game is saved as the mission closes, after its view
// has left: the view the player last watched decides then, so that the game continued
// opens in it rather than in an anthill view the player had left.
int32_t SavedContext() {
  if (bLastGamePending) return 1;
  auto isView = [](int state) { return state == STATE_SURFACE || state == STATE_ANTHILL; };
  int state = GetCurrentState();
  if (!isView(state)) state = GetStackedState(GetTopStateIndex() - 1);
  if (!isView(state)) state = GetLastViewState();
  if (state == STATE_SURFACE) {
    iCurrentFocusedAH = -1;
    return 1;
  }
  iCurrentFocusedAH = lpCameraSarvekliere ? lpCameraSarvekliere->iAnthillId : -1;
  return 0;
}

// The header values a mission's set-up was made for.
struct S_SET_UP {
  std::string name;
  BYTE skirmish;
  int32_t aiCount;
  int32_t ais[NB_SKIRMISH_AI];
  int32_t difficulty;
  int32_t camp;

  static S_SET_UP Now() {
    S_SET_UP s{std::string(szMissionName, strnlen(szMissionName, sizeof szMissionName)),
               bSkirmish,
               iNbElementInArray,
               {},
               Difficulty,
               CampJoueur};
    std::copy(std::begin(iNombreIA), std::end(iNombreIA), s.ais);
    return s;
  }
  // The first value that differs from the other's, or null.
  const char* Unlike(const S_SET_UP& o) const {
    if (name != o.name) return "le nom du niveau";
    if (skirmish != o.skirmish) return "CHUNK__B_SKIRMISH";
    if (aiCount != o.aiCount || !std::equal(std::begin(ais), std::end(ais), std::begin(o.ais)))
      return "CHUNK__SKIRMISH_AIS";
    if (difficulty != o.difficulty) return "la difficulte";
    if (camp != o.camp) return "CHUNK__PLAYER_CAMP";
    return nullptr;
  }
};

}  // namespace

const char* SavedLevelsFolder(BYTE skirmish) { return skirmish ? "NIVEAUX\\SKIRMISH\\" : ".\\NIVEAUX\\"; }

void ClearSeasonsStartMarker() { bFirstYear = 0; }

void CheckSavedHeader(C_SAVELOAD& saveLoad, bool preview) {
  if (!saveLoad.lpCurrentFile || saveLoad.lpCurrentFile->Failed()) return;
  const char* bad = nullptr;
  if (!IsLevelFolderName(szMissionName, sizeof szMissionName, SavedLevelsFolder(bSkirmish)))
    bad = "le nom du niveau";
  else if (!Within(bSkirmish, 0, 1))
    bad = "CHUNK__B_SKIRMISH";
  else if (!Within(iNbElementInArray, 0, NB_SKIRMISH_AI - 1))
    bad = "CHUNK__SKIRMISH_AI_NUMBER";
  else if (!Within(Difficulty, 1, 3))
    bad = "la difficulte";
  else if (!Within(Save105, 0, 1))
    bad = "Save105";
  for (int i = 0; !bad && i < iNbElementInArray; ++i)
    if (!Within(iNombreIA[i], 0, 7)) bad = "CHUNK__SKIRMISH_AIS";
  if (!bad && !preview) {
    const int32_t levels = lpNiveaux ? lpNiveaux->nb : cNiveaux::MAX_LEVELS;
    if (!Within(i_LocalOptionLancement, 0, 1))
      bad = "CHUNK__CONTEXT";
    else if (!Within(iCurrentFocusedAH, -1, 255))
      bad = "CHUNK__CURRENT_AH";
    else if (!Within(CampJoueur, 0, 7))
      bad = "CHUNK__PLAYER_CAMP";
    else if (!Within(bAloneMission, 0, 1) || !Within(bCampaign, 0, 1))
      bad = "le type de partie";
    else if (!Within(iCurrentMission, -1, levels - 1))
      bad = "le numero de mission";
    else if (lpNiveaux && !Within(lpNiveaux->iTutorial, 0, 2))
      bad = "le tutoriel";
  }
  if (bad)
    saveLoad.Refuse(std::string("Probleme: valeur invalide dans l'en-tete de la partie: ") + bad + "\n",
                    std::strcmp(bad, "le nom du niveau") == 0 ? SAVE_OF_A_LEVEL_NOT_HERE : nullptr);
}

int C_SAVELOAD__SaveLoad_OthersGlobals(C_FILE_CHUNKED* stream, void* object) {
  if (!stream) return 0;
  C_SAVELOAD* s = Object(object);
  const bool loading = s->IsLoading();
  const S_SET_UP setUp = S_SET_UP::Now();
  int bytes = 0;
  bytes += s->ChunkData(CHUNK__MISSION_NAME, szMissionName, sizeof szMissionName);
  s->Remember(&bSkirmish, 1);
  if (loading) bSkirmish = 0;
  bytes += s->ChunkData(CHUNK__B_SKIRMISH, &bSkirmish, 1);
  bytes += s->ChunkData(CHUNK__SKIRMISH_AI_NUMBER, &iNbElementInArray, 4);
  bytes += s->ChunkData(CHUNK__SKIRMISH_AIS, iNombreIA, sizeof iNombreIA);
  bytes += s->ChunkData(CHUNK__DIFFICULTY, &Difficulty, 4);
  s->Remember(&Save105, 1);
  Save105 = loading ? 0 : 1;
  bytes += s->ChunkData(CHUNK__SAVE105, &Save105, 1);

  int32_t context = loading ? 0 : SavedContext();
  bytes += s->ChunkData(CHUNK__CONTEXT, &context, 4);
  const bool read = loading && !stream->Failed();
  if (read && context == 0) {
    s->Remember(&iCurrentFocusedAH, 4);
    iCurrentFocusedAH = -1;
  }
  bytes += s->ChunkData(CHUNK__CURRENT_AH, &iCurrentFocusedAH, 4);
  if (loading && !stream->Failed()) {
    ClearSeasonsStartMarker();
    s->Remember(&i_LocalOptionLancement, sizeof i_LocalOptionLancement);
    i_LocalOptionLancement = context;
  }
  bytes += s->ChunkData(CHUNK__PLAYER_CAMP, &CampJoueur, 4);
  bytes += s->Raw(&bAloneMission, 1);
  bytes += s->Raw(&bCampaign, 1);
  bytes += s->Raw(&iCurrentMission, 4);
  int32_t noList = 0;
  bytes += s->Raw(lpNiveaux ? &lpNiveaux->iTutorial : &noList, 4);
  s->Remember(&bSkirmish, 1);
  if (loading) bSkirmish = 0;
  bytes += s->ChunkData(CHUNK__B_SKIRMISH, &bSkirmish, 1);
  if (loading) CheckSavedHeader(*s, false);
  if (loading && bHeaderMustMatchSetUp && !stream->Failed())
    if (const char* unlike = S_SET_UP::Now().Unlike(setUp))
      s->Refuse(std::string("Probleme: la partie sauvee n'est pas celle qui a ete preparee: ") + unlike + "\n",
                SAVE_OF_ANOTHER_SET_UP);
  return bytes;
}

namespace {

// The messages shown are the interface's own record.
int SaveLoadInterfaceMessages(C_FILE_CHUNKED* stream, void*) { return PlayerMessages->SaveLoadMessages(stream); }

// A loaded game's anthill camera is made here, on the player's anthill, before its
// views and its state are read (the mission's set-up makes none for a saved game); a
// player without an anthill has none. It goes to the holder the world handed, if any.
void SetUpAnthillCameraForLoad(std::unique_ptr<CameraSarvekliere>* holder) {
  if (lpCameraSarvekliere || !lpTheAnthills || !lpTheAnthills->GetAnthill(CampJoueur)) return;
  if (holder)
    InitPackCameraSarvekliere(*holder, CampJoueur);
  else
    InitPackCameraSarvekliere(CampJoueur);
}

// In the anthill view, the interface shows the anthill the camera showed, or the
// player's own.
void SetInterfaceAnthill() {
  if (i_LocalOptionLancement != 0) return;
  TutorialControls->SetCurrentAnthill(iCurrentFocusedAH == -1 ? CampJoueur : iCurrentFocusedAH);
}

// The world's four periodic counters are not in the file: each gains one step at
// every motion step from the mission's start and loses its period when it passes it,
// so the saved step tells where they stood.
void RebuildWorldTimers() {
  if (monde) monde->SetTimersAtStep(Time.MotionStep);
}

}  // namespace

int C_SAVELOAD__SaveLoad_Game(C_FILE_CHUNKED* stream, void* object) {
  if (!stream) return 0;
  C_SAVELOAD* s = Object(object);
  // The world's own parts; a stream with no world holds them empty.
  const S_SAVED_PARTS world = s->lpWorld ? *s->lpWorld : S_SAVED_PARTS{};
  int bytes = C_SAVELOAD__SaveLoad_OthersGlobals(stream, s);
  bytes += s->ChunkCall(CHUNK__GLOBALS, cGlobals__SaveLoad, lpGlobals);
  bytes += s->ChunkCall(CHUNK__TIME, cChronos__SaveLoad, &Time);
  if (s->IsLoading() && !stream->Failed()) {
    RebuildWorldTimers();
    // The frame before the save was one step long, as the first one after the load
    // is: the views, which move by the last frame's time, move as they would have.
    if (lpGlobals) lpGlobals->iElapsed = lpGlobals->iRealElapsed = cChronos::MOTION_STEP_MS;
  }
  bytes += s->ChunkCall(CHUNK__SEASONS, cSeasons__SaveLoad, world.lpSeasons);
  bytes += s->ChunkCall(CHUNK__METEO, cMeteo3D__SaveLoad, nullptr);
  bytes += s->ChunkCall(CHUNK__ANIMALS, C_ALL_ANIMALS__SaveLoad, nullptr);
  bytes += s->ChunkCall(CHUNK__RESOURCES_LIST, cZRList__SaveLoad, nullptr);
  bytes += s->ChunkCall(CHUNK__ALL_RESOURCES, cAllResources__SaveLoad, nullptr);
  bytes += SaveLoadAnthillsChunk(*s);
  RelinkInsectsAfterLoad();
  bytes += s->ChunkCall(CHUNK__CAMPS, C_THE_CAMPS::C_THE_CAMPS__SaveLoad, lpTheCamps);
  // The counts of the groups inside each anthill are the groups' own.
  if (s->IsLoading() && !stream->Failed()) RecountGroupsInsideAnthills();
  bytes += s->ChunkCall(CHUNK__CAMERAS_OUTDOOR, CameraSarvek__SaveLoad, lpCameraSarvek);
  if (s->IsLoading() && !stream->Failed()) SetUpAnthillCameraForLoad(world.lpCameraSarvekliere);
  bytes += AHPosFromCamp__SaveLoad(stream, nullptr);
  bytes += s->ChunkCall(CHUNK__CAMERAS_ANTHILL, CameraSarvekliere__SaveLoad, lpCameraSarvekliere);
  if (!stream->Failed()) SetInterfaceAnthill();
  bytes += s->ChunkCall(CHUNK__PROJECTILES, Projectile::Projectile__SaveLoad, nullptr);
  bytes += s->ChunkCall(CHUNK__FOW, Niveau__SaveLoad, nullptr);
  bytes +=
      s->ChunkCall(CHUNK__SCENARII, cVodizoZcenarioList::cVodizoZcenarioList__SaveLoad, world.lpVodizoZcenarioList);
  bytes += s->ChunkCall(CHUNK__MESSAGES, SaveLoadInterfaceMessages, nullptr);
  bytes += s->ChunkCall(CHUNK__SELECTION, C_Selection__SaveLoad, nullptr);
  PlayerMessages->RefreshPlayerCounters();
  bytes += C_The_ZoneEffets::C_The_ZoneEffets__SaveLoad(stream, world.The_Zone_Effets);
  bytes += Riviere__SaveLoad(stream, world.codage_riviere);
  return bytes;
}
