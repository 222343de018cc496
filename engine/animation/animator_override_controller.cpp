/*
 * Answers each query from its own overrides first, then passes it down the chain of base
 * controllers with depth raised by one. The depth limit is what ends the recursion when the chain
 * loops.
 */
#include "engine/animation/animator_override_controller.h"

#include <algorithm>

#include "engine/core/log.h"

namespace Engine {

REFLECT_TYPE(AnimationClipOverride) {
  type.Field("originalClip", &AnimationClipOverride::originalClip)
      .Field("overrideClip", &AnimationClipOverride::overrideClip);
}

REFLECT_TYPE(AnimatorOverrideController) {
  type.Base<RuntimeAnimatorController>()
      .Field("runtimeAnimatorController", &AnimatorOverrideController::runtimeAnimatorController)
      .Field("overrides", &AnimatorOverrideController::overrides);
}

// Erasing every entry of that name first keeps an older duplicate from showing through after a
// removal.
void AnimatorOverrideController::SetOverride(std::string_view originalClipName, AnimationClip* clip) {
  std::erase_if(overrides, [&](const AnimationClipOverride& entry) { return entry.originalClip == originalClipName; });
  if (clip) overrides.push_back({.originalClip = std::string(originalClipName), .overrideClip = clip});
  MarkChanged();
}

// Searches from the back so that the last duplicate wins; if its clip is null, the result is null
// even when an earlier entry has one.
AnimationClip* AnimatorOverrideController::GetOverride(std::string_view originalClipName) const {
  for (auto it = overrides.rbegin(); it != overrides.rend(); ++it)
    if (it->originalClip == originalClipName) return it->overrideClip.Get();
  return nullptr;
}

const AnimatorController* AnimatorOverrideController::BaseController(int depth) const {
  const RuntimeAnimatorController* base = runtimeAnimatorController.Get();
  if (!base) return nullptr;
  // Depth starts at 0, so eight stacked overrides reach a plain controller at depth 8, while a
  // ninth override gives null.
  if (depth >= MAX_DEPTH) {
    Log::Warning("override controller '{}': its base controllers lead back to it", GetName());
    return nullptr;
  }
  return base->BaseController(depth + 1);
}

AnimationClip* AnimatorOverrideController::ResolveClip(AnimationClip* original, int depth) const {
  if (!original) return nullptr;
  // The outermost match wins and is final: a replacement's own name is not looked up again.
  if (AnimationClip* replacement = GetOverride(original->GetName())) return replacement;
  const RuntimeAnimatorController* base = runtimeAnimatorController.Get();
  return base && depth < MAX_DEPTH ? base->ResolveClip(original, depth + 1) : original;
}

uint64_t AnimatorOverrideController::Version(int depth) const {
  const RuntimeAnimatorController* base = runtimeAnimatorController.Get();
  const uint64_t baseVersion = base && depth < MAX_DEPTH ? base->Version(depth + 1) : 0;
  // Each part only grows, so a change at either level shows in the sum: 2 here plus 3 below gives
  // 5, then 6 after either is marked.
  return RuntimeAnimatorController::Version(depth) + baseVersion;
}

}  // namespace Engine
