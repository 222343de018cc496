#pragma once
// AnimatorSystem: the engine subsystem that updates every enabled Animator once per frame, in the
// AfterUpdate phase (after Update and routines), in scaled game time.

#include <cstddef>
#include <vector>

#include "engine/core/world.h"

namespace Engine {

class Animator;

class AnimatorSystem final : public Subsystem {
 public:
  void AfterUpdate() override;
  /// Advances every registered animator by `deltaSeconds`; animators added meanwhile start next time.
  void Step(float deltaSeconds);

  /// Animators register while enabled and active; the animator keeps its slot index.
  void Add(Animator& animator);
  void Remove(Animator& animator);
  size_t Count() const { return live; }

 private:
  void Compact();

  std::vector<Animator*> animators;  ///< null where one left during a step, until compaction
  size_t live = 0;
  bool holes = false;
  int walking = 0;
};

}  // namespace Engine
