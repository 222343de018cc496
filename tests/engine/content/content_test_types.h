#pragma once
// Small component, struct and asset types that the content suites read files into.

#include <string>
#include <vector>

#include "engine/content/content.h"
#include "engine/core/wired_event.h"
#include "engine/core/world.h"

namespace ContentTests {

enum class CtMode { Idle, Run, Jump };

struct CtPrice {
  int price = 0;
  float amount = 0;
  REFLECTED(CtPrice);
};

class CtGunData : public Engine::Asset {
 public:
  int level = 0;
  float distance = 1;
  Engine::Ref<Engine::GameObject> barrel;
  Engine::Ref<CtGunData> next;
  std::vector<CtPrice> prices;
  REFLECTED(CtGunData);
};

class CtOtherData : public Engine::Asset {
 public:
  int value = 0;
  REFLECTED(CtOtherData);
};

class CtBarrel : public Engine::Component {
 public:
  int power = 0;
  Engine::Color color;
  Engine::Ref<CtGunData> data;
  REFLECTED(CtBarrel);
};

class CtCounter : public Engine::Component {
 public:
  int total = 0;
  int hits = 0;
  std::string lastName;
  void Add(int amount) { total += amount; }
  void Hit() { ++hits; }
  void Name(std::string text) { lastName = std::move(text); }
  /// Adds the barrel's power; a call whose argument did not arrive counts as -1000.
  void AddPowerOf(CtBarrel* barrel) { total += barrel ? barrel->power : -1000; }
  REFLECTED(CtCounter);
};

class CtGun : public Engine::Component {
 public:
  float rate = 1;
  bool flag = false;
  std::string label = "gun";
  CtMode mode = CtMode::Idle;
  glm::vec3 offset{0};
  glm::quat turn{1, 0, 0, 0};
  Engine::Color tint;
  std::vector<CtPrice> prices;
  std::vector<std::vector<int>> grid;
  std::vector<Engine::Ref<CtBarrel>> barrels;
  Engine::Ref<Engine::GameObject> other;
  Engine::Ref<Engine::Transform> holder;
  Engine::Ref<CtGunData> data;
  Engine::WiredEvent<> onFire;
  Engine::WiredEvent<int> onScore;

  /// The first barrel's power as Awake saw it: overrides must be in place by then.
  int powerAtAwake = -1;
  void Awake() override {
    if (!barrels.empty() && barrels[0]) powerAtAwake = barrels[0]->power;
  }
  REFLECTED(CtGun);
};

}  // namespace ContentTests
