#pragma once
// What the simulated SDK answers: for each native method name, the answers one call of it
// brings, each an answer method and a text (both templates over the call's arguments) and the
// frames that pass before it is sent. Read from a JSON file:
//
//   {"frames": 1,
//    "methods": {"gameSDKInit": [{"method": "{1}", "text": "success", "frames": 2}],
//                "gameSDKResReq": []}}
//
// "frames" (top level) is the default delay of every answer; a method that is not listed, or
// lists no answer, is called without an answer.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/error.h"
#include "native/answer_template.h"
#include "native/dev_sdk_data.h"

namespace hearth::native {

// An unreadable or malformed script; the message names the file and the field.
class SdkScriptError : public Error {
 public:
  using Error::Error;
};

// One answer made from a call: sent as `method`(`text`) to the scene object "SDK" once
// `frames` frames have passed.
struct SdkAnswer {
  std::string method;
  std::string text;
  int frames = 0;
  bool operator==(const SdkAnswer&) const = default;
};

class SimulatedSdkScript {
 public:
  static constexpr int kDefaultFrames = 1;
  static constexpr int kMaxFrames = 100000;
  static constexpr std::uintmax_t kMaxFileBytes = 1 << 20;
  // Native methods of the built-in script for the calls the scripts make themselves; each
  // takes the answer method's name as its first argument.
  static constexpr const char* kLogin = "gameSDKLogin";
  static constexpr const char* kPay = "gameSDKPay";

  // The built-in script: the handshake succeeds and the SDK data carries `data`; the expansion
  // file is present; login ("auth,..."), pay ("success,<argument 1>") and share ("success")
  // answer the method named by their first argument.
  static SimulatedSdkScript Default(const DevSdkData& data = {}, int frames = kDefaultFrames);
  // Throws SdkScriptError.
  static SimulatedSdkScript Load(const std::filesystem::path& file);
  static SimulatedSdkScript Parse(std::string_view json, const std::string& source);

  // The answers one call of `method` with `args` brings, in script order.
  std::vector<SdkAnswer> AnswersFor(const std::string& method,
                                    const std::vector<std::string>& args) const;
  int frames() const { return frames_; }

 private:
  struct Answer {
    AnswerTemplate method;
    AnswerTemplate text;
    int frames = kDefaultFrames;
  };
  void Add(const std::string& method, Answer answer);

  int frames_ = kDefaultFrames;
  std::map<std::string, std::vector<Answer>, std::less<>> methods_;
};

}  // namespace hearth::native
