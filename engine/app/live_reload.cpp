/*
 * Turns file saves into a decision to restart. Poll gathers changed names until a poll brings no
 * new ones, then checks the whole content and returns true only if no problem was found. OnOverlay
 * draws the problems of the last check, so a clean one also removes the panel.
 */
#include "engine/app/live_reload.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

#include "engine/content/content_checker.h"
#include "engine/core/log.h"

namespace Engine {

// The watcher takes the member because `dir` is already moved from, so assetsDir must stay
// declared before watcher.
LiveReload::LiveReload(std::string dir, std::function<void(Content&)> checks)
    : assetsDir(std::move(dir)), gameChecks(std::move(checks)), watcher(assetsDir) {}

bool LiveReload::Poll(double realSeconds) {
  if (realSeconds < nextPoll) return false;
  nextPoll = realSeconds + POLL_SECONDS;
  const std::vector<std::string> now = watcher.Changes();
  for (const std::string& file : now)
    if (std::find(changed.begin(), changed.end(), file) == changed.end()) changed.push_back(file);
  // A file seen at 1.0 s is checked at 1.2 s if that poll is quiet; another save seen then puts
  // the check off.
  if (!now.empty() || changed.empty()) return false;

  Log::Info("live reload: {} changed; checking the content", fmt::join(changed, ", "));
  changed.clear();
  problems = FindContentProblems(assetsDir, gameChecks).problems;
  if (problems.empty()) return true;
  Log::Warning("live reload: {} content problem(s); the game keeps running on the last good content", problems.size());
  return false;
}

void LiveReload::OnOverlay(OverlayCanvas& canvas) {
  if (problems.empty()) return;
  const std::string title =
      fmt::format("Content problems ({}): the game runs on the last good content###live-reload", problems.size());
  if (canvas.BeginWindow(title.c_str(), nullptr, {520, 300})) {
    if (canvas.BeginScrollRegion("problems", false)) {
      for (const std::string& problem : problems) canvas.TextLine(problem, Color{1.0f, 0.55f, 0.45f, 1.0f});
    }
    canvas.EndScrollRegion();
  }
  canvas.EndWindow();
}

}  // namespace Engine
