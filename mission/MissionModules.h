// The world's modules in their start order, which the world's start runs in that
// order and its close backwards, and the start's steps that run around them.
#pragma once
#include <span>

#include "mission/MissionWorld.h"

// One module of the world: what its start does (with the loading bar's steps that
// follow it) and what its close does, which takes down whatever of the module exists.
// A start that returns false stops the world's start there (a refused saved game).
struct cMissionWorld::S_MODULE {
  const char* szName;
  bool (*Start)(cMissionWorld& world, IMissionShell& shell, S_WORLD_START& start);
  void (*Close)(cMissionWorld& world, IMissionShell& shell);
  // Started only outside a network game.
  bool bSoloOnly = false;
};

std::span<const cMissionWorld::S_MODULE> MissionModules();

// The saved game chosen in the menus: its header before the level (preview), or the
// whole game once every module stands, its anthill camera made in the world's. A save
// that cannot be read stops the start, its file and reason kept in `start`.
bool LoadSavedGame(cMissionWorld& world, bool preview, S_WORLD_START& start);
// The network game's own start, then the outdoor camera over the local player's
// start point.
void StartNetworkLevel();
