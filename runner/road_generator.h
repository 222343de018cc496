#pragma once
// RoadGenerator: lays a straight road of identical parts along its local z, leaving gaps where asked,
// and puts a level-end object a fixed distance past the last position. The road is built when the
// generator is enabled (with generateOnStart); parts that were deleted by hand become gaps the next time.

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace CorvalePackages::StraightRunnerStarterSetup {

class RoadGenerator : public Engine::Component {
 public:
  bool generateOnStart = false;
  /// The road part template.
  Engine::Ref<Engine::GameObject> roadPrefab;
  /// Its local position places the first part; its local scale is given to every part.
  Engine::Ref<Engine::Transform> roadStartPointTr;
  /// Road positions, gaps included.
  int roadCount = 0;
  float dstBetweenRoadParts = 60;
  /// The parts made, in order of creation.
  std::vector<Engine::Ref<Engine::GameObject>> generatedRoads;
  /// The road position of each entry of generatedRoads, so that a deleted part maps back to its position.
  std::vector<int> generatedRoadPositions;
  bool useEmptySegments = false;
  /// Road positions left without a part.
  std::vector<int> emptyRoadIndexes;
  /// Placed past the last position; optional.
  Engine::Ref<Engine::Transform> endObjTr;
  float levelEndOffSet = 37.5f;
  /// Local position of the last road position.
  glm::vec3 lastSpawnedPos{0.0f};

  /// What the editor command runs: clears the parts made before and builds the road again.
  void GenerateRoads();
  /// Where the level-end object goes: levelEndOffSet past the last road position, in the generator's
  /// own coordinates (the world's, as the generator stands at the origin). Needs a roadCount of 1 or more.
  glm::vec3 GetEndPosition() const;
  /// Destroys the parts made before (at the end of the frame); parts already gone become gaps.
  void ClearGeneratedRoads();

  void OnEnable() override;

  REFLECTED(RoadGenerator);
};

}  // namespace CorvalePackages::StraightRunnerStarterSetup
