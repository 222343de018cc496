#pragma once
// VisibilityOptions: the panel types to show and the panel types to hide in one visibility change.

#include <algorithm>
#include <vector>

#include "engine/core/type_builder.h"

namespace Corvale::UIViewManager {

using ViewTypes = std::vector<const Engine::TypeInfo*>;

/// The registered types of the panels T..., for VisibilityOptions.
template <class... T>
ViewTypes Types() {
  return {&Engine::TypeOf<T>()...};
}

class VisibilityOptions {
 public:
  /// A fresh instance with two empty lists.
  static VisibilityOptions New() { return {}; }

  VisibilityOptions& Show(ViewTypes types) {
    viewsToShow = std::move(types);
    return *this;
  }
  VisibilityOptions& Hide(ViewTypes types) {
    viewsToHide = std::move(types);
    return *this;
  }
  bool ViewsToShowContains(const Engine::TypeInfo& type) const { return Contains(viewsToShow, type); }
  bool ViewsToHideContains(const Engine::TypeInfo& type) const { return Contains(viewsToHide, type); }

 private:
  ViewTypes viewsToShow;
  ViewTypes viewsToHide;

  static bool Contains(const ViewTypes& types, const Engine::TypeInfo& type) {
    return std::find(types.begin(), types.end(), &type) != types.end();
  }
};

}  // namespace Corvale::UIViewManager
