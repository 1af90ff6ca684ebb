#pragma once
// The native SDK while a recording is active: every call is recorded (or, in a replay, checked
// against the recording), and in a replay the answers come from the recording instead of the SDK
// behind it, delivered in the frames they were. Owns the SDK it stands in front of.
#include <memory>
#include <string>
#include <vector>

#include "native/native_sdk.h"

namespace hearth::engine {
class Engine;
class Recording;
}  // namespace hearth::engine

namespace hearth::native {

class RecordedNativeSdk final : public NativeSdk {
 public:
  RecordedNativeSdk(engine::Engine& engine, engine::Recording& recording,
                    std::shared_ptr<NativeSdk> inner);
  void Invoke(const std::string& method, const std::vector<std::string>& args) override;
  void DeliverAnswers() override;

  // Where an SDK hands an answer to the main thread: recorded when a recording is being made.
  static void RecordAnswer(const std::string& method, const std::string& text);

 private:
  engine::Engine& engine_;
  engine::Recording& recording_;
  std::shared_ptr<NativeSdk> inner_;
};

}  // namespace hearth::native
