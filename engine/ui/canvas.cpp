#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/internal/ui_renderer.h"

namespace Engine {

REFLECT_ENUM(RenderMode,
             {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay}, {"WorldSpace", RenderMode::WorldSpace}});

REFLECT_ENUM(ScreenMatchMode,
             {{"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight}, {"Expand", ScreenMatchMode::Expand}});

REFLECT_TYPE(Canvas) {
  type.Field("renderMode", &Canvas::renderMode)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("scaleWithScreenSize", &Canvas::scaleWithScreenSize)
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("screenMatchMode", &Canvas::screenMatchMode)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

namespace {

void LayoutChildren(const Transform& parent, const Rect& parentRect) {
  for (Transform* child : parent.Children()) {
    auto* rect = child->GetGameObject()->GetComponent<RectTransform>();
    if (!rect) continue;  // a plain object ends the UI tree below it
    rect->ApplyLayout(parentRect);
    LayoutChildren(*child, rect->GetRect());
  }
}

void Collect(const Transform& at, std::vector<Graphic*>& out) {
  const GameObject& object = *at.GetGameObject();
  if (!object.ActiveInHierarchy()) return;
  const size_t first = out.size();
  object.GetComponents(out);
  out.erase(std::remove_if(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                           [](const Graphic* graphic) { return !graphic->IsEnabled(); }),
            out.end());
  for (Transform* child : at.Children()) Collect(*child, out);
}

}  // namespace

void Canvas::Awake() {
  if (!GetComponent<RectTransform>()) GetGameObject()->AddComponent<RectTransform>();
  // Lay out now, so that elements woken after the canvas read their final positions in Awake.
  Layout(World::Current().GetSubsystem<EventSystem>().GetScreenSize());
}

void Canvas::OnEnable() {
  World& world = World::Current();
  world.GetSubsystem<EventSystem>().AddCanvas(this);
  world.GetSubsystem<UiRenderer>();  // a canvas on screen is what makes the UI pass worth having
}

void Canvas::OnDisable() {
  if (auto* events = World::Current().FindSubsystem<EventSystem>()) events->RemoveCanvas(this);
}

float Canvas::ScaleFactorFor(glm::vec2 screenPixels) const {
  if (!IsScreenSpace() || !scaleWithScreenSize) return 1.0f;
  // A minimised window or an unset reference reports zero sizes; a factor of 1 keeps the layout finite.
  if (screenPixels.x <= 0 || screenPixels.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0)
    return 1.0f;
  // Blending in log space makes a 2x wider, 2x shorter screen meet halfway at 1, not at 1.25.
  const float logWidth = std::log2(screenPixels.x / referenceResolution.x);
  const float logHeight = std::log2(screenPixels.y / referenceResolution.y);
  if (screenMatchMode == ScreenMatchMode::Expand) return std::exp2(std::min(logWidth, logHeight));
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void Canvas::Layout(glm::vec2 screenPixels) {
  RectTransform* rect = GetComponent<RectTransform>();
  if (!rect) return;
  Transform* transform = GetTransform();
  if (IsScreenSpace()) {
    scaleFactor = ScaleFactorFor(screenPixels);
    const glm::vec2 size = screenPixels / scaleFactor;
    rect->SetAnchorMin(glm::vec2(0.0f));
    rect->SetAnchorMax(glm::vec2(0.0f));
    rect->SetPivot(glm::vec2(0.5f));
    rect->SetSizeDelta(size);
    // Laid out every frame: a set marks every transform of the tree below as moved, so only what changed
    // is set.
    const glm::quat upright(1, 0, 0, 0);
    const glm::vec3 scale(scaleFactor, scaleFactor, 1.0f);
    const glm::vec3 centre(screenPixels * 0.5f, 0.0f);
    if (transform->GetRotation() != upright) transform->SetRotation(upright);
    if (transform->GetLocalScale() != scale) transform->SetLocalScale(scale);
    if (transform->GetPosition() != centre) transform->SetPosition(centre);
  } else {
    scaleFactor = 1.0f;
  }
  laidOutFor = {.screenPixels = screenPixels, .renderMode = renderMode, .done = true};
  LayoutChildren(*transform, rect->GetRect());
}

bool Canvas::NeedsLayout(glm::vec2 screenPixels) const {
  return !laidOutFor.done || laidOutFor.screenPixels != screenPixels || laidOutFor.renderMode != renderMode ||
         (IsScreenSpace() && ScaleFactorFor(screenPixels) != scaleFactor);
}

void Canvas::CollectGraphics(std::vector<Graphic*>& out) const { Collect(*GetTransform(), out); }

}  // namespace Engine
