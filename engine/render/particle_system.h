#pragma once
// ParticleSystem: particles simulated on the CPU in game time (world space) and drawn as camera-facing
// quads. Emission by rate and by bursts over `duration` seconds, looping or once; when a system that
// does not loop has finished emitting and its last particle has died, it stops and runs `stopAction`.
// Simulation runs in Update, so it behaves the same with or without a GPU.

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "engine/render/drawable.h"
#include "engine/render/texture.h"

namespace Engine {

enum class ParticleShape { Sphere, Cone };
enum class ParticleStopAction { None, Disable, Destroy };

struct ParticleBurst {
  float time = 0;  ///< seconds into each cycle
  int count = 10;

  REFLECTED(ParticleBurst);
};

class ParticleSystem final : public Drawable {
 public:
  ParticleSystem();
  ~ParticleSystem() override;

  float duration = 5;  ///< seconds of one emission cycle
  bool looping = true;
  bool playOnAwake = true;
  float startLifetime = 5;  ///< seconds
  float startSpeed = 5;     ///< world units per second
  float startSize = 1;      ///< world units
  Color startColor = Color::White();
  float gravityModifier = 0;  ///< times 9.81 units/s^2 downward
  float rateOverTime = 10;    ///< particles per second
  std::vector<ParticleBurst> bursts;
  ParticleShape shape = ParticleShape::Cone;
  float shapeRadius = 1;
  float coneAngle = 25;  ///< degrees off the transform's forward
  int maxParticles = 1000;
  bool fadeOut = true;  ///< alpha falls to 0 over each particle's life
  ParticleStopAction stopAction = ParticleStopAction::None;
  Ref<Texture> texture;  ///< null: a soft round dot

  void Play();
  /// Stops emitting; with `clear` the live particles vanish too.
  void Stop(bool clear = false);
  void Clear();
  /// Emits `count` particles now (within maxParticles).
  void Emit(int count);
  bool IsPlaying() const { return playing; }
  bool IsEmitting() const { return emitting; }
  /// Playing or still showing particles.
  bool IsAlive() const { return playing || !particles.empty(); }
  int GetParticleCount() const { return static_cast<int>(particles.size()); }
  void SetStartColor(const Color& value) { startColor = value; }

  /// Advances the simulation by `deltaSeconds` (Update calls it with the frame's game time).
  void Simulate(float deltaSeconds);

  void Awake() override;
  void Update() override;
  void Collect(RenderQueue& queue) override;

  REFLECTED(ParticleSystem);

 private:
  struct Particle {
    glm::vec3 position, velocity;
    float age, lifetime, size;
    Color color;
  };
  float NextRandom();
  void EmitOne();
  void Finish();

  std::vector<Particle> particles;
  float cycleTime = 0;
  float rateCarry = 0;
  size_t nextBurst = 0;
  bool playing = false;
  bool emitting = false;
  uint64_t randomState;
};

/// The soft round dot that particles use by default.
Texture* DefaultParticleTexture();

}  // namespace Engine
