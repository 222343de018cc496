#pragma once
// VfxAutoDestroy: sits on the root of an effect template and removes the effect's object once every
// particle system in its tree has finished, so that effects made of several layers with different
// lifetimes all play out before the object goes.

#include <vector>

#include "engine/core/component.h"
#include "engine/render/particle_system.h"

class VfxAutoDestroy : public Engine::Component {
 public:
  void Start() override;
  void LateUpdate() override;

  REFLECTED(VfxAutoDestroy);

 private:
  std::vector<Engine::Ref<Engine::ParticleSystem>> systems;
};
