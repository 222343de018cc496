/*
 * Registers the test types' fields, methods and enum values under the names that content files use
 * for them, so a JSON key such as rate or a wired method such as Hit finds its C++ member.
 */
#include "tests/engine/content/content_test_types.h"

namespace ContentTests {

REFLECT_ENUM(CtMode, {{"Idle", CtMode::Idle}, {"Run", CtMode::Run}, {"Jump", CtMode::Jump}});

// Range limits the field named just before it: price takes 0 to 1000, while amount has no range.
REFLECT_TYPE(CtPrice) { type.Field("price", &CtPrice::price).Range(0, 1000).Field("amount", &CtPrice::amount); }

REFLECT_TYPE(CtGunData) {
  type.Field("level", &CtGunData::level)
      .Field("distance", &CtGunData::distance)
      .Field("barrel", &CtGunData::barrel)
      .Field("next", &CtGunData::next)
      .Field("prices", &CtGunData::prices);
}

REFLECT_TYPE(CtOtherData) { type.Field("value", &CtOtherData::value); }

REFLECT_TYPE(CtBarrel) {
  type.Field("power", &CtBarrel::power).Field("color", &CtBarrel::color).Field("data", &CtBarrel::data);
}

// hits and lastName are not registered as fields; they change through Hit and Name.
REFLECT_TYPE(CtCounter) {
  type.Field("total", &CtCounter::total)
      .Method("Add", &CtCounter::Add)
      .Method("Hit", &CtCounter::Hit)
      .Method("Name", &CtCounter::Name)
      .Method("AddPowerOf", &CtCounter::AddPowerOf);
}

// powerAtAwake is left out because Awake sets it. It stays -1 when Awake finds no first barrel.
REFLECT_TYPE(CtGun) {
  type.Field("rate", &CtGun::rate)
      .Range(0, 100)
      .Field("flag", &CtGun::flag)
      .Field("label", &CtGun::label)
      .Field("mode", &CtGun::mode)
      .Field("offset", &CtGun::offset)
      .Field("turn", &CtGun::turn)
      .Field("tint", &CtGun::tint)
      .Field("prices", &CtGun::prices)
      .Field("grid", &CtGun::grid)
      .Field("barrels", &CtGun::barrels)
      .Field("other", &CtGun::other)
      .Field("holder", &CtGun::holder)
      .Field("data", &CtGun::data)
      .Field("onFire", &CtGun::onFire)
      .Field("onScore", &CtGun::onScore);
}

}  // namespace ContentTests
