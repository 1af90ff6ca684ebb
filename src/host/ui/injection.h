#pragma once
// One child binding of a window: the script variable to set and the "."-separated path of child
// names that leads from the window to the UI object.
#include <string>

namespace hearth {

class Injection {
 public:
  std::string VariableName;
  std::string ComponentName;
};

}  // namespace hearth
