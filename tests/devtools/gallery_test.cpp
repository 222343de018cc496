// The gallery scene plays by itself: it loads without a problem, every kind of tween runs on it for
// ever, the animator hands over between its states, both particle systems flow and the cameras take
// turns with a blend, so that a screenshot at any moment shows each feature at work.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "devtools/gallery_tween.h"
#include "engine/animation/animator.h"
#include "engine/camera/camera_brain.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tweens.h"
#include "engine/ui/graphic.h"
#include "tests/support/test_world.h"

namespace {

constexpr int FPS = 60;

class GalleryTest : public Engine::Testing::WorldTest {
 protected:
  void SetUp() override { ASSERT_TRUE(Engine::Content::Current().LoadScene("scenes/gallery.scene.json")); }
};

bool IsTweened(const GalleryTween& showcase) {
  return Engine::Tweens::IsTweening(showcase.GetTransform()) ||
         Engine::Tweens::IsTweening(showcase.GetComponent<Engine::Graphic>()) ||
         Engine::Tweens::IsTweening(showcase.GetComponent<Engine::MeshRenderer>());
}

TEST_F(GalleryTest, EveryKindOfTweenRunsAndKeepsRunning) {
  Frames(5 * FPS);  // past the end of every single loop
  std::set<GalleryTweenKind> kinds;
  for (GalleryTween* showcase : Engine::FindObjectsOfType<GalleryTween>()) {
    kinds.insert(showcase->kind);
    EXPECT_TRUE(IsTweened(*showcase)) << showcase->GetGameObject()->GetName();
  }
  const std::set<GalleryTweenKind> every{
      GalleryTweenKind::Move,       GalleryTweenKind::Rotate,        GalleryTweenKind::Scale,
      GalleryTweenKind::PunchScale, GalleryTweenKind::PunchPosition, GalleryTweenKind::Jump,
      GalleryTweenKind::Color,      GalleryTweenKind::Fade,          GalleryTweenKind::Fill};
  EXPECT_EQ(kinds, every);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
}

TEST_F(GalleryTest, TheCamerasTakeTurnsWithABlendAndTheAnimatorAndParticlesPlay) {
  auto* brain = Engine::FindObjectOfType<Engine::CameraBrain>();
  auto* animator = Engine::FindObjectOfType<Engine::Animator>();
  ASSERT_TRUE(brain && animator);
  Frames(1);
  const Engine::VirtualCamera* first = brain->GetLiveCamera();
  ASSERT_TRUE(first);

  std::set<std::string> states;
  std::set<const Engine::VirtualCamera*> live;
  bool blended = false;
  bool everySystemEmitted = false;
  for (int frame = 0; frame < 9 * FPS; ++frame) {
    Frames(1);
    states.emplace(animator->GetCurrentStateName());
    live.insert(brain->GetLiveCamera());
    blended = blended || brain->GetBlendWeight() < 1;
    bool all = true;
    for (Engine::ParticleSystem* particles : Engine::FindObjectsOfType<Engine::ParticleSystem>())
      all = all && particles->GetParticleCount() > 0;
    everySystemEmitted = everySystemEmitted || all;
  }
  EXPECT_EQ(states, (std::set<std::string>{"Hop", "Spin"}));
  EXPECT_EQ(live.size(), 2u) << "both cameras were live in turn";
  EXPECT_TRUE(blended);
  EXPECT_TRUE(everySystemEmitted);
}

}  // namespace
