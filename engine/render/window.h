#pragma once
// Window: the program's SDL window with its OpenGL 3.3 core context (WebGL 2 in the browser) and its input.
// With `offscreen` set the window is made by SDL's offscreen video driver over Mesa's EGL, so the real
// renderer runs (and takes screenshots) with no display at all.

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/input_event.h"

namespace Engine {

struct WindowSettings {
  std::string title = "Runner Shooter";
  int width = 540;  ///< window size in screen points
  int height = 960;
  /// The view keeps this width / height; the rest of the window is left black.
  float viewAspect = 540.0f / 960.0f;
  bool resizable = true;
  bool highDpi = true;
  bool vsync = true;
  bool offscreen = false;  ///< no display: SDL's offscreen driver (EGL pbuffer)
  int msaaSamples = 4;     ///< anti-aliasing of the 3D view; 0 or 1 turns it off
  std::string iconPath{};  ///< PNG shown as the window's icon; empty or unreadable: the system's
};

class Window {
 public:
  /// Opens the window and makes its GL context current; null (with the reason logged) on failure.
  static std::unique_ptr<Window> Open(const WindowSettings& settings = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Appends the input received since the last call. Returns false once the user asked to close.
  bool PollEvents(std::vector<InputEvent>& events);
  /// Shows the frame the renderer has drawn (swaps buffers).
  void Present();

  /// The window's size in pixels (larger than its size in points on high-DPI screens).
  glm::ivec2 GetDrawableSize() const;
  /// The portrait view inside the drawable: x, y (from the bottom-left), width, height in pixels.
  glm::ivec4 GetViewRect() const;
  const WindowSettings& GetSettings() const { return settings; }
  bool IsOffscreen() const { return settings.offscreen; }

  /// Every raw SDL_Event (as const void*) before it is translated; for overlays with their own input code.
  void SetRawEventListener(std::function<void(const void* sdlEvent)> listener) { rawListener = std::move(listener); }
  /// The SDL_Window* and SDL_GLContext, for overlay libraries that need them.
  void* GetNativeWindow() const { return window; }
  void* GetNativeContext() const { return context; }

 private:
  Window() = default;
  glm::vec2 ToView(float drawableX, float drawableY) const;

  WindowSettings settings;
  void* window = nullptr;
  void* context = nullptr;
  bool closeRequested = false;
  glm::vec2 lastMouse{0.0f};
  std::vector<glm::vec2> lastTouch;
  std::function<void(const void*)> rawListener;
};

}  // namespace Engine
