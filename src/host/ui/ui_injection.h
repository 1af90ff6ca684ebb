#pragma once
// The bindings of one window (one package component): the script variable that receives the
// whole window and the child bindings below it.
#include <memory>
#include <string>
#include <vector>

#include "host/ui/injection.h"

namespace hearth {

class UIInjection {
 public:
  std::string WindowName;
  std::string ComponentName;
  std::vector<std::shared_ptr<Injection>> injections;
};

}  // namespace hearth
