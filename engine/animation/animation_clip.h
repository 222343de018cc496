#pragma once
// AnimationClip: a timeline of a few seconds that an Animator plays. It carries animation events (a
// method called by name at a time) and transform curves (position, rotation, scale keys) on the
// animator's object or one of its children.

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/asset.h"

namespace Engine {

/// Calls `function` on every component of the animator's object that registered a method of that name.
/// The argument handed over follows the method's parameter: int and bool take `intParameter` (bool is
/// `intParameter != 0`), float `floatParameter`, string `stringParameter`.
struct AnimationEvent {
  float time = 0;  ///< seconds into the clip
  std::string function{};
  int intParameter = 0;
  float floatParameter = 0;
  std::string stringParameter{};

  REFLECTED(AnimationEvent);
};

enum class CurveProperty { Position, Rotation, Scale };

struct CurveKey {
  float time = 0;  ///< seconds into the clip
  glm::vec3 value{0.0f};

  REFLECTED(CurveKey);
};

/// One local transform property of the object at `path` ("" is the animator's own object, "Body/Arm" a
/// descendant), keyed and joined linearly. Rotation keys are Euler degrees, interpolated per angle.
struct TransformCurve {
  std::string path{};
  CurveProperty property = CurveProperty::Position;
  std::vector<CurveKey> keys{};

  REFLECTED(TransformCurve);

  /// The value at `time`; the first key's value before it, the last key's after it. Keys must be sorted.
  glm::vec3 Evaluate(float time) const;
};

class AnimationClip final : public Asset {
 public:
  float length = 1;  ///< seconds
  bool loop = false;
  std::vector<AnimationEvent> events;
  std::vector<TransformCurve> curves;

  /// Sorts events and keys by time and logs content mistakes (a length that is not positive, events
  /// outside the clip). Animators call it when they bind the clip; calling it again is cheap.
  void Prepare();
  /// The playable length: `length`, or a tiny positive value when the content gave none.
  float GetPlayableLength() const;

  REFLECTED(AnimationClip);

 private:
  bool prepared = false;  ///< content warnings are given once per clip, not per animator
};

}  // namespace Engine
