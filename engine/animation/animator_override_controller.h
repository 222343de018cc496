#pragma once
// AnimatorOverrideController: plays another controller's states and parameters with some clips
// replaced, matched by the original clip's name ("A_Shoot" -> this gun's shoot clip).

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"

namespace Engine {

struct AnimationClipOverride {
  std::string originalClip{};  ///< name of the clip in the base controller
  Ref<AnimationClip> overrideClip{};

  REFLECTED(AnimationClipOverride);
};

class AnimatorOverrideController final : public RuntimeAnimatorController {
 public:
  /// The controller to build on: a plain controller or another override controller.
  Ref<RuntimeAnimatorController> runtimeAnimatorController;
  std::vector<AnimationClipOverride> overrides;  ///< a later entry for the same name wins

  /// Plays `clip` wherever the base plays the clip named `originalClipName`; null removes the override.
  /// Animators playing this controller pick the change up on their next update.
  void SetOverride(std::string_view originalClipName, AnimationClip* clip);
  /// The replacement for `originalClipName`, or null when it is not overridden here.
  AnimationClip* GetOverride(std::string_view originalClipName) const;

  REFLECTED(AnimatorOverrideController);

 protected:
  const AnimatorController* BaseController(int depth) const override;
  AnimationClip* ResolveClip(AnimationClip* original, int depth) const override;
  uint64_t Version(int depth) const override;
};

}  // namespace Engine
