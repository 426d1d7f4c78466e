// The terrain's tests: a small grid laid on a terrain pack written for the test (each
// entry a height map and a model), the engine's scene to load the blocks into, the
// surface light on, and a camera whose frustum is a box standing on the map.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/Reseau.h"
#include "render/FichierTerrain.h"
#include "render/Lumiere.h"
#include "surface/Niveau.h"
#include "surface/Terrain.h"
#include "tests/render/Render3DFixture.h"

namespace terrain_test {

using ::Put32;
using render3d_test::Block;
using render3d_test::Bytes;

// A height map: texel (column, row) -> signed height step.
using HeightMap = std::function<int(int column, int row)>;

// A mesh whose vertices stand on texel corners of the map (texels 8, 40, 72 and 104
// each way), at the map's heights: turned and placed like a block, each vertex must
// lie on the ground the height queries read.
inline std::string SampledModel(const HeightMap& map) {
  ModelDescription model;
  model.materials.push_back({"m", 200, 200, 200, ""});
  ModelNodeDesc node;
  node.name = "sol";
  node.material = 0;
  const int texels[4] = {8, 40, 72, 104};
  for (int j : texels)
    for (int i : texels) {
      node.positions.insert(node.positions.end(), {float(i) * 0.78125f - 50.0f, float(j) * 0.78125f - 50.0f,
                                                   float(int8_t(map(i, j))) * 0.25f});
      node.uvs.insert(node.uvs.end(), {0.0f, 0.0f});
    }
  for (uint32_t j = 0; j < 3; ++j)
    for (uint32_t i = 0; i < 3; ++i) {
      const uint32_t a = j * 4 + i;
      node.indices.insert(node.indices.end(), {a, a + 1, a + 5, a, a + 5, a + 4});
    }
  model.nodes.push_back(node);
  return Bytes(WriteModelFile(model));
}

// The water tile: 5 x 5 vertices, row after row, over a 100 x 100 square.
inline std::string WaterTileModel() {
  ModelDescription model;
  model.materials.push_back({"eau", 255, 255, 255, ""});
  ModelNodeDesc node;
  node.name = "eau";
  node.material = 0;
  for (int j = 0; j < 5; ++j)
    for (int i = 0; i < 5; ++i) {
      node.positions.insert(node.positions.end(), {-50.0f + 25.0f * float(i), -50.0f + 25.0f * float(j), 0.0f});
      node.uvs.insert(node.uvs.end(), {0.0f, 0.0f});
    }
  for (uint32_t j = 0; j < 4; ++j)
    for (uint32_t i = 0; i < 4; ++i) {
      const uint32_t a = j * 5 + i;
      node.indices.insert(node.indices.end(), {a, a + 1, a + 6, a, a + 6, a + 5});
    }
  model.nodes.push_back(node);
  return Bytes(WriteModelFile(model));
}

// A terrain pack: entry k has the k-th map and a mesh sampled from it.
inline std::string TerrainPack(const std::vector<HeightMap>& maps) {
  const uint32_t n = uint32_t(maps.size());
  std::string out = "BDTA";
  Put32(out, n);
  Put32(out, 8 * n);
  Put32(out, 0);
  const size_t offsets = out.size();
  out.append(4 * ((n + 1) & ~1u), '\0');
  for (uint32_t i = 0; i < n; ++i) {
    Put32(out, i);
    Put32(out, 0);
  }
  for (uint32_t i = 0; i < n; ++i) {
    Put32(out, 0);
    Put32(out, 0);
  }
  for (uint32_t i = 0; i < n; ++i) {
    std::string at;
    Put32(at, uint32_t(out.size()));
    out.replace(offsets + 4 * i, 4, at);
    for (int row = 0; row < 128; ++row)
      for (int column = 0; column < 128; ++column) out.push_back(char(int8_t(maps[i](column, row))));
    out += Block(SampledModel(maps[i]));
  }
  return out;
}

// A camera whose side planes bound the box x0..x1, y0..y1: the blocks whose centres
// lie within half a block's diagonal of it are in view.
struct BoxCamera : ITerrainCamera {
  bool GetFrustum(V3E_PLANE planes[6]) override {
    planes[0] = planes[5] = {0, 0, 0, 0, 0};
    planes[1] = {1, 0, 0, 0, x0};
    planes[2] = {-1, 0, 0, 0, -x1};
    planes[3] = {0, 1, 0, 0, y0};
    planes[4] = {0, -1, 0, 0, -y1};
    return seeing;
  }
  void GetEye(V3E_VECTOR* out) override { *out = eye; }
  void GetTarget(V3E_VECTOR* out) override { *out = target; }
  void CenterOn(float x, float y) override { target = {x, y, 0, 0}; }

  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  bool seeing = true;
  V3E_VECTOR eye = {0, 0, 500, 0};
  V3E_VECTOR target = {0, 0, 0, 0};
};

class TerrainTest : public render3d_test::Engine3DTest {
 protected:
  // A grid of `side` cells of kind 0, level 0, on a pack of the given maps.
  void Lay(int side, const std::vector<HeightMap>& maps) {
    folder.Write("DTA/OBJECTS.DTA", TerrainPack(maps));
    pack = std::make_unique<FichierTerrain>(".\\DTA\\OBJECTS.DTA");
    grid.SetSize(side);
    terrain.Create(&grid, pack.get());
    terrain.lpCamera = &camera;
  }
  void Put(int column, int row, int kind, int orientation, int level) {
    NiveauCell& c = *grid.GetCell(column, row);
    c.kind = uint8_t(kind);
    c.orientation = uint8_t(orientation);
    c.level = level;
  }
  // The camera sees the whole map.
  void SeeAll() {
    const float end = float(grid.iSize * 100);
    camera.x0 = camera.y0 = -50;
    camera.x1 = camera.y1 = end - 50;
  }
  int LoadedBlocks() const {
    int n = 0;
    for (const BlockRecord& b : terrain.Blocks) n += b.bLoaded;
    return n;
  }
  void SetUp() override {
    Engine3DTest::SetUp();
    if (HasFatalFailure()) return;
    previousTerrain = sol;
    sol = &terrain;
    lpLumiereManager = &light;
    light.Puissance = 256;
  }
  void TearDown() override {
    terrain.ClearTerrains();
    sol = previousTerrain;
    lpLumiereManager = nullptr;
    if (lpReseau) ClosePackReseau();
    Engine3DTest::TearDown();
  }

  std::unique_ptr<FichierTerrain> pack;
  Niveau grid;
  Terrain terrain;
  BoxCamera camera;
  LumiereManager light;
  Terrain* previousTerrain = nullptr;
};

}  // namespace terrain_test
