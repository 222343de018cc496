#pragma once
// StraightPartGenerator: lays a straight line of identical parts along its local z, leaving gaps where
// asked, and puts an end object a fixed distance past the last position. The road and the conveyor belt
// are laid by this one rule; each names its own end offset. The line is built when the generator is
// enabled (with generateOnStart); parts that were deleted by hand become gaps the next time.

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace CorvalePackages::StraightRunnerStarterSetup {

class StraightPartGenerator : public Engine::Component {
 public:
  bool generateOnStart = false;
  /// The part template.
  Engine::Ref<Engine::GameObject> roadPrefab;
  /// Its local position places the first part; its local scale is given to every part.
  Engine::Ref<Engine::Transform> roadStartPointTr;
  /// Positions, gaps included.
  int roadCount = 0;
  float dstBetweenRoadParts = 60;
  bool useEmptySegments = false;
  /// Positions left without a part.
  std::vector<int> emptyRoadIndexes;
  /// Placed past the last position; optional.
  Engine::Ref<Engine::Transform> endObjTr;

  /// What the editor command runs: clears the parts made before and builds the line again.
  void GenerateRoads();
  /// Destroys the parts made before (at the end of the frame); parts already gone become gaps.
  void ClearGeneratedRoads();
  /// Where the end object goes: the end offset past the last position, in the generator's own
  /// coordinates (the world's, as generators stand at the origin). Needs a roadCount of 1 or more.
  glm::vec3 GetEndPosition() const;
  /// The parts made, in order of creation.
  const std::vector<Engine::Ref<Engine::GameObject>>& GetGeneratedRoads() const { return generatedRoads; }

  void OnEnable() override;

  REFLECTED(StraightPartGenerator);

 protected:
  /// Distance along z from the last position to the end object.
  virtual float GetEndObjOffset() const = 0;

 private:
  std::vector<Engine::Ref<Engine::GameObject>> generatedRoads;
  /// The position of each entry of generatedRoads, so that a deleted part maps back to its position.
  std::vector<int> generatedRoadPositions;
  /// Local position of the last position.
  glm::vec3 lastSpawnedPos{0.0f};
};

}  // namespace CorvalePackages::StraightRunnerStarterSetup
