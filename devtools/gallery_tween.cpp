/*
 * Plays one endless tween on the component's own object. Start asks Make for the tween that fits
 * kind, then puts the ease and the loops on the handle it gets back. Make reads the object as it
 * stands at that moment, so offsets count from the pose at Start. OnDisable ends the tween.
 */
#include "devtools/gallery_tween.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"

REFLECT_ENUM(GalleryTweenKind, {{"Move", GalleryTweenKind::Move},
                                {"Rotate", GalleryTweenKind::Rotate},
                                {"Scale", GalleryTweenKind::Scale},
                                {"PunchScale", GalleryTweenKind::PunchScale},
                                {"PunchPosition", GalleryTweenKind::PunchPosition},
                                {"Jump", GalleryTweenKind::Jump},
                                {"Color", GalleryTweenKind::Color},
                                {"Fade", GalleryTweenKind::Fade},
                                {"Fill", GalleryTweenKind::Fill}});

REFLECT_TYPE(GalleryTween) {
  type.Field("kind", &GalleryTween::kind)
      .Field("amount", &GalleryTween::amount)
      .Field("color", &GalleryTween::color)
      .Field("endValue", &GalleryTween::endValue)
      .Field("seconds", &GalleryTween::seconds)
      .Field("ease", &GalleryTween::ease)
      .Field("loopType", &GalleryTween::loopType);
}

void GalleryTween::Start() {
  tween = Make();
  // Make returns an inactive handle when the object lacks the needed component, and there is then
  // nothing to set up. The -1 asks for endless loops.
  if (tween.IsActive()) tween.SetEase(ease).SetLoops(-1, loopType);
}

// The colour and fill setters hold plain pointers to this object's components, so the tween must
// not run on after them. Only Start builds a new one.
void GalleryTween::OnDisable() { tween.Kill(); }

Engine::Tween GalleryTween::Make() {
  Engine::Transform* transform = GetTransform();
  auto* graphic = GetComponent<Engine::Graphic>();
  auto* renderer = GetComponent<Engine::MeshRenderer>();
  // A graphic takes precedence: with one present, material stays null even if there is a mesh
  // renderer too.
  Engine::Material* material = graphic || !renderer ? nullptr : renderer->GetMaterial();
  switch (kind) {
    case GalleryTweenKind::Move:
      // The end point is fixed here: from (2, 0, 0) the default amount (0, 1, 0) leads to (2, 1,
      // 0).
      return Engine::Tweens::LocalMove(transform, transform->GetLocalPosition() + amount, seconds);
    case GalleryTweenKind::Rotate:
      // SetRelative makes amount a turn added to the start rotation, whereas Scale below takes
      // amount as the end value itself.
      return Engine::Tweens::LocalRotate(transform, amount, seconds, Engine::RotateMode::Beyond360).SetRelative();
    case GalleryTweenKind::Scale:
      return Engine::Tweens::Scale(transform, amount, seconds);
    case GalleryTweenKind::PunchScale:
      return Engine::Tweens::PunchScale(transform, amount, seconds);
    case GalleryTweenKind::PunchPosition:
      return Engine::Tweens::PunchPosition(transform, amount, seconds);
    case GalleryTweenKind::Jump:
      return Engine::Tweens::LocalJump(transform, transform->GetLocalPosition() + amount, seconds,
                                       {.height = endValue});
    case GalleryTweenKind::Color:
    case GalleryTweenKind::Fade:
      // Both kinds go through the same getter and setter; AlphaTo is given endValue, ColorTo the
      // whole colour.
      if (graphic) {
        const auto get = [graphic] { return graphic->GetColor(); };
        const auto set = [graphic](const Engine::Color& value) { graphic->SetColor(value); };
        return kind == GalleryTweenKind::Color ? Engine::Tweens::ColorTo(graphic, get, set, color, seconds)
                                               : Engine::Tweens::AlphaTo(graphic, get, set, endValue, seconds);
      }
      if (material) {
        const auto get = [material] { return material->color; };
        const auto set = [material](const Engine::Color& value) { material->color = value; };
        return kind == GalleryTweenKind::Color ? Engine::Tweens::ColorTo(renderer, get, set, color, seconds)
                                               : Engine::Tweens::AlphaTo(renderer, get, set, endValue, seconds);
      }
      // With neither a graphic nor a material, control falls to the warning below the switch.
      break;
    case GalleryTweenKind::Fill:
      if (auto* image = GetComponent<Engine::Image>())
        return Engine::Tweens::FillTo(
            image, [image] { return image->GetFillAmount(); }, [image](float fill) { image->SetFillAmount(fill); },
            endValue, seconds);
      break;
  }
  // Reached when Color, Fade or Fill finds no component to act on; the empty handle tells Start to
  // leave it alone.
  Engine::Log::Warning("{}: GalleryTween: nothing here to tween for this kind", GetGameObject()->GetName());
  return {};
}
