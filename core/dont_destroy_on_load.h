#pragma once
// Marks its own scene object to survive scene loads. The framework's package has one and the game
// keeps an identical one in the global namespace; both behave the same.

#include "engine/core/component.h"

namespace Corvale::Core {

class DontDestroyOnLoad : public Engine::Component {
 public:
  void Awake() override;
  REFLECTED(DontDestroyOnLoad);
};

}  // namespace Corvale::Core

class DontDestroyOnLoad : public Engine::Component {
 public:
  void Awake() override;
  REFLECTED(DontDestroyOnLoad);
};
