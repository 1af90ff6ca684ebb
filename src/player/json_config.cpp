/*
 * Translates between a JSON object and CLI11's option values. FindConfigArgument picks the file's
 * path out of the raw command line, from_config turns each member into one ConfigItem holding its
 * values as text, and to_config writes the options back as JSON. Both directions are limited to
 * the known names. Input that does not fit throws CLI::ConfigError, so no partial list is
 * returned.
 */
#include "player/json_config.h"

#include <fmt/format.h>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <iterator>
#include <optional>
#include <string_view>

namespace hearth::player {

namespace {
// The member of scene fields holds neither form it may take.
CLI::ConfigError BadFields(const std::string& source, std::string_view name) {
  // The doubled braces are fmt escapes and print as single ones.
  return CLI::ConfigError(fmt::format(
      "{}: member '{}' must be an object of components holding objects of fields "
      "({{\"SDKComponent\": {{\"m_IsTestIP\": true}}}}), or an array of \"Component.field=value\" "
      "texts",
      source, name));
}

// The member whose value is an object of start-scene fields.
constexpr std::string_view kSceneFields = "set";
constexpr std::string_view kConfigOption = "--config";

// Writes any value as compact JSON, so a string keeps its quotes here, unlike in ScalarText.
std::string JsonText(const rapidjson::Value& value) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  value.Accept(writer);
  return {buffer.GetString(), buffer.GetSize()};
}

// A scalar as the text CLI11 would have read on a command line; nullopt for other shapes.
std::optional<std::string> ScalarText(const rapidjson::Value& value) {
  // The explicit length keeps a string whole even if it holds a NUL character.
  if (value.IsString()) return std::string(value.GetString(), value.GetStringLength());
  if (value.IsBool()) return std::string(value.GetBool() ? "true" : "false");
  if (value.IsNumber()) return JsonText(value);
  return std::nullopt;
}

bool LooksLikeAddress(const std::string& value) {
  return value.find("://") != std::string::npos;
}
}  // namespace

JsonConfig::JsonConfig(std::filesystem::path file, std::set<std::string> known,
                       std::set<std::string> paths)
    : file_(std::move(file)), known_(std::move(known)), paths_(std::move(paths)) {}

std::string JsonConfig::Resolve(const std::string& name, const std::string& value) const {
  // Values of options that are not paths, empty values and anything containing "://" pass through
  // unchanged.
  if (!paths_.contains(name) || value.empty() || LooksLikeAddress(value)) return value;
  const std::filesystem::path path(value);
  if (path.is_absolute()) return value;
  // The file's own path is made absolute first, since a bare "run.json" has no parent folder to
  // join to. With the file /etc/hearth/run.json, "../data" becomes /etc/data.
  return (std::filesystem::absolute(file_).parent_path() / path).lexically_normal().string();
}

std::vector<CLI::ConfigItem> JsonConfig::from_config(std::istream& input) const {
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
  const std::string source = file_.string();
  rapidjson::Document doc;
  doc.Parse<rapidjson::kParseCommentsFlag>(text.data(), text.size());
  if (doc.HasParseError()) {
    throw CLI::ConfigError(fmt::format("{}: not valid JSON at offset {}: {}", source,
                                       doc.GetErrorOffset(),
                                       rapidjson::GetParseError_En(doc.GetParseError())));
  }
  if (!doc.IsObject())
    throw CLI::ConfigError(fmt::format("{}: the configuration must be one JSON object", source));
  std::vector<CLI::ConfigItem> items;
  for (const auto& member : doc.GetObject()) {
    const std::string name(member.name.GetString(), member.name.GetStringLength());
    // The name is checked before the value, so an unknown member is reported as such whatever its
    // value looks like.
    if (!known_.contains(name))
      throw CLI::ConfigError(
          fmt::format("{}: unknown member '{}' (hearth --help lists the options)", source, name));
    CLI::ConfigItem item;
    item.name = name;
    const rapidjson::Value& value = member.value;
    // Flattens the two levels into the text form the array variant uses: {"SDKComponent":
    // {"m_IsTestIP": true}} becomes "SDKComponent.m_IsTestIP=true". Field values go through
    // JsonText, so a string arrives in quotes, and a nested object or array stays JSON.
    if (name == kSceneFields && value.IsObject()) {
      for (const auto& component : value.GetObject()) {
        if (!component.value.IsObject()) throw BadFields(source, name);
        for (const auto& field : component.value.GetObject()) {
          item.inputs.push_back(std::string(component.name.GetString()) + "." +
                                field.name.GetString() + "=" + JsonText(field.value));
        }
      }
    } else if (value.IsArray()) {
      // Each element becomes one input, in order. A null, object or array among them refuses the
      // whole file.
      for (const auto& element : value.GetArray()) {
        auto scalar = ScalarText(element);
        if (!scalar)
          throw CLI::ConfigError(fmt::format(
              "{}: member '{}' must be a string, a number, a boolean or an array of them", source,
              name));
        item.inputs.push_back(Resolve(name, *scalar));
      }
    } else if (auto scalar = ScalarText(value)) {
      item.inputs.push_back(Resolve(name, *scalar));
    } else {
      // For the scene fields only null gets this far, as objects and arrays were taken above; for
      // other names an object does too.
      if (name == kSceneFields) throw BadFields(source, name);
      throw CLI::ConfigError(
          fmt::format("{}: member '{}' must be a string, a number, a boolean or an array of them",
                      source, name));
    }
    items.push_back(std::move(item));
  }
  return items;
}

std::string JsonConfig::to_config(const CLI::App* app, bool default_also, bool write_description,
                                  std::string prefix) const {
  rapidjson::StringBuffer buffer;
  rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
  writer.StartObject();
  for (const CLI::Option* option : app->get_options()) {
    const std::string name = option->get_single_name();
    if (!known_.contains(name) || !option->get_configurable()) continue;
    std::vector<std::string> values = option->results();
    // A default stands in only when the caller asks for defaults and the option has no value of
    // its own.
    if (values.empty() && default_also && !option->get_default_str().empty()) {
      values.push_back(option->get_default_str());
    }
    if (values.empty()) continue;
    writer.Key(prefix + name);
    // An option that can take several values stays an array even with one value. Values are
    // written as strings, numbers included: 600 comes out as "600", which from_config reads back
    // to the same text.
    if (values.size() == 1 && option->get_expected_max() <= 1) {
      writer.String(values.front());
      continue;
    }
    writer.StartArray();
    for (const std::string& v : values) writer.String(v);
    writer.EndArray();
  }
  writer.EndObject();
  return {buffer.GetString(), buffer.GetSize()};
}

// Accepts both "--config FILE" and "--config=FILE"; the first match wins. Starting at 1 skips the
// program's name.
std::string JsonConfig::FindConfigArgument(int argc, char** argv) {
  const std::string with_equals = std::string(kConfigOption) + "=";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    // A "--config" with nothing after it does not match here, so argv is not read past its last
    // argument and the result is empty.
    if (arg == kConfigOption && i + 1 < argc) return argv[i + 1];
    if (arg.starts_with(with_equals)) return std::string(arg.substr(with_equals.size()));
  }
  return {};
}

}  // namespace hearth::player
