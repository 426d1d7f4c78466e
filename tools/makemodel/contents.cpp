// A mushroom is a pale stem under a brown cap; a heap of samples, small caps piled on a
// mound; an egg, a white oval (the second one riper, yellower); a gourd, a round amber
// belly.
#include "tools/makemodel/contents.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "tools/lib/ModelWriter.h"
#include "tools/makemodel/output.h"

namespace {

// Gives the index of the material just added, for use in the shapes that follow. Equal colours are
// not merged.
int Material(ModelDescription& model, const char* name, uint8_t r, uint8_t g, uint8_t b) {
  model.materials.push_back({name, r, g, b, ""});
  return static_cast<int>(model.materials.size()) - 1;
}

// The fixed 0 holds only if the model has no nodes yet, so each shape calls this before adding
// anything else.
int Root(ModelDescription& model) {
  AddModelNode(model, "root", -1, 0.0f, 0.0f, 0.0f);
  return 0;
}

// The parts stack by height: the stem fills 0 to 5, the cap 5 to 6.8 and its top 6.8 to 7.8.
// Changing one height means moving the parts above it.
void Mushroom(ModelDescription& model) {
  const int root = Root(model);
  const int stem = Material(model, "stem", 225, 215, 190);
  const int cap = Material(model, "cap", 140, 85, 45);
  AddModelPrism(model, "stem", root, stem, 0.0f, 0.0f, 0.0f, 1.2f, 5.0f, 8);
  AddModelPrism(model, "cap", root, cap, 0.0f, 0.0f, 5.0f, 4.0f, 1.8f, 12);
  AddModelPrism(model, "cap_top", root, cap, 0.0f, 0.0f, 6.8f, 2.6f, 1.0f, 12);
}

void SampleHeap(ModelDescription& model) {
  const int root = Root(model);
  const int earth = Material(model, "mound", 110, 80, 50);
  const int cap = Material(model, "sample", 150, 95, 55);
  AddModelPrism(model, "mound", root, earth, 0.0f, 0.0f, 0.0f, 7.0f, 1.5f, 12);
  // Five samples stand at 1.5, the mound's top, and the sixth higher up in the middle. The
  // farthest centre is about 3.6 out, so with a radius of 2 the samples stay within the mound's 7.
  const float caps[6][3] = {{-3, -2, 1.5f}, {2.5f, -2.5f, 1.5f}, {0, 3, 1.5f},
                            {3, 2, 1.5f},   {-2.5f, 2.5f, 1.5f}, {0, 0, 3.0f}};
  for (int i = 0; i < 6; ++i) {
    const std::string name = "sample" + std::to_string(i + 1);
    AddModelPrism(model, name, root, cap, caps[i][0], caps[i][1], caps[i][2], 2.0f, 1.2f, 10);
  }
}

void Egg(ModelDescription& model, bool ripe) {
  const int root = Root(model);
  // Only the chosen branch runs, so an egg has a single material. Ripeness changes the colour and
  // leaves the shape alone.
  const int shell = ripe ? Material(model, "shell", 240, 225, 160) : Material(model, "shell", 245, 245, 235);
  AddModelPrism(model, "egg_low", root, shell, 0.0f, 0.0f, 0.0f, 1.6f, 1.0f, 10);
  AddModelPrism(model, "egg_mid", root, shell, 0.0f, 0.0f, 1.0f, 2.0f, 2.0f, 10);
  AddModelPrism(model, "egg_high", root, shell, 0.0f, 0.0f, 3.0f, 1.4f, 1.2f, 10);
}

// The belly is widest in the middle, reaching x = -8, and the ant is placed at -9, just beyond it.
void Gourd(ModelDescription& model) {
  const int root = Root(model);
  const int amber = Material(model, "belly", 205, 140, 40);
  const int dark = Material(model, "head", 90, 50, 20);
  AddModelPrism(model, "belly_low", root, amber, 0.0f, 0.0f, 0.0f, 6.0f, 3.0f, 14);
  AddModelPrism(model, "belly_mid", root, amber, 0.0f, 0.0f, 3.0f, 8.0f, 5.0f, 14);
  AddModelPrism(model, "belly_high", root, amber, 0.0f, 0.0f, 8.0f, 6.0f, 3.0f, 14);
  AddModelInsect(model, "ant", root, dark, dark, -9.0f, 0.0f, 2.0f, 6.0f, 6);
}

}  // namespace

// Returns 2 for an unknown part, before anything is written, and 1 when the output fails.
int MakeContentModel(const char* part, const char* path) {
  ModelDescription model;
  if (std::strcmp(part, "champ") == 0) {
    Mushroom(model);
  } else if (std::strcmp(part, "taschamp") == 0) {
    SampleHeap(model);
  } else if (std::strcmp(part, "oeuf1") == 0 || std::strcmp(part, "oeuf2") == 0) {
    // Both eggs share this branch, and the second comparison picks the ripe one.
    Egg(model, std::strcmp(part, "oeuf2") == 0);
  } else if (std::strcmp(part, "gourd") == 0) {
    Gourd(model);
  } else {
    std::fprintf(stderr, "makemodel contents: unknown part %s\n", part);
    return 2;
  }
  return WriteToolOutput(path, WriteModelFile(model)) ? 0 : 1;
}
