#include "native/simulated_sdk_script.h"

#include <fmt/format.h>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <system_error>

#include "engine/files.h"

namespace hearth::native {

namespace {

constexpr const char* kSuccess = "success";
constexpr const char* kObbPresent = "true";
constexpr const char* kLoginAnswer = "auth,dev-user-0001,dev-session-token";
constexpr const char* kPayAnswer = "success,{1}";
constexpr const char* kFirstArgument = "{0}";
constexpr const char* kSecondArgument = "{1}";

using Json = rapidjson::Value;

// Reads one JSON document; every failure is an SdkScriptError naming `source` and the field.
class Reader {
 public:
  explicit Reader(std::string source) : source_(std::move(source)) {}

  [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
    if (field.empty()) throw SdkScriptError("{}: {}", source_, what);
    throw SdkScriptError("{}: {}: {}", source_, field, what);
  }

  void RequireObject(const Json& value, const std::string& field) const {
    if (!value.IsObject()) Fail(field, "expected an object");
  }

  // Only `known` members may appear.
  void CheckMembers(const Json& object, const std::string& field,
                    std::initializer_list<std::string_view> known) const {
    for (const auto& member : object.GetObject()) {
      const std::string_view name(member.name.GetString(), member.name.GetStringLength());
      bool found = false;
      for (std::string_view k : known) found = found || k == name;
      if (!found) Fail(Join(field, std::string(name)), "unknown field");
    }
  }

  int Frames(const Json& object, const std::string& field, int fallback) const {
    if (!object.HasMember("frames")) return fallback;
    const Json& value = object["frames"];
    if (!value.IsInt() || value.GetInt() < 0 || value.GetInt() > SimulatedSdkScript::kMaxFrames) {
      Fail(Join(field, "frames"), "expected a whole number of frames from 0 to 100000");
    }
    return value.GetInt();
  }

  AnswerTemplate Template(const Json& object, const std::string& field, const char* name) const {
    const std::string path = Join(field, name);
    if (!object.HasMember(name)) Fail(path, "missing");
    const Json& value = object[name];
    if (!value.IsString()) Fail(path, "expected a string");
    try {
      return AnswerTemplate::Parse(std::string_view(value.GetString(), value.GetStringLength()));
    } catch (const AnswerTemplateError& e) {
      Fail(path, e.what());
    }
  }

  static std::string Join(const std::string& field, const std::string& member) {
    return field.empty() ? member : field + "." + member;
  }

 private:
  std::string source_;
};
}  // namespace

SimulatedSdkScript SimulatedSdkScript::Default(const DevSdkData& data, int frames) {
  SimulatedSdkScript script;
  frames = std::clamp(frames, 0, kMaxFrames);
  script.frames_ = frames;
  const auto answer = [frames](const char* method, AnswerTemplate text) {
    return Answer{AnswerTemplate::Parse(method), std::move(text), frames};
  };
  script.Add("gameSDKInit", answer(kSecondArgument, AnswerTemplate::Literal(kSuccess)));
  script.Add("getSdkData", answer(kFirstArgument, AnswerTemplate::Literal(data.AnswerText())));
  script.Add("HasObbFile", answer(kFirstArgument, AnswerTemplate::Literal(kObbPresent)));
  script.Add(kLogin, answer(kFirstArgument, AnswerTemplate::Literal(kLoginAnswer)));
  script.Add(kPay, answer(kFirstArgument, AnswerTemplate::Parse(kPayAnswer)));
  script.Add("gameShare", answer(kFirstArgument, AnswerTemplate::Literal(kSuccess)));
  return script;
}

SimulatedSdkScript SimulatedSdkScript::Load(const std::filesystem::path& file) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (!error && size > kMaxFileBytes)
    throw SdkScriptError("{} is larger than 1 MiB", file.string());
  const Result<std::string> text = engine::ReadFileText(file);
  if (!text) throw SdkScriptError("cannot read the SDK script {}", file.string());
  return Parse(*text, file.string());
}

SimulatedSdkScript SimulatedSdkScript::Parse(std::string_view json, const std::string& source) {
  const Reader reader(source);
  rapidjson::Document document;
  document.Parse(json.data(), json.size());
  if (document.HasParseError()) {
    reader.Fail("", fmt::format("not JSON: {} at offset {}",
                                rapidjson::GetParseError_En(document.GetParseError()),
                                document.GetErrorOffset()));
  }
  reader.RequireObject(document, "");
  reader.CheckMembers(document, "", {"frames", "methods"});
  SimulatedSdkScript script;
  script.frames_ = reader.Frames(document, "", kDefaultFrames);
  if (!document.HasMember("methods")) return script;
  const Json& methods = document["methods"];
  reader.RequireObject(methods, "methods");
  for (const auto& member : methods.GetObject()) {
    const std::string name(member.name.GetString(), member.name.GetStringLength());
    const std::string field = "methods." + name;
    if (!member.value.IsArray()) reader.Fail(field, "expected an array of answers");
    script.methods_[name];  // listed without answers: called without an answer
    rapidjson::SizeType index = 0;
    for (const Json& entry : member.value.GetArray()) {
      const std::string at = field + "[" + std::to_string(index++) + "]";
      reader.RequireObject(entry, at);
      reader.CheckMembers(entry, at, {"method", "text", "frames"});
      script.Add(name, {reader.Template(entry, at, "method"), reader.Template(entry, at, "text"),
                        reader.Frames(entry, at, script.frames_)});
    }
  }
  return script;
}

void SimulatedSdkScript::Add(const std::string& method, Answer answer) {
  methods_[method].push_back(std::move(answer));
}

std::vector<SdkAnswer> SimulatedSdkScript::AnswersFor(const std::string& method,
                                                      const std::vector<std::string>& args) const {
  std::vector<SdkAnswer> answers;
  auto it = methods_.find(method);
  if (it == methods_.end()) return answers;
  for (const Answer& answer : it->second) {
    answers.push_back({answer.method.Fill(args), answer.text.Fill(args), answer.frames});
  }
  return answers;
}

}  // namespace hearth::native
