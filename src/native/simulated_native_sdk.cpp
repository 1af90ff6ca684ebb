#include "native/simulated_native_sdk.h"

#include <fmt/format.h>

#include <exception>
#include <utility>

#include "engine/engine.h"
#include "native/recorded_native_sdk.h"

namespace hearth::native {

SimulatedNativeSdk::SimulatedNativeSdk(engine::Engine& engine, SimulatedSdkScript script)
    : engine_(engine), script_(std::move(script)) {}

void SimulatedNativeSdk::Invoke(const std::string& method, const std::vector<std::string>& args) {
  // Only the name is logged: arguments may carry what the player typed.
  engine_.log().Info("simulated SDK: {}", method);
  Record(method, args);
  for (SdkAnswer& answer : script_.AnswersFor(method, args)) Queue(std::move(answer), method);
}

void SimulatedNativeSdk::Record(const std::string& method, const std::vector<std::string>& args) {
  if (calls_.size() == kRecordedCalls) calls_.pop_front();
  calls_.push_back({method, args});
}

void SimulatedNativeSdk::Queue(SdkAnswer answer, const std::string& from) {
  if (answer.method.empty()) {
    engine_.log().Warning("simulated SDK: an answer to {} names no method; dropped", from);
    return;
  }
  if (pending_.size() >= kMaxPending) {
    engine_.log().Warning("simulated SDK: too many answers waiting; dropped one to {}",
                          answer.method);
    return;
  }
  const std::int64_t due = engine_.time().frameCount() + answer.frames;
  pending_.push_back({std::move(answer), due});
}

void SimulatedNativeSdk::DeliverAnswers() {
  // Answers are taken out first: a receiver may call the SDK again and queue more.
  for (const SdkAnswer& answer : TakeDue()) Send(answer);
}

std::vector<SdkAnswer> SimulatedNativeSdk::TakeDue() {
  const std::int64_t now = engine_.time().frameCount();
  std::vector<SdkAnswer> due;
  std::vector<Pending> waiting;
  for (Pending& p : pending_) {
    if (p.due_frame <= now) {
      due.push_back(std::move(p.answer));
    } else {
      waiting.push_back(std::move(p));
    }
  }
  pending_ = std::move(waiting);
  return due;
}

void SimulatedNativeSdk::Send(const SdkAnswer& answer) {
  RecordedNativeSdk::RecordAnswer(answer.method, answer.text);
  // A failing receiver is logged as the engine's message delivery does; the other answers go on.
  try {
    if (!engine_.SendMessageTo(kAnswerObject, answer.method, answer.text)) {
      engine_.log().Warning("simulated SDK: nothing on \"SDK\" takes {}", answer.method);
    }
  } catch (const std::exception& e) {
    engine_.log().Exception(
        fmt::format("simulated SDK: the answer {} failed: {}", answer.method, e.what()));
  }
}

}  // namespace hearth::native
