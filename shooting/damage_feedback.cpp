#include "shooting/damage_feedback.h"

#include <fmt/format.h>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"

namespace Corvale::CorvaleShootSystem {

REFLECT_TYPE(DamageFeedback) {
  type.Field("popUpText", &DamageFeedback::popUpText).Field("verticalDuration", &DamageFeedback::verticalDuration);
}

namespace {

constexpr float RISE = 3;

}  // namespace

void DamageFeedback::Start() {
  // A text mesh reads along its forward, so facing the camera means looking the way it looks.
  if (Engine::Camera* camera = Engine::Camera::GetMain())
    GetTransform()->SetRotation(camera->GetTransform()->GetRotation());
}

void DamageFeedback::Spawn(float damageValue) {
  Engine::Transform* transform = GetTransform();
  transform->SetLocalScale(glm::vec3(1.0f));
  Engine::Tweens::MoveY(transform, transform->GetPosition().y + RISE, verticalDuration);
  if (!popUpText) {
    // Nothing fades without a text, so the popup goes when the fade would have ended.
    Engine::Destroy(GetGameObject(), verticalDuration);
    return;
  }
  Engine::TextMesh* text = popUpText.Get();
  text->SetColor({1, 0, 0, 1});
  // fmt's shortest form: 5 prints as "5", 2.5 as "2.5".
  text->SetText(fmt::format("{}", damageValue));
  Engine::GameObject* self = GetGameObject();
  Engine::Tweens::AlphaTo(
      text, [text] { return text->GetColor(); }, [text](const Engine::Color& c) { text->SetColor(c); }, 0.0f,
      verticalDuration)
      .OnComplete([self = Engine::Ref<Engine::GameObject>(self)] {
        if (self) Engine::Destroy(self.Get());
      });
}

}  // namespace Corvale::CorvaleShootSystem
