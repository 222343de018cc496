/*
 * Checks the log store behind the debug console and the console itself. The buffer tests fill a
 * four-line store and read it back through its level and text filters, while the console tests log
 * through the engine's log and look at what the world's console subsystem collected. Key presses
 * are injected into the event system and take effect when a frame runs.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/ui/debug_console.h"
#include "engine/ui/event_system.h"
#include "tests/support/test_world.h"

namespace Engine::Testing {
namespace {

// Copies the messages that pass the current filters, oldest first, so tests can compare content
// and order at once.
std::vector<std::string> Visible(const ConsoleBuffer& buffer) {
  std::vector<std::string> lines;
  buffer.ForEachVisible([&](const LogEntry& entry) { lines.push_back(entry.message); });
  return lines;
}

class ConsoleBufferTest : public ::testing::Test {
 protected:
  // Four lines fill the buffer exactly, so the next line added pushes one out.
  ConsoleBufferTest() : buffer({.capacity = 4}) {
    buffer.Add({LogLevel::Info, "loaded level 3"});
    buffer.Add({LogLevel::Warning, "Touch control OnLevelLoaded"});
    buffer.Add({LogLevel::Error, "missing sprite gun_2.png"});
    buffer.Add({LogLevel::Warning, "Virtual camera is null"});
  }
  ConsoleBuffer buffer;
};

TEST_F(ConsoleBufferTest, FiltersByLevel) {
  buffer.SetLevelVisible(LogLevel::Warning, false);
  EXPECT_THAT(Visible(buffer), ::testing::ElementsAre("loaded level 3", "missing sprite gun_2.png"));
  buffer.SetLevelVisible(LogLevel::Warning, true);
  buffer.SetLevelVisible(LogLevel::Info, false);
  buffer.SetLevelVisible(LogLevel::Error, false);
  EXPECT_THAT(Visible(buffer), ::testing::ElementsAre("Touch control OnLevelLoaded", "Virtual camera is null"));
}

TEST_F(ConsoleBufferTest, FiltersByTextIgnoringCase) {
  buffer.SetTextFilter("CAMERA");
  EXPECT_THAT(Visible(buffer), ::testing::ElementsAre("Virtual camera is null"));
  // Both filters must let a line through: the text still matches, but its level is now hidden.
  buffer.SetLevelVisible(LogLevel::Warning, false);
  EXPECT_EQ(buffer.CountVisible(), 0u);
}

TEST_F(ConsoleBufferTest, DropsTheOldestLinesPastCapacity) {
  buffer.Add({LogLevel::Info, "fifth"});
  buffer.Add({LogLevel::Info, "sixth"});
  EXPECT_EQ(buffer.Size(), 4u);
  EXPECT_THAT(Visible(buffer),
              ::testing::ElementsAre("missing sprite gun_2.png", "Virtual camera is null", "fifth", "sixth"));
  // Totals count lines ever added, not lines held: one loaded line plus fifth and sixth makes 3.
  EXPECT_EQ(buffer.Total(LogLevel::Info), 3u);  // the dropped line still counts
}

class DebugConsoleTest : public WorldTest {};

TEST_F(DebugConsoleTest, CollectsLogLinesAfterStartingOnce) {
  // Logged before the console listens, so it must not be in the total checked below.
  Log::Warning("before the console");
  EXPECT_TRUE(DebugConsole::Start());
  EXPECT_FALSE(DebugConsole::Start());
  Log::Warning("Please assign a AudioListener transform !");
  ConsoleBuffer* buffer = world->GetSubsystem<DebugConsole>().GetBuffer();
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer->Total(LogLevel::Warning), 1u);  // one sink: the second start added none
  EXPECT_EQ(buffer->At(buffer->Size() - 1).message, "Please assign a AudioListener transform !");
}

TEST_F(DebugConsoleTest, BackQuoteTogglesTheWindow) {
  DebugConsole::Start();
  DebugConsole& console = world->GetSubsystem<DebugConsole>();
  EventSystem::Current().InjectKey(KeyCode::BACK_QUOTE);
  Frames(1);
  EXPECT_TRUE(console.IsOpen());
  // The key is released before it is pressed again, so the second press is a new one and not a
  // held key.
  EventSystem::Current().InjectKey(KeyCode::BACK_QUOTE, false);
  EventSystem::Current().InjectKey(KeyCode::BACK_QUOTE);
  Frames(1);
  EXPECT_FALSE(console.IsOpen());
}

}  // namespace
}  // namespace Engine::Testing
