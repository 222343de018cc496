/*
 * Checks the list helpers on real scene objects and on plain integers. Switching by index must
 * leave one object active, or none plus a warning when the index is outside the list. Adding and
 * removing change the vector in place, and an add that finds the value or a remove that doesn't
 * leaves it as it was.
 */
#include "core/list_helper.h"

#include <gtest/gtest.h>

#include "tests/support/test_world.h"

namespace {

using Engine::GameObject;
using Engine::Ref;

class ListHelperTest : public Engine::Testing::WorldTest {
 protected:
  std::vector<Ref<GameObject>> Objects(int count) {
    std::vector<Ref<GameObject>> list;
    for (int i = 0; i < count; ++i) list.emplace_back(GameObject::Create("item"));
    return list;
  }
};

TEST_F(ListHelperTest, EnableGameObjWithIndexActivatesOnlyThatOne) {
  auto list = Objects(3);
  ListHelper::EnableGameObjWithIndex(1, list);
  EXPECT_FALSE(list[0]->ActiveSelf());
  EXPECT_TRUE(list[1]->ActiveSelf());
  EXPECT_FALSE(list[2]->ActiveSelf());
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
}

TEST_F(ListHelperTest, EnableGameObjWithIndexOutsideTheListWarnsAndLeavesAllOff) {
  // Covers one below the first valid index and one past the last.
  for (int index : {-1, 3}) {
    auto list = Objects(3);
    // Clearing the log makes each index answer for its own warning.
    log.Clear();
    ListHelper::EnableGameObjWithIndex(index, list);
    for (const auto& object : list) EXPECT_FALSE(object->ActiveSelf()) << "index " << index;
    EXPECT_TRUE(log.Contains("There is no item on given index => '" + std::to_string(index) + "'"));
  }
}

TEST_F(ListHelperTest, AddToListSkipsDuplicatesAndRemoveTakesTheFirst) {
  std::vector<int> list{1, 2, 1};
  ListHelper::AddToList(2, list);
  ListHelper::AddToList(3, list);
  EXPECT_EQ(list, (std::vector<int>{1, 2, 1, 3}));
  // Only the first 1 goes; the second one, there from the start, stays behind.
  ListHelper::RemoveFromList(1, list);
  EXPECT_EQ(list, (std::vector<int>{2, 1, 3}));
  ListHelper::RemoveFromList(9, list);
  EXPECT_EQ(list, (std::vector<int>{2, 1, 3}));
}

}  // namespace
