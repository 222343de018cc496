/*
 * Registers the fields of a gun's data under their names, so that a gun level can be described as
 * an asset, without code of its own for each gun.
 */
#include "shooting/gun_data.h"

REFLECT_TYPE(GunData) {
  type.Field("gunLevel", &GunData::gunLevel)
      .Field("targetExp", &GunData::targetExp)
      .Field("barrelDistance", &GunData::barrelDistance)
      .Field("colliderHeight", &GunData::colliderHeight)
      .Field("colliderCenter", &GunData::colliderCenter)
      .Field("barrelCountCanvasPosition", &GunData::barrelCountCanvasPosition)
      .Field("barrel", &GunData::barrel)
      .Field("fireParticle", &GunData::fireParticle)
      .Field("gunSprite", &GunData::gunSprite)
      .Field("gunReadyAnim", &GunData::gunReadyAnim)
      .Field("gunShootAnim", &GunData::gunShootAnim);
}
