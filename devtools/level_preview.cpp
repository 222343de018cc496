#include "devtools/level_preview.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/camera/camera_brain.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/overlay.h"
#include "level_end/hex_obstacle.h"
#include "runner/road_generator.h"

namespace LevelPreview {

namespace {

using CorvalePackages::HighScoreLevelEnding::HexObstacle;
using CorvalePackages::StraightRunnerStarterSetup::RoadGenerator;

// A narrow lens from far up is nearly a plan view: gates and walls keep their place instead of leaning
// out from the middle of the strip.
constexpr float FIELD_OF_VIEW = 10;
constexpr float FONT_PIXELS = 17;
// Texts closer than this on the picture belong to one thing (a gate's value over its title).
constexpr float SAME_LABEL_PIXELS = 14;

struct Label {
  glm::vec2 at;
  float height;  ///< world y: the higher line of one thing is written first
  std::string text;
  Engine::Color color;
};

// Writes the scene's 3D texts flat over the picture, and the strip's stretch of road in its corner.
class LabelDrawer final : public Engine::OverlayDrawer {
 public:
  LabelDrawer(Engine::Camera& cameraUsed, std::string caption)
      : camera(cameraUsed), captionLabel{{}, 0, std::move(caption), Engine::Color::White()} {
    Engine::Overlay::Current().Add(this);
  }
  ~LabelDrawer() override { Engine::Overlay::Current().Remove(this); }
  LabelDrawer(const LabelDrawer&) = delete;
  LabelDrawer& operator=(const LabelDrawer&) = delete;

  void OnOverlay(Engine::OverlayCanvas& canvas) override {
    const glm::vec2 view = Engine::Camera::GetViewSize();
    std::vector<Label> labels;
    for (Engine::TextMesh* text : Engine::FindObjectsOfType<Engine::TextMesh>()) {
      if (!text->IsActiveAndEnabled() || text->text.empty() || text->color.a <= 0.05f) continue;
      const glm::vec3 world = text->GetTransform()->GetPosition();
      const glm::vec3 screen = camera.WorldToScreenPoint(world, view);
      if (screen.z <= 0 || screen.x < 0 || screen.y < 0 || screen.x > view.x || screen.y > view.y) continue;
      labels.push_back({glm::vec2(screen), world.y, text->text, text->color});
    }
    std::sort(labels.begin(), labels.end(), [](const Label& a, const Label& b) { return a.height > b.height; });
    std::vector<bool> used(labels.size(), false);
    for (size_t i = 0; i < labels.size(); ++i) {
      if (used[i]) continue;
      std::vector<const Label*> lines{&labels[i]};
      for (size_t j = i + 1; j < labels.size(); ++j)
        if (!used[j] && glm::distance(labels[i].at, labels[j].at) < SAME_LABEL_PIXELS) {
          used[j] = true;
          lines.push_back(&labels[j]);
        }
      Write(canvas, labels[i].at, lines);
    }
    Write(canvas, {view.x / 2, view.y - 8 - FONT_PIXELS / 2}, {&captionLabel});
  }

 private:
  static void Write(Engine::OverlayCanvas& canvas, glm::vec2 at, const std::vector<const Label*>& lines) {
    const glm::vec2 size(160, FONT_PIXELS);
    float y = at.y + lines.size() * FONT_PIXELS / 2 - FONT_PIXELS;
    for (const Label* line : lines) {
      Engine::Color color = line->color;
      color.a = 1;
      // A dark copy underneath keeps white and pale texts readable on the road and the grass.
      canvas.Label(glm::vec2(at.x - size.x / 2 + 1, y - 1), size, line->text, Engine::Color::Black(), FONT_PIXELS,
                   Engine::TextAnchor::MiddleCenter);
      canvas.Label(glm::vec2(at.x - size.x / 2, y), size, line->text, color, FONT_PIXELS,
                   Engine::TextAnchor::MiddleCenter);
      y -= FONT_PIXELS;
    }
  }

  Engine::Camera& camera;
  Label captionLabel;  ///< the strip's stretch of road, at its top
};

// From just before the road's start to just past the last hex of the level-end road.
bool RoadReach(float& startZ, float& endZ) {
  auto* road = Engine::FindObjectOfType<RoadGenerator>();
  if (!road) return false;
  startZ = (road->roadStartPointTr ? road->roadStartPointTr->GetPosition().z : road->GetTransform()->GetPosition().z);
  endZ = road->GetEndPosition().z;
  for (const HexObstacle* hex : Engine::FindObjectsOfType<HexObstacle>())
    endZ = std::max(endZ, hex->GetTransform()->GetPosition().z);
  startZ -= 4;
  endZ += 6;
  return endZ > startZ;
}

}  // namespace

bool Capture(Engine::World& world, const std::string& pngPath) {
  float startZ = 0, endZ = 0;
  if (!RoadReach(startZ, endZ)) {
    Engine::Log::Error("--preview: the level has no road to picture");
    return false;
  }
  Engine::Renderer& renderer = world.GetSubsystem<Engine::Renderer>();
  Engine::Camera* camera = renderer.GetMainCamera();
  if (!camera || !renderer.IsGpu()) {
    Engine::Log::Error("--preview: {}",
                       camera ? "nothing can be drawn without a GL context" : "the scene has no camera");
    return false;
  }
  // The picture belongs to the level alone: no camera work, no screens, no haze over the far strips.
  for (Engine::CameraBrain* brain : Engine::FindObjectsOfType<Engine::CameraBrain>()) brain->SetEnabled(false);
  for (Engine::Canvas* canvas : Engine::FindObjectsOfType<Engine::Canvas>())
    if (canvas->renderMode == Engine::RenderMode::ScreenSpaceOverlay) canvas->SetEnabled(false);
  renderer.settings.fog = false;
  camera->fieldOfView = FIELD_OF_VIEW;

  const int strips = static_cast<int>(std::ceil((endZ - startZ) / STRIP_LENGTH));
  const float height = STRIP_LENGTH / 2 / std::tan(glm::radians(FIELD_OF_VIEW / 2));
  camera->farClipPlane = height + 50;
  std::vector<uint8_t> picture;
  glm::ivec2 stripSize{0};
  int keptWidth = 0;
  for (int i = 0; i < strips; ++i) {
    const float fromZ = startZ + i * STRIP_LENGTH;
    const glm::vec3 middle(0, 0, fromZ + STRIP_LENGTH / 2);
    camera->GetTransform()->SetPosition(middle + glm::vec3(0, height, 0));
    camera->GetTransform()->LookAt(middle, glm::vec3(0, 0, 1));
    const LabelDrawer labels(*camera, fmt::format("z {:.0f} to {:.0f}", fromZ, fromZ + STRIP_LENGTH));
    renderer.SetGpuDrawing(true);
    world.Step(0);
    std::vector<uint8_t> strip;
    glm::ivec2 size;
    if (!renderer.ReadPixels(strip, size) || (i > 0 && size != stripSize)) {
      Engine::Log::Error("--preview: strip {} could not be drawn", i + 1);
      return false;
    }
    if (i == 0) {
      stripSize = size;
      keptWidth = std::min(size.x, static_cast<int>(STRIP_WIDTH * static_cast<float>(size.y) / STRIP_LENGTH));
      picture.assign(static_cast<size_t>(keptWidth) * strips * size.y * 4, 0);
    }
    // The middle of the view, where the road runs; the first columns stay dark to part the strips.
    const size_t row = static_cast<size_t>(keptWidth) * 4;
    const size_t from = static_cast<size_t>((size.x - keptWidth) / 2) * 4;
    for (int y = 0; y < size.y; ++y)
      std::copy_n(strip.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * size.x * 4 + from + 8), row - 8,
                  picture.begin() + static_cast<std::ptrdiff_t>((static_cast<size_t>(y) * strips + i) * row + 8));
  }
  for (size_t at = 3; at < picture.size(); at += 4) picture[at] = 255;
  if (!Engine::WritePng(pngPath, picture, {keptWidth * strips, stripSize.y})) return false;
  Engine::Log::Info("--preview: {} strips of {:g} units, z {:.0f} to {:.0f}, written to {}", strips, STRIP_LENGTH,
                    startZ, endZ, pngPath);
  return true;
}

}  // namespace LevelPreview
