/*
 * Turns the player's options into a list of field overrides and writes that list into the scene's
 * JSON text. FromOptions gathers the list and refuses options it cannot use; Apply checks the list
 * against the component types, then parses the scene, walks its object tree and serialises it
 * again. List order matters: a write replaces the field, so the later of two overrides of one
 * field stays. Values travel as JSON text, so the check and the write both parse the same string.
 * Refusals surface as OverrideError.
 */
#include "player/scene_field_overrides.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/component_factory.h"
#include "engine/files.h"

namespace hearth::player {

namespace {
// Two hexadecimal digits make a byte, so a key is 32 bytes long.
constexpr std::size_t kKeyDigits = 64;

constexpr const char* kBase = "BaseComponent";
constexpr const char* kResource = "ResourceComponent";
constexpr const char* kSdk = "SDKComponent";
// ResourceComponent.m_ResourceMode values.
constexpr int kPackageMode = 1;
constexpr int kUpdatableMode = 2;

// The writer adds the quotes and escapes what JSON needs escaped, such as the backslashes of a
// Windows path.
std::string Quoted(const std::string& text) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  writer.String(text);
  return {buffer.GetString(), buffer.GetSize()};
}

std::string Bool(bool b) {
  return b ? "true" : "false";
}

// The text as JSON when it parses as JSON, otherwise as a string.
std::string ValueJson(const std::string& text) {
  // So 5 stays a number and true a boolean, while hello fails to parse and becomes "hello". To
  // force a string that looks like a number, the caller must pass the quotes too.
  rapidjson::Document doc;
  doc.Parse(text.data(), text.size());
  return doc.HasParseError() ? Quoted(text) : text;
}

FieldOverride ParseSet(const std::string& entry) {
  const std::size_t equals = entry.find('=');
  const std::size_t dot = entry.find('.');
  // Both names must be non-empty and the first dot must come before the first equals sign. In
  // "A.b=1.5" the dot is at 1 and the equals sign at 3, so it passes; "A.=1" fails since 1 + 1 >=
  // 2, and "Ab=1.5" fails since its first dot lies in the value.
  if (equals == std::string::npos || dot == std::string::npos || dot == 0 || dot + 1 >= equals) {
    throw OverrideError("--set expects Component.field=value, got '{}'", entry);
  }
  // Cutting at the first equals sign lets the value hold further ones. The origin leaves the value
  // out, so messages name the component and field alone.
  return {entry.substr(0, dot), entry.substr(dot + 1, equals - dot - 1),
          ValueJson(entry.substr(equals + 1)), "--set " + entry.substr(0, equals)};
}

// The lambda takes unsigned char because isxdigit is undefined for negative char values.
bool IsHexKey(const std::string& text) {
  return text.size() == kKeyDigits &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c); });
}

std::string Trimmed(std::string text) {
  const auto space = [](unsigned char c) { return std::isspace(c) != 0; };
  text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), space));
  // base() of the reverse iterator points just past the last non-space character, so the erase
  // drops the trailing blanks alone. A text of blanks is already empty here, and the erase does
  // nothing.
  text.erase(std::find_if_not(text.rbegin(), text.rend(), space).base(), text.end());
  return text;
}

std::string KeyHex(const std::string& option) {
  // The option is tried as the key itself before it is tried as a path, so a file whose name is 64
  // hexadecimal digits needs a path prefix to be read.
  if (IsHexKey(option)) return option;
  if (auto text = engine::ReadFileText(option); text && IsHexKey(Trimmed(*text))) {
    return Trimmed(*text);
  }
  throw OverrideError(
      "--version-list-key: neither 64 hexadecimal digits nor a readable file holding them: {}",
      option);
}

bool IsAddress(const std::string& content) {
  return content.find("://") != std::string::npos;
}

// A content build folder's view for the mode: <content>/<view> when it exists, else <content>.
std::string ViewOf(const std::string& content, const char* view) {
  const std::filesystem::path sub = std::filesystem::path(content) / view;
  std::error_code ec;
  return std::filesystem::is_directory(sub, ec) ? sub.string() : content;
}

void AddResourceMode(const PlayerOptions& o, std::vector<FieldOverride>& out) {
  const std::string origin = "--resource-mode";
  if (o.resource_mode.empty()) return;
  // Written for whichever mode was named, so choosing package or updatable also switches off an
  // editor mode the scene may carry.
  out.push_back({kBase, "m_EditorResourceMode", Bool(o.resource_mode == "editor"), origin});
  if (o.resource_mode == "package") {
    out.push_back({kResource, "m_ResourceMode", std::to_string(kPackageMode), origin});
  } else if (o.resource_mode == "updatable") {
    out.push_back({kResource, "m_ResourceMode", std::to_string(kUpdatableMode), origin});
  }
}

void AddContent(const PlayerOptions& o, std::vector<FieldOverride>& out) {
  const std::string origin = "--content";
  if (o.content.empty()) return;
  if (IsAddress(o.content)) {
    std::string address = o.content;
    while (address.ends_with('/')) address.pop_back();
    // For an address this is the one override made: the folder fields stay as the scene has them,
    // whatever the resource mode.
    out.push_back({kResource, "m_UpdatePrefixUri", Quoted(address), origin});
    return;
  }
  std::error_code ec;
  // The error_code overload reports an unreadable path as "not a folder" instead of throwing a
  // filesystem error, so the user sees the option's name.
  if (!std::filesystem::is_directory(o.content, ec))
    throw OverrideError("--content: no such folder or server address: {}", o.content);
  // Made absolute so that the stored path no longer depends on the working directory at the time
  // it is used.
  const std::string absolute = std::filesystem::absolute(o.content).lexically_normal().string();
  // With no mode given, the scene's own mode decides, and it isn't known here; both this field and
  // the editor root are then written. A named mode gets just the one that belongs to it.
  if (o.resource_mode != "editor") {
    out.push_back({kResource, "m_ReadOnlyPath", Quoted(ViewOf(absolute, "package")), origin});
  }
  if (o.resource_mode.empty() || o.resource_mode == "editor") {
    out.push_back({kResource, "m_EditorAssetRoot", Quoted(ViewOf(absolute, "editor")), origin});
  }
}

void AddSdk(const PlayerOptions& o, std::vector<FieldOverride>& out) {
  // An unset optional adds nothing and leaves the scene's value, whereas an explicit false is
  // written.
  const auto flag = [&out](const std::optional<bool>& v, const char* field, const char* origin) {
    if (v) out.push_back({kSdk, field, Bool(*v), origin});
  };
  const auto text = [&out](const std::optional<std::string>& v, const char* field,
                           const char* origin) {
    if (v) out.push_back({kSdk, field, Quoted(*v), origin});
  };
  flag(o.sdk, "m_IsOpenSDK", "--sdk");
  flag(o.obb_mode, "m_IsObbMode", "--obb-mode");
  flag(o.test_ip, "m_IsTestIP", "--test-ip");
  flag(o.open_pay, "m_IsOpenPay", "--open-pay");
  text(o.channel_name, "m_ChannelName", "--channel-name");
  text(o.web_event_url, "m_WebEvnetUrl", "--web-event-url");
  text(o.obb_cdn_url, "m_ObbCdnUrl", "--obb-cdn-url");
}

// Checks the override against the component type before anything is written.
void Check(const FieldOverride& o, const engine::ComponentFactory& factory) {
  const engine::ComponentFactory::Type* type = factory.Find(o.component);
  if (type == nullptr) throw OverrideError("{}: no component type '{}'", o.origin, o.component);
  const auto field = type->fields.find(o.field);
  if (field == type->fields.end())
    throw OverrideError("{}: the component type has no editor field '{}'", o.origin, o.field);
  // The value is parsed again just for the field's own check, whose FieldError is rethrown with
  // the option, component and field in front.
  rapidjson::Document value;
  value.Parse(o.json.data(), o.json.size());
  try {
    field->second.check(value);
  } catch (const engine::FieldError& e) {
    throw OverrideError("{}: {}.{}: {}", o.origin, o.component, o.field, e.what());
  }
}

// Sets the field on every component of the type below `node`; returns how many were set.
int SetIn(rapidjson::Value& node, const FieldOverride& o, rapidjson::Document& doc) {
  int set = 0;
  if (!node.IsObject()) return 0;
  if (auto components = node.FindMember("components");
      components != node.MemberEnd() && components->value.IsArray()) {
    for (auto& c : components->value.GetArray()) {
      if (!c.IsObject()) continue;
      auto type = c.FindMember("type");
      if (type == c.MemberEnd() || !type->value.IsString() ||
          o.component != type->value.GetString()) {
        continue;
      }
      // The value is built with the scene document's allocator because AddMember moves it into the
      // tree, where it must outlive this local document.
      rapidjson::Document value(&doc.GetAllocator());
      value.Parse(o.json.data(), o.json.size());
      // AddMember doesn't look for an existing name, so without the erase the component would
      // carry the field twice. A missing field makes the erase do nothing.
      c.EraseMember(o.field.c_str());
      c.AddMember(rapidjson::Value(o.field.c_str(), doc.GetAllocator()), value, doc.GetAllocator());
      ++set;
    }
  }
  for (const char* list : {"objects", "children"}) {
    if (auto children = node.FindMember(list);
        children != node.MemberEnd() && children->value.IsArray()) {
      // Both lists are searched at each level, so nested objects count too; the sum tells Apply
      // whether anything matched.
      for (auto& child : children->value.GetArray()) set += SetIn(child, o, doc);
    }
  }
  return set;
}
}  // namespace

std::vector<FieldOverride> SceneFieldOverrides::FromOptions(const PlayerOptions& options) {
  std::vector<FieldOverride> out;
  // These come first because Apply works in list order: with "--set
  // SDKComponent.m_IsOpenSDK=false" and --sdk set to true, the second write leaves true.
  for (const std::string& entry : options.scene_fields) out.push_back(ParseSet(entry));
  AddResourceMode(options, out);
  AddContent(options, out);
  if (!options.version_list_key.empty()) {
    out.push_back({kResource, "m_VersionListPublicKey", Quoted(KeyHex(options.version_list_key)),
                   "--version-list-key"});
  }
  AddSdk(options, out);
  return out;
}

std::string SceneFieldOverrides::Apply(std::string_view scene_json,
                                       const std::vector<FieldOverride>& overrides,
                                       const engine::ComponentFactory& factory) {
  // Without overrides the text goes back byte for byte; otherwise it is written anew, without the
  // original whitespace.
  if (overrides.empty()) return std::string(scene_json);
  // Checking the whole list first means a wrong option is reported even when the scene text is
  // malformed.
  for (const FieldOverride& o : overrides) Check(o, factory);
  rapidjson::Document doc;
  doc.Parse<rapidjson::kParseIterativeFlag>(scene_json.data(), scene_json.size());
  // The scene loader reports a malformed scene with the file's name and the offset.
  if (doc.HasParseError()) return std::string(scene_json);
  for (const FieldOverride& o : overrides) {
    // Zero means no component of that type was found, since a component that merely lacks the
    // field is given it and counted.
    if (SetIn(doc, o, doc) == 0)
      throw OverrideError("{}: the start scene has no {}", o.origin, o.component);
  }
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  doc.Accept(writer);
  return {buffer.GetString(), buffer.GetSize()};
}

}  // namespace hearth::player
