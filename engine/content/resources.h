#pragma once
// Assets loaded by name: any asset under assets/resources/, named by its path there without the
// extension ("CorvaleConfig" is resources/CorvaleConfig.json, "ui/Coin" is resources/ui/Coin.png).

#include <string_view>

#include "engine/content/content.h"

namespace Engine {

class Resources {
 public:
  static constexpr std::string_view FOLDER = "resources";

  /// The named asset from the running world's content; null (with a warning) when none has that name.
  static Asset* Load(std::string_view name);
  /// Null also when the asset is of another type.
  template <class T>
  static T* Load(std::string_view name) {
    return static_cast<T*>(LoadAs(name, TypeOf<T>()));
  }

 private:
  static Asset* LoadAs(std::string_view name, const TypeInfo& type);
};

}  // namespace Engine
