#include "economy/money_feedback.h"

#include <fmt/format.h>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"

REFLECT_TYPE(MoneyFeedback) {
  type.Field("popUpText", &MoneyFeedback::popUpText)
      .Field("verticalTarget", &MoneyFeedback::verticalTarget)
      .Field("verticalDuration", &MoneyFeedback::verticalDuration);
}

void MoneyFeedback::Start() {
  Engine::Camera* camera = Engine::Camera::GetMain();
  if (!camera) return;
  // A text mesh reads along its forward, so it faces the camera by looking away from it; looking
  // straight at the camera would show the label mirrored.
  Engine::Transform* transform = GetTransform();
  const glm::vec3 position = transform->GetPosition();
  const glm::vec3 away = position - camera->GetTransform()->GetPosition();
  if (glm::dot(away, away) > 0) transform->LookAt(position + away);
}

void MoneyFeedback::Spawn(float moneyValue) {
  GetTransform()->SetLocalScale(glm::vec3(1.0f));
  // fmt's shortest form: 125 prints as "125", 12.5 as "12.5".
  if (popUpText) popUpText->SetText(fmt::format("${}", moneyValue));
  PopUpAnim();
}

void MoneyFeedback::PopUpAnim() {
  Engine::Transform* transform = GetTransform();
  Engine::Tweens::Move(transform, transform->GetPosition() + glm::vec3(0, verticalTarget, 0), verticalDuration);
  if (!popUpText) {
    // Nothing fades without a text, so the label goes when the fade would have ended.
    Engine::Destroy(GetGameObject(), verticalDuration * 1.5f);
    return;
  }
  Engine::TextMesh* text = popUpText.Get();
  Engine::Tweens::AlphaTo(
      text, [text] { return text->GetColor(); }, [text](const Engine::Color& c) { text->SetColor(c); }, 0.0f,
      verticalDuration)
      .SetDelay(verticalDuration * 0.5f)
      .OnComplete([self = Engine::Ref<Engine::GameObject>(GetGameObject())] {
        if (self) Engine::Destroy(self.Get());
      });
}
