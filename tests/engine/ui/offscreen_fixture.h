#pragma once
// The real renderer on an offscreen GL context (SDL's offscreen driver over Mesa; no display), a camera
// with a known, flat background, and the last frame read back, rows from the top.

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/ui/event_system.h"
#include "tests/support/test_world.h"

namespace Engine::Testing {

class OffscreenTest : public WorldTest {
 protected:
  static constexpr glm::ivec3 BACKGROUND{51, 102, 153};

  void SetUp() override {
    window = Window::Open({.offscreen = true});
    if (!window) GTEST_SKIP() << "no OpenGL 3.3 context could be made (SDL offscreen driver with EGL)";
    renderer = &world->GetSubsystem<Renderer>();
    ASSERT_TRUE(renderer->AttachWindow(*window));
    renderer->settings.fog = false;
    renderer->settings.skyGradient = 0;  // the whole background one known colour
    GameObject* cameraObject = GameObject::Create("Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform()->SetPosition({0, 2, -10});
    camera = cameraObject->AddComponent<Camera>();
    camera->backgroundColor = {0.2f, 0.4f, 0.6f, 1};
    EventSystem::Current().SetScreenSize(glm::vec2(renderer->GetViewSize()));
  }
  void TearDown() override {
    // GL objects go while the context still exists.
    if (renderer) renderer->DetachWindow();
    window.reset();
  }

  void Draw(int frames = 2) {
    Frames(frames);
    ASSERT_TRUE(renderer->ReadPixels(pixels, size));
  }
  /// The pixel `x` from the left and `y` from the bottom, as UI and overlay positions count.
  glm::ivec3 At(int x, int y) const {
    const size_t row = static_cast<size_t>(size.y - 1 - y);
    const size_t at = (row * static_cast<size_t>(size.x) + static_cast<size_t>(x)) * 4;
    return {pixels[at], pixels[at + 1], pixels[at + 2]};
  }
  static bool Near(glm::ivec3 actual, glm::ivec3 expected, int tolerance = 3) {
    const glm::ivec3 d = glm::abs(actual - expected);
    return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
  }
  /// Pixels matching `match` inside [min, max) (bottom-up coordinates) and outside it.
  template <class Match>
  std::pair<int, int> CountInsideOutside(glm::ivec2 min, glm::ivec2 max, Match&& match) const {
    int inside = 0, outside = 0;
    for (int y = 0; y < size.y; ++y)
      for (int x = 0; x < size.x; ++x) {
        if (!match(At(x, y))) continue;
        const bool in = x >= min.x && x < max.x && y >= min.y && y < max.y;
        ++(in ? inside : outside);
      }
    return {inside, outside};
  }

  std::unique_ptr<Window> window;
  Renderer* renderer = nullptr;
  Camera* camera = nullptr;
  std::vector<uint8_t> pixels;
  glm::ivec2 size{0};
};

}  // namespace Engine::Testing
