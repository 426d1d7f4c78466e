/*
 * Ties the game states to their operations, each row in the order frame, enter, leave, so views,
 * mission, menus and videos are reached through one table.
 */
#include "app/StateTable.h"

#include "app/MainJeu.h"
#include "app/Mission.h"
#include "app/Views.h"
#include "core/GameState.h"
#include "frontend/Menus.h"
#include "frontend/Video.h"

void InitStateTable() {
  GameStateTable[STATE_ANTHILL] = {MainAnthill_Frame, MainAnthill_Init, MainAnthill_Close};
  GameStateTable[STATE_SURFACE] = {MainSurface_Frame, MainSurface_Init, MainSurface_Close};
  GameStateTable[STATE_MISSION] = {MainGeneral_Frame, MainGeneral, CloseSarvekJeu};
  // Has no enter or leave operation: both views' frames run this one through
  // CallStateFrame(STATE_INGAME).
  GameStateTable[STATE_INGAME] = {MainJeu_Frame, nullptr, nullptr};
  GameStateTable[STATE_MENU] = {MainMenu, MainMenu_Init, MainMenu_Close};
  // The three video states differ only in their enter operation.
  GameStateTable[STATE_INTRO_VIDEOS] = {Video_Frame, IntroVideos_Init, Video_Close};
  GameStateTable[STATE_CREDITS_VIDEO] = {Video_Frame, CreditsVideo_Init, Video_Close};
  GameStateTable[STATE_MISSION_VIDEO] = {Video_Frame, MissionVideo_Init, Video_Close};
}
