// 2,000 cubes in 5 materials: how many batches and draw calls a frame takes, and what it costs.
// On a software rasteriser (llvmpipe) the GPU frame time is information only.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"

namespace {

using namespace Engine;

// The vectors own the materials and textures, while the cubes' renderers and the materials are
// handed raw pointers to them, so a Scene has to stay alive through every step that draws its
// cubes.
struct Scene {
  std::vector<std::unique_ptr<Material>> materials;
  std::vector<std::unique_ptr<Texture>> textures;

  // Textured materials cannot share a batch; colour-only ones can.
  Scene(int cubes, int materialCount, bool textured) {
    GameObject* camera = GameObject::Create("Camera");
    camera->SetTag("MainCamera");
    camera->GetTransform()->SetPosition({0, 30, -40});
    camera->GetTransform()->SetEulerAngles({35, 0, 0});
    camera->AddComponent<Camera>();
    GameObject* sun = GameObject::Create("Sun");
    sun->GetTransform()->SetEulerAngles({50, 30, 0});
    sun->AddComponent<Light>();
    for (int i = 0; i < materialCount; ++i) {
      materials.push_back(Asset::Make<Material>("M"));
      // Red rises as blue falls, so each material gets its own colour: 0 is (0, 0.5, 1) and 4 is
      // (0.8, 0.5, 0.2). With more than six materials the channels would leave 0..1.
      materials.back()->color = {0.2f * static_cast<float>(i), 0.5f, 1 - 0.2f * static_cast<float>(i), 1};
      if (textured) {
        // One texel per material is enough, since it is the separate texture object that keeps the
        // batches apart.
        textures.push_back(Texture::FromPixels(1, 1, {255, static_cast<uint8_t>(i * 40), 0, 255}));
        materials.back()->mainTexture = textures.back().get();
      }
    }
    for (int i = 0; i < cubes; ++i) {
      GameObject* cube = GameObject::Create("Cube");
      // Rows of 50 along x, from -25 to 24; the integer division picks the row. Cube 1234 lands at
      // x = 34 - 25 = 9, z = 24, and 2,000 cubes fill z 0 to 39.
      cube->GetTransform()->SetPosition({static_cast<float>(i % 50) - 25, 0, static_cast<float>(i / 50)});
      cube->AddComponent<MeshFilter>()->primitive = "Cube";
      // Materials are dealt in turn, 400 cubes each for 2,000 cubes and 5 materials; a count of
      // zero would divide by zero here.
      cube->AddComponent<MeshRenderer>()->SetSharedMaterial(materials[static_cast<size_t>(i % materialCount)].get());
    }
  }
};

void Run(benchmark::State& state, bool gpu, bool textured) {
  Log::SetConsole(true, LogLevel::Error);
  // Declared outside the inner block so that the window outlives the World whose renderer draws
  // into it.
  std::unique_ptr<Window> window;
  if (gpu) {
    window = Window::Open({.vsync = false, .offscreen = true});
    if (!window) {
      state.SkipWithError("no GL context");
      return;
    }
  }
  {
    World world;
    Renderer& renderer = world.GetSubsystem<Renderer>();
    if (window) renderer.AttachWindow(*window);
    // Without a GPU this measures the collection and batching a GPU frame does before its GL calls.
    renderer.settings.batchWithoutGpu = true;
    Scene scene(2000, 5, textured);
    // One untimed step first, so that the work of the first frame stays out of the measurement.
    world.Step(1.0f / 60.0f);
    for (auto _ : state) {
      world.Step(1.0f / 60.0f);
      if (window) window->Present();
    }
    // These are the figures of the last step, not sums over the iterations, and are read while the
    // renderer is still attached.
    const FrameStats& stats = renderer.GetStats();
    state.counters["batches"] = stats.batches;
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["instances"] = stats.instances;
    state.counters["triangles"] = stats.triangles;
    renderer.DetachWindow();
  }
}

// BENCHMARK registers functions that take only the state, so each pairing of gpu and textured has
// its own wrapper.
void BM_NullRenderer_ColourMaterials(benchmark::State& state) { Run(state, false, false); }
void BM_NullRenderer_TexturedMaterials(benchmark::State& state) { Run(state, false, true); }
void BM_GlRenderer_ColourMaterials(benchmark::State& state) { Run(state, true, false); }
void BM_GlRenderer_TexturedMaterials(benchmark::State& state) { Run(state, true, true); }

BENCHMARK(BM_NullRenderer_ColourMaterials)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NullRenderer_TexturedMaterials)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlRenderer_ColourMaterials)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlRenderer_TexturedMaterials)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
