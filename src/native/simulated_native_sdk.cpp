#include "native/simulated_native_sdk.h"

#include <exception>
#include <utility>

#include "engine/engine.h"

namespace hearth::native {

namespace {
constexpr const char* kCallLog = "simulated SDK: ";
constexpr const char* kNoMethod = "simulated SDK: an answer to %s names no method; dropped";
constexpr const char* kQueueFull = "simulated SDK: too many answers waiting; dropped one to ";
constexpr const char* kNoReceiver = "simulated SDK: nothing on \"SDK\" takes ";
constexpr const char* kAnswerFailed = "simulated SDK: the answer ";
constexpr const char* kFailedWith = " failed: ";
}  // namespace

SimulatedNativeSdk::SimulatedNativeSdk(engine::Engine& engine, SimulatedSdkScript script)
    : engine_(engine), script_(std::move(script)) {}

void SimulatedNativeSdk::Invoke(const std::string& method, const std::vector<std::string>& args) {
  // Only the name is logged: arguments may carry what the player typed.
  engine_.log().Info(kCallLog + method);
  Record(method, args);
  for (SdkAnswer& answer : script_.AnswersFor(method, args)) Queue(std::move(answer), method);
}

void SimulatedNativeSdk::Record(const std::string& method, const std::vector<std::string>& args) {
  if (calls_.size() == kRecordedCalls) calls_.pop_front();
  calls_.push_back({method, args});
}

void SimulatedNativeSdk::Queue(SdkAnswer answer, const std::string& from) {
  if (answer.method.empty()) {
    std::string line = kNoMethod;
    line.replace(line.find("%s"), 2, from);
    engine_.log().Warning(line);
    return;
  }
  if (pending_.size() >= kMaxPending) {
    engine_.log().Warning(kQueueFull + answer.method);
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
  // A failing receiver is logged as the engine's message delivery does; the other answers go on.
  try {
    if (!engine_.SendMessageTo(kAnswerObject, answer.method, answer.text)) {
      engine_.log().Warning(kNoReceiver + answer.method);
    }
  } catch (const std::exception& e) {
    engine_.log().Exception(kAnswerFailed + answer.method + kFailedWith + e.what());
  }
}

}  // namespace hearth::native
