#pragma once
// The border to the device's native platform SDK: method calls by name with text arguments go
// out, answers come back later as named messages with one text to the scene object "SDK".
// A real Android bridge, the simulated one and the null one stand behind this interface; the
// engine holds the one installed for it.
#include <memory>
#include <string>
#include <vector>

namespace hearth::engine {
class Engine;
}

namespace hearth::native {

class NativeSdk {
 public:
  // The scene object every answer is addressed to.
  static constexpr const char* kAnswerObject = "SDK";

  virtual ~NativeSdk() = default;
  // Invokes the activity's method `method` with `args` as its string parameters, in order.
  virtual void Invoke(const std::string& method, const std::vector<std::string>& args) = 0;
  // Sends the answers that are due to kAnswerObject. Main thread, once per frame.
  virtual void DeliverAnswers() = 0;
};

// Makes `sdk` the native SDK of `engine` (nullptr removes it).
void InstallNativeSdk(engine::Engine& engine, std::shared_ptr<NativeSdk> sdk);
// The native SDK installed for `engine`, or nullptr when there is none.
std::shared_ptr<NativeSdk> InstalledNativeSdk(engine::Engine& engine);

}  // namespace hearth::native
