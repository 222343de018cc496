// The shipped levels' roads: the finish and what stands behind it follow the road's length.

#include <gtest/gtest.h>

#include "core/level_list.h"
#include "engine/content/content.h"
#include "engine/content/project_settings.h"
#include "runner/road_generator.h"
#include "tests/core/flow_fixture.h"

namespace {

using CorvalePackages::StraightRunnerStarterSetup::RoadGenerator;

class LevelRoadTest : public Corvale::Testing::FlowTest {};

// A designer lengthening or shortening a level changes roadCount only: the finish line and the
// level-end road of hexes behind it must move with the last road part, or the run ends mid-road.
TEST_F(LevelRoadTest, TheFinishAndTheLevelEndRoadFollowTheRoadCount) {
  Engine::LoadProjectSettings();
  const std::string path = LevelList::Read(Engine::Content::Current().AssetsDir()).templates.front();
  for (int roadCount : {2, 5}) {
    SCOPED_TRACE(roadCount);
    Engine::GameObject* level = world->InstantiateDormant(*Engine::Content::Current().LoadTemplate(path));
    auto* road = level->GetComponentInChildren<RoadGenerator>(true);
    ASSERT_NE(road, nullptr);
    road->roadCount = roadCount;
    level->Wake();
    Frames(1);
    const float finishZ = road->roadStartPointTr->GetPosition().z +
                          static_cast<float>(roadCount - 1) * road->dstBetweenRoadParts + road->levelEndOffSet;
    EXPECT_FLOAT_EQ(road->endObjTr->GetPosition().z, finishZ);
    Engine::Transform* levelEnd = road->endObjTr->Find("LevelEndRoad");
    ASSERT_NE(levelEnd, nullptr);
    EXPECT_FLOAT_EQ(levelEnd->GetPosition().z, finishZ);
    world->DestroyImmediate(level);
  }
}

}  // namespace
