// The outside services: JSON-lines event files, the remote configuration file and its typed reads.

#include "engine/services/services.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/services/internal/json_file_remote_config.h"
#include "engine/services/internal/json_lines_analytics.h"
#include "engine/services/internal/json_lines_social_events.h"

namespace {

class ServicesTest : public ::testing::Test {
 protected:
  ServicesTest() {
    // Several tests cause warnings on purpose; the console is set to errors, while the capture
    // below still counts the warnings.
    Engine::Log::SetConsole(true, Engine::LogLevel::Error);
    std::filesystem::remove_all(folder);
    // The services are global, so a data folder or configuration path set by one test would
    // otherwise carry over into the next.
    Engine::ResetServices();
  }
  ~ServicesTest() override {
    Engine::ResetServices();
    std::filesystem::remove_all(folder);
  }

  // Parses each line by itself, so an event spread over two lines makes the parser throw and the
  // test fail. A file that cannot be opened gives an empty list, which the size checks in the
  // tests catch.
  std::vector<nlohmann::json> Lines(const std::filesystem::path& path) const {
    std::ifstream file(path);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }
  void Write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }

  // The process number keeps test programs that run at the same time out of each other's folder.
  // The constructor still empties it, since a number can come round again after a run that ended
  // early.
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("runner-shooter-services-" + std::to_string(getpid()));
  Engine::LogCapture log;
};

TEST_F(ServicesTest, AnalyticsAppendsOneJsonLinePerEventInTheDataFolder) {
  // Neither this folder nor its parent exists yet, so the first event has to create both.
  Engine::SetServiceDataDirectory((folder / "nested").string());
  Engine::IAnalytics::Current().LevelStarted(1);
  Engine::IAnalytics::Current().LevelCompleted(2, {{"score", 40}, {"perfect", true}});
  Engine::IAnalytics::Current().LevelFailed(3);
  // The quotes inside the value must be escaped in the file, or the line would not parse; read
  // back below, the value is the plain text again.
  Engine::IAnalytics::Current().CustomEvent("POWER_upgrade", 5, {{"gun", std::string("red \"x\"")}});
  const auto lines = Lines(folder / "nested" / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 4u);
  const struct {
    const char* event;
    int level;
  } expected[] = {{"level_started", 1}, {"level_completed", 2}, {"level_failed", 3}, {"custom", 5}};
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i]["event"], expected[i].event);
    EXPECT_EQ(lines[i]["level"], expected[i].level);
    // The time changes from run to run, so only its type is checked.
    EXPECT_TRUE(lines[i]["time"].is_string());
  }
  EXPECT_EQ(lines[1]["parameters"], (nlohmann::json{{"score", 40}, {"perfect", true}}));
  EXPECT_EQ(lines[3]["name"], "POWER_upgrade");
  EXPECT_EQ(lines[3]["parameters"]["gun"], "red \"x\"");
  // An event without parameters leaves the key out instead of writing an empty object.
  EXPECT_FALSE(lines[0].contains("parameters"));
}

TEST_F(ServicesTest, SocialEventsGoToTheirOwnFile) {
  Engine::SetServiceDataDirectory(folder.string());
  Engine::ISocialEvents::Current().LogAppEvent("Watched 10 Rewarded Video");
  Engine::ISocialEvents::Current().LogAppEvent("valued", 2.5);
  const auto lines = Lines(folder / "social_events.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["name"], "Watched 10 Rewarded Video");
  EXPECT_FALSE(lines[0].contains("value"));
  EXPECT_EQ(lines[1]["value"], 2.5);
  EXPECT_FALSE(std::filesystem::exists(folder / "analytics.jsonl"));
}

TEST_F(ServicesTest, UnwritableEventFileWarnsOnceAndDropsEvents) {
  // A plain file stands where the path needs a folder, so opening fails for root too, which
  // permission bits would not achieve.
  Write(folder / "blocker", "a file where a folder should be");
  Engine::JsonLinesAnalytics analytics((folder / "blocker" / "analytics.jsonl").string());
  analytics.LevelStarted(1);
  analytics.LevelStarted(2);
  // Two events are lost but only one warning is logged, so a bad path does not flood the log
  // during play.
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("cannot be opened for writing"));
}

TEST_F(ServicesTest, RemoteConfigReadsTheDefaultFileOfTheDataFolder) {
  // Holds one value of each kind: an object, a string that itself contains JSON, whole numbers
  // written with and without a fraction, a fraction, a bool and a null.
  Write(folder / "remote_config.json", R"({"levelConfig": {"levelToLoopFrom": 3}, "text": "{\"a\":1}",
      "count": 4, "whole": 4.0, "speed": 1.5, "flag": true, "nothing": null})");
  Engine::SetServiceDataDirectory(folder.string());
  const Engine::IRemoteConfig& remote = Engine::IRemoteConfig::Current();
  // An object comes back as JSON text. It is parsed before comparing, so spacing in that text does
  // not matter; a string, as in the next check, comes back without its outer quotes.
  EXPECT_EQ(nlohmann::json::parse(*remote.GetText("levelConfig")), (nlohmann::json{{"levelToLoopFrom", 3}}));
  EXPECT_EQ(remote.GetText("text"), R"({"a":1})");
  EXPECT_EQ(remote.GetText("absent"), std::nullopt);
  EXPECT_EQ(remote.GetText("nothing"), std::nullopt);
  EXPECT_TRUE(log.Contains("'nothing' is null"));

  log.Clear();
  // Each row reads one key as an int, a float and a bool, and counts the warnings of the three
  // reads together. For "speed", 1.5 is good as a float but neither an int nor a bool, which makes
  // 2. "whole" is 4.0 and still reads as the int 4, so only the bool read warns. An absent key is
  // no mistake and gives 0.
  const struct {
    const char* key;
    int asInt;
    float asFloat;
    bool asBool;
    int warnings;
  } cases[] = {{"count", 4, 4.0f, false, 1}, {"whole", 4, 4.0f, false, 1},  {"speed", -1, 1.5f, false, 2},
               {"flag", -1, -1.0f, true, 2}, {"text", -1, -1.0f, false, 3}, {"absent", -1, -1.0f, false, 0}};
  for (const auto& c : cases) {
    log.Clear();
    EXPECT_EQ(remote.GetInt(c.key, -1), c.asInt) << c.key;
    EXPECT_EQ(remote.GetFloat(c.key, -1.0f), c.asFloat) << c.key;
    EXPECT_EQ(remote.GetBool(c.key, false), c.asBool) << c.key;
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), c.warnings) << c.key;
  }
}

TEST_F(ServicesTest, RemoteNumbersBeyondAnIntOrAFloat) {
  // 1e300 is far beyond the largest float, about 3.4e38, so no read could give it. The other large
  // values fit a float but not an int, except "top", which is the largest int.
  const auto config = Engine::ParseRemoteConfig(
      R"({"huge": 1e300, "tiny": -1e300, "unsigned": 18446744073709551615, "long": 3000000000, "top": 2147483647})",
      "remote.json");
  EXPECT_EQ(config->GetText("huge"), std::nullopt);
  EXPECT_EQ(config->GetText("tiny"), std::nullopt);
  EXPECT_TRUE(log.Contains("remote.json: 'huge' is 1e+300, beyond any number the game holds; the key is left out"));
  // Past an int, a whole number is kept as the float nearest to it, never wrapped round to a small int.
  EXPECT_EQ(config->GetInt("unsigned", -1), -1);
  EXPECT_FLOAT_EQ(config->GetFloat("unsigned", -1.0f), 1.8446744e19f);
  EXPECT_FLOAT_EQ(config->GetFloat("long", -1.0f), 3e9f);
  // As a float this would round to 2147483648, so the exact match shows that the largest int is
  // still kept as an int.
  EXPECT_EQ(config->GetInt("top", -1), 2147483647);
}

TEST_F(ServicesTest, RemoteConfigFileProblems) {
  const struct {
    const char* name;
    const char* text;  ///< null: no file at all
    // Null means that no warning at all may be logged, which holds only for the file that does not
    // exist.
    const char* warning;
  } cases[] = {{"missing", nullptr, nullptr},
               {"garbled", R"({"levelConfig": )", "not valid JSON; no remote values are used"},
               {"array", R"([1, 2])", "expected an object of key -> value"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    const auto path = folder / (std::string(c.name) + ".json");
    if (c.text) Write(path, c.text);
    const auto config = Engine::LoadRemoteConfigFile(path.string());
    // The loader returns a usable, empty configuration for each of these problems, so the result
    // can be read without a null check.
    EXPECT_EQ(config->Count(), 0u);
    if (c.warning) {
      EXPECT_TRUE(log.Contains(c.warning));
      EXPECT_TRUE(log.Contains(path.string()));
    } else {
      EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
    }
  }
}

TEST_F(ServicesTest, NamedRemoteConfigFileThatIsMissingIsReported) {
  // A path that was set by name is expected to exist, so its absence is logged, unlike the plain
  // load of an absent file in the test above.
  Engine::SetRemoteConfigPath((folder / "typo.json").string());
  EXPECT_EQ(Engine::IRemoteConfig::Current().GetText("levelConfig"), std::nullopt);
  EXPECT_TRUE(log.Contains("does not exist; no remote values are used"));
}

}  // namespace
