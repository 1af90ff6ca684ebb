#include "framework/core/base_component.h"

namespace hearth::framework {

namespace {
constexpr const char* kShutdownLog = "Shutdown framework";
}

void BaseComponent::Shutdown(ShutdownType type) {
  engine().log().Info(kShutdownLog);
  if (type == ShutdownType::Quit) engine().application().Quit(0);
}

}  // namespace hearth::framework
