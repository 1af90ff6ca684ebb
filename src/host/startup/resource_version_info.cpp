#include "host/startup/resource_version_info.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

namespace hearth {

namespace {
constexpr const char* kNotJson = ": not valid JSON: ";
constexpr const char* kNotObject = ": the version file must hold one JSON object";
constexpr const char* kMember = ": member '";
constexpr const char* kMustBeString = "' must be a string";
constexpr const char* kMustBeInt = "' must be a 32-bit integer";
constexpr const char* kMustBeBool = "' must be true or false";

class Reader {
 public:
  Reader(const rapidjson::Value& object, const std::string& source)
      : object_(object), source_(source) {}

  void Text(const char* name, std::string& out) const {
    if (const rapidjson::Value* v = Find(name)) {
      if (!v->IsString()) Fail(name, kMustBeString);
      out.assign(v->GetString(), v->GetStringLength());
    }
  }
  void Int(const char* name, std::int32_t& out) const {
    if (const rapidjson::Value* v = Find(name)) {
      if (!v->IsInt()) Fail(name, kMustBeInt);
      out = v->GetInt();
    }
  }
  void Bool(const char* name, bool& out) const {
    if (const rapidjson::Value* v = Find(name)) {
      if (!v->IsBool()) Fail(name, kMustBeBool);
      out = v->GetBool();
    }
  }

 private:
  const rapidjson::Value* Find(const char* name) const {
    const auto it = object_.FindMember(name);
    return it == object_.MemberEnd() ? nullptr : &it->value;
  }
  [[noreturn]] void Fail(const char* name, const char* rule) const {
    throw VersionFileError(source_ + kMember + name + rule);
  }
  const rapidjson::Value& object_;
  const std::string& source_;
};
}  // namespace

std::shared_ptr<ResourceVersionInfo> ResourceVersionInfo::Current;

ResourceVersionInfo ResourceVersionInfo::Parse(std::string_view json, const std::string& source) {
  rapidjson::Document doc;
  doc.Parse(json.data(), json.size());
  if (doc.HasParseError()) {
    throw VersionFileError(source + kNotJson + rapidjson::GetParseError_En(doc.GetParseError()) +
                           " (at byte " + std::to_string(doc.GetErrorOffset()) + ")");
  }
  if (!doc.IsObject()) throw VersionFileError(source + kNotObject);
  const Reader r(doc, source);
  ResourceVersionInfo info;
  r.Text("LatestGameVersion", info.LatestGameVersion);
  r.Int("InternalResourceVersion", info.InternalResourceVersion);
  r.Int("VersionListLength", info.VersionListLength);
  r.Int("VersionListHashCode", info.VersionListHashCode);
  r.Int("VersionListZipLength", info.VersionListZipLength);
  r.Int("VersionListZipHashCode", info.VersionListZipHashCode);
  r.Text("UpdateUrl", info.UpdateUrl);
  r.Text("AppUpdateUrl", info.AppUpdateUrl);
  r.Bool("ForceUpdateApp", info.ForceUpdateApp);
  return info;
}

}  // namespace hearth
