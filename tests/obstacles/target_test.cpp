// The practice target: every hit, whatever its damage, is one warning in the log with that damage.

#include "obstacles/target.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/text_mesh.h"
#include "tests/support/test_world.h"

namespace {

using Engine::GameObject;
using Engine::LogLevel;

// Drives Target::TakeDamage directly and reads the results back from the captured log, the
// target's own tallies and, for the shipped target, its text. HitLines picks the hit messages out
// of the log so that other entries do not disturb the comparison.
class TargetTest : public Engine::Testing::WorldTest {
 protected:
  std::vector<std::string> HitLines() const {
    std::vector<std::string> lines;
    for (const Engine::LogEntry& entry : log.Entries())
      if (entry.level == LogLevel::Warning && entry.message.find("been hit") != std::string::npos)
        lines.push_back(entry.message);
    return lines;
  }
};

TEST_F(TargetTest, EachHitLogsItsDamageOnce) {
  auto* target = GameObject::Create("Target")->AddComponent<Target>();
  // The first four sum to 5, so adding the largest int would overflow a plain sum. Zero and
  // negative damage are here because they still count as hits.
  const std::vector<int> damages{7, 1, 0, -3, 2147483647};
  for (int damage : damages) target->TakeDamage(damage);
  // Comparing the whole list also checks the order and that no hit is logged twice.
  EXPECT_EQ(HitLines(), (std::vector<std::string>{"I've been hit by 7 damage!", "I've been hit by 1 damage!",
                                                  "I've been hit by 0 damage!", "I've been hit by -3 damage!",
                                                  "I've been hit by 2147483647 damage!"}));
  EXPECT_EQ(target->GetHitCount(), 5);
  EXPECT_EQ(target->GetTotalDamage(), 2147483647) << "the tally stops at the int range instead of wrapping";
}

TEST_F(TargetTest, TheShippedTargetTakesShotsAndShowsTheDamageTaken) {
  GameObject* shipped = Engine::Content::Current().Instantiate("templates/obstacles/target.template.json");
  ASSERT_NE(shipped, nullptr);
  auto* target = shipped->GetComponent<Target>();
  ASSERT_NE(target, nullptr);
  auto* box = shipped->GetComponent<Engine::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->IsTrigger()) << "shots enter it; the runner passes through";
  // Gives the new target one frame to run before it is hit.
  Frames(1);
  target->TakeDamage(4);
  target->TakeDamage(5);
  ASSERT_NE(target->hitText, nullptr);
  // The text shows the running total, 4 + 5 = 9, not the last hit.
  EXPECT_EQ(target->hitText->GetText(), "9");
  EXPECT_EQ(HitLines().size(), 2u);
}

}  // namespace
