/*
 * Advances the registered animators in slot order. Removal only nulls a slot, so indices stay
 * valid while a step is walking the list.
 */
#include "engine/animation/internal/animator_system.h"

#include "engine/animation/animator.h"
#include "engine/core/time.h"

namespace Engine {

void AnimatorSystem::AfterUpdate() { Step(Time::DeltaTime()); }

void AnimatorSystem::Step(float deltaSeconds) {
  // Compacting moves slots, so a Step called from within another must leave it to a later
  // outermost one.
  if (holes && walking == 0) Compact();
  ++walking;
  // Indexing, unlike iterators, survives a reallocation when an animator is added during the walk.
  for (size_t i = 0, count = animators.size(); i < count; ++i)
    if (Animator* animator = animators[i]) animator->Advance(deltaSeconds);
  --walking;
}

void AnimatorSystem::Add(Animator& animator) {
  if (animator.systemSlot >= 0) return;
  animator.systemSlot = static_cast<int>(animators.size());
  animators.push_back(&animator);
  ++live;
}

void AnimatorSystem::Remove(Animator& animator) {
  if (animator.systemSlot < 0) return;
  animators[static_cast<size_t>(animator.systemSlot)] = nullptr;
  animator.systemSlot = -1;
  --live;
  holes = true;  // compacted at the next step, so that many removals in one frame cost one pass
}

void AnimatorSystem::Compact() {
  size_t kept = 0;
  for (Animator* animator : animators)
    if (animator) {
      animator->systemSlot = static_cast<int>(kept);
      animators[kept++] = animator;
    }
  animators.resize(kept);
  holes = false;
}

}  // namespace Engine
