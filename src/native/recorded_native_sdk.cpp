#include "native/recorded_native_sdk.h"

#include <fmt/format.h>

#include <exception>
#include <utility>

#include "engine/engine.h"
#include "engine/replay/recording.h"

namespace hearth::native {

RecordedNativeSdk::RecordedNativeSdk(engine::Engine& engine, engine::Recording& recording,
                                     std::shared_ptr<NativeSdk> inner)
    : engine_(engine), recording_(recording), inner_(std::move(inner)) {}

void RecordedNativeSdk::Invoke(const std::string& method, const std::vector<std::string>& args) {
  std::vector<engine::RecordField> fields = {method};
  fields.insert(fields.end(), args.begin(), args.end());
  recording_.Check(engine::RecordKind::SdkCall, std::move(fields),
                   fmt::format("calls the SDK's {}", method));
  if (recording_.replaying()) return;
  if (inner_) inner_->Invoke(method, args);
}

void RecordedNativeSdk::DeliverAnswers() {
  if (!recording_.replaying()) {
    if (inner_) inner_->DeliverAnswers();
    return;
  }
  while (const engine::RecordEntry* entry = recording_.Peek(engine::RecordKind::SdkAnswer)) {
    std::string method;
    std::string text;
    try {
      engine::RecordFields f = recording_.Fields(*entry);
      method = f.Text();
      text = f.Text();
    } catch (const engine::RecordingError& e) {
      recording_.Diverge(e.what());
      return;
    }
    recording_.Consume();
    // As the SDK delivered it: a failing receiver is logged, the other answers go on.
    try {
      if (!engine_.SendMessageTo(kAnswerObject, method, text)) {
        engine_.log().Warning("replayed SDK: nothing on \"SDK\" takes {}", method);
      }
    } catch (const std::exception& e) {
      engine_.log().Exception(
          fmt::format("replayed SDK: the answer {} failed: {}", method, e.what()));
    }
  }
}

void RecordedNativeSdk::RecordAnswer(const std::string& method, const std::string& text) {
  engine::Recording* recording = engine::Recording::Active();
  if (recording != nullptr && recording->recording())
    recording->Write(engine::RecordKind::SdkAnswer, {method, text});
}

}  // namespace hearth::native
