// The anthill seen in its view. A room is a bowl of earth (the floor its insects walk
// on: 6 units deep in the middle, level at 64 units) ringed by a rough wall with three
// openings: opening 0 at (0, -60) always open, openings 1 (52, 30) and 2 (-52, 30)
// each with a wall piece that closes it ("?ca1"), door posts ("?co1") and a sill
// ("?so1") that the game shows as the corridors behind them come and go. A corridor
// runs along y, walled on both sides. The shell is the deep earth the anthill is dug
// in; the entrance a ring of earth over the entrance room, open to the sky. Each kind
// of room has its own furniture, so that a player knows the rooms apart: eggs spots,
// the queen's ring of pale stones, straw in the hatching room, the stock pile ("OBJ1",
// which the game raises and lowers with the stocks), the guards' stakes.
#include "tools/makemodel/anthill.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/lib/ModelWriter.h"
#include "tools/makemodel/output.h"

namespace {

const float kPi = 3.14159265f;
// The floor: level at kFloorRadius, kBowlDepth lower in the middle, as the room's
// floor grid has it.
const float kFloorRadius = 64.0f;
const float kBowlDepth = 6.0f;
const float kWallInner = 62.0f;
const float kWallOuter = 74.0f;
const float kWallHeight = 11.0f;
// Half the angle an opening takes out of the wall.
const float kOpeningHalfAngle = 0.26f;
// The angles of the three openings (0, -60), (52, 30), (-52, 30).
const float kOpeningAngles[3] = {-kPi / 2.0f, kPi / 6.0f, 5.0f * kPi / 6.0f};
// A corridor: half its floor's width and length, its walls.
const float kCorridorHalfWidth = 10.0f;
const float kCorridorHalfLength = 124.0f;
const float kCorridorWall = 6.0f;
const float kCorridorWallHeight = 9.0f;
// Texture repeats every this many units.
const float kTextureSpan = 48.0f;

struct Colour {
  uint8_t r, g, b;
};

int AddMaterial(ModelDescription& model, const char* name, Colour c, const char* texture) {
  model.materials.push_back({name, c.r, c.g, c.b, texture ? texture : ""});
  return static_cast<int>(model.materials.size()) - 1;
}

// A node with a mesh built here; the mesh is filled through the returned index.
int MeshNode(ModelDescription& model, const std::string& name, int parent, int material, float x, float y, float z) {
  AddModelNode(model, name, parent, x, y, z);
  model.nodes.back().material = material;
  return static_cast<int>(model.nodes.size()) - 1;
}

void Vertex(ModelNodeDesc& node, float x, float y, float z, float u, float v) {
  node.positions.insert(node.positions.end(), {x, y, z});
  node.uvs.insert(node.uvs.end(), {u, v});
}

// A quad of four corners in order round the face, the texture laid by world position.
void Quad(ModelNodeDesc& node, const float p[4][3], bool vertical) {
  const uint32_t first = static_cast<uint32_t>(node.positions.size() / 3);
  for (int i = 0; i < 4; ++i) {
    const float u = vertical ? (p[i][0] + p[i][1]) / kTextureSpan : p[i][0] / kTextureSpan;
    const float v = vertical ? p[i][2] / kTextureSpan : p[i][1] / kTextureSpan;
    Vertex(node, p[i][0], p[i][1], p[i][2], u, v);
  }
  node.indices.insert(node.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

// Small steady unevenness, the same on every run.
float Bump(int i, int salt) {
  const unsigned h = static_cast<unsigned>(i * 7919 + salt * 104729) * 2654435761u;
  return static_cast<float>((h >> 8) % 1000) / 1000.0f;
}

float BowlHeight(float r) {
  if (r >= kFloorRadius) return 0.0f;
  const float k = r / kFloorRadius;
  return -kBowlDepth * (1.0f - k * k);
}

// The bowl floor as rings of quads round a fan, reaching a little past its rim.
void AddBowl(ModelDescription& model, int parent, int material, float reach) {
  ModelNodeDesc& node = model.nodes[static_cast<size_t>(MeshNode(model, "floor", parent, material, 0, 0, 0))];
  const int rings = 8, sides = 32;
  for (int ring = 0; ring < rings; ++ring)
    for (int side = 0; side < sides; ++side) {
      const float r0 = reach * float(ring) / float(rings), r1 = reach * float(ring + 1) / float(rings);
      const float a0 = 2 * kPi * float(side) / float(sides), a1 = 2 * kPi * float(side + 1) / float(sides);
      const float q[4][3] = {{r0 * std::cos(a0), r0 * std::sin(a0), BowlHeight(r0)},
                             {r1 * std::cos(a0), r1 * std::sin(a0), BowlHeight(r1)},
                             {r1 * std::cos(a1), r1 * std::sin(a1), BowlHeight(r1)},
                             {r0 * std::cos(a1), r0 * std::sin(a1), BowlHeight(r0)}};
      Quad(node, q, false);
    }
}

// A piece of round wall between two angles: inner and outer faces and a rough top.
void AddRingWall(ModelDescription& model, const std::string& name, int parent, int material, float from, float to,
                 float inner, float outer, float height, int salt) {
  ModelNodeDesc& node = model.nodes[static_cast<size_t>(MeshNode(model, name, parent, material, 0, 0, 0))];
  const int steps = std::max(1, static_cast<int>((to - from) / 0.2f));
  auto top = [&](int i) { return height * (0.8f + 0.4f * Bump(i, salt)); };
  for (int i = 0; i < steps; ++i) {
    const float a0 = from + (to - from) * float(i) / float(steps);
    const float a1 = from + (to - from) * float(i + 1) / float(steps);
    const float h0 = top(i), h1 = top(i + 1);
    const float c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
    const float in[4][3] = {{inner * c0, inner * s0, -2.0f},
                            {inner * c1, inner * s1, -2.0f},
                            {inner * c1, inner * s1, h1},
                            {inner * c0, inner * s0, h0}};
    const float out[4][3] = {{outer * c1, outer * s1, -2.0f},
                             {outer * c0, outer * s0, -2.0f},
                             {outer * c0, outer * s0, h0 * 0.7f},
                             {outer * c1, outer * s1, h1 * 0.7f}};
    const float crest[4][3] = {{inner * c0, inner * s0, h0},
                               {inner * c1, inner * s1, h1},
                               {outer * c1, outer * s1, h1 * 0.7f},
                               {outer * c0, outer * s0, h0 * 0.7f}};
    Quad(node, in, true);
    Quad(node, out, true);
    Quad(node, crest, false);
  }
  // The ends, so that an opening shows the wall's thickness.
  for (int end = 0; end < 2; ++end) {
    const float a = end ? to : from;
    const float h = end ? top(steps) : top(0);
    const float c = std::cos(a), s = std::sin(a);
    const float q[4][3] = {{inner * c, inner * s, -2.0f},
                           {outer * c, outer * s, -2.0f},
                           {outer * c, outer * s, h * 0.7f},
                           {inner * c, inner * s, h}};
    Quad(node, q, true);
  }
}

struct Materials {
  int floor, wall, fresh, dark, pale, food, seeds, straw, stake;
};

Materials RoomMaterials(ModelDescription& model) {
  Materials m;
  m.floor = AddMaterial(model, "floor", {255, 236, 210}, "ahterre.dmf");
  m.wall = AddMaterial(model, "wall", {240, 215, 185}, "ahmur.dmf");
  m.fresh = AddMaterial(model, "fresh earth", {255, 230, 190}, "ahterre.dmf");
  m.dark = AddMaterial(model, "door", {150, 120, 95}, "ahmur.dmf");
  m.pale = AddMaterial(model, "pale stone", {235, 225, 200}, nullptr);
  m.food = AddMaterial(model, "food", {200, 84, 36}, nullptr);
  m.seeds = AddMaterial(model, "seeds", {225, 140, 60}, nullptr);
  m.straw = AddMaterial(model, "straw", {225, 200, 120}, nullptr);
  m.stake = AddMaterial(model, "stake", {110, 80, 50}, nullptr);
  return m;
}

// The wall with its three openings and the parts of openings 1 and 2.
void AddRoomWall(ModelDescription& model, int root, const Materials& m, float height) {
  for (int i = 0; i < 3; ++i) {
    const float from = kOpeningAngles[i] + kOpeningHalfAngle;
    const float to = kOpeningAngles[(i + 1) % 3] - kOpeningHalfAngle + (i == 2 ? 2 * kPi : 0.0f);
    AddRingWall(model, "wall" + std::to_string(i), root, m.wall, from, to, kWallInner, kWallOuter, height, i);
  }
  for (int i = 0; i < 3; ++i) {
    const float a = kOpeningAngles[i];
    const float c = std::cos(a), s = std::sin(a);
    const std::string digit = std::to_string(i);
    if (i > 0) {
      // Closed: fresh earth fills the opening.
      AddRingWall(model, "wca" + digit, root, m.fresh, a - kOpeningHalfAngle, a + kOpeningHalfAngle, kWallInner + 2.0f,
                  kWallOuter - 2.0f, height * 0.9f, 10 + i);
    }
    // Open: two posts at the sides and a sill out towards the corridor.
    const std::string posts = (i > 0 ? "wco" : "wpo") + digit;
    const int postsNode = static_cast<int>(model.nodes.size());
    AddModelNode(model, posts, root, 0, 0, 0);
    for (int side = -1; side <= 1; side += 2) {
      const float b = a + float(side) * (kOpeningHalfAngle + 0.04f);
      AddModelPrism(model, posts + (side < 0 ? "a" : "b"), postsNode, m.dark, 70.0f * std::cos(b), 70.0f * std::sin(b),
                    -2.0f, 5.0f, height * 1.25f, 6);
    }
    const std::string sill = (i > 0 ? "wso" : "wsi") + digit;
    ModelNodeDesc& node = model.nodes[static_cast<size_t>(MeshNode(model, sill, root, m.floor, 0, 0, 0))];
    const float w = kCorridorHalfWidth;
    const float r0 = 58.0f, r1 = 96.0f;
    // Along the opening's direction (c, s), across it (-s, c).
    const float q[4][3] = {{r0 * c + w * s, r0 * s - w * c, BowlHeight(r0) + 0.3f},
                           {r1 * c + w * s, r1 * s - w * c, 0.3f},
                           {r1 * c - w * s, r1 * s + w * c, 0.3f},
                           {r0 * c - w * s, r0 * s + w * c, BowlHeight(r0) + 0.3f}};
    Quad(node, q, false);
  }
}

// What each room kind has on its floor.
void AddFurniture(ModelDescription& model, int root, const Materials& m, const std::string& code) {
  if (code == "OEU2") {
    // The seven places where the eggs are laid.
    const float centres[7][2] = {{-24, -22}, {0, -26}, {24, -22}, {-28, 4}, {0, 0}, {28, 4}, {0, 26}};
    for (int i = 0; i < 7; ++i)
      AddModelPrism(model, "spot" + std::to_string(i), root, m.pale, centres[i][0], centres[i][1],
                    BowlHeight(30.0f) - 0.6f, 7.0f, 1.0f, 10);
  } else if (code == "MYC1") {
    // Beds of chewed leaves where the mycelium grows, pale with its threads.
    const int beds = AddMaterial(model, "mycelium bed", {230, 228, 215}, nullptr);
    for (int i = 0; i < 6; ++i) {
      const float a = 2 * kPi * float(i) / 6.0f + 0.5f;
      AddModelPrism(model, "bed" + std::to_string(i), root, beds, 32.0f * std::cos(a), 32.0f * std::sin(a),
                    BowlHeight(32.0f) - 0.5f, 10.0f + 2.0f * Bump(i, 21), 2.5f, 9);
    }
  } else if (code == "ELC1" || code == "ELM1") {
    // The pets' troughs of food and their straw.
    const int trough = AddMaterial(model, "trough", {150, 110, 70}, nullptr);
    for (int i = 0; i < 3; ++i) {
      const float a = 2 * kPi * float(i) / 3.0f + 1.0f;
      const float x = 30.0f * std::cos(a), y = 30.0f * std::sin(a);
      AddModelBox(model, "trough" + std::to_string(i), root, trough, x, y, BowlHeight(30.0f) + 0.5f, 14.0f, 6.0f, 2.0f);
      AddModelBox(model, "feed" + std::to_string(i), root, m.food, x, y, BowlHeight(30.0f) + 1.6f, 11.0f, 4.0f, 0.6f);
    }
    AddModelBox(model, "straw", root, m.straw, 0, 0, BowlHeight(0.0f) + 0.2f, 22.0f, 14.0f, 1.0f);
  } else if (code == "ELP1") {
    // Green stalks the greenflies suck on.
    const int stalk = AddMaterial(model, "stalk", {110, 170, 70}, nullptr);
    for (int i = 0; i < 5; ++i) {
      const float a = 2 * kPi * float(i) / 5.0f;
      AddModelPrism(model, "stalk" + std::to_string(i), root, stalk, 28.0f * std::cos(a), 28.0f * std::sin(a),
                    BowlHeight(28.0f), 2.0f, 14.0f + 6.0f * Bump(i, 22), 6);
    }
  } else if (code == "GOU1") {
    // The pegs on which the gourd ants hang.
    for (int i = 0; i < 4; ++i) {
      const float a = 2 * kPi * float(i) / 4.0f + 0.78f;
      AddModelPrism(model, "peg" + std::to_string(i), root, m.stake, 34.0f * std::cos(a), 34.0f * std::sin(a),
                    BowlHeight(34.0f), 2.5f, 18.0f, 6);
    }
  } else if (code == "OEU1" || code == "SOL1") {
    // The four places where the eggs are laid.
    const float centres[4][2] = {{-20, -20}, {20, -20}, {-20, 20}, {20, 20}};
    for (int i = 0; i < 4; ++i)
      AddModelPrism(model, "spot" + std::to_string(i), root, m.pale, centres[i][0], centres[i][1],
                    BowlHeight(28.0f) - 0.6f, 9.0f, 1.0f, 10);
  } else if (code == "REI1") {
    // The queen's room: a ring of pale stones round its floor.
    for (int i = 0; i < 18; ++i) {
      const float a = 2 * kPi * float(i) / 18.0f;
      if (std::fabs(std::remainder(a - kOpeningAngles[0], 2 * kPi)) < 0.4f) continue;
      AddModelPrism(model, "stone" + std::to_string(i), root, m.pale, 54.0f * std::cos(a), 54.0f * std::sin(a), -1.5f,
                    3.5f + 1.5f * Bump(i, 3), 4.0f + 3.0f * Bump(i, 4), 7);
    }
  } else if (code == "ECL1" || code == "ECL2") {
    // Straw beds where the larvae hatch.
    for (int i = 0; i < 5; ++i) {
      const float a = 2 * kPi * float(i) / 5.0f + 0.3f;
      AddModelBox(model, "straw" + std::to_string(i), root, m.straw, 30.0f * std::cos(a), 30.0f * std::sin(a),
                  BowlHeight(30.0f) + 0.2f, 16.0f, 8.0f, 1.0f);
    }
  } else if (code == "ENT1" || code == "ENT2") {
    // The stock pile: its node stands on the floor's middle; the game moves it down
    // into the floor as the stocks go.
    const int pile = static_cast<int>(model.nodes.size());
    AddModelNode(model, "OBJ1", root, 0, 0, -kBowlDepth);
    const float layers[5][2] = {{26, 5}, {21, 5}, {16, 4}, {10, 4}, {5, 3}};
    float z = 0.0f;
    for (int i = 0; i < 5; ++i) {
      AddModelPrism(model, "OBJ1_layer" + std::to_string(i), pile, i % 2 ? m.food : m.seeds, 0, 0, z, layers[i][0],
                    layers[i][1], 12);
      z += layers[i][1];
    }
  } else if (code == "GAR1" || code == "GAR2") {
    // The guards' stakes on their wall.
    for (int i = 0; i < 24; ++i) {
      const float a = 2 * kPi * float(i) / 24.0f;
      bool opening = false;
      for (float o : kOpeningAngles) opening = opening || std::fabs(std::remainder(a - o, 2 * kPi)) < 0.4f;
      if (opening) continue;
      AddModelPrism(model, "stake" + std::to_string(i), root, m.stake, 70.0f * std::cos(a), 70.0f * std::sin(a),
                    kWallHeight, 2.0f, 10.0f, 4);
    }
  }
}

ModelDescription Room(const std::string& code) {
  ModelDescription model;
  const Materials m = RoomMaterials(model);
  AddModelNode(model, "room", -1, 0, 0, 0);
  AddBowl(model, 0, m.floor, kWallInner + 4.0f);
  const bool guard = code == "GAR1" || code == "GAR2";
  AddRoomWall(model, 0, m, guard ? kWallHeight * 1.2f : kWallHeight);
  AddFurniture(model, 0, m, code);
  return model;
}

ModelDescription Corridor() {
  ModelDescription model;
  const Materials m = RoomMaterials(model);
  AddModelNode(model, "corridor", -1, 0, 0, 0);
  ModelNodeDesc& floor = model.nodes[static_cast<size_t>(MeshNode(model, "floor", 0, m.floor, 0, 0, 0))];
  const int pieces = 12;
  for (int i = 0; i < pieces; ++i) {
    const float y0 = -kCorridorHalfLength + 2 * kCorridorHalfLength * float(i) / float(pieces);
    const float y1 = -kCorridorHalfLength + 2 * kCorridorHalfLength * float(i + 1) / float(pieces);
    const float q[4][3] = {{-kCorridorHalfWidth, y0, 0},
                           {kCorridorHalfWidth, y0, 0},
                           {kCorridorHalfWidth, y1, 0},
                           {-kCorridorHalfWidth, y1, 0}};
    Quad(floor, q, false);
  }
  // The walls stop short of the rooms' walls at both ends.
  for (int side = -1; side <= 1; side += 2) {
    for (int i = 0; i < 8; ++i) {
      const float y = -56.0f + 16.0f * float(i);
      const float h = kCorridorWallHeight * (0.8f + 0.4f * Bump(i, side + 5));
      AddModelBox(model, std::string("wall") + (side < 0 ? "L" : "R") + std::to_string(i), 0, m.wall,
                  float(side) * (kCorridorHalfWidth + kCorridorWall / 2.0f), y, h / 2.0f - 2.0f, kCorridorWall, 16.5f,
                  h + 4.0f);
    }
  }
  return model;
}

// The deep earth under the anthill, with loose clods on it.
ModelDescription Shell() {
  ModelDescription model;
  const int earth = AddMaterial(model, "deep earth", {200, 170, 140}, "ahterre.dmf");
  const int clod = AddMaterial(model, "clod", {170, 140, 110}, "ahmur.dmf");
  AddModelNode(model, "shell", -1, 0, 0, 0);
  const float half = 2400.0f, depth = -440.0f;
  ModelNodeDesc& ground = model.nodes[static_cast<size_t>(MeshNode(model, "ground", 0, earth, 0, 0, 0))];
  const int cells = 24;
  for (int i = 0; i < cells; ++i)
    for (int j = 0; j < cells; ++j) {
      const float x0 = -half + 2 * half * float(i) / float(cells), x1 = -half + 2 * half * float(i + 1) / float(cells);
      const float y0 = -half + 2 * half * float(j) / float(cells), y1 = -half + 2 * half * float(j + 1) / float(cells);
      auto h = [&](int a, int b) { return depth + 24.0f * Bump(a * 31 + b, 7); };
      const float q[4][3] = {
          {x0, y0, h(i, j)}, {x1, y0, h(i + 1, j)}, {x1, y1, h(i + 1, j + 1)}, {x0, y1, h(i, j + 1)}};
      Quad(ground, q, false);
    }
  for (int i = 0; i < 60; ++i) {
    const float x = -half + 2 * half * Bump(i, 11), y = -half + 2 * half * Bump(i, 12);
    AddModelPrism(model, "clod" + std::to_string(i), 0, clod, x, y, depth, 20.0f + 40.0f * Bump(i, 13),
                  10.0f + 30.0f * Bump(i, 14), 7);
  }
  return model;
}

// The way out: a ramp climbing from the entrance room's rim towards the surface, walled
// on both sides, with daylight at its top.
ModelDescription Entrance() {
  ModelDescription model;
  const int earth = AddMaterial(model, "earth", {240, 215, 185}, "ahterre.dmf");
  const int wall = AddMaterial(model, "wall", {220, 190, 160}, "ahmur.dmf");
  const int sky = AddMaterial(model, "daylight", {255, 250, 220}, nullptr);
  AddModelNode(model, "entrance", -1, 0, 0, 0);
  const float from = 70.0f, to = 190.0f, rise = 70.0f;
  ModelNodeDesc& ramp = model.nodes[static_cast<size_t>(MeshNode(model, "ramp", 0, earth, 0, 0, 0))];
  const int pieces = 8;
  for (int i = 0; i < pieces; ++i) {
    const float y0 = from + (to - from) * float(i) / float(pieces),
                y1 = from + (to - from) * float(i + 1) / float(pieces);
    const float z0 = rise * float(i) / float(pieces), z1 = rise * float(i + 1) / float(pieces);
    const float q[4][3] = {{-14, y0, z0}, {14, y0, z0}, {14, y1, z1}, {-14, y1, z1}};
    Quad(ramp, q, false);
  }
  for (int side = -1; side <= 1; side += 2)
    for (int i = 0; i < pieces; ++i) {
      const float y = from + (to - from) * (float(i) + 0.5f) / float(pieces);
      const float z = rise * (float(i) + 0.5f) / float(pieces);
      AddModelBox(model, std::string("side") + (side < 0 ? "L" : "R") + std::to_string(i), 0, wall, float(side) * 18.0f,
                  y, z + 6.0f, 8.0f, (to - from) / float(pieces) + 1.0f, 20.0f + 8.0f * Bump(i, side + 30));
    }
  AddModelBox(model, "daylight", 0, sky, 0, to + 2.0f, rise + 10.0f, 28.0f, 2.0f, 24.0f);
  return model;
}

// A miniature: a flat disc in the colour of its room kind on the whole-anthill map.
bool Miniature(const std::string& name, ModelDescription& model) {
  struct Mini {
    const char* name;
    Colour colour;
  };
  static const Mini kMinis[] = {
      {"P_oeu", {240, 240, 200}}, {"P_rei", {255, 200, 0}}, {"P_ecl", {220, 200, 120}}, {"P_ent", {214, 96, 40}},
      {"P_myc", {200, 200, 220}}, {"P_elc", {90, 140, 60}}, {"P_elp", {120, 180, 80}},  {"P_elm", {160, 120, 200}},
      {"P_gou", {240, 170, 60}},  {"P_gar", {160, 40, 40}}, {"P_cou", {150, 112, 78}},
  };
  for (const Mini& mini : kMinis) {
    if (name != mini.name) continue;
    const int material = AddMaterial(model, "mini", mini.colour, nullptr);
    if (name == "P_cou")
      AddModelBox(model, "mini", -1, material, 0, 0, 1.0f, 18.0f, 120.0f, 2.0f);
    else
      AddModelPrism(model, "mini", -1, material, 0, 0, 0, 62.0f, 3.0f, 24);
    return true;
  }
  return false;
}

bool IsRoomCode(const std::string& name) {
  static const char* const kCodes[] = {"OEU1", "OEU2", "REI1", "ECL1", "ECL2", "SOL1", "ENT1", "ENT2",
                                       "MYC1", "ELC1", "ELP1", "ELM1", "GOU1", "GAR1", "GAR2"};
  for (const char* code : kCodes)
    if (name == code) return true;
  return false;
}

}  // namespace

int MakeAnthillModel(const char* part, const char* path) {
  const std::string name(part);
  ModelDescription model;
  if (name == "shell") {
    model = Shell();
  } else if (name == "entrance") {
    model = Entrance();
  } else if (name == "COU1") {
    model = Corridor();
  } else if (IsRoomCode(name)) {
    model = Room(name);
  } else if (!Miniature(name, model)) {
    std::fprintf(stderr, "makemodel: no anthill part named %s\n", part);
    return 2;
  }
  if (!WriteToolOutput(path, WriteModelFile(model))) {
    std::fprintf(stderr, "makemodel: cannot write %s\n", path);
    return 1;
  }
  return 0;
}
