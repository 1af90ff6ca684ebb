// The SDK's answers: the simulated SDK's answer script (JSON) with the templates it fills from a
// call's arguments, and an answer text as the host reads its fields.
#include "fuzz_target.h"
#include "host/sdk/answer_fields.h"
#include "native/answer_template.h"
#include "native/simulated_sdk_script.h"

HEARTH_FUZZ_TARGET(sdk_answers) {
  using hearth::native::SdkScriptError;
  using hearth::native::SimulatedSdkScript;
  const std::string_view text = hearth::fuzz::Text(input);
  const std::string source = "sdk-script.json";
  const std::vector<std::string> args = {"onAnswer", "1", "two,three", "{0}"};
  try {
    const SimulatedSdkScript script = SimulatedSdkScript::Parse(text, source);
    for (const char* method : {"gameSDKInit", "gameSDKLogin", "gameSDKPay", "getSdkData", "a"}) {
      for (const hearth::native::SdkAnswer& answer : script.AnswersFor(method, args)) {
        if (answer.frames < 0 || answer.frames > SimulatedSdkScript::kMaxFrames) {
          hearth::fuzz::Fault("an answer delay outside the script's bounds");
        }
      }
    }
  } catch (const SdkScriptError& e) {
    hearth::fuzz::ExpectNamed(e, source);
  }
  try {
    hearth::native::AnswerTemplate::Parse(text).Fill(args);
  } catch (const hearth::native::AnswerTemplateError&) {
  }
  const hearth::AnswerFields fields(text);
  fields.Value(fields.First());
  fields.Field(fields.size());
  for (std::size_t i = 0; i < fields.size() && i < 8; ++i) {
    hearth::AnswerFields::ParseInt(fields.Field(i).value_or(""));
  }
}
