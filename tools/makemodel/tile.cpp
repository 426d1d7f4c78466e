/*
 * Builds the water tile in memory as one textured node, then serialises it and writes it out. The
 * vertices go in row by row first, because the triangle indices are computed from that order.
 */
#include "tools/makemodel/tile.h"

#include <cstdio>
#include <fstream>
#include <vector>

#include "tools/lib/ModelWriter.h"
#include "tools/makemodel/output.h"

int MakeRiverTile(const char* modelPath) {
  ModelDescription model;
  model.materials.push_back({"eau", 255, 255, 255, "eau.dmf"});
  ModelNodeDesc node;
  node.name = "eau";
  node.material = 0;
  const int n = 5;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      node.positions.insert(node.positions.end(), {-50.0f + 25.0f * float(i), -50.0f + 25.0f * float(j), 0.0f});
      // The visible frame is the first quarter of the texture's width.
      node.uvs.insert(node.uvs.end(), {0.25f * float(i) / float(n - 1), float(j) / float(n - 1)});
    }
  for (int j = 0; j + 1 < n; ++j)
    for (int i = 0; i + 1 < n; ++i) {
      // The corners of one cell: i = 1, j = 2 gives a = 11, b = 12, c = 16, d = 17, so the
      // triangles 11-12-17 and 11-17-16 share the diagonal and wind the same way.
      const uint32_t a = uint32_t(j * n + i), b = a + 1, c = a + uint32_t(n), d = c + 1;
      node.indices.insert(node.indices.end(), {a, b, d, a, d, c});
    }
  model.nodes.push_back(node);
  const std::vector<uint8_t> bytes = WriteModelFile(model);
  if (!WriteToolOutput(modelPath, bytes)) {
    std::fprintf(stderr, "makemodel: cannot write %s\n", modelPath);
    return 1;
  }
  return 0;
}
