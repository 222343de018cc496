/*
 * Runs one Dear ImGui context through a strict frame cycle: BeginFrame opens a frame and hands out
 * a canvas, drawers call the canvas, EndFrame turns their calls into draw lists, and Submit sends
 * those lists to GL from the renderer's pass. The flags in State record how far the cycle has
 * come, so a call made at the wrong stage does nothing. Once the GL side is released, BeginFrame
 * hands out the hidden canvas and Captures claims no events. ImGui counts y downwards while the
 * canvas labels take y upwards, so positions are flipped on the way in.
 */
#include "engine/ui/imgui_overlay.h"

#include <SDL2/SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cfloat>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "engine/core/log.h"
#include "engine/render/font.h"
#include "engine/render/internal/gl.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/ui/text.h"

namespace Engine {

namespace {

// The view height that overlay sizes are given for; larger views scale them up.
constexpr float REFERENCE_VIEW_HEIGHT = 960.0f;

ImU32 ToImGui(const Color& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

// The signature is the one ImGui's recovery function calls. Messages longer than 255 characters
// are cut off by vsnprintf, not overrun.
void LogRecovery(void*, const char* format, ...) {
  char message[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof(message), format, args);
  va_end(args);
  Log::Warning("overlay: a drawer left ImGui unbalanced: {}", message);
}

}  // namespace

// Canvas holds a reference back to this object, so a State must stay at one address; the overlay
// keeps it on the heap behind a unique_ptr.
struct ImGuiOverlay::State {
  // The canvas drawers get: each call is one ImGui call in the frame between NewFrame and Render.
  class Canvas final : public OverlayCanvas {
   public:
    explicit Canvas(const State& owner) : state(owner) {}
    bool IsVisible() const override { return true; }
    void Label(glm::vec2 screenPosition, std::string_view text, Color color) override {
      ImDrawList* list = ImGui::GetBackgroundDrawList();
      // Flips y: in a view 960 pixels high, a label at y 900 goes 60 pixels below the top.
      const ImVec2 at(screenPosition.x, static_cast<float>(state.viewSize.y) - screenPosition.y);
      const float shadow = std::max(1.0f, std::round(state.scale));
      // A dark copy underneath keeps the label readable over a bright scene.
      list->AddText(ImVec2(at.x + shadow, at.y + shadow), IM_COL32(0, 0, 0, static_cast<int>(color.a * 200)),
                    text.data(), text.data() + text.size());
      list->AddText(at, ToImGui(color), text.data(), text.data() + text.size());
    }
    void Label(glm::vec2 rectMin, glm::vec2 rectSize, std::string_view text, Color color, float fontPixels,
               TextAnchor alignment) override {
      ImFont* font = ImGui::GetFont();
      // A size of zero or less means the overlay's own font size.
      const float size = fontPixels > 0 ? fontPixels : ImGui::GetFontSize();
      const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
      // The rectangle's upper edge, counted from the top: with a view height of 960, rectMin.y 100
      // and height 40 it is 820.
      const float top = static_cast<float>(state.viewSize.y) - (rectMin.y + rectSize.y);
      // The free space is shared out by the alignment factors. The vertical one is inverted
      // because it is measured upwards: 1 puts the text at the upper edge, 0 at the lower. Text
      // larger than the rectangle makes the space negative and sticks out.
      const ImVec2 at(rectMin.x + (rectSize.x - extent.x) * HorizontalAlign(alignment),
                      top + (rectSize.y - extent.y) * (1.0f - VerticalAlign(alignment)));
      ImDrawList* list = ImGui::GetBackgroundDrawList();
      const float shadow = std::max(1.0f, std::round(size / 16));
      list->AddText(font, size, ImVec2(at.x + shadow, at.y + shadow),
                    IM_COL32(0, 0, 0, static_cast<int>(color.a * 200)), text.data(), text.data() + text.size());
      list->AddText(font, size, at, ToImGui(color), text.data(), text.data() + text.size());
    }
    bool BeginWindow(const char* title, bool* open, glm::vec2 initialSize) override {
      const float s = state.scale;
      const float margin = 8 * s;
      // The view less a margin on both sides, kept at 1 or more so that a tiny view never gives a
      // zero or negative size, which ImGui would read differently.
      const ImVec2 room(std::max(1.0f, static_cast<float>(state.viewSize.x) - 2 * margin),
                        std::max(1.0f, static_cast<float>(state.viewSize.y) - 2 * margin));
      const ImVec2 place = nextPlace ? ImVec2(nextPlace->x * s, nextPlace->y * s) : ImVec2(margin, margin);
      // A requested place serves one window only. It is dropped even when ImGui ignores it because
      // the window already has a position.
      nextPlace.reset();
      ImGui::SetNextWindowPos(place, ImGuiCond_FirstUseEver);
      ImGui::SetNextWindowSize(ImVec2(std::min(initialSize.x * s, room.x), std::min(initialSize.y * s, room.y)),
                               ImGuiCond_FirstUseEver);
      // False means the window is collapsed or clipped; ImGui still needs the matching EndWindow
      // then.
      return ImGui::Begin(title, open);
    }
    void EndWindow() override { ImGui::End(); }
    void PlaceNextWindow(glm::vec2 topLeft) override { nextPlace = topLeft; }
    void TextLine(std::string_view text, Color color) override {
      ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(color.r, color.g, color.b, color.a));
      // Unformatted: a log line is text, never a format string.
      ImGui::TextUnformatted(text.data(), text.data() + text.size());
      ImGui::PopStyleColor();
    }
    bool Button(const char* label) override { return ImGui::Button(label); }
    bool Checkbox(const char* label, bool* value) override { return ImGui::Checkbox(label, value); }
    void Graph(const char* label, const float* values, int count, int first, float maxValue, glm::vec2 size) override {
      // `first` is the index of the oldest value, so a ring buffer can be passed without being
      // reordered. The graph's lower bound is fixed at 0.
      ImGui::PlotLines(label, values, count, first, nullptr, 0.0f, maxValue,
                       ImVec2(size.x * state.scale, size.y * state.scale));
    }
    void SameLine() override { ImGui::SameLine(); }
    void Separator() override { ImGui::Separator(); }
    bool BeginScrollRegion(const char* id, bool stickToBottom) override {
      assert(depth < sticky.size() && "scroll regions nested too deep");
      // The flag waits on this stack until the matching EndScrollRegion, since the scroll position
      // can be judged only after the content is in.
      sticky[depth++] = stickToBottom;
      return ImGui::BeginChild(id, ImVec2(0, 0), false, ImGuiWindowFlags_HorizontalScrollbar);
    }
    void EndScrollRegion() override {
      assert(depth > 0 && "EndScrollRegion without BeginScrollRegion");
      // Following new lines only while the reader is at the bottom: scrolling up to read stops it.
      if (sticky[--depth] && ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
      // Must come after the scrolling above, which acts on the current child window, and is needed
      // whatever BeginChild returned.
      ImGui::EndChild();
    }

   private:
    const State& state;
    std::optional<glm::vec2> nextPlace;
    std::array<bool, 8> sticky{};
    size_t depth = 0;
  };

  State(Window& w, Renderer& r, Overlay& o) : window(w), renderer(r), overlay(o), canvas(*this) {}

  Window& window;
  Renderer& renderer;
  Overlay& overlay;
  ImGuiContext* context = nullptr;
  bool platformReady = false;
  bool gpuReady = false;   ///< the GL side runs (not yet released)
  bool frameOpen = false;  ///< NewFrame done, Render not yet
  bool drawReady = false;  ///< Render done, draw lists not yet submitted
  float scale = 1.0f;
  glm::ivec2 viewSize{1};
  // Zero means nothing was hooked up, which the destructor uses to decide what to undo.
  int passId = 0;
  Canvas canvas;
  OverlayCanvas hidden;  ///< handed out while ImGui cannot draw

  // ImGui works on one global current context, so each entry point that touches it selects this
  // one first.
  void MakeCurrent() const { ImGui::SetCurrentContext(context); }

  /// SDL's backend measured the whole window in points; ImGui draws into the view, in its pixels.
  void FitToView() {
    ImGuiIO& io = ImGui::GetIO();
    const glm::ivec4 view = window.GetViewRect();
    const glm::ivec2 drawable = window.GetDrawableSize();
    // Window points to drawable pixels: a window 400 points wide with an 800 pixel drawable gives
    // 2. Both factors must be taken before DisplaySize is overwritten below. A size of zero, as a
    // minimised window may report, falls back to 1.
    const float pointsToPixelsX = io.DisplaySize.x > 0 ? static_cast<float>(drawable.x) / io.DisplaySize.x : 1.0f;
    const float pointsToPixelsY = io.DisplaySize.y > 0 ? static_cast<float>(drawable.y) / io.DisplaySize.y : 1.0f;
    viewSize = {view.z, view.w};
    io.DisplaySize = ImVec2(static_cast<float>(view.z), static_cast<float>(view.w));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    // ImGui uses -FLT_MAX for a mouse that is nowhere; scaling it would turn it into an ordinary
    // position.
    if (io.MousePos.x != -FLT_MAX && io.MousePos.y != -FLT_MAX) {
      // The view rectangle counts y from the drawable's bottom; ImGui counts it from the top.
      const float viewTop = static_cast<float>(drawable.y - view.y - view.w);
      // With a factor of 2 and a view starting at x 100, a mouse at point 250 lands on view pixel
      // 400.
      io.MousePos = ImVec2(io.MousePos.x * pointsToPixelsX - static_cast<float>(view.x),
                           io.MousePos.y * pointsToPixelsY - viewTop);
    }
  }
};

std::unique_ptr<ImGuiOverlay> ImGuiOverlay::Create(Window& window, Renderer& renderer, Overlay& overlay) {
  if (!window.GetNativeWindow() || !window.GetNativeContext()) return nullptr;
  IMGUI_CHECKVERSION();
  auto state = std::make_unique<State>(window, renderer, overlay);
  state->context = ImGui::CreateContext();
  state->MakeCurrent();
  ImGuiIO& io = ImGui::GetIO();
  // Nothing is written beside the program: window placement starts fresh each run.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;

  const glm::ivec4 view = window.GetViewRect();
  state->viewSize = {view.z, view.w};
  // Chosen once at start, since the font is loaded at this size: a view 1440 high gives 1.5 and a
  // 24 pixel font, while one 480 high is held at 0.75. Later view changes update viewSize but not
  // the scale.
  state->scale = std::max(0.75f, static_cast<float>(view.w) / REFERENCE_VIEW_HEIGHT);
  std::error_code error;
  const std::string fontPath = Font::DefaultPath(false);
  // The overload with an error code reports a failed lookup as false instead of throwing.
  if (std::filesystem::exists(fontPath, error)) {
    io.Fonts->AddFontFromFileTTF(fontPath.c_str(), std::round(16.0f * state->scale));
  } else {
    ImFontConfig config;
    config.SizePixels = std::round(13.0f * state->scale);
    io.Fonts->AddFontDefault(&config);
  }
  ImGui::StyleColorsDark();
  ImGui::GetStyle().ScaleAllSizes(state->scale);

  state->platformReady =
      ImGui_ImplSDL2_InitForOpenGL(static_cast<SDL_Window*>(window.GetNativeWindow()), window.GetNativeContext());
  state->gpuReady = state->platformReady && ImGui_ImplOpenGL3_Init(RS_GLES ? "#version 300 es" : "#version 330 core");
  // The object is built even after a failed start, so that returning null below runs the
  // destructor on whatever was set up.
  std::unique_ptr<ImGuiOverlay> result(new ImGuiOverlay(std::move(state)));
  if (!result->state->gpuReady) {
    Log::Error("overlay: Dear ImGui could not start on the window; the developer overlay is not shown");
    return nullptr;
  }
  return result;
}

// The callbacks registered here capture raw pointers to this object and its state, so the
// destructor has to remove them before either goes away.
ImGuiOverlay::ImGuiOverlay(std::unique_ptr<State> initial) : state(std::move(initial)) {
  if (!state->gpuReady) return;  // Create gives up on this one; the destructor ends what did start
  State* s = state.get();
  s->window.SetRawEventListener([s](const void* event) {
    s->MakeCurrent();
    ImGui_ImplSDL2_ProcessEvent(static_cast<const SDL_Event*>(event));
  });
  // The renderer gets two callbacks: one draws the pass, the other gives up the GL side.
  s->passId = s->renderer.AddOverlayPass([this](const RenderContext& context) { Submit(context.gpu); }, PASS_ORDER,
                                         [this] { ReleaseGpu(); });
  s->overlay.SetBackend(this);
}

// Takes things down in reverse: first the hooks, so no callback arrives half-way, then an open
// frame, the GL side, the platform side and last the context they all live in.
ImGuiOverlay::~ImGuiOverlay() {
  State& s = *state;
  if (s.passId) {
    s.window.SetRawEventListener({});
    s.renderer.RemoveOverlayPass(s.passId);
    // Another backend may have taken this one's place; that one is left alone.
    if (s.overlay.GetBackend() == this) s.overlay.SetBackend(nullptr);
  }
  s.MakeCurrent();
  if (s.frameOpen) {
    ImGui::ErrorCheckEndFrameRecover(LogRecovery);
    ImGui::EndFrame();
  }
  ReleaseGpu();
  if (s.platformReady) ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(s.context);
}

// Can run from the renderer's callback and again from the destructor; gpuReady makes the second
// call do nothing. Pending draw lists are dropped, as nothing can draw them any more.
void ImGuiOverlay::ReleaseGpu() {
  if (!state->gpuReady) return;
  state->MakeCurrent();
  ImGui_ImplOpenGL3_Shutdown();
  state->gpuReady = false;
  state->drawReady = false;
}

OverlayCanvas& ImGuiOverlay::BeginFrame() {
  State& s = *state;
  if (!s.gpuReady) return s.hidden;
  s.MakeCurrent();
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // Has to sit between the two calls around it: the SDL backend writes the whole window's size
  // into the IO, and ImGui::NewFrame reads it.
  s.FitToView();
  ImGui::NewFrame();
  s.frameOpen = true;
  return s.canvas;
}

void ImGuiOverlay::EndFrame() {
  State& s = *state;
  // Also the way out when BeginFrame returned the hidden canvas and opened no frame.
  if (!s.frameOpen) return;
  s.MakeCurrent();
  // A drawer that threw between BeginWindow and EndWindow must not bring the program down.
  ImGui::ErrorCheckEndFrameRecover(LogRecovery);
  ImGui::Render();
  s.frameOpen = false;
  s.drawReady = true;
}

void ImGuiOverlay::Submit(bool gpu) {
  State& s = *state;
  // If the GL side was released while a frame was open, EndFrame still sets drawReady, and
  // gpuReady stops the drawing here.
  if (!gpu || !s.gpuReady || !s.drawReady) return;
  // Each finished frame is submitted once; a further pass without a new EndFrame draws nothing.
  s.drawReady = false;
  s.MakeCurrent();
  if (ImDrawData* data = ImGui::GetDrawData()) ImGui_ImplOpenGL3_RenderDrawData(data);
}

bool ImGuiOverlay::Captures(const InputEvent& event) const {
  if (!state->gpuReady) return false;
  state->MakeCurrent();
  // ImGui works these flags out in NewFrame, so the answer reflects the latest frame begun, not
  // the event being asked about.
  const ImGuiIO& io = ImGui::GetIO();
  switch (event.type) {
    case InputEventType::PointerDown:
    case InputEventType::PointerMove:
      // ImGui hears only the mouse (touches are the game's).
      return event.pointerKind == PointerKind::Mouse && io.WantCaptureMouse;
    case InputEventType::KeyDown:
      return io.WantCaptureKeyboard;
    case InputEventType::TextInput:
      return io.WantTextInput;
    case InputEventType::PointerUp:
    case InputEventType::KeyUp:
    case InputEventType::FocusLost:
      return false;
  }
  return false;
}

}  // namespace Engine
