#pragma once
// VfxAutoDestroy: sits on the root of an effect template and removes the effect's object once every
// particle system in its tree has finished, so that effects made of several layers with different
// lifetimes all play out before the object goes.

#include "engine/core/component.h"
#include "engine/render/particle_system.h"

class VfxAutoDestroy : public Engine::Component {
 public:
  void LateUpdate() override;

  REFLECTED(VfxAutoDestroy);
};
