/*
 * Turns the listed drawables, cameras and lights into one picture per frame. Render picks a
 * camera, has the drawables fill the queue, and BuildBatches reduces the queue to an index list in
 * drawing order, from which it cuts runs of equal keys into batches over one flat instance array.
 * The batches, instances and projected shadows go to the GL backend, then the overlay passes run,
 * and after them the frame is ended. Backend and window are set and cleared together, so a
 * non-null backend also vouches for the window.
 */
#include "engine/render/renderer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <glm/geometric.hpp>
#include <tuple>
#include <utility>

#include "engine/core/frame_profile.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/drawable.h"
#include "engine/render/internal/gl_backend_internal.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/window.h"

namespace Engine {

namespace {

[[maybe_unused]] const bool PROFILED = FrameProfiler::SetPhase(typeid(Renderer), FramePhase::Render);

template <class T>
void Unlist(std::vector<T*>& list, T* item) {
  // Order matters for cameras and lights (the first enabled wins), so no swap-removal.
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

// Orders by the same fields that == compares, so equal keys end up side by side once sorted. Flags
// come first, which keeps draws of one state together; mesh and texture compare by address, so
// their order may differ from run to run.
bool KeyLess(const DrawKey& a, const DrawKey& b) {
  return std::tie(a.flags, a.mesh, a.subMesh, a.texture, a.uvTransform.x, a.uvTransform.y, a.uvTransform.z,
                  a.uvTransform.w) < std::tie(b.flags, b.mesh, b.subMesh, b.texture, b.uvTransform.x, b.uvTransform.y,
                                              b.uvTransform.z, b.uvTransform.w);
}

/// Agrees with DrawKey's ==: equal keys hash alike (-0 and +0 among them).
uint64_t HashKey(const DrawKey& key) {
  uint64_t hash = 0xcbf29ce484222325ull;
  const auto mix = [&hash](uint64_t value) { hash = (hash ^ value) * 0x100000001b3ull; };
  // memcpy, not std::bit_cast: the browser build's standard library has no bit_cast.
  const auto bits = [](float value) {
    // Adding +0 turns -0 into +0 and leaves other numbers alone; without it two keys that == calls
    // equal would have different bits and could start at different slots.
    value += 0.0f;
    uint32_t out;
    std::memcpy(&out, &value, sizeof out);
    return out;
  };
  mix(reinterpret_cast<uintptr_t>(key.mesh));
  mix(reinterpret_cast<uintptr_t>(key.texture));
  mix((static_cast<uint64_t>(key.subMesh) << 8) | key.flags);
  mix((static_cast<uint64_t>(bits(key.uvTransform.x)) << 32) | bits(key.uvTransform.y));
  mix((static_cast<uint64_t>(bits(key.uvTransform.z)) << 32) | bits(key.uvTransform.w));
  // The table index takes only the low bits, so the high ones are folded down into them.
  return hash ^ (hash >> 29);
}

glm::vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

}  // namespace

Renderer::Renderer() = default;

// The callbacks need the GL context, so they run before the backend member is destroyed. After
// DetachWindow the backend is null and they are not run a second time.
Renderer::~Renderer() {
  if (backend) ReleaseOverlayGpu();
}

// The new backend stays local until Init succeeds, so a failed setup leaves backend and window as
// they were.
bool Renderer::AttachWindow(Window& target) {
  auto gl = std::make_unique<GlBackend>();
  if (!gl->Init()) {
    Log::Error("renderer: OpenGL setup failed; drawing nothing (null mode)");
    return false;
  }
  backend = std::move(gl);
  window = &target;
  return true;
}

void Renderer::DetachWindow() {
  if (backend) ReleaseOverlayGpu();
  backend.reset();
  window = nullptr;
}

glm::ivec2 Renderer::GetViewSize() const {
  if (window) {
    const glm::ivec4 rect = window->GetViewRect();
    return {rect.z, rect.w};
  }
  // At least 1 by 1, since MakeView divides the width by the height.
  return glm::max(settings.headlessViewSize, glm::ivec2(1));
}

// A second listing is ignored; otherwise the drawable would be collected twice a frame and one
// RemoveDrawable would leave an entry behind.
void Renderer::AddDrawable(Drawable* drawable) {
  if (std::find(drawables.begin(), drawables.end(), drawable) == drawables.end()) drawables.push_back(drawable);
}
void Renderer::RemoveDrawable(Drawable* drawable) { Unlist(drawables, drawable); }
void Renderer::AddCamera(Camera* camera) {
  if (std::find(cameras.begin(), cameras.end(), camera) == cameras.end()) cameras.push_back(camera);
}
void Renderer::RemoveCamera(Camera* camera) { Unlist(cameras, camera); }
void Renderer::AddLight(Light* light) {
  if (std::find(lights.begin(), lights.end(), light) == lights.end()) lights.push_back(light);
}
void Renderer::RemoveLight(Light* light) { Unlist(lights, light); }

Camera* Renderer::GetMainCamera() const {
  for (Camera* camera : cameras)
    if (camera->GetGameObject()->CompareTag("MainCamera")) return camera;
  return nullptr;
}

int Renderer::AddOverlayPass(std::function<void(const RenderContext&)> pass, int passOrder,
                             std::function<void()> releaseGpu) {
  const int id = nextOverlayId++;
  // upper_bound lands behind passes of equal order, so these run in the order they were added:
  // with orders 0, 5 and 9 listed, a new 5 goes just before the 9.
  auto at = std::upper_bound(overlays.begin(), overlays.end(), passOrder,
                             [](int value, const Overlay& o) { return value < o.order; });
  overlays.insert(at, Overlay{id, passOrder, std::move(pass), std::move(releaseGpu)});
  return id;
}

void Renderer::ReleaseOverlayGpu() {
  for (const Overlay& overlay : overlays)
    if (overlay.releaseGpu) overlay.releaseGpu();
}

uint32_t Renderer::GetTextureHandle(const Texture& texture) { return backend ? backend->TextureFor(texture) : 0; }

// An unknown id is ignored. The pass's releaseGpu is dropped without being run, so the caller
// frees that pass's GL objects itself.
void Renderer::RemoveOverlayPass(int id) {
  std::erase_if(overlays, [id](const Overlay& o) { return o.id == id; });
}

CameraView Renderer::MakeView(const Camera& camera) const {
  CameraView view;
  view.viewSize = GetViewSize();
  view.view = camera.GetViewMatrix();
  view.projection =
      camera.GetProjectionMatrix(static_cast<float>(view.viewSize.x) / static_cast<float>(view.viewSize.y));
  view.viewProjection = view.projection * view.view;
  const Transform* t = camera.GetTransform();
  view.position = t->GetPosition();
  view.forward = t->GetForward();
  view.right = t->GetRight();
  view.up = t->GetUp();
  view.time = Time::GetTime();
  view.deltaTime = Time::DeltaTime();
  view.frame = Time::FrameCount();
  return view;
}

void Renderer::GroupOpaque(const std::vector<DrawItem>& items) {
  // Grouped through a table of the distinct keys instead of sorted whole: a frame has hundreds of opaque
  // draws but only a few dozen keys, so only the keys are sorted.
  size_t tableSize = 16;
  while (tableSize < 2 * opaque.size()) tableSize *= 2;
  // Slots hold a key's index plus 1, with 0 for empty. The size is a power of two, so that a mask
  // can wrap the slot, and at least twice the number of draws, so a probe always meets an empty
  // slot and ends. For 20 opaque draws it grows from 16 to 64.
  keyTable.assign(tableSize, 0);
  keyFirstItem.clear();
  keyCount.clear();
  opaqueKey.resize(opaque.size());
  for (size_t j = 0; j < opaque.size(); ++j) {
    const DrawKey& key = items[opaque[j]].key;
    size_t slot = HashKey(key) & (tableSize - 1);
    // Linear probing: step past slots taken by other keys until this key or an empty slot turns
    // up. The hash only picks the start; == decides.
    while (keyTable[slot] != 0 && !(items[keyFirstItem[keyTable[slot] - 1]].key == key))
      slot = (slot + 1) & (tableSize - 1);
    if (keyTable[slot] == 0) {
      keyFirstItem.push_back(opaque[j]);
      keyCount.push_back(0);
      keyTable[slot] = static_cast<uint32_t>(keyFirstItem.size());
    }
    opaqueKey[j] = keyTable[slot] - 1;
    ++keyCount[opaqueKey[j]];
  }
  keyOrder.resize(keyFirstItem.size());
  for (uint32_t k = 0; k < keyOrder.size(); ++k) keyOrder[k] = k;
  std::sort(keyOrder.begin(), keyOrder.end(),
            [&](uint32_t a, uint32_t b) { return KeyLess(items[keyFirstItem[a]].key, items[keyFirstItem[b]].key); });
  // Each key's draws in submission order, the keys in key order; keyCount becomes each key's next place.
  uint32_t next = static_cast<uint32_t>(order.size());
  // exchange stores the running start in the key's count and hands back the old count to advance
  // by: with order empty, counts 3, 2 and 4 in key order become starts 0, 3 and 5, and next ends
  // at 9.
  for (uint32_t k : keyOrder) next += std::exchange(keyCount[k], next);
  order.resize(next);
  for (size_t j = 0; j < opaque.size(); ++j) order[keyCount[opaqueKey[j]]++] = opaque[j];
}

void Renderer::BuildBatches() {
  std::vector<DrawItem>& items = queue.Items();
  // Opaque draws, then blended ones, then text, each part in submission order; a pass per part instead
  // of a stable partition, which would take a buffer from the heap every frame.
  const auto part = [](const DrawItem& item) {
    return (item.key.flags & DrawText) ? 2 : (item.key.flags & DrawTransparent) ? 1 : 0;
  };
  order.clear();
  opaque.clear();
  for (uint32_t i = 0; i < items.size(); ++i)
    if (part(items[i]) == 0) opaque.push_back(i);
  GroupOpaque(items);
  const size_t firstTransparentAt = order.size();
  for (int wanted = 1; wanted < 3; ++wanted)
    for (uint32_t i = 0; i < items.size(); ++i)
      if (part(items[i]) == wanted) order.push_back(i);
  // Taken only now, as the pushes above may move the vector's storage and would leave an earlier
  // iterator dangling.
  const auto firstTransparent = order.begin() + static_cast<std::ptrdiff_t>(firstTransparentAt);
  const auto firstText = std::find_if(firstTransparent, order.end(), [&](uint32_t i) { return part(items[i]) > 1; });
  // Blended draws go from back to front; equal depths keep their submission order.
  const auto backToFront = [&](uint32_t a, uint32_t b) {
    return items[a].depth != items[b].depth ? items[a].depth > items[b].depth : items[a].sequence < items[b].sequence;
  };
  std::sort(firstTransparent, firstText, backToFront);
  // Text by font first, so that each font is one batch, and back to front inside it.
  std::sort(firstText, order.end(), [&](uint32_t a, uint32_t b) {
    if (!(items[a].key == items[b].key)) return KeyLess(items[a].key, items[b].key);
    return backToFront(a, b);
  });

  batches.clear();
  instances.clear();
  const std::vector<DrawInstance>& grouped = queue.GetGroupInstances();
  // Only neighbours with equal keys merge, so blended items keep their depth order: keys A, B, A
  // from back to front make three batches, not two. A group's instances are copied in as a block
  // and can join the batch before them.
  for (uint32_t index : order) {
    const DrawItem& item = items[index];
    if (batches.empty() || !(batches.back().key == item.key))
      batches.push_back(Batch{item.key, static_cast<uint32_t>(instances.size()), 0});
    if (item.IsGroup()) {
      const auto first = grouped.begin() + item.groupFirst;
      instances.insert(instances.end(), first, first + item.groupCount);
      batches.back().instanceCount += item.groupCount;
    } else {
      instances.push_back({item.model, item.color, item.emission, item.uvOverride, item.uvRect});
      ++batches.back().instanceCount;
    }
  }
  for (const Batch& batch : batches) {
    const auto& subMeshes = batch.key.mesh->GetSubMeshes();
    // A sub-mesh index past the mesh's list counts as no triangles. Otherwise 6 indices and 10
    // instances add 6 / 3 * 10 = 20.
    const uint32_t indexCount = batch.key.subMesh < subMeshes.size() ? subMeshes[batch.key.subMesh].indexCount : 0;
    stats.triangles += static_cast<int>(indexCount / 3 * batch.instanceCount);
  }
  stats.batches = static_cast<int>(batches.size());
  stats.instances = static_cast<int>(instances.size());
}

void Renderer::ProjectShadows(glm::vec3 lightDirection) {
  groundShadows.clear();
  if (settings.shadows.enabled)
    for (const RenderQueue::ShadowCaster& caster : queue.GetShadowCasters())
      if (auto shadow = ProjectGroundShadow(caster.boundsMin, caster.boundsMax, lightDirection, settings.shadows))
        groundShadows.push_back(*shadow);
  stats.shadows = static_cast<int>(groundShadows.size());
}

void Renderer::Render() {
  stats = {};
  Camera* camera = GetMainCamera();
  if (!camera && !cameras.empty()) camera = cameras.front();
  if (!camera && !warnedNoCamera && !drawables.empty()) {
    warnedNoCamera = true;
    Log::Warning("renderer: no camera in the scene; only the sky is drawn");
  }
  // With no camera only the size is refreshed; the other fields keep their earlier values, and the
  // overlay passes get a null view instead.
  if (camera)
    lastView = MakeView(*camera);
  else
    lastView.viewSize = GetViewSize();

  // Runs even when nothing is collected, so that last frame's items are gone before BuildBatches
  // reads the queue.
  queue.Begin(lastView);
  if (camera && (backend || settings.batchWithoutGpu)) {
    // By index, so the loop holds even if the list grows during a Collect. A drawable that throws
    // is logged and the rest are still collected.
    for (size_t i = 0; i < drawables.size(); ++i) {
      try {
        drawables[i]->Collect(queue);
      } catch (const std::exception& e) {
        Log::Error("{}: drawing failed: {}", drawables[i]->GetGameObject()->GetName(), e.what());
      }
    }
  }
  BuildBatches();

  FrameUniforms u;
  // The first enabled light in listing order is the only one used; with none, the FrameUniforms
  // defaults stand.
  for (const Light* light : lights) {
    if (!light->IsActiveAndEnabled()) continue;
    u.lightDirection = glm::normalize(light->GetTransform()->GetForward());
    u.lightColor = Rgb(light->color) * light->intensity;
    break;
  }
  ProjectShadows(u.lightDirection);

  const bool gpu = backend && gpuDrawing;
  if (gpu) {
    const Color sky = camera ? camera->backgroundColor : settings.skyColor;
    backend->BeginFrame(lastView.viewSize, sky, window->GetSettings().msaaSamples);
    u.viewProjection = lastView.viewProjection;
    u.cameraPosition = lastView.position;
    u.ambient = Rgb(settings.ambientColor);
    u.fog = settings.fog;
    u.fogColor = Rgb(settings.fogColor);
    u.fogRange = {settings.fogStartDistance, settings.fogEndDistance};
    u.skyColor = Rgb(sky);
    u.skyGradient = camera ? settings.skyGradient : 0;
    u.shadowGroundHeight = settings.shadows.groundHeight;
    backend->Draw(batches, instances, groundShadows, u, stats);
  }

  // The view pointer refers to lastView, which a later Render overwrites, so a pass must not keep
  // it.
  const RenderContext context{lastView.viewSize, camera ? &lastView : nullptr, gpu};
  const auto overlaysStart = std::chrono::steady_clock::now();
  for (size_t i = 0; i < overlays.size(); ++i) {
    try {
      overlays[i].pass(context);
    } catch (const std::exception& e) {
      Log::Error("renderer: overlay pass {} failed: {}", overlays[i].id, e.what());
    }
  }
  // The overlay passes draw the UI canvases and the developer overlay: UI time, not the scene's.
  FrameProfiler::Reassign(FramePhase::Render, FramePhase::Ui,
                          std::chrono::duration<double>(std::chrono::steady_clock::now() - overlaysStart).count());
  // Comes after the overlays, so that they are part of the frame before it goes to the window.
  if (gpu) backend->EndFrame(window->GetDrawableSize(), window->GetViewRect());
  drewLastFrame = gpu;
}

bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, glm::ivec2& size) {
  return backend && backend->ReadPixels(rgba, size);
}

bool Renderer::SaveScreenshot(const std::string& pngPath) {
  if (!backend) {
    Log::Warning("{}: no screenshot: the renderer has no GPU (null mode)", pngPath);
    return false;
  }
  std::vector<uint8_t> rgba;
  glm::ivec2 size;
  if (!backend->ReadPixels(rgba, size)) {
    Log::Warning("{}: no screenshot: nothing has been drawn yet", pngPath);
    return false;
  }
  return WritePng(pngPath, rgba, size);
}

// Size and buffer are checked first because the encoder is not told the buffer's length: 540 x 960
// needs 2073600 bytes, at 2160 per row. The product is formed in size_t, since int could overflow.
bool WritePng(const std::string& pngPath, const std::vector<uint8_t>& rgba, glm::ivec2 size) {
  if (size.x <= 0 || size.y <= 0 || rgba.size() < static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4 ||
      !stbi_write_png(pngPath.c_str(), size.x, size.y, 4, rgba.data(), size.x * 4)) {
    Log::Warning("{}: the picture could not be written", pngPath);
    return false;
  }
  Log::Info("screenshot: {} ({} x {})", pngPath, size.x, size.y);
  return true;
}

}  // namespace Engine
