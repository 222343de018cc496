#pragma once
// LiveReload: while the game runs, a content file a designer saves is checked, and the game restarts on
// the new content when the whole of it checks clean. Problems stay on screen in a panel until a later
// save fixes them; meanwhile the game keeps running on the last good content.

#include <functional>
#include <string>
#include <vector>

#include "engine/content/content_watcher.h"
#include "engine/ui/overlay.h"

namespace Engine {

class Content;

class LiveReload final : public OverlayDrawer {
 public:
  static constexpr double POLL_SECONDS = 0.2;

  /// `gameChecks` are the game's own content checks (GameHooks::checkContent), run with the engine's.
  LiveReload(std::string assetsDir, std::function<void(Content&)> gameChecks);

  /// Looks for saved files at most every POLL_SECONDS of `realSeconds` (any steady clock). Once a poll
  /// finds nothing new after a change (an editor may write a file in several steps), checks the content:
  /// true when it is clean and the game should restart on it.
  bool Poll(double realSeconds);
  /// What the last check found; empty when it was clean.
  const std::vector<std::string>& Problems() const { return problems; }

  void OnOverlay(OverlayCanvas& canvas) override;

 private:
  std::string assetsDir;
  std::function<void(Content&)> gameChecks;
  ContentWatcher watcher;
  double nextPoll = 0;
  std::vector<std::string> changed;  ///< saved since the last check
  std::vector<std::string> problems;
};

}  // namespace Engine
