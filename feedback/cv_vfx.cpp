/*
 * Registers the four fields of an effect entry for reflection.
 */
#include "feedback/cv_vfx.h"

REFLECT_TYPE(CvVfx) {
  type.Field("vfxId", &CvVfx::vfxId)
      .Field("useCustomScale", &CvVfx::useCustomScale)
      .Field("vfxSpawnScale", &CvVfx::vfxSpawnScale)
      .Field("vfxPrefab", &CvVfx::vfxPrefab);
}
