/*
 * Simulates an emitter whose particles sit in one compact vector, and writes a camera-facing quad
 * for each of them at draw time. Play resets the cycle and sorts the bursts, Update passes the
 * frame time to Simulate, and Simulate ages and moves the particles, emits new ones and calls
 * Finish once emission is over and none are left. The flags for playing and emitting are separate
 * so that a stopped system can let its particles live out their time. Collect only reads what
 * Simulate left behind.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/buffer_pool.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/primitive_mesh.h"

namespace Engine {

REFLECT_ENUM(ParticleShape, {{"Sphere", ParticleShape::Sphere}, {"Cone", ParticleShape::Cone}});
REFLECT_ENUM(ParticleStopAction, {{"None", ParticleStopAction::None},
                                  {"Disable", ParticleStopAction::Disable},
                                  {"Destroy", ParticleStopAction::Destroy}});

REFLECT_TYPE(ParticleBurst) { type.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count); }

REFLECT_TYPE(ParticleSystem) {
  type.Field("duration", &ParticleSystem::duration)
      .Field("looping", &ParticleSystem::looping)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Field("bursts", &ParticleSystem::bursts)
      .Field("shape", &ParticleSystem::shape)
      .Field("shapeRadius", &ParticleSystem::shapeRadius)
      .Field("coneAngle", &ParticleSystem::coneAngle)
      // Reserved up front, so a designer's typo must not ask for gigabytes.
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Range(0, 100000)
      .Field("fadeOut", &ParticleSystem::fadeOut)
      .Field("stopAction", &ParticleSystem::stopAction)
      .Field("texture", &ParticleSystem::texture)
      .Method("Play", &ParticleSystem::Play)
      .Method("Clear", &ParticleSystem::Clear);
}

namespace {
constexpr float GRAVITY = 9.81f;
}

// Effects made all the time keep their bursts and particles in reused storage.
ParticleSystem::ParticleSystem() : bursts(BufferPool<ParticleBurst>::Take()), particles(BufferPool<Particle>::Take()) {
  // Each system draws its own numbers so that effects never shift the game's seeded sequence.
  static uint64_t systems = 0;
  // The low bit is forced on because a xorshift state of zero would stay zero for ever. The
  // counter gives systems different seeds in the order they are constructed.
  randomState = 0x9E3779B97F4A7C15ull * (++systems) | 1;
}

ParticleSystem::~ParticleSystem() {
  BufferPool<ParticleBurst>::Give(bursts);
  BufferPool<Particle>::Give(particles);
}

float ParticleSystem::NextRandom() {
  randomState ^= randomState << 13;
  randomState ^= randomState >> 7;
  randomState ^= randomState << 17;
  // The top 24 bits divided by 2^24 give a value from 0 up to but never reaching 1; a float holds
  // 24-bit integers exactly, so nothing rounds up.
  return static_cast<float>(randomState >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  // A call while still emitting changes nothing. After Stop, or once a single cycle has ended, it
  // starts a new cycle and keeps the particles still alive.
  if (playing && emitting) return;
  playing = emitting = true;
  cycleTime = 0;
  rateCarry = 0;
  nextBurst = 0;
  // Simulate walks the bursts with a cursor that only moves forward, so they must be in ascending
  // time.
  std::sort(bursts.begin(), bursts.end(),
            [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
  // A negative limit is raised to 0 first, as it would turn into a huge size when cast.
  particles.reserve(static_cast<size_t>(std::max(0, maxParticles)));
  // Bursts at time 0 leave with the first frame, not one frame late.
  Simulate(0);
}

void ParticleSystem::Stop(bool clear) {
  // The playing flag stays set, so the stop action still runs from a later Simulate, once no
  // particles are left.
  emitting = false;
  if (clear) particles.clear();
}

void ParticleSystem::Clear() { particles.clear(); }

void ParticleSystem::Emit(int count) {
  // Only as many as there is room for: a burst of millions would otherwise spin through them all.
  const int room = maxParticles - static_cast<int>(particles.size());
  // A negative count, or a limit lowered below the current number of particles, makes the loop run
  // zero times.
  for (int i = 0; i < std::min(count, room); ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  if (static_cast<int>(particles.size()) >= maxParticles) return;
  const Transform* t = GetTransform();
  glm::vec3 localDir, localPos;
  const float twoPi = glm::two_pi<float>();
  if (shape == ParticleShape::Sphere) {
    // An even height and an even angle together spread directions evenly over the sphere. The max
    // guards the root against a slightly negative value from rounding.
    const float z = NextRandom() * 2 - 1, a = NextRandom() * twoPi, r = std::sqrt(std::max(0.0f, 1 - z * z));
    localDir = {r * std::cos(a), r * std::sin(a), z};
    // The cube root fills the volume evenly: the inner half of the radius holds one eighth of it,
    // and a draw of 0.125 gives exactly 0.5.
    localPos = localDir * (shapeRadius * std::cbrt(NextRandom()));
  } else {
    // The square root shifts directions outward so they don't bunch at the axis, local +z. At a
    // cone angle of 25, a draw of 0.25 gives 12.5 degrees.
    const float a = NextRandom() * twoPi,
                spread = glm::radians(std::clamp(coneAngle, 0.0f, 90.0f)) * std::sqrt(NextRandom());
    localDir = {std::sin(spread) * std::cos(a), std::sin(spread) * std::sin(a), std::cos(spread)};
    // Reusing the angle of the direction makes particles fly outward from their place on the disc
    // instead of across it.
    const float discRadius = shapeRadius * std::sqrt(NextRandom());
    localPos = {discRadius * std::cos(a), discRadius * std::sin(a), 0};
  }
  const glm::quat rotation = t->GetRotation();
  // Only the rotation is applied to the direction, so scaling the object doesn't change the speed.
  // The minimum lifetime keeps the division in Collect away from zero.
  particles.push_back(Particle{t->TransformPoint(localPos), rotation * localDir * startSpeed, 0,
                               std::max(startLifetime, 1e-4f), startSize, startColor});
}

void ParticleSystem::Update() { Simulate(Time::DeltaTime()); }

void ParticleSystem::Simulate(float deltaSeconds) {
  const glm::vec3 gravity(0, -GRAVITY * gravityModifier, 0);
  for (size_t i = 0; i < particles.size();) {
    Particle& p = particles[i];
    p.age += deltaSeconds;
    if (p.age >= p.lifetime) {
      // The last particle takes the dead one's place, which avoids shifting the rest but changes
      // their order. The index stays put so that the moved particle is updated too.
      p = particles.back();
      particles.pop_back();
      continue;
    }
    // Velocity changes before position, so gravity acts within the same step: from rest, with
    // modifier 1 and 0.1 s, velocity becomes -0.981 and the particle drops 0.0981.
    p.velocity += gravity * deltaSeconds;
    p.position += p.velocity * deltaSeconds;
    ++i;
  }

  if (emitting) {
    // The lower bound lets the loop advance even when the duration is zero or negative.
    const float cycle = std::max(duration, 1e-3f);
    float remaining = deltaSeconds;
    // A long frame may cross the end of a cycle (several, when looping); each gets its own bursts.
    while (emitting) {
      // A step never passes the cycle's end. With a duration of 5, a cycle time of 4.9 and a frame
      // of 0.3, the first step is 0.1 and the next cycle gets the other 0.2.
      const float step = std::min(remaining, cycle - cycleTime);
      const float end = cycleTime + step;
      while (nextBurst < bursts.size() && bursts[nextBurst].time <= end) Emit(bursts[nextBurst++].count);
      // Fractions carry over between frames: at 10 per second and 0.016 s a frame adds 0.16, so
      // the seventh reaches 1.12, emits one and keeps 0.12.
      rateCarry += rateOverTime * step;
      const int whole = static_cast<int>(rateCarry);
      rateCarry -= static_cast<float>(whole);
      Emit(whole);
      cycleTime = end;
      remaining -= step;
      if (cycleTime < cycle) break;
      if (!looping) {
        emitting = false;
        break;
      }
      cycleTime = 0;
      nextBurst = 0;
      // When the frame ends exactly with the cycle, the next cycle's bursts at time 0 wait for the
      // next call.
      if (remaining <= 0) break;
    }
  }
  if (playing && !emitting && particles.empty()) Finish();
}

void ParticleSystem::Finish() {
  playing = false;
  switch (stopAction) {
    case ParticleStopAction::None:
      break;
    case ParticleStopAction::Disable:
      GetGameObject()->SetActive(false);
      break;
    case ParticleStopAction::Destroy:
      World::Current().Destroy(GetGameObject());
      break;
  }
}

void ParticleSystem::Collect(RenderQueue& queue) {
  if (particles.empty()) return;
  const CameraView& view = queue.GetView();
  DrawKey key;
  key.mesh = GetPrimitiveMesh(PrimitiveType::Quad);
  key.texture = texture.Get() ? texture.Get() : DefaultParticleTexture();
  key.flags = DrawTransparent | DrawTwoSided;
  // The whole system sorts as one, at its own position, so that it stays one batch.
  const std::span<DrawInstance> quads = queue.AddGroup(key, GetTransform()->GetPosition(), particles.size());
  for (size_t i = 0; i < particles.size(); ++i) {
    const Particle& p = particles[i];
    DrawInstance& quad = quads[i];
    // The camera's axes, scaled by size, become the matrix columns, so the quad faces the view
    // whatever the object's rotation.
    quad.model = glm::mat4(glm::vec4(view.right * p.size, 0), glm::vec4(view.up * p.size, 0),
                           glm::vec4(view.forward * p.size, 0), glm::vec4(p.position, 1));
    quad.color = p.color.ToVec4();
    // A particle aged 1 of 5 seconds keeps 0.8 of its own alpha.
    if (fadeOut) quad.color.a *= 1 - p.age / p.lifetime;
  }
}

Texture* DefaultParticleTexture() {
  static std::unique_ptr<Texture> dot = [] {
    const int size = 64;
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const float dx = (static_cast<float>(x) + 0.5f) / size * 2 - 1,
                    dy = (static_cast<float>(y) + 0.5f) / size * 2 - 1;
        const float d = std::sqrt(dx * dx + dy * dy);
        // Alpha is full out to two thirds of the radius and falls to 0 at the edge: a distance of
        // 0.8 gives 0.6. Corners lie beyond 1 and clamp to 0.
        const float alpha = std::clamp((1 - d) * 3, 0.0f, 1.0f);
        const size_t at = (static_cast<size_t>(y) * size + static_cast<size_t>(x)) * 4;
        rgba[at] = rgba[at + 1] = rgba[at + 2] = 255;
        rgba[at + 3] = static_cast<uint8_t>(alpha * 255);
      }
    auto texture = Texture::FromPixels(size, size, std::move(rgba), "ParticleDot");
    texture->repeat = false;
    return texture;
  }();
  return dot.get();
}

}  // namespace Engine
