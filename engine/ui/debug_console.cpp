#include "engine/ui/debug_console.h"

#include "engine/ui/input.h"

namespace Engine {

// The sink owns the buffer, so a line logged while the world is being torn down still has somewhere to go.
class DebugConsole::Sink final : public LogSink {
 public:
  explicit Sink(const ConsoleSettings& settings) : buffer(settings) {}
  void Write(const LogEntry& entry) override { buffer.Add(entry); }
  ConsoleBuffer buffer;
};

namespace {

Color LevelColor(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return {0.85f, 0.85f, 0.85f, 1};
    case LogLevel::Warning:
      return {1.0f, 0.8f, 0.3f, 1};
    case LogLevel::Error:
      return {1.0f, 0.4f, 0.4f, 1};
  }
  return Color::White();
}

}  // namespace

DebugConsole::DebugConsole() = default;

DebugConsole::~DebugConsole() {
  // The overlay is a subsystem of the same world and goes with it; no frame runs while they are torn down.
  if (sink) Log::RemoveSink(sink.get());
}

bool DebugConsole::Start(const ConsoleSettings& settings) {
  return World::Current().GetSubsystem<DebugConsole>().Begin(settings);
}

bool DebugConsole::Begin(const ConsoleSettings& settings) {
  if (sink) return false;
  sink = std::make_shared<Sink>(settings);
  Log::AddSink(sink);
  Overlay::Current().Add(this);
  Log::Info("Debug console started; toggle it with the ` key");
  return true;
}

ConsoleBuffer* DebugConsole::GetBuffer() { return sink ? &sink->buffer : nullptr; }

void DebugConsole::OnOverlay(OverlayCanvas& canvas) {
  if (Input::GetKeyDown(KeyCode::BACK_QUOTE)) open = !open;
  if (!open || !canvas.IsVisible()) return;
  ConsoleBuffer& buffer = sink->buffer;
  if (canvas.BeginWindow("Console", &open, {520, 360})) {
    static constexpr LogLevel LEVELS[] = {LogLevel::Info, LogLevel::Warning, LogLevel::Error};
    static constexpr const char* LABELS[] = {"Info", "Warnings", "Errors"};
    for (int i = 0; i < 3; ++i) {
      bool visible = buffer.IsLevelVisible(LEVELS[i]);
      if (canvas.Checkbox(LABELS[i], &visible)) buffer.SetLevelVisible(LEVELS[i], visible);
      canvas.SameLine();
    }
    if (canvas.Button("Clear")) buffer.Clear();
    canvas.Separator();
    if (canvas.BeginScrollRegion("lines", true))
      buffer.ForEachVisible([&](const LogEntry& entry) { canvas.TextLine(entry.message, LevelColor(entry.level)); });
    canvas.EndScrollRegion();
  }
  canvas.EndWindow();
}

}  // namespace Engine
