#include "devtools/content_checks.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <utility>

#include "core/level_list.h"
#include "economy/collectable_money.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "gates/incremental_gate.h"
#include "obstacles/count_obstacle_base.h"
#include "obstacles/saw.h"
#include "obstacles/target.h"
#include "runner/bouncer_back.h"
#include "runner/road_generator.h"

namespace {

using CorvalePackages::StraightRunnerStarterSetup::RoadGenerator;

// What the gun meets or must avoid on its way: it has to stand on the road, before the finish. Belts,
// machines, props, zones and the level-end road's own contents are placed by other rules.
bool IsRoadBound(const Engine::GameObject& object) {
  return object.GetComponent<CorvalePackages::IncrementalGate::IncrementalGate>() ||
         object.GetComponent<CountObstacleBase>() || object.GetComponent<Target>() || object.GetComponent<Saw>() ||
         object.GetComponent<BouncerBack>() ||
         object.GetComponent<CorvalePackages::HighScoreLevelEnding::CollectableMoney>();
}

// How far the road reaches to each side of its middle: the widest part drawn in one road part.
float RoadHalfWidth(const Engine::GameObject& roadPart) {
  float halfWidth = 0;
  std::function<void(const Engine::Transform&)> visit = [&](const Engine::Transform& transform) {
    if (transform.GetGameObject()->GetComponent<Engine::MeshRenderer>())
      halfWidth = std::max(halfWidth, std::abs(transform.GetPosition().x) + transform.GetLossyScale().x / 2);
    for (const Engine::Transform* child : transform.Children()) visit(*child);
  };
  visit(*roadPart.GetTransform());
  return halfWidth;
}

// "/children/8 (Saw1)": where the level's own entry for `object` is, by its place and its name.
std::string EntryPointer(const Engine::Transform& level, const Engine::Transform& object) {
  const Engine::Transform* entry = &object;
  while (entry->GetParent() != &level) entry = entry->GetParent();
  return fmt::format("/children/{} ({})", entry->GetSiblingIndex(), entry->GetGameObject()->GetName());
}

// "Saw1/Blade": the object's path of names under the level, as overrides write it.
std::string PathInLevel(const Engine::Transform& level, const Engine::Transform& object) {
  std::string path = object.GetGameObject()->GetName();
  for (const Engine::Transform* up = object.GetParent(); up && up != &level; up = up->GetParent())
    path = up->GetGameObject()->GetName() + "/" + path;
  return path;
}

void CheckPlacement(Engine::Content& content, const std::string& file, const Engine::GameObject& level) {
  auto* road = level.GetComponentInChildren<RoadGenerator>(true);
  if (!road || !road->roadPrefab || road->roadCount < 1) {
    content.Report(file, "", "no road: a level needs a RoadGenerator with a road part and a roadCount of 1 or more");
    return;
  }
  const Engine::Transform* finish = road->endObjTr.Get();
  const float finishZ = road->GetEndPosition().z;
  const float startZ = road->roadStartPointTr ? road->roadStartPointTr->GetLocalPosition().z : 0.0f;
  const float halfWidth = RoadHalfWidth(*road->roadPrefab);
  // One line per entry and kind of slip: an enemy placed past the finish takes the money it carries
  // with it, and that is one mistake.
  std::set<std::pair<std::string, int>> reported;
  const auto report = [&](const std::string& pointer, int kind, const std::string& message) {
    if (reported.emplace(pointer, kind).second) content.Report(file, pointer, message);
  };
  std::function<void(const Engine::Transform&)> visit = [&](const Engine::Transform& transform) {
    if (&transform == finish) return;
    if (IsRoadBound(*transform.GetGameObject())) {
      const glm::vec3 at = transform.GetPosition();
      const std::string pointer = EntryPointer(*level.GetTransform(), transform);
      const std::string name = PathInLevel(*level.GetTransform(), transform);
      if (std::abs(at.x) > halfWidth)
        report(pointer, 0,
               fmt::format("'{}' stands off the road (x {:g}; the road reaches {:g} to each side)", name, at.x,
                           halfWidth));
      if (at.z > finishZ)
        report(pointer, 1,
               fmt::format("'{}' stands past the finish (z {:g}; the finish is at z {:g})", name, at.z, finishZ));
      else if (at.z < startZ)
        report(pointer, 2,
               fmt::format("'{}' stands before the road begins (z {:g}; it begins at z {:g})", name, at.z, startZ));
    }
    for (const Engine::Transform* child : transform.Children()) visit(*child);
  };
  for (const Engine::Transform* child : level.GetTransform()->Children()) visit(*child);
}

}  // namespace

void CheckGameContent(Engine::Content& content) {
  const LevelList::Listing levels = LevelList::Read(content.AssetsDir());
  for (const LevelList::Problem& problem : levels.problems) content.Report(problem.file, "", problem.message);
  for (const std::string& file : levels.templates)
    if (const Engine::GameObject* level = content.LoadTemplate(file)) CheckPlacement(content, file, *level);
}
