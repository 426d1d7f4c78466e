// The model descriptions the model maker reads.
#include "tests/platform/engine3d_fixture.h"

namespace engine3d_test {
namespace {

// Checks the text form of a model from both sides: descriptions that must be refused, and one that
// must be built. The first test runs a table through ParseModelDescription and compares the whole
// message, so a changed wording fails it too. The second parses a good description with the
// fixture's Describe, then looks at the nodes and at what the two writers return.
TEST(Engine3dWriter, DescriptionMistakesNameTheirLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"", "no node"},
      {"# only a comment\n", "no node"},
      {"box b - m 0 0 0 1 1 1\n", "line 1: unknown material m"},
      {"material m 1 2 3\nbox b top m 0 0 0 1 1 1\n", "line 2: unknown parent top"},
      {"material m 1 2 300\n", "line 1: material <name> <r> <g> <b> [<texture>] expected"},
      {"material m 1 2 3\nprism p - m 0 0 0 1 1 2\n",
       "line 2: prism <name> <parent> <material> <x> <y> <z> <radius> <height> <sides 3-256> expected"},
      {"node n - 0 0 zero\n", "line 1: node <name> <parent> <x> <y> <z> expected"},
      {"node n - 0 0 0 extra\n", "line 1: unexpected extra"},
      {"material m 1 2 3\ninsect i - m nolegs 0 0 0 5 6\n", "line 2: unknown material nolegs"},
      {"node n - 0 0 0\nwalk 0 10\n", "line 2: walk <frames 1-1000> <swing degrees> expected"},
      {"sphere s - 0 0 0\n", "line 1: unknown item sphere"},
  };
  for (const Case& c : cases) {
    ModelDescription model;
    std::string error;
    EXPECT_FALSE(ParseModelDescription(c.text, model, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(Engine3dWriter, ShapesHaveTheirFacesAndAWalkOnlyWhenAsked) {
  ModelDescription model = Describe(
      "material m 10 20 30   # a comment after the item\n"
      "node root - 1 2 3\n"
      "prism p root m 0 0 0 2 5 6\n"
      "insect bug root m m 0 0 0 9 4\n");
  // root and p are two nodes; the single insect line adds the other eight, from bug at index 2 to
  // bug_leg4 at the end.
  ASSERT_EQ(model.nodes.size(), 2u + 4u + 4u);
  const ModelNodeDesc& prism = model.nodes[1];
  // Six sides give 12 triangles and the two caps 6 each: 24 triangles, 72 indices.
  EXPECT_EQ(prism.indices.size(), size_t(3 * (6 * 2 + 6 * 2)));  // sides as quads, two fans
  EXPECT_EQ(prism.positions.size() / 3, prism.uvs.size() / 2);
  EXPECT_EQ(model.nodes[2].name, "bug");
  EXPECT_EQ(model.nodes.back().name, "bug_leg4");
  // No walk line was given, so there is no animation to write.
  EXPECT_TRUE(WriteAnimationFile(model).empty());
  EXPECT_FALSE(WriteModelFile(model).empty());
}

}  // namespace
}  // namespace engine3d_test
