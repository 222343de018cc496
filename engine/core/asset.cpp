/*
 * Without a set type, the registry is asked by dynamic type.
 */
#include "engine/core/asset.h"

#include "engine/core/reflection.h"

namespace Engine {

const TypeInfo& Asset::GetType() const { return type ? *type : TypeRegistry::Current().OfDynamic(typeid(*this)); }

}  // namespace Engine
