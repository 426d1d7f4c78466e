// makemodel: writes a model file (".O3D") and, when the description has a walk, its
// animation file (".A3D") from a short text description (see ModelWriter.h), or one
// of the anthills' landslides.
//   makemodel <description> <model file> [<animation file>]
//   makemodel landslide <1-7> <model file or -> <animation file or ->
//   makemodel ants <pack description> <pack file>     (tools/makemodel/insects.h)
//   makemodel flyers <pack description> <pack file>   (tools/makemodel/flyers.h)
//   makemodel construction <name> <model file or -> <animation file or ->
//   makemodel tile <model file>                  the river's water tile
//   makemodel tunnel <1-3> <model file>
//   makemodel impact <1-4> <model file>
//   makemodel marker <desti|select|branche> <model file or -> <animation file or ->
//   makemodel anthill <part> <model file>       (tools/makemodel/anthill.h)
//   makemodel weather <goutte|pluimp> <model file>   the rain drop and its splash
//   makemodel contents <part> <model file>      (tools/makemodel/contents.h)
//   makemodel castes <pack description> <pack file>  (tools/makemodel/castes.h)
//   makemodel xform <XformA30|XformB18|XformC30> <model file or -> <animation file or ->
//   makemodel scrolltext <letexte|lescredits> <model or -> <animation or -> <texture folder or ->
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/lib/ModelWriter.h"
#include "tools/makemodel/anthill.h"
#include "tools/makemodel/castes.h"
#include "tools/makemodel/construction.h"
#include "tools/makemodel/contents.h"
#include "tools/makemodel/flyers.h"
#include "tools/makemodel/insects.h"
#include "tools/makemodel/landslide.h"
#include "tools/makemodel/markers.h"
#include "tools/makemodel/output.h"
#include "tools/makemodel/plants.h"
#include "tools/makemodel/scrolltext.h"
#include "tools/makemodel/tile.h"
#include "tools/makemodel/tunnel.h"

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "landslide") == 0) return MakeLandslide(std::atoi(argv[2]), argv[3], argv[4]);
  if (argc == 4 && std::strcmp(argv[1], "ants") == 0) return MakeAntPack(argv[2], argv[3]);
  if (argc == 4 && std::strcmp(argv[1], "castes") == 0) return MakeCastePack(argv[2], argv[3]);
  if (argc == 5 && std::strcmp(argv[1], "xform") == 0) return MakeTransformation(argv[2], argv[3], argv[4]);
  if (argc == 4 && std::strcmp(argv[1], "flyers") == 0) return MakeFlyerPack(argv[2], argv[3]);
  if (argc == 5 && std::strcmp(argv[1], "construction") == 0) return MakeConstruction(argv[2], argv[3], argv[4]);
  if (argc == 3 && std::strcmp(argv[1], "tile") == 0) return MakeRiverTile(argv[2]);
  if (argc == 5 && std::strcmp(argv[1], "marker") == 0) return MakeMarker(argv[2], argv[3], argv[4]);
  if (argc == 4 && std::strcmp(argv[1], "anthill") == 0) return MakeAnthillModel(argv[2], argv[3]);
  if (argc == 4 && std::strcmp(argv[1], "tunnel") == 0) return MakeTunnelMouth(std::atoi(argv[2]), argv[3]);
  if (argc == 4 && std::strcmp(argv[1], "weather") == 0) return MakeWeatherModel(argv[2], argv[3]);
  if (argc == 4 && std::strcmp(argv[1], "impact") == 0) return MakeImpact(std::atoi(argv[2]), argv[3]);
  if (argc == 4 && std::strcmp(argv[1], "contents") == 0) return MakeContentModel(argv[2], argv[3]);
  if (argc == 6 && std::strcmp(argv[1], "scrolltext") == 0) return MakeScrollText(argv[2], argv[3], argv[4], argv[5]);
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: makemodel <description> <model file> [<animation file>]\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "makemodel: cannot read %s\n", argv[1]);
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  ModelDescription model;
  std::string error;
  if (!ParseModelDescription(text.str(), model, error)) {
    std::fprintf(stderr, "makemodel: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  std::vector<uint8_t> bytes = WriteModelFile(model);
  if (!WriteToolOutput(argv[2], bytes)) {
    std::fprintf(stderr, "makemodel: cannot write %s\n", argv[2]);
    return 1;
  }
  if (argc == 4) {
    if (model.walkFrames <= 0) {
      std::fprintf(stderr, "makemodel: %s has no walk animation\n", argv[1]);
      return 1;
    }
    bytes = WriteAnimationFile(model);
    if (!WriteToolOutput(argv[3], bytes)) {
      std::fprintf(stderr, "makemodel: cannot write %s\n", argv[3]);
      return 1;
    }
  }
  return 0;
}
