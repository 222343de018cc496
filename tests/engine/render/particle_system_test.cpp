/*
 * Counts live particles after a known number of fixed frames, to check bursts, steady emission,
 * stop actions, the particle cap and the time scale. Stop(true) empties a system, so that the Play
 * or Emit after it starts from nothing with the fields the test has set. Time moves only through
 * Frames, in steps of DT.
 */
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "tests/support/test_world.h"

namespace Engine {
namespace {

class ParticleSystemTest : public Testing::WorldTest {
 protected:
  // A one-shot burst effect as the effect templates are built: 20 particles living 1 s.
  ParticleSystem* MakeBurst(ParticleStopAction action) {
    GameObject* object = GameObject::Create("Effect");
    auto* particles = object->AddComponent<ParticleSystem>();
    particles->looping = false;
    particles->duration = 0.5f;
    particles->rateOverTime = 0;
    particles->bursts = {{.time = 0, .count = 20}};
    particles->startLifetime = 1;
    particles->stopAction = action;
    particles->Stop(true);
    particles->Play();
    return particles;
  }
  static constexpr float DT = 1.0f / 60.0f;
};

TEST_F(ParticleSystemTest, BurstLivesItsLifetimeThenTheStopActionRuns) {
  struct Case {
    ParticleStopAction action;
    bool exists, active;
  };
  const Case cases[] = {{ParticleStopAction::None, true, true},
                        {ParticleStopAction::Disable, true, false},
                        {ParticleStopAction::Destroy, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.action));
    ParticleSystem* particles = MakeBurst(c.action);
    // The Ref turns false once the object is destroyed. In the Destroy case the raw particles
    // pointer is then dead, so the later checks stand behind it.
    Ref<GameObject> object = particles->GetGameObject();
    // No frame has run yet: a burst due at time 0 is already out when Play returns.
    EXPECT_EQ(particles->GetParticleCount(), 20);
    Frames(57, DT);  // 0.95 s: still alive
    ASSERT_TRUE(object);
    EXPECT_EQ(particles->GetParticleCount(), 20);
    // Emission ended at 0.5 s, yet the system counts as playing while its particles live.
    EXPECT_TRUE(particles->IsPlaying());
    Frames(6, DT);  // past 1 s
    EXPECT_EQ(static_cast<bool>(object), c.exists);
    if (object) {
      EXPECT_EQ(particles->GetParticleCount(), 0);
      EXPECT_FALSE(particles->IsPlaying());
      EXPECT_EQ(object->ActiveSelf(), c.active);
      Destroy(object.Get());
      Frames(1, DT);
    }
  }
}

TEST_F(ParticleSystemTest, RateAndLoopingBurstsEmitOnSchedule) {
  struct Case {
    const char* name;
    float rate;
    bool looping;
    std::vector<ParticleBurst> bursts;
    float seconds;
    int expected;
  };
  // A cycle lasts 1 s. Without looping, a rate of 10 stops at 10 particles even after 1.5 s; with
  // looping, cycles begin at 0, 1 and 2 s, so 2.1 s gives 3 * 5 = 15.
  const Case cases[] = {
      {"rate over one cycle", 10, false, {}, 1.5f, 10},
      {"rate half way", 10, false, {}, 0.5f, 5},
      {"burst every looped cycle", 0, true, {{.time = 0, .count = 5}}, 2.1f, 15},
      {"late burst not yet due", 0, false, {{.time = 0.9f, .count = 7}}, 0.8f, 0},
      {"late burst due", 0, false, {{.time = 0.9f, .count = 7}}, 0.95f, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* object = GameObject::Create("Effect");
    auto* particles = object->AddComponent<ParticleSystem>();
    particles->Stop(true);
    particles->duration = 1;
    particles->looping = c.looping;
    particles->rateOverTime = c.rate;
    particles->bursts = c.bursts;
    // Far longer than any case runs, so the live count equals the number emitted.
    particles->startLifetime = 100;
    particles->Play();
    // Adding a half rounds to the nearest frame, where a plain cast could lose one to float error.
    Frames(static_cast<int>(c.seconds * 60 + 0.5f), DT);
    EXPECT_EQ(particles->GetParticleCount(), c.expected);
    Destroy(object);
    Frames(1, DT);
  }
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmission) {
  ParticleSystem* particles = MakeBurst(ParticleStopAction::None);
  particles->Stop(true);
  particles->maxParticles = 8;
  particles->Emit(50);
  EXPECT_EQ(particles->GetParticleCount(), 8);
}

TEST_F(ParticleSystemTest, FollowsScaledGameTime) {
  Time::SetTimeScale(0.5f);
  ParticleSystem* particles = MakeBurst(ParticleStopAction::Destroy);
  Ref<GameObject> object = particles->GetGameObject();
  Frames(90, DT);  // 1.5 s real, 0.75 s of game time
  EXPECT_TRUE(object);
  // 130 frames in all make about 1.08 s of game time, past the 1 s lifetime.
  Frames(40, DT);
  EXPECT_FALSE(object);
  Time::SetTimeScale(1);
}

}  // namespace
}  // namespace Engine
