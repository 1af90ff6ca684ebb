#pragma once
// The stand-in for the device's native SDK where there is no Android runtime: takes method
// calls by name, looks up their answers in its script and, once their frames have passed,
// sends each as a named message with one text to the scene object "SDK" on the main thread.
// Owns the script, the answers still to come and a short record of the calls it took.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "native/native_sdk.h"
#include "native/simulated_sdk_script.h"

namespace hearth::engine {
class Engine;
}

namespace hearth::native {

class SimulatedNativeSdk final : public NativeSdk {
 public:
  // Answers waiting beyond this are dropped with a warning.
  static constexpr std::size_t kMaxPending = 4096;
  // The record keeps this many of the latest calls.
  static constexpr std::size_t kRecordedCalls = 64;

  struct Call {
    std::string method;
    std::vector<std::string> args;
  };

  // `engine` must outlive the SDK; its frame count times the answers.
  SimulatedNativeSdk(engine::Engine& engine, SimulatedSdkScript script);

  void Invoke(const std::string& method, const std::vector<std::string>& args) override;
  void DeliverAnswers() override;

  std::size_t pending() const { return pending_.size(); }
  // The latest calls, oldest first.
  const std::deque<Call>& calls() const { return calls_; }

 private:
  struct Pending {
    SdkAnswer answer;
    std::int64_t due_frame = 0;
  };
  void Record(const std::string& method, const std::vector<std::string>& args);
  void Queue(SdkAnswer answer, const std::string& from);
  // Takes the answers that are due out of the queue, in the order they were queued.
  std::vector<SdkAnswer> TakeDue();
  void Send(const SdkAnswer& answer);

  engine::Engine& engine_;
  SimulatedSdkScript script_;
  std::vector<Pending> pending_;
  std::deque<Call> calls_;
};

}  // namespace hearth::native
