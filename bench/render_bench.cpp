// Frame rate of the renderer's sample scene (tools/lib/GLSampleScene.h), drawn
// offscreen on Mesa's software rasteriser: the render, the 2D overlay and the flip
// that composes them, each frame finished before the next.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/display/GLDisplay.h"
#include "tools/lib/GLSampleScene.h"

namespace {

void RunFrames(benchmark::State& state, bool editVertices) {
  setenv("SARVEK_HEADLESS", "1", 1);
  setenv("SARVEK_RENDER", "offscreen", 1);
  V3A_DISPLAY display{};
  std::string error;
  if (!GlSample_OpenDisplay(&display, nullptr, 640, 480, error) || !GlDisplay_Get(&display)) {
    state.SkipWithError(("no offscreen OpenGL: " + error).c_str());
    return;
  }
  GlSampleScene* sample = GlSample_CreateScene(&display, error);
  if (!sample) {
    state.SkipWithError(error.c_str());
    GlSample_CloseDisplay(&display);
    return;
  }
  V3E_VECTOR* vertices = V3e_Object_Get_Vertices(sample->crate);
  int count = V3e_Object_Get_Vertex_Count(sample->crate);
  float frame = 0.0f;
  for (auto _ : state) {
    frame += 0.5f;
    GlSample_Animate(sample, frame);
    if (editVertices)  // the program writes vertices in place: the crate's buffer is made again
      for (int i = 0; i < count; ++i) vertices[i].z += (int(frame) & 1) ? 0.01f : -0.01f;
    GlSample_Frame(sample, &display);
    glFinish();
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  GlSample_ReleaseScene(sample);
  GlSample_CloseDisplay(&display);
}

void BM_SampleSceneFrame(benchmark::State& state) { RunFrames(state, false); }
void BM_SampleSceneFrameWithVertexEdits(benchmark::State& state) { RunFrames(state, true); }

}  // namespace

BENCHMARK(BM_SampleSceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SampleSceneFrameWithVertexEdits)->Unit(benchmark::kMillisecond)->UseRealTime();
