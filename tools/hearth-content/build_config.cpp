/*
 * Turns the JSON text of a build config into a checked BuildConfig, or throws a BuildError at the
 * first problem. Load reads the file and passes its text, name and folder to Parse. Parse first
 * rejects unknown and repeated members, then reads the fields through Reader, whose typed getters
 * name the source and field when they fail. Later fields lean on earlier ones, so the reading
 * order in Parse matters. VersionText derives the form of the version used in file names.
 */
#include "hearth-content/build_config.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <set>

#include "engine/files.h"

namespace hearth::tools {

namespace {

// The member names a config may hold. A field newly read in Parse has to be added here as well, or
// configs that use it fail as unknown.
const std::set<std::string> kMembers = {"headerName",
                                        "keyText",
                                        "platforms",
                                        "appVersion",
                                        "signingKeyFile",
                                        "updateUrl",
                                        "appUpdateUrl",
                                        "forceUpdateApp",
                                        "latestGameVersion",
                                        "internalResourceVersion",
                                        "debug",
                                        "preload",
                                        "versionListSequence"};

// Typed access to one JSON object. It keeps a reference to that object, so the document must
// outlive the reader. An absent optional member gives the fallback, but one that is present with
// the wrong type fails even when it is optional.
class Reader {
 public:
  Reader(const rapidjson::Value& object, std::string source)
      : object_(object), source_(std::move(source)) {}

  // Does not return, which lets callers go on without a null or type test after it, and lets
  // PlatformTag end without a return value.
  [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
    throw BuildError("{}: {}: {}", source_, field, what);
  }
  const rapidjson::Value* Find(const char* name) const {
    const auto it = object_.FindMember(name);
    return it == object_.MemberEnd() ? nullptr : &it->value;
  }
  std::string String(const char* name, bool required, std::string fallback = {}) const {
    const rapidjson::Value* v = Find(name);
    if (v == nullptr) {
      if (required) Fail(name, "missing");
      return fallback;
    }
    if (!v->IsString()) Fail(name, "expected a string");
    return {v->GetString(), v->GetStringLength()};
  }
  bool Bool(const char* name, bool fallback) const {
    const rapidjson::Value* v = Find(name);
    if (v == nullptr) return fallback;
    if (!v->IsBool()) Fail(name, "expected true or false");
    return v->GetBool();
  }
  std::vector<std::string> Strings(const char* name, bool required) const {
    const rapidjson::Value* v = Find(name);
    if (v == nullptr) {
      if (required) Fail(name, "missing");
      return {};
    }
    if (!v->IsArray()) Fail(name, "expected an array of strings");
    std::vector<std::string> out;
    for (const auto& item : v->GetArray()) {
      if (!item.IsString()) Fail(name, "expected an array of strings");
      out.emplace_back(item.GetString(), item.GetStringLength());
    }
    return out;
  }

 private:
  const rapidjson::Value& object_;
  std::string source_;
};

// Accepts 0x20 to 0x7E. Bytes of 0x80 and up fail whether char is signed (they are negative) or
// unsigned (they are above the range).
bool IsPrintableAscii(const std::string& s) {
  return !s.empty() &&
         std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// Folds the accepted spellings into the two tags used in version file names; "iphone" gives "ios".
std::string PlatformTag(const std::string& name, const Reader& r) {
  if (name == "and" || name == "android" || name == "Android") return "and";
  if (name == "ios" || name == "iOS" || name == "iphone") return "ios";
  r.Fail("platforms", "each platform must be \"and\" (Android, Windows) or \"ios\"");
}
}  // namespace

// The config's own folder becomes the base for a relative signing key path.
BuildConfig BuildConfig::Load(const std::filesystem::path& file) {
  const auto text = engine::ReadFileText(file);
  if (!text) throw BuildError("cannot read the build config {}", file.string());
  return Parse(*text, file.string(), file.parent_path());
}

BuildConfig BuildConfig::Parse(const std::string& json, const std::string& source,
                               const std::filesystem::path& folder) {
  rapidjson::Document doc;
  // Comments let a config say what its values are for (the demo's marks its development keys).
  doc.Parse<rapidjson::kParseCommentsFlag>(json.data(), json.size());
  if (doc.HasParseError()) {
    throw BuildError("{}: not valid JSON: {} at offset {}", source,
                     rapidjson::GetParseError_En(doc.GetParseError()), doc.GetErrorOffset());
  }
  if (!doc.IsObject()) throw BuildError("{}: the build config must be one JSON object", source);
  const Reader r(doc, source);
  // The parser keeps both copies of a repeated member and a lookup finds one of them, so without
  // this check the other value would be dropped silently.
  std::set<std::string> seen;
  for (const auto& m : doc.GetObject()) {
    const std::string name(m.name.GetString(), m.name.GetStringLength());
    if (!kMembers.contains(name)) r.Fail(name, "unknown member (check its spelling)");
    if (!seen.insert(name).second) r.Fail(name, "given twice");
  }
  BuildConfig c;
  c.headerName = r.String("headerName", true);
  if (!IsPrintableAscii(c.headerName)) r.Fail("headerName", "must be non-empty printable ASCII");
  c.keyText = r.String("keyText", true);
  const std::size_t n = c.keyText.size();
  // The length counts bytes. The message leaves the value out because the key text is a secret.
  if ((n != 16 && n != 24 && n != 32) || !IsPrintableAscii(c.keyText))
    r.Fail("keyText", "must be 16, 24 or 32 ASCII characters (the text itself is not shown)");
  for (const std::string& p : r.Strings("platforms", true)) {
    const std::string tag = PlatformTag(p, r);
    // Different spellings can give the same tag, so repeats are dropped and first-seen order is
    // kept: ["android", "and", "ios"] becomes "and", "ios".
    if (std::find(c.platforms.begin(), c.platforms.end(), tag) == c.platforms.end())
      c.platforms.push_back(tag);
  }
  // An empty array passes the type check in Strings, so it is caught here. Callers can rely on at
  // least one platform.
  if (c.platforms.empty())
    r.Fail("platforms", "each platform must be \"and\" (Android, Windows) or \"ios\"");
  c.appVersion = r.String("appVersion", true);
  if (c.appVersion.empty()) r.Fail("appVersion", "missing");
  const std::filesystem::path key = r.String("signingKeyFile", true);
  // With the config in /game/conf, "keys/dev" becomes /game/conf/keys/dev, whatever the working
  // directory is.
  c.signingKeyFile = key.is_absolute() ? key : folder / key;
  c.updateUrl = r.String("updateUrl", false);
  c.appUpdateUrl = r.String("appUpdateUrl", false);
  c.forceUpdateApp = r.Bool("forceUpdateApp", false);
  // The fallback is appVersion, so that field must be read before this one.
  c.latestGameVersion = r.String("latestGameVersion", false, c.appVersion);
  if (const rapidjson::Value* v = r.Find("internalResourceVersion")) {
    // IsInt is false for fractions and for values outside 32 bits, such as 2147483648. Absence is
    // allowed and leaves the optional empty.
    if (!v->IsInt() || v->GetInt() < 0)
      r.Fail("internalResourceVersion", "expected a non-negative 32-bit integer");
    c.internalResourceVersion = v->GetInt();
  }
  if (const rapidjson::Value* v = r.Find("versionListSequence")) {
    if (!v->IsUint64() || v->GetUint64() == 0)
      r.Fail("versionListSequence", "expected a positive integer");
    c.versionListSequence = v->GetUint64();
  }
  c.debug = r.Bool("debug", false);
  c.preload = r.Strings("preload", false);
  return c;
}

// "1.2.0" gives "1_2_0", or "1_2_0_debug" with debug set.
std::string BuildConfig::VersionText() const {
  std::string ver = appVersion;
  std::replace(ver.begin(), ver.end(), '.', '_');
  if (debug) ver += "_debug";
  return ver;
}

}  // namespace hearth::tools
