/*
 * Logs each shutdown request and quits, with exit code 0, only for Quit.
 */
#include "framework/core/base_component.h"

namespace hearth::framework {

void BaseComponent::Shutdown(ShutdownType type) {
  engine().log().Info("Shutdown framework");
  if (type == ShutdownType::Quit) engine().application().Quit(0);
}

}  // namespace hearth::framework
