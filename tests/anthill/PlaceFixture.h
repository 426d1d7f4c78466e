// An anthill of camp 3 in a running 3D scene, with the landslide models written in
// the data folder: the places' tests.
#pragma once
#include <string>

#include "anthill/Anthill.h"
#include "anthill/Corridor.h"
#include "anthill/Place.h"
#include "anthill/RoomFeatures.h"
#include "anthill/TheAnthills.h"
#include "tests/anthill/AnthillsIni.h"
#include "tests/render/Render3DFixture.h"

// Small landslide models: any 3D scene's anthills load them.
inline void WriteLandslides(const TempDataFolder& folder) {
  for (int n = 1; n <= C_AH_THE_ANTHILLS::NB_LANDSLIDES; ++n) {
    folder.Write("O3D/AH/Eboul" + std::to_string(n) + ".o3d", render3d_test::ModelFile(render3d_test::kInsect));
    folder.Write("O3D/AH/Eboul" + std::to_string(n) + ".a3d", render3d_test::AnimationFile(render3d_test::kInsect));
  }
}

// A floor level with the place's middle everywhere.
class FlatFloor : public C_AH_ROOM_FEATURES {
 public:
  float GetGroundHeight(float, float) override { return 0.0f; }
};

// A room whose wear the test sets; made for the eggs rooms' kind while installed.
class WornRoom : public C_AH_PLACE {
 public:
  int32_t GetDegradationLevel() override { return iLevel; }
  int32_t iLevel = 0;
};

class PlaceFixture : public render3d_test::Engine3DTest {
 protected:
  static constexpr float OX = 50000.0f, OY = 20000.0f;
  static constexpr int32_t CAMP = 3;

  void SetUp() override {
    Engine3DTest::SetUp();
    folder.Write("INI/THE_ANTHILLS.INI", kWorkingAnthillsIni);
    WriteLandslides(folder);
    C_AH_THE_ANTHILLS_InitPack();
    ASSERT_EQ(lpTheAnthills->CreateAnthill(0, 0, OX, OY, CAMP), CAMP);
    anthill = lpTheAnthills->GetAnthill(CAMP);
    C_MULTICLASSLIST::SetKind(
        MULTICLASS_ROOM_OF_EGGS, [] { return static_cast<void*>(new WornRoom); },
        [](void* p) { delete static_cast<C_AH_PLACE*>(p); });
  }
  void TearDown() override {
    C_AH_THE_ANTHILLS_ClosePack();
    C_MULTICLASSLIST::SetKind(MULTICLASS_ROOM_OF_EGGS, nullptr, nullptr);
    Engine3DTest::TearDown();
  }

  // A built eggs room (code OEU1) at a lattice room, worn to a level.
  WornRoom* Room(int32_t index, int32_t level) {
    C_AH_PLACE* place = anthill->CreateBuiltPlace(index, 0, CAMP, 1, -1.0f);
    WornRoom* room = dynamic_cast<WornRoom*>(place);
    EXPECT_NE(room, nullptr);
    if (room) room->iLevel = level;
    return room;
  }
  // A plain built place, of no room kind.
  C_AH_PLACE* Plain(int32_t index, int32_t code) { return anthill->CreateBuiltPlace(index, code, CAMP, 1, -1.0f); }

  C_AH_ANTHILL* anthill = nullptr;
};
