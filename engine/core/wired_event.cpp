#include "engine/core/wired_event.h"

#include "engine/core/log.h"
#include "engine/core/reflection.h"

namespace Engine {

void WiredEventBase::InvokePersistent(const MethodArg* eventArgument) const {
  // Copied first: a call may rewire this very event.
  const std::vector<PersistentCall> snapshot = calls;
  for (const PersistentCall& call : snapshot) {
    Object* target = call.target.Get();
    if (!target) continue;  // a destroyed target counts as unbound, as designers expect
    const MethodInfo* method = target->GetType().FindMethod(call.method);
    if (!method) {
      Log::Warning("wired event: {} has no method '{}' that can be called by name", target->GetType().name,
                   call.method);
      continue;
    }
    method->invoke(*target, call.passEventArgument && eventArgument ? *eventArgument : call.argument);
  }
}

}  // namespace Engine
