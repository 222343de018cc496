#pragma once
// RunReport: the machine-readable account of a run, one entry per level played, in order. It listens to
// the game's own events (level set up, run started, won, lost, money changed, pickups, obstacles, gates)
// and reads the player's gun and the score when a level ends; Write() closes a level still being played
// as "unfinished" and writes {"levels": [...]} as JSON.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "economy/currency_so.h"

class Autoplay;

class RunReport {
 public:
  struct Level {
    int level = 0;  ///< the number the player sees
    int levelIndex = -1;
    std::string levelName;
    std::string result = "unfinished";
    double seconds = 0;
    int score = 0;
    int bestScore = 0;
    float moneyEarned = 0;
    float money = 0;
    int gunLevel = 0;
    int rows = 0;
    int columns = 0;
    int totalPower = 0;
    int pickupsShot = 0;
    int pickupsConveyed = 0;
    int pickupsMounted = 0;
    int obstaclesBroken = 0;
    /// Voxel blocks knocked out of their walls.
    int voxelsBroken = 0;
    /// Experience the gun gathered during the run.
    float experience = 0;
    int gatesTaken = 0;
    /// Whether some upgrade card showed it could be bought when the level ended.
    bool canAffordUpgrade = false;
    /// Seconds the bot spent dragging during the level (0 without the bot).
    double steered = 0;
    /// Sounds played from the start tap on (none while the sound setting is off).
    int sounds = 0;
  };

  /// Subscribes to the game's events; the report must outlive nothing it listens to but those statics.
  RunReport();
  ~RunReport();
  RunReport(const RunReport&) = delete;
  RunReport& operator=(const RunReport&) = delete;

  /// Once per frame: keeps the run's score (the game clears it when the level ends).
  void Step();
  /// The bot playing this run, whose skill and dragging the report gives; none when a person plays.
  void SetBot(const Autoplay* player) { bot = player; }
  /// The levels so far; a level still being played has its gun, score and time as of now.
  nlohmann::json ToJson() const;
  /// Writes ToJson() to `path`; on failure `error` says why.
  bool Write(const std::string& path, std::string& error) const;
  const std::vector<Level>& Levels() const { return levels; }

 private:
  /// Adds (true) or removes (false) the report's handlers on the game's events.
  void Subscribe(bool on);
  void OnLevelSetUp();
  void OnStartGame();
  void OnLevelWon();
  void OnLevelLost();
  void OnCurrencyChanged(CurrencySystem::CurrencySO* currency, float amount);
  void OnPickupShot();
  void OnPickupConveyed();
  void OnPickupMounted();
  void OnObstacleBroken();
  void OnVoxelBroken();
  void OnGateTaken();
  /// The open level, or null between levels.
  Level* Playing();
  /// Fills the end-of-run fields of `level` from the game as it is now.
  void Close(Level& level, const char* result);
  void ReadGameState(Level& level) const;

  std::vector<Level> levels;
  bool open = false;  ///< the last entry is still being played
  bool started = false;
  double startTime = 0;
  float experienceAtStart = 0;  ///< the gun's experience when the open level's run began
  float lastDollars = 0;
  bool dollarsKnown = false;
  const Autoplay* bot = nullptr;
  double steeredAtStart = 0;   ///< the bot's dragging seconds when the open level began
  uint64_t soundsAtStart = 0;  ///< sounds played before the open level's run began
};
