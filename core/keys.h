/*
 * Spells shared strings in one place, so that code writing a value and code reading it agree.
 * Being inline, each constant is one object across the files that include this header.
 */
#pragma once
// The game's string constants: animation parameters, tags, layers and storage keys.

#include <string>

class Keys {
 public:
  static inline const std::string ANIM_RUN = "Run";
  static inline const std::string ANIM_IDLE = "Idle";
  static inline const std::string ANIM_MODE = "AnimMode";
  static inline const std::string RESOURCES_PATH_OBJECT_NAME = "";

  static inline const std::string TAG_UNTAGGED = "Untagged";
  static inline const std::string TAG_PLAYER = "Player";
  static inline const std::string TAG_FINISH = "Finish";
  static inline const std::string TAG_RESPAWN = "Respawn";
  static inline const std::string TAG_EDITOR_ONLY = "EditorOnly";
  static inline const std::string TAG_MAIN_CAMERA = "MainCamera";

  static inline const std::string LAYER_DEFAULT = "Default";
  static inline const std::string LAYER_TRANSPARENT_FX = "TransparentFX";
  static inline const std::string LAYER_IGNORE_RAYCAST = "Ignore Raycast";
  static inline const std::string LAYER_WATER = "Water";
  static inline const std::string LAYER_UI = "UI";

  // Saved values are found by the text, not the constant's name: changing the text here leaves
  // values already stored under the old key unread.
  static inline const std::string CURRENT_MONEY = "currentMoney";
  static inline const std::string PLAYED_LEVEL_COUNT = "playedLevelCount";
  static inline const std::string CURRENT_LEVEL = "currentLevel";
  // Name and stored text differ here; the text is what counts.
  static inline const std::string HIGH_SCORE = "lastSavedBestScore";
  // InterstitialHandler keeps an int under this key and registers it with the bounds 0 and 1e8.
  static inline const std::string INTER_LEVEL_NO = "interLevelNo";
  /// The play-time milestone flags are stored under this prefix followed by the minutes ("timeSpentEvent5").
  static inline const std::string TIME_SPENT_EVENT_SAVE_KEY = "timeSpentEvent";
  static inline const std::string WATCHED_REWARDED_COUNT_SAVE_KEY = "watchedRewardedCountSaveKey";
  static inline const std::string WATCHED_INTER_COUNT_SAVE_KEY = "watchedInterCountSaveKey";
  static inline const std::string LIFE_TIME_ELAPSED_TIME_SAVE_KEY = "lifeTimeElapsedTimeSaveKey";

  static inline const std::string EDITOR = "Editor";
  // Same text as LAYER_DEFAULT but a separate constant, so changing one leaves the other.
  static inline const std::string DEFAULT = "Default";
  static inline const std::string SOUNDS_ENABLED = "SoundsEnabled";
  static inline const std::string VIBRATION_ENABLED = "VibrationsEnabled";
};
