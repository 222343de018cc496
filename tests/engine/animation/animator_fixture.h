/*
 * Lets animation tests build their content in code instead of loading it. Clip and Controller fill
 * assets that the fixture keeps, and MakeAnimator puts an EventReceiver and an Animator for a
 * given controller on one new object. The animator then fires clip events into the receiver, which
 * stores them for the test to compare.
 */
#pragma once
// Builders for clips and controllers made in code, and a receiver of animation events.

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/game_object.h"
#include "tests/support/test_world.h"

namespace Engine::Testing {

/// Counts the animation events it receives, with their arguments.
class EventReceiver final : public Component {
 public:
  int shots = 0;
  std::vector<int> hits;
  std::vector<float> powers;
  std::vector<std::string> words;
  // These settings make the "Shoot" handler act on its own animator in the middle of an update.
  bool deactivateOnShot = false;
  bool destroyOnShot = false;
  // Name of a state to play on each shot; empty means none.
  std::string playOnShot;

  void Shoot();
  void Hit(int amount) { hits.push_back(amount); }
  void Power(float amount) { powers.push_back(amount); }
  void Say(std::string word) { words.push_back(std::move(word)); }

  REFLECTED(EventReceiver);
};

class AnimatorTest : public WorldTest {
 protected:
  AnimationClip& Clip(std::string name, float length, bool loop, std::vector<AnimationEvent> events = {}) {
    auto clip = Asset::Make<AnimationClip>(std::move(name));
    clip->length = length;
    clip->loop = loop;
    clip->events = std::move(events);
    clips.push_back(std::move(clip));
    // The reference outlives later calls: the vector may move its pointers, but the clips stay
    // where they are.
    return *clips.back();
  }
  AnimatorController& Controller(std::string name = "controller") {
    controllers.push_back(Asset::Make<AnimatorController>(std::move(name)));
    return *controllers.back();
  }
  /// An active object with an Animator playing `controller` and an EventReceiver.
  Animator& MakeAnimator(RuntimeAnimatorController& controller, std::string name = "gun") {
    object = GameObject::Create(std::move(name));
    receiver = object->AddComponent<EventReceiver>();
    Animator* animator = object->AddComponent<Animator>();
    animator->runtimeAnimatorController = &controller;
    return *animator;
  }

  // Controllers refer to clips by plain pointer, so the fixture owns both for the length of a
  // test.
  std::vector<std::unique_ptr<AnimationClip>> clips;
  std::vector<std::unique_ptr<AnimatorController>> controllers;
  // Null until MakeAnimator runs; a further call points both at the newer object.
  GameObject* object = nullptr;
  EventReceiver* receiver = nullptr;
};

}  // namespace Engine::Testing
