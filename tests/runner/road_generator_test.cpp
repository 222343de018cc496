// The road generator: where the parts go, the gaps, the level-end object and rebuilding.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "runner/road_generator.h"
#include "tests/support/test_world.h"

namespace {

using CorvalePackages::StraightRunnerStarterSetup::RoadGenerator;
using Engine::GameObject;
using Engine::Transform;

// Builds roads through the real generator and reads the result back as a list of z values. The
// fixture holds a template part, a finish object and one generator; a layout test calls Make,
// which wakes a fully set generator, then compares PartZ and the finish with numbers worked out by
// hand. Rebuild switches that same generator off and on, so Make has to come first. The
// missing-field tests skip Make because they need a generator that lacks a reference when it
// wakes.
class RoadGeneratorTest : public Engine::Testing::WorldTest {
 protected:
  RoadGeneratorTest() {
    part = GameObject::CreateTemplate("RoadPart");
    GameObject::Create("Surface", part->GetTransform());
    end = GameObject::Create("FinishLine")->GetTransform();
    // A finish that starts at z -1, before the road, shows whether the generator moved it or left
    // it alone.
    end->SetPosition({0, 0, -1});
  }

  /// A generator set up as content sets it, enabled (and so built) at once.
  RoadGenerator* Make(int roadCount, std::vector<int> gaps, bool useEmptySegments) {
    // The root stays dormant while the fields are filled in, since waking it generates the road
    // from whatever they hold at that moment.
    GameObject* root = GameObject::CreateDormant("Road");
    Transform* start = GameObject::Create("StartPoint", root->GetTransform())->GetTransform();
    start->SetLocalPosition({0, 0, 10});
    start->SetLocalScale({2, 1, 1});
    generator = root->AddComponent<RoadGenerator>();
    generator->generateOnStart = true;
    generator->roadPrefab = part;
    generator->roadStartPointTr = start;
    generator->roadCount = roadCount;
    generator->useEmptySegments = useEmptySegments;
    generator->emptyRoadIndexes = std::move(gaps);
    generator->endObjTr = end;
    root->Wake();
    return generator;
  }
  /// The z of every live part under the generator, in order.
  std::vector<float> PartZ() const {
    // The start point is a child of the generator too, so parts are picked by name. Parts already
    // marked for destruction are skipped, or a rebuild could be counted twice.
    std::vector<float> z;
    for (Transform* child : generator->GetTransform()->Children())
      if (child->GetGameObject()->GetName() == "RoadPart" && !child->GetGameObject()->IsDestroyRequested())
        z.push_back(child->GetLocalPosition().z);
    return z;
  }
  void Rebuild() {
    generator->SetEnabled(false);
    generator->SetEnabled(true);
  }

  GameObject* part = nullptr;
  Transform* end = nullptr;
  RoadGenerator* generator = nullptr;
};

struct LayoutCase {
  const char* name;
  int roadCount;
  std::vector<int> gaps;
  bool useEmptySegments;
  std::vector<float> partZ;
  float endZ;
};

class RoadLayout : public RoadGeneratorTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RoadLayout, PlacesPartsAndTheEndObject) {
  const LayoutCase& c = GetParam();
  Make(c.roadCount, c.gaps, c.useEmptySegments);
  EXPECT_EQ(PartZ(), c.partZ);
  EXPECT_FLOAT_EQ(end->GetPosition().z, c.endZ);
  EXPECT_TRUE(log.Contains("Roads has been generated."));
  for (Transform* child : generator->GetTransform()->Children())
    if (child->GetGameObject()->GetName() == "RoadPart") {
      EXPECT_EQ(child->GetLocalScale(), glm::vec3(2, 1, 1)) << "every part takes the start point's scale";
    }
}

// With the start at 10, parts stand 60 apart and the finish 37.5 past the last position: four
// positions end at 190, so the finish is at 227.5. A gap drops its part without closing up the
// rest, and a gap at the end does not pull the finish back: 130 + 37.5 = 167.5 even with position
// 2 empty. With no positions the finish keeps its -1.
INSTANTIATE_TEST_SUITE_P(
    Layouts, RoadLayout,
    ::testing::Values(LayoutCase{"GapAtTwo", 4, {2}, true, {10, 70, 190}, 227.5f},
                      LayoutCase{"GapsIgnoredWhenSwitchedOff", 4, {2}, false, {10, 70, 130, 190}, 227.5f},
                      LayoutCase{"GapAtTheStart", 3, {0}, true, {70, 130}, 167.5f},
                      LayoutCase{"GapAtTheEnd", 3, {2}, true, {10, 70}, 167.5f},
                      LayoutCase{"NoPositions", 0, {}, true, {}, -1}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(RoadGeneratorTest, BuildingAgainLeavesOneSet) {
  Make(3, {}, false);
  Rebuild();
  Frames(1);
  EXPECT_EQ(PartZ(), (std::vector<float>{10, 70, 130}));
  // The generator's own list must be replaced along with the objects; three new entries added to
  // the old three would give 6.
  EXPECT_EQ(generator->GetGeneratedRoads().size(), 3u);
}

TEST_F(RoadGeneratorTest, APartDeletedByHandBecomesAGapAtItsOwnPosition) {
  Make(5, {1}, true);
  // The part at road position 3 is the third made: its place in the list is not its road position.
  Engine::GameObject* third = generator->GetGeneratedRoads()[2].Get();
  ASSERT_FLOAT_EQ(third->GetTransform()->GetLocalPosition().z, 190.0f);
  Engine::DestroyImmediate(third);
  Rebuild();
  Frames(1);
  std::vector<int> gaps = generator->emptyRoadIndexes;
  std::sort(gaps.begin(), gaps.end());
  // Position 3 is 10 + 3 * 60 = 190, the part just deleted. Taking its list index 2 as the gap
  // would have removed the part at 130 instead.
  EXPECT_EQ(gaps, (std::vector<int>{1, 3}));
  EXPECT_EQ(PartZ(), (std::vector<float>{10, 130, 250}));
}

struct MissingCase {
  const char* name;
  bool withStart;
  const char* warning;
};

class RoadMissing : public RoadGeneratorTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(RoadMissing, WarnsAndBuildsNothing) {
  GameObject* root = GameObject::CreateDormant("Road");
  generator = root->AddComponent<RoadGenerator>();
  generator->generateOnStart = true;
  generator->roadCount = 2;
  // The start point is not parented to the root, so a child count of zero below really means that
  // no part was made.
  if (GetParam().withStart) generator->roadStartPointTr = GameObject::Create("Start")->GetTransform();
  root->Wake();
  EXPECT_TRUE(log.Contains(GetParam().warning));
  EXPECT_FALSE(log.Contains("Roads has been generated."));
  EXPECT_EQ(root->GetTransform()->GetChildCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Fields, RoadMissing,
                         ::testing::Values(MissingCase{"StartPoint", false, "'roadStartPointTr' is not assigned !"},
                                           MissingCase{"Prefab", true, "'roadPrefab' is not assigned !"}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
