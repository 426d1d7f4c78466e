#include "tools/makemodel/plants.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/lib/ModelWriter.h"
#include "tools/makemodel/output.h"

namespace {

// A drop: a streak 6 units long, narrow at the top, as the eye sees a falling drop.
std::string DropDescription() {
  return "material goutte 170 200 255\n"
         "prism trait - goutte 0 0 0 0.25 6 6\n"
         "prism perle trait goutte 0 0 -0.6 0.45 0.8 6\n";
}

// A splash: a flat ring on the surface and six droplets thrown up and out around it.
std::string SplashDescription() {
  std::string text =
      "material eclat 200 220 255\n"
      "prism anneau - eclat 0 0 0 2.5 0.2 12\n";
  for (int i = 0; i < 6; ++i) {
    const double a = i * 3.14159265358979 / 3.0;
    char line[160];
    std::snprintf(line, sizeof line, "box gouttelette%d anneau eclat %.3f %.3f %.3f 0.6 0.6 1.2\n", i,
                  2.0 * std::cos(a), 2.0 * std::sin(a), 1.0 + 0.4 * (i % 2));
    text += line;
  }
  return text;
}

}  // namespace

int MakeWeatherModel(const char* name, const char* modelPath) {
  std::string text;
  if (std::strcmp(name, "goutte") == 0)
    text = DropDescription();
  else if (std::strcmp(name, "pluimp") == 0)
    text = SplashDescription();
  else {
    std::fprintf(stderr, "makemodel: no weather model \"%s\" (goutte or pluimp)\n", name);
    return 1;
  }
  ModelDescription model;
  std::string error;
  if (!ParseModelDescription(text, model, error)) {
    std::fprintf(stderr, "makemodel: %s: %s\n", name, error.c_str());
    return 1;
  }
  if (!WriteToolOutput(modelPath, WriteModelFile(model))) {
    std::fprintf(stderr, "makemodel: cannot write %s\n", modelPath);
    return 1;
  }
  return 0;
}
