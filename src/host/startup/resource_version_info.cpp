#include "host/startup/resource_version_info.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

namespace hearth {

namespace {

class Reader {
 public:
  Reader(const rapidjson::Value& object, const std::string& source)
      : object_(object), source_(source) {}

  void Text(const char* name, std::string& out) const {
    if (const rapidjson::Value* v = Find(name)) {
      if (!v->IsString()) Fail(name, "must be a string");
      out.assign(v->GetString(), v->GetStringLength());
    }
  }
  void Int(const char* name, std::int32_t& out) const {
    if (const rapidjson::Value* v = Find(name)) {
      if (!v->IsInt()) Fail(name, "must be a 32-bit integer");
      out = v->GetInt();
    }
  }
  void Bool(const char* name, bool& out) const {
    if (const rapidjson::Value* v = Find(name)) {
      if (!v->IsBool()) Fail(name, "must be true or false");
      out = v->GetBool();
    }
  }

 private:
  const rapidjson::Value* Find(const char* name) const {
    const auto it = object_.FindMember(name);
    return it == object_.MemberEnd() ? nullptr : &it->value;
  }
  [[noreturn]] void Fail(const char* name, const char* rule) const {
    throw VersionFileError("{}: member '{}' {}", source_, name, rule);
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
    throw VersionFileError("{}: not valid JSON: {} (at byte {})", source,
                           rapidjson::GetParseError_En(doc.GetParseError()), doc.GetErrorOffset());
  }
  if (!doc.IsObject())
    throw VersionFileError("{}: the version file must hold one JSON object", source);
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
