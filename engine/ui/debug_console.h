#pragma once
// DebugConsole: an overlay window showing every log line since it started, filtered by level, toggled
// with the back-quote key. Started once per world; later starts do nothing.

#include <memory>

#include "engine/core/world.h"
#include "engine/ui/console_buffer.h"
#include "engine/ui/overlay.h"

namespace Engine {

class DebugConsole final : public Subsystem, public OverlayDrawer {
 public:
  DebugConsole();
  ~DebugConsole() override;

  /// Starts the running world's console: it begins collecting log lines. Returns false when it already ran.
  static bool Start(const ConsoleSettings& settings = {});
  bool IsStarted() const { return sink != nullptr; }
  bool IsOpen() const { return open; }
  void SetOpen(bool value) { open = value; }
  /// Null until started.
  ConsoleBuffer* GetBuffer();

  void OnOverlay(OverlayCanvas& canvas) override;

 private:
  class Sink;
  bool Begin(const ConsoleSettings& settings);

  std::shared_ptr<Sink> sink;
  bool open = false;
};

}  // namespace Engine
