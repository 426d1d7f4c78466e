// The world the fight benchmarks share: the 3D engine's kernel, a flat 64-cell level,
// the world's object lists, the camps and the insect classes, with class 1 as the
// fighters' class and a maker of bands of ten. Each benchmark sets the class's
// features it measures and places its bands.
#pragma once

#include "core/Chronos.h"
#include "core/EngineFile.h"
#include "core/Globals.h"
#include "core/IniVariables.h"
#include "core/Memoire.h"
#include "core/Random.h"
#include "core/Service.h"
#include "insects/ElementGroupe.h"
#include "insects/InsectFeatures.h"
#include "insects/InsecteTypes.h"
#include "insects/Unit3D.h"
#include "insects/Unit3DServices.h"
#include "render/CacheDMF.h"
#include "render/LookAt.h"
#include "render/ObjetSarvek3D.h"
#include "render/QspSquare.h"
#include "render/S3DEngine.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "world/GroupCreation.h"
#include "world/GroupeDravonel.h"
#include "world/Monde.h"
#include "world/ObjetMonde.h"
#include "world/TheCamps.h"

class FightWorld {
 public:
  static constexpr int MAP_CELLS = 64;
  static constexpr int MEMBERS = 10;
  static constexpr int FIGHTER_CLASS = 1;

  FightWorld() {
    V3e_Init_Kernel(16);
    V3e_Init_Ptr(Open_File, Read_File, nullptr, Close_File, AllocHeaderBlock, CallocHeaderBlock, ReallocHeaderBlock,
                 FreeHeaderBlock);
    InitPackCacheTexture();
    lpS3DEngine = new S3DEngine;
    Unit3DServices.Install(&bodies);
    IniVariables.SizeOfQspSquare = 400.0f;
    level.SetSize(MAP_CELLS);
    terrain.lpNiveau = &level;
    terrain.iSide = MAP_CELLS;
    terrain.iWorldSize = MAP_CELLS * 100;
    sol = &terrain;
    Objet_Monde__InitPack();
    InitPackObjetMonde();
    InitPackMonde();
    ResetQuadtreeRoot(&lpS3DEngine->QspRoot);
    CreateUnitLists();
    lpGlobals = new cGlobals;
    CreateRandomTableFromSeed(1);
    C_THE_CAMPS_InitPack();
    InitPackInsecteTypes();
    C_INSECT_FEATURES& f = Features();
    f.vie = 100;
    f.MaxUnit = MEMBERS;
    model.iClasse = FIGHTER_CLASS;
  }
  ~FightWorld() {
    CloseImpact();
    monde->DeleteObjetsMonde();
    ClosePackMonde();
    lpS3DEngine->FreeCorpses();
    ClosePackInsecteTypes();
    C_THE_CAMPS_ClosePack();
    FreeRandomTable();
    delete lpGlobals;
    lpGlobals = nullptr;
    FreeUnitLists();
    sol = nullptr;
    delete lpS3DEngine;
    lpS3DEngine = nullptr;
    ClosePackCacheTexture();
    Unit3DServices.Install(nullptr);
  }
  FightWorld(const FightWorld&) = delete;
  FightWorld& operator=(const FightWorld&) = delete;

  C_INSECT_FEATURES& Features() { return *lpInsecteTypes->lpFeatures[FIGHTER_CLASS]; }

  // A band of ten fighters of the camp, standing at (x, y).
  GroupeDravonel* Band(int32_t camp, float x, float y) {
    S_GROUP_CREATION record;
    record.camp = camp;
    record.x = x;
    record.y = y;
    record.count = MEMBERS;
    record.lpModel = &model;
    return CreateGroup(GROUP_FIGHTERS, FIGHTER_CLASS, &record);
  }

  cUnit3DServices bodies;
  Niveau level;
  Terrain terrain;
  DefObjet3D model{};
};
