#pragma once
// ILevelEndContact: the level end as the player's contact handling meets it (the hexes that stop the
// gun, the best-score check, the finish line). The level end sits above the gun (level_end/), so it
// provides this when the program starts; in a program without it, those contacts are ignored.

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

class ILevelEndContact {
 public:
  virtual ~ILevelEndContact() = default;

  /// Whether `object` carries a HexObstacle.
  virtual bool IsHexObstacle(Engine::GameObject* object) const = 0;
  /// HighScoreManager.I.HighScoreCheck(): true on a new best score.
  virtual bool HighScoreCheck() = 0;
  /// HighScoreManager.I.SetHighScoreMeasurePoints.
  virtual void SetHighScoreMeasurePoints(Engine::Transform* startPointTr, Engine::Transform* checkTr) = 0;

  /// The provided one, or null.
  static ILevelEndContact* Current() { return current; }
  /// Makes `contact` (which lives as long as the program) the current one; returns true, so that a static
  /// in the providing folder can call it.
  static bool Provide(ILevelEndContact* contact) {
    current = contact;
    return true;
  }

 private:
  static inline ILevelEndContact* current = nullptr;
};
