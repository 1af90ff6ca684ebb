#include "host/devtools/devtools_subsystem.h"

#include "host/app/subsystem.h"

namespace hearth {

const Subsystem& DevtoolsSubsystem() {
  static const Subsystem subsystem{};
  return subsystem;
}

}  // namespace hearth
