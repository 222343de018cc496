#include "engine/core/asset.h"

namespace Engine {

const TypeInfo& Asset::GetType() const { return type ? *type : TypeRegistry::Instance().OfDynamic(typeid(*this)); }

}  // namespace Engine
