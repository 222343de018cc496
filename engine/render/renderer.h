#pragma once
// Renderer: the world's drawing subsystem. Each frame (the Render phase) it asks every active drawable
// for its draws, sorts them (opaque by state, then transparent from back to front), merges equal
// mesh/state pairs into instanced batches and, with a window attached, draws them through OpenGL 3.3
// into an off-screen view that is then letterboxed into the window. Without a window it runs in null
// mode: no drawing work at all (particles still simulate, overlays still run), unless asked to batch
// anyway so that the statistics count what would be drawn.

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/world.h"
#include "engine/render/ground_shadow.h"
#include "engine/render/render_queue.h"

namespace Engine {

class Camera;
class Drawable;
class GlBackend;
class Light;
class Texture;
class Window;

struct RenderSettings {
  Color ambientColor{0.48f, 0.5f, 0.56f, 1};
  bool fog = true;
  Color fogColor{0.55f, 0.78f, 0.98f, 1};
  float fogStartDistance = 60;  ///< world units from the camera
  float fogEndDistance = 220;
  /// Cleared to when no camera exists.
  Color skyColor{0.55f, 0.78f, 0.98f, 1};
  /// How much deeper the sky grows from the horizon (the camera's background colour, which the fog
  /// shares) to straight overhead: 0 leaves it flat, 1 takes it to the background colour squared.
  float skyGradient = 0.6f;
  ShadowSettings shadows;
  /// The view's size in null mode, pixels.
  glm::ivec2 headlessViewSize{540, 960};
  /// In null mode, collect and batch each frame anyway, so that the statistics count what a GPU would
  /// draw (tests and benchmarks of the batching); off, a headless run spends nothing on drawing.
  bool batchWithoutGpu = false;
};

struct FrameStats {
  // All 0 in null mode unless RenderSettings::batchWithoutGpu is set.
  int drawCalls = 0;  ///< GL draw calls issued (0 in null mode)
  int batches = 0;    ///< instanced groups; in GL mode one draw call each
  int instances = 0;
  int triangles = 0;
  int shadows = 0;  ///< ground shadows cast; in GL mode one more draw call for all of them
};

/// What an overlay pass gets: the view size and the camera of the frame (null when none).
struct RenderContext {
  glm::ivec2 viewSize{0};
  const CameraView* view = nullptr;
  bool gpu = false;  ///< false in null mode: an overlay must not call GL then
};

class Renderer final : public Subsystem {
 public:
  Renderer();
  ~Renderer() override;

  void Render() override;
  int Order() const override { return 1000; }

  /// Draws through `window`'s GL context from now on (it must be current and outlive this renderer,
  /// or DetachWindow must be called first). False, and still null mode, when the GL setup fails.
  bool AttachWindow(Window& window);
  void DetachWindow();
  bool IsGpu() const { return backend != nullptr; }
  /// Off: drawables are still collected and batched, so that the frame's statistics hold, but nothing
  /// reaches the GPU and the window keeps its last picture (runs that only want a few frames' pictures).
  /// On by default. Without a GPU nothing is collected unless RenderSettings::batchWithoutGpu asks for it.
  void SetGpuDrawing(bool on) { gpuDrawing = on; }
  /// Whether the last Render drew through the GPU, so that ReadPixels shows it.
  bool DrewLastFrame() const { return drewLastFrame; }

  RenderSettings settings;
  const FrameStats& GetStats() const { return stats; }
  /// The view in pixels: the window's portrait area, or `headlessViewSize` in null mode.
  glm::ivec2 GetViewSize() const;

  /// Writes the last drawn frame as a PNG; false (logged) in null mode or when the file cannot be written.
  bool SaveScreenshot(const std::string& pngPath);
  /// Reads the last drawn frame, rows from the top, 4 bytes per pixel; false in null mode.
  bool ReadPixels(std::vector<uint8_t>& rgba, glm::ivec2& size);

  /// Runs `pass` after the 3D scene each frame, lower `order` first; returns an id for removal.
  /// `releaseGpu` runs when the renderer lets go of its GL context (DetachWindow, or destruction while
  /// attached), with the context still current, so that a pass can free the GL objects it made.
  int AddOverlayPass(std::function<void(const RenderContext&)> pass, int order = 0,
                     std::function<void()> releaseGpu = {});
  void RemoveOverlayPass(int id);
  /// The GL texture name of `texture`'s GPU copy, uploaded now if it changed; 0 in null mode. For overlay
  /// passes: the copy is the renderer's own and lives while the texture does.
  uint32_t GetTextureHandle(const Texture& texture);

  /// The enabled camera tagged "MainCamera" that was enabled first, else null.
  Camera* GetMainCamera() const;
  const std::vector<Camera*>& GetCameras() const { return cameras; }

  // Listing by the components themselves.
  void AddDrawable(Drawable* drawable);
  void RemoveDrawable(Drawable* drawable);
  void AddCamera(Camera* camera);
  void RemoveCamera(Camera* camera);
  void AddLight(Light* light);
  void RemoveLight(Light* light);

  struct Batch {
    DrawKey key;
    uint32_t firstInstance = 0;
    uint32_t instanceCount = 0;
  };
  using Instance = DrawInstance;
  /// What the last frame drew (or, in null mode with batchWithoutGpu, would have drawn), batch by batch.
  const std::vector<Batch>& GetBatches() const { return batches; }
  const std::vector<Instance>& GetInstances() const { return instances; }

 private:
  void BuildBatches();
  /// Appends `opaque` (indices of opaque items) to `order`, grouped by key, the keys in key order.
  void GroupOpaque(const std::vector<DrawItem>& items);
  void ProjectShadows(glm::vec3 lightDirection);
  CameraView MakeView(const Camera& camera) const;

  struct Overlay {
    int id;
    int order;
    std::function<void(const RenderContext&)> pass;
    std::function<void()> releaseGpu;
  };
  void ReleaseOverlayGpu();

  std::vector<Drawable*> drawables;
  std::vector<Camera*> cameras;
  std::vector<Light*> lights;
  RenderQueue queue;
  std::vector<uint32_t> order;
  // Reused by GroupOpaque every frame.
  std::vector<uint32_t> opaque, opaqueKey, keyTable, keyFirstItem, keyCount, keyOrder;
  std::vector<Batch> batches;
  std::vector<Instance> instances;
  std::vector<GroundShadow> groundShadows;
  std::vector<Overlay> overlays;
  int nextOverlayId = 1;
  FrameStats stats;
  CameraView lastView;
  bool warnedNoCamera = false;
  Window* window = nullptr;
  std::unique_ptr<GlBackend> backend;
  bool gpuDrawing = true;
  bool drewLastFrame = false;
};

/// Writes `rgba` (rows from the top, 4 bytes per pixel) as a PNG; false (logged) when it cannot.
bool WritePng(const std::string& pngPath, const std::vector<uint8_t>& rgba, glm::ivec2 size);

}  // namespace Engine
