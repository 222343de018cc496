/*
 * Opens an SDL window with an OpenGL context and turns SDL's events into InputEvents. Open works
 * in SDL's required order (hints, video, context attributes, window, context) and stores each
 * handle in the Window as it is made, so an early return lets the destructor undo what exists.
 * Pointer positions pass from window points or touch fractions to drawable pixels, and then
 * through ToView into the view rectangle that GetViewRect centers in the drawable. PollEvents
 * keeps the last mouse and touch positions between calls to work out deltas.
 */
#include "engine/render/window.h"

#include <SDL2/SDL.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/log.h"
#include "engine/render/internal/gl.h"

namespace Engine {

// PollEvents copies SDL's key symbols into keyCode without a table, so the KeyCode values must
// equal SDL's; these samples stop the build if they drift apart.
static_assert(KeyCode::RIGHT == SDLK_RIGHT && KeyCode::F1 == SDLK_F1 && KeyCode::LEFT_SHIFT == SDLK_LSHIFT &&
              KeyCode::ESCAPE == SDLK_ESCAPE && KeyCode::DELETE == SDLK_DELETE);

namespace {

SDL_Window* AsSdl(void* window) { return static_cast<SDL_Window*>(window); }

// Mouse buttons get negative ids so that they cannot collide with touches, whose ids are indices
// from 0 up. Buttons other than right and middle share -1 with the left one.
int MouseId(uint8_t button) {
  switch (button) {
    case SDL_BUTTON_RIGHT:
      return -2;
    case SDL_BUTTON_MIDDLE:
      return -3;
    default:
      return -1;
  }
}

void SetIcon(SDL_Window* window, const std::string& path) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    Log::Warning("{}: the window icon could not be read ({})", path, stbi_failure_reason());
    return;
  }
  // The surface borrows the pixel memory instead of copying it, so the pixels may be freed only
  // after the surface is gone. Rows are w * 4 bytes apart.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface) {
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
  }
  stbi_image_free(pixels);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowSettings& settings) {
  if (settings.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // Touches are reported as touches; SDL's mouse copies of them would arrive twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // A failure here returns before a Window exists, so the destructor's SDL_QuitSubSystem runs only
  // after a successful start.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error("window: video could not start: {}", SDL_GetError());
    return nullptr;
  }
  // SDL reads these attributes when the window and context are created; set later, they would have
  // no effect on them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
#if RS_GLES
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

  Uint32 flags = SDL_WINDOW_OPENGL;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (settings.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.offscreen) flags |= SDL_WINDOW_HIDDEN;

  std::unique_ptr<Window> result(new Window());
  result->settings = settings;
  // Sizes below 1 are raised to 1.
  SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        std::max(1, settings.width), std::max(1, settings.height), flags);
  if (!window) {
    Log::Error("window: could not be made ({} driver): {}", settings.offscreen ? "offscreen" : "default",
               SDL_GetError());
    return nullptr;  // the destructor releases the video subsystem
  }
  result->window = window;
  if (!settings.iconPath.empty()) SetIcon(window, settings.iconPath);
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    Log::Error("window: no {} context: {}", RS_GLES ? "WebGL 2" : "OpenGL 3.3 core", SDL_GetError());
    return nullptr;  // the destructor closes the window
  }
  result->context = context;
  SDL_GL_MakeCurrent(window, context);
#if !RS_GLES  // a WebGL 2 context is OpenGL ES 3.0 by definition
  // epoxy packs the version as major * 10 + minor, so 3.3 is 33, and 21 would be logged as 2.1. It
  // queries the current context, hence the SDL_GL_MakeCurrent before it.
  if (epoxy_gl_version() < 33) {
    Log::Error("window: OpenGL 3.3 is needed, the driver offers {}.{}", epoxy_gl_version() / 10,
               epoxy_gl_version() % 10);
    return nullptr;
  }
#endif
  if (!settings.offscreen) SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
  Log::Info("window: {} x {} ({}), {}", settings.width, settings.height,
            settings.offscreen ? "offscreen" : SDL_GetCurrentVideoDriver(),
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return result;
}

// Runs for half-opened windows too, so each handle is checked. The context goes before the window
// it was made for, and the video subsystem last.
Window::~Window() {
  if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
  if (window) SDL_DestroyWindow(AsSdl(window));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::GetDrawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(AsSdl(window), &w, &h);
  return {w, h};
}

// Cuts the larger side to fit the aspect and centers the result. At 0.5625, a 1920 x 1080 drawable
// gives a width of 607.5, rounded to 608, and the rectangle {656, 0, 608, 1080}; a 540 x 1200 one
// gives {0, 120, 540, 960}. An empty drawable gives a 1 x 1 rectangle, so no caller divides by
// zero, and an aspect of 0 or less counts as 1.
glm::ivec4 Window::GetViewRect() const {
  const glm::ivec2 size = GetDrawableSize();
  if (size.x <= 0 || size.y <= 0) return {0, 0, 1, 1};
  const float aspect = settings.viewAspect > 0 ? settings.viewAspect : 1.0f;
  int w = size.x, h = size.y;
  if (static_cast<float>(w) / static_cast<float>(h) > aspect)
    w = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * aspect)));
  else
    h = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) / aspect)));
  return {(size.x - w) / 2, (size.y - h) / 2, w, h};
}

// In a 540 x 1200 drawable whose view starts at y 120, the point (0, 120) becomes (0, 1200 - 120 -
// 120) = (0, 960), the view's top left. Points over the black bars are not clamped and fall
// outside the view's range.
glm::vec2 Window::ToView(float drawableX, float drawableY) const {
  const glm::ivec2 size = GetDrawableSize();
  const glm::ivec4 view = GetViewRect();
  // SDL counts y down from the top; the view counts it up from its bottom edge.
  return {drawableX - static_cast<float>(view.x), static_cast<float>(size.y) - drawableY - static_cast<float>(view.y)};
}

bool Window::PollEvents(std::vector<InputEvent>& events) {
  int windowW = 1, windowH = 1;
  SDL_GetWindowSize(AsSdl(window), &windowW, &windowH);
  const glm::ivec2 drawable = GetDrawableSize();
  // SDL gives mouse positions in window points: 540 points over 1080 pixels make a scale of 2.
  // Touches come as fractions of the window and are multiplied by the drawable size instead.
  const float pointScaleX = static_cast<float>(drawable.x) / static_cast<float>(std::max(1, windowW));
  const float pointScaleY = static_cast<float>(drawable.y) / static_cast<float>(std::max(1, windowH));

  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // Called ahead of the filtering, so the listener also sees events that are dropped below.
    if (rawListener) rawListener(&e);
    InputEvent out;
    switch (e.type) {
      case SDL_QUIT:
        // Stays set for the life of the window; the rest of the queue is still drained, and each
        // later call returns false too.
        closeRequested = true;
        continue;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) continue;
        out.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEventType::PointerDown : InputEventType::PointerUp;
        out.pointerId = MouseId(e.button.button);
        out.position =
            ToView(static_cast<float>(e.button.x) * pointScaleX, static_cast<float>(e.button.y) * pointScaleY);
        out.delta = out.position - lastMouse;
        out.pressed = e.type == SDL_MOUSEBUTTONDOWN;
        lastMouse = out.position;
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) continue;
        out.type = InputEventType::PointerMove;
        out.position =
            ToView(static_cast<float>(e.motion.x) * pointScaleX, static_cast<float>(e.motion.y) * pointScaleY);
        out.delta = out.position - lastMouse;
        // Only the left button counts as pressed during a move.
        out.pressed = (e.motion.state & SDL_BUTTON_LMASK) != 0;
        lastMouse = out.position;
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        out.pointerKind = PointerKind::Touch;
        out.type = e.type == SDL_FINGERDOWN ? InputEventType::PointerDown
                   : e.type == SDL_FINGERUP ? InputEventType::PointerUp
                                            : InputEventType::PointerMove;
        // Finger ids are arbitrary numbers; the index among current touches is what pointer code wants.
        int index = 0;
        const int fingers = SDL_GetNumTouchFingers(e.tfinger.touchId);
        for (int i = 0; i < fingers; ++i) {
          const SDL_Finger* finger = SDL_GetTouchFinger(e.tfinger.touchId, i);
          if (finger && finger->id == e.tfinger.fingerId) index = i;
        }
        out.pointerId = index;
        out.position =
            ToView(e.tfinger.x * static_cast<float>(drawable.x), e.tfinger.y * static_cast<float>(drawable.y));
        // A new slot starts at the current position, so its first delta is zero instead of a jump
        // from the origin.
        if (static_cast<int>(lastTouch.size()) <= index) lastTouch.resize(static_cast<size_t>(index) + 1, out.position);
        // Slots are reused by later touches, so a finger going down must not measure from where an
        // earlier one ended.
        out.delta = out.type == InputEventType::PointerDown ? glm::vec2(0.0f)
                                                            : out.position - lastTouch[static_cast<size_t>(index)];
        lastTouch[static_cast<size_t>(index)] = out.position;
        out.pressed = e.type != SDL_FINGERUP;
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        out.type = e.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
        out.keyCode = e.key.keysym.sym;
        out.repeat = e.key.repeat != 0;
        out.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
        out.ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
        out.alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        break;
      case SDL_WINDOWEVENT:
        // These three all become FocusLost; other window events are dropped.
        if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST && e.window.event != SDL_WINDOWEVENT_HIDDEN &&
            e.window.event != SDL_WINDOWEVENT_MINIMIZED)
          continue;
        out.type = InputEventType::FocusLost;
        break;
      case SDL_TEXTINPUT:
        out.type = InputEventType::TextInput;
        // Cuts text too long for the buffer and ends it with a null; the "%s" keeps typed percent
        // signs from being read as formats.
        std::snprintf(out.text, sizeof(out.text), "%s", e.text.text);
        break;
      default:
        continue;
    }
    events.push_back(out);
  }
  return !closeRequested;
}

void Window::Present() { SDL_GL_SwapWindow(AsSdl(window)); }

}  // namespace Engine
