/*
 * Builds a line of parts by stepping along z from the start point, one step per position, whether
 * or not that position gets a part. Each build first clears the last one, and that clearing is
 * where parts deleted in between are turned into gaps. Two parallel lists, the parts and their
 * positions, carry this from one build to the next, so they must grow and empty together.
 */
#include "runner/straight_part_generator.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "runner/road_parts_assigned.h"

namespace CorvalePackages::StraightRunnerStarterSetup {

namespace {

bool Contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

REFLECT_TYPE(StraightPartGenerator) {
  type.Field("generateOnStart", &StraightPartGenerator::generateOnStart)
      .Field("roadPrefab", &StraightPartGenerator::roadPrefab)
      .Field("roadStartPointTr", &StraightPartGenerator::roadStartPointTr)
      .Field("roadCount", &StraightPartGenerator::roadCount)
      .Range(0, 200)
      .Field("dstBetweenRoadParts", &StraightPartGenerator::dstBetweenRoadParts)
      .Field("useEmptySegments", &StraightPartGenerator::useEmptySegments)
      .Field("emptyRoadIndexes", &StraightPartGenerator::emptyRoadIndexes)
      .Field("endObjTr", &StraightPartGenerator::endObjTr);
}

void StraightPartGenerator::OnEnable() {
  if (!RoadPartsAssigned(roadStartPointTr.Get(), roadPrefab.Get())) return;
  if (generateOnStart) GenerateRoads();
}

void StraightPartGenerator::GenerateRoads() {
  // Runs before the reference check, so a call without a start point or prefab still removes the
  // old line. It must also come before the loop, which reads the gaps it records.
  ClearGeneratedRoads();
  if (!roadStartPointTr || !roadPrefab) return;
  const glm::vec3 startPosition = roadStartPointTr->GetLocalPosition();
  for (int i = 0; i < roadCount; ++i) {
    if (i == 0) {
      lastSpawnedPos = startPosition;
    } else {
      lastSpawnedPos.z += dstBetweenRoadParts;
    }
    // The position has already advanced, so a gap keeps its length: with a start z of 0, a
    // distance of 60 and position 1 empty, the parts stand at 0, 120 and 180. The listed gaps
    // count only while useEmptySegments is on.
    if (!useEmptySegments || !Contains(emptyRoadIndexes, i)) {
      // Placed before it wakes, so that its colliders join the physics world where the part belongs.
      Engine::GameObject* part = Engine::World::Current().InstantiateDormant(*roadPrefab);
      part->GetTransform()->SetParent(GetTransform(), true);
      part->GetTransform()->SetLocalScale(roadStartPointTr->GetLocalScale());
      part->GetTransform()->SetLocalPosition(lastSpawnedPos);
      if (std::find(generatedRoads.begin(), generatedRoads.end(), Engine::Ref<Engine::GameObject>(part)) ==
          generatedRoads.end()) {
        generatedRoads.emplace_back(part);
        generatedRoadPositions.push_back(i);
      }
      part->Wake();
    }
    // The generator stands at the world origin, so its local coordinates are world coordinates.
    if (i == roadCount - 1 && endObjTr) endObjTr->SetPosition(GetEndPosition());
  }
  Engine::Log::Warning("Roads has been generated.");
}

glm::vec3 StraightPartGenerator::GetEndPosition() const {
  glm::vec3 end = roadStartPointTr ? roadStartPointTr->GetLocalPosition() : glm::vec3(0.0f);
  // Worked out from the settings, not from the parts made, so a gap at the last position changes
  // nothing. With a start z of 0, 5 positions 60 apart and an offset of 10, z is 4 * 60 + 10 =
  // 250.
  end.z += static_cast<float>(roadCount - 1) * dstBetweenRoadParts + GetEndObjOffset();
  return end;
}

void StraightPartGenerator::ClearGeneratedRoads() {
  lastSpawnedPos = glm::vec3(0.0f);
  for (size_t index = 0; index < generatedRoads.size(); ++index) {
    if (Engine::GameObject* part = generatedRoads[index].Get()) {
      Engine::Destroy(part);
      continue;
    }
    // The entry's position, not its place in the list: earlier gaps make the two differ.
    const int position =
        index < generatedRoadPositions.size() ? generatedRoadPositions[index] : static_cast<int>(index);
    // With position 1 left empty, the entries stand for positions 0, 2 and 3; if entry 1 is gone,
    // 2 is added. The test avoids a duplicate when the position was listed while useEmptySegments
    // was off.
    if (!Contains(emptyRoadIndexes, position)) emptyRoadIndexes.push_back(position);
  }
  generatedRoads.clear();
  generatedRoadPositions.clear();
}

}  // namespace CorvalePackages::StraightRunnerStarterSetup
