#include "core/save_manager.h"

namespace Corvale::SaveManager {

REFLECT_TYPE(SaveManager) {}

}  // namespace Corvale::SaveManager
