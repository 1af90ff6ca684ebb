/*
 * Turns shader definitions written as JSON into Shader objects, keeps them by name and picks the
 * variant to draw under a level-of-detail ceiling. Engine::shaders() builds the library on first
 * use: the constructor loads the built-in definitions, then a project's file goes through the same
 * DefineFromJson. That parses the whole text into entries before it calls Define, so a malformed
 * file changes nothing. Define updates a known shader in place, which keeps pointers from Find
 * valid, and ActiveVariant relies on the order the Shader constructor gives the variants.
 */
#include "engine/render/shader.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <filesystem>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/render/shader_json.h"

namespace hearth::engine {

namespace {

// The shaders every engine knows; a project adds its own in the same form (see
// docs/content-formats.md, "Shader definitions").
constexpr std::string_view kBuiltinShaders = R"json({"shaders": [
  {"name": "Hidden/InternalErrorShader", "properties": {}},
  {"name": "Standard", "lods": [{"lod": 150, "name": "Simple"}, {"lod": 300, "name": "Full"}],
   "properties": {
     "_Color": {"type": "Color", "default": [1, 1, 1, 1]},
     "_MainTex": {"type": "Texture"},
     "_Cutoff": {"type": "Float", "default": 0.5},
     "_Glossiness": {"type": "Float", "default": 0.5},
     "_Metallic": {"type": "Float", "default": 0},
     "_BumpMap": {"type": "Texture"},
     "_EmissionColor": {"type": "Color", "default": [0, 0, 0, 1]}}},
  {"name": "Unlit/Color", "properties": {"_Color": {"type": "Color", "default": [1, 1, 1, 1]}}},
  {"name": "Unlit/Texture", "properties": {"_MainTex": {"type": "Texture"}}},
  {"name": "Sprites/Default", "properties": {
     "_MainTex": {"type": "Texture"},
     "_Color": {"type": "Color", "default": [1, 1, 1, 1]}}},
  {"name": "UI/Default", "properties": {
     "_MainTex": {"type": "Texture"},
     "_Color": {"type": "Color", "default": [1, 1, 1, 1]}}},
  {"name": "Particles/Additive", "properties": {
     "_MainTex": {"type": "Texture"},
     "_TintColor": {"type": "Color", "default": [0.5, 0.5, 0.5, 0.5]}}},
  {"name": "ZM/Actor/Bumped_Diffuse",
   "lods": [{"lod": 200, "name": "Diffuse"}, {"lod": 300, "name": "Bumped"}],
   "properties": {
     "_Color": {"type": "Color", "default": [1, 1, 1, 1]},
     "_BurnAmount": {"type": "Float", "default": 0},
     "_RimPower": {"type": "Float", "default": 0},
     "_OccState": {"type": "Int", "default": 0},
     "_MainTex": {"type": "Texture"},
     "_BumpMap": {"type": "Texture"}}},
  {"name": "ZM/Actor/UI_Bumped_Diffuse",
   "lods": [{"lod": 200, "name": "Diffuse"}, {"lod": 300, "name": "Bumped"}],
   "properties": {
     "_Color": {"type": "Color", "default": [1, 1, 1, 1]},
     "_BurnAmount": {"type": "Float", "default": 0},
     "_RimPower": {"type": "Float", "default": 0},
     "_OccState": {"type": "Int", "default": 0},
     "_MainTex": {"type": "Texture"},
     "_BumpMap": {"type": "Texture"}}},
  {"name": "ZM/Prop/Shake", "properties": {
     "_Color": {"type": "Color", "default": [1, 1, 1, 1]},
     "_Shake_Strength": {"type": "Float", "default": 0},
     "_MainTex": {"type": "Texture"}}},
  {"name": "Hidden/BlitCopy", "properties": {"_MainTex": {"type": "Texture"}}},
  {"name": "Hidden/ColorAdjustEffect", "properties": {
     "_MainTex": {"type": "Texture"},
     "_Brightness": {"type": "Float", "default": 1},
     "_Saturation": {"type": "Float", "default": 1},
     "_Contrast": {"type": "Float", "default": 1}}},
  {"name": "Skeleton/Tinted", "properties": {
     "_Color": {"type": "Color", "default": [1, 1, 1, 1]},
     "_Black": {"type": "Color", "default": [0, 0, 0, 1]},
     "_MainTex": {"type": "Texture"}}}
]})json";

// The file a project's own shader definitions come from, under the data folder.
constexpr const char* kProjectShaderFile = "shaders.json";

// One parsed definition, not yet applied to the library. An empty maximum_lod means the key was
// absent, which differs from any number the file could give.
struct ShaderDefinitionEntry {
  std::string name;
  std::vector<ShaderProperty> properties;
  std::vector<ShaderVariant> variants;
  std::optional<int> maximum_lod;
};

// Goes through the members in file order and stops at the first problem, with an error that names
// the path to it, such as "shaders[2].properties._Color.type: ...". Unknown keys are errors at
// each level, so a misspelt key is reported instead of being ignored.
Result<ShaderDefinitionEntry> ShaderParseEntry(const rapidjson::Value& entry,
                                               const std::string& where) {
  if (!entry.IsObject()) return Fail("{}: expected an object", where);
  ShaderDefinitionEntry out;
  for (auto it = entry.MemberBegin(); it != entry.MemberEnd(); ++it) {
    const std::string key(it->name.GetString(), it->name.GetStringLength());
    const rapidjson::Value& value = it->value;
    const std::string field = where + "." + key;
    if (key == "name") {
      if (!value.IsString() || value.GetStringLength() == 0) {
        return Fail("{}: expected a shader name", field);
      }
      out.name.assign(value.GetString(), value.GetStringLength());
    } else if (key == "maximumLOD") {
      if (!value.IsInt()) return Fail("{}: expected a 32-bit integer", field);
      out.maximum_lod = value.GetInt();
    } else if (key == "lods") {
      if (!value.IsArray()) return Fail("{}: expected an array", field);
      for (rapidjson::SizeType i = 0; i < value.Size(); ++i) {
        const std::string at = fmt::format("{}[{}]", field, i);
        const rapidjson::Value& lod = value[i];
        if (!lod.IsObject()) return Fail("{}: expected an object", at);
        ShaderVariant variant;
        for (auto m = lod.MemberBegin(); m != lod.MemberEnd(); ++m) {
          const std::string lod_key(m->name.GetString(), m->name.GetStringLength());
          if (lod_key == "lod") {
            if (!m->value.IsInt()) return Fail("{}.lod: expected a 32-bit integer", at);
            variant.lod = m->value.GetInt();
          } else if (lod_key == "name") {
            if (!m->value.IsString()) return Fail("{}.name: expected a string", at);
            variant.name = m->value.GetString();
          } else {
            return Fail("{}.{}: unknown key", at, lod_key);
          }
        }
        // A variant's lod starts at 0, so the value alone cannot tell a missing key from a written
        // 0; the JSON object has to be asked.
        if (!lod.HasMember("lod")) return Fail("{}.lod: missing", at);
        out.variants.push_back(std::move(variant));
      }
    } else if (key == "properties") {
      if (!value.IsObject()) return Fail("{}: expected an object", field);
      for (auto p = value.MemberBegin(); p != value.MemberEnd(); ++p) {
        const std::string name(p->name.GetString(), p->name.GetStringLength());
        const std::string at = field + "." + name;
        if (!p->value.IsObject()) return Fail("{}: expected an object", at);
        // The type is looked up before the other keys are read, because the default can only be
        // interpreted once the type is known, and the file may list the two in either order.
        auto type_it = p->value.FindMember("type");
        if (type_it == p->value.MemberEnd() || !type_it->value.IsString()) {
          return Fail("{}.type: expected a property type name", at);
        }
        const std::string type_name = type_it->value.GetString();
        auto type = ParseShaderPropertyType(type_name);
        if (!type) return Fail("{}.type: unknown property type \"{}\"", at, type_name);
        // Stays null when there is no "default" key, which makes ParseShaderValue supply the
        // type's own default.
        const rapidjson::Value* default_value = nullptr;
        for (auto m = p->value.MemberBegin(); m != p->value.MemberEnd(); ++m) {
          const std::string prop_key(m->name.GetString(), m->name.GetStringLength());
          if (prop_key == "default") {
            default_value = &m->value;
          } else if (prop_key != "type") {
            return Fail("{}.{}: unknown key", at, prop_key);
          }
        }
        auto parsed = ParseShaderValue(*type, default_value);
        if (!parsed) return Fail("{}.default: {}", at, parsed.error());
        // RapidJSON keeps repeated members of an object, so a property written twice arrives here
        // twice. FindProperty would only ever return the first of them.
        for (const ShaderProperty& existing : out.properties) {
          if (existing.name == name) return Fail("{}: declared twice", at);
        }
        out.properties.push_back({name, *type, std::move(*parsed)});
      }
    } else {
      return Fail("{}: unknown key", field);
    }
  }
  // The loop sees only keys that are present, so a definition without a name is caught here.
  if (out.name.empty()) return Fail("{}.name: missing shader name", where);
  return out;
}

}  // namespace

// Converts JSON to the variant alternative that matches the type. A null pointer means no value
// was given and yields the type's default; a JSON null is a given value and fails the type checks.
Result<ShaderValue> ParseShaderValue(ShaderPropertyType type, const rapidjson::Value* value) {
  switch (type) {
    case ShaderPropertyType::Float:
      if (value == nullptr) return ShaderValue(0.0f);
      if (!value->IsNumber()) return Fail("expected a number");
      // Whole numbers are accepted too: 1 in the file becomes 1.0f.
      return ShaderValue(static_cast<float>(value->GetDouble()));
    case ShaderPropertyType::Int:
      if (value == nullptr) return ShaderValue(0);
      // Refuses fractions such as 0.5 and integers outside the 32-bit range instead of rounding or
      // cutting them.
      if (!value->IsInt()) return Fail("expected a 32-bit integer");
      return ShaderValue(value->GetInt());
    case ShaderPropertyType::Color:
    case ShaderPropertyType::Vector: {
      // The starting values fill whatever the array leaves out. A colour of [0.2, 0.4, 0.6] keeps
      // the fourth component at 1 and becomes (0.2, 0.4, 0.6, 1), and a colour without a default
      // is opaque black. A Vector starts as all zeros and must give four numbers.
      Vector4 v(0, 0, 0, type == ShaderPropertyType::Color ? 1 : 0);
      if (value != nullptr) {
        const bool three_ok = type == ShaderPropertyType::Color;
        // The size check also keeps the index in the loop below within the four components of v.
        if (!value->IsArray() || (value->Size() != 4 && !(three_ok && value->Size() == 3))) {
          return Fail(three_ok ? "expected an array of 3 or 4 numbers"
                               : "expected an array of 4 numbers");
        }
        for (rapidjson::SizeType i = 0; i < value->Size(); ++i) {
          if (!(*value)[i].IsNumber()) return Fail("expected an array of numbers");
          v[static_cast<int>(i)] = static_cast<float>((*value)[i].GetDouble());
        }
      }
      if (type == ShaderPropertyType::Color) return ShaderValue(Color{v.x, v.y, v.z, v.w});
      return ShaderValue(v);
    }
    case ShaderPropertyType::Texture:
      if (value == nullptr) return ShaderValue(std::string());
      if (!value->IsString()) return Fail("expected a texture name");
      return ShaderValue(std::string(value->GetString(), value->GetStringLength()));
  }
  // Reached only by a value outside the enumeration, since each listed type returns from the
  // switch.
  return Fail("unknown property type");
}

// These spellings are also what ParseShaderPropertyType compares against, so changing one changes
// what definition files must contain.
std::string_view ShaderPropertyTypeName(ShaderPropertyType type) {
  switch (type) {
    case ShaderPropertyType::Float:
      return "Float";
    case ShaderPropertyType::Int:
      return "Int";
    case ShaderPropertyType::Color:
      return "Color";
    case ShaderPropertyType::Vector:
      return "Vector";
    case ShaderPropertyType::Texture:
      return "Texture";
  }
  return "Float";
}

// Tries each type's name in turn, so both directions share one set of spellings. The match is
// exact: "Float" is found, "float" gives nullopt. A new type must be added to this list as well as
// to the switch above.
std::optional<ShaderPropertyType> ParseShaderPropertyType(std::string_view name) {
  for (auto type : {ShaderPropertyType::Float, ShaderPropertyType::Int, ShaderPropertyType::Color,
                    ShaderPropertyType::Vector, ShaderPropertyType::Texture}) {
    if (ShaderPropertyTypeName(type) == name) return type;
  }
  return std::nullopt;
}

Shader::Shader(std::string name, std::vector<ShaderProperty> properties,
               std::vector<ShaderVariant> variants)
    : name_(std::move(name)),
      properties_(std::move(properties)),
      variants_(std::move(variants)),
      maximum_lod_(ShaderLibrary::kNoLODLimit) {
  if (variants_.empty()) variants_.push_back({0, {}});
  // ActiveVariant depends on this ascending order. The sort is stable, so variants with equal LODs
  // keep their declared order and the last one declared is the one picked.
  std::stable_sort(variants_.begin(), variants_.end(),
                   [](const ShaderVariant& a, const ShaderVariant& b) { return a.lod < b.lod; });
}

// The pointer leads into properties_, which a redefinition of the shader replaces, so it must not
// be kept across a call to Define. Null means the property is not declared.
const ShaderProperty* Shader::FindProperty(std::string_view name) const {
  for (const ShaderProperty& p : properties_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

// With variants at 150 and 300, a ceiling of 200 picks 150, a ceiling of 300 picks 300, and a
// ceiling of 100 fits neither and falls back to 150. The reference points into variants_ and lasts
// only until the shader is redefined.
const ShaderVariant& Shader::ActiveVariant(int global_maximum_lod) const {
  const int ceiling = std::min(maximum_lod_, global_maximum_lod);
  const ShaderVariant* best = nullptr;
  for (const ShaderVariant& v : variants_) {
    if (v.lod <= ceiling) best = &v;  // sorted ascending: the last that fits is the highest
  }
  // Nothing fits the ceiling: draw the cheapest variant rather than nothing.
  return best != nullptr ? *best : variants_.front();
}

// A shader constructed outside a library has no global ceiling, so only its own maximumLOD limits
// it.
const ShaderVariant& Shader::ActiveVariant() const {
  return ActiveVariant(library_ != nullptr ? library_->globalMaximumLOD()
                                           : ShaderLibrary::kNoLODLimit);
}

// Built-in definitions take the same path as a project's file, but an error in them throws, so no
// library exists without them.
ShaderLibrary::ShaderLibrary() {
  auto defined = DefineFromJson(kBuiltinShaders, "built-in shaders");
  if (!defined) throw Error("built-in shaders: {}", defined.error());
}

// The map's transparent comparator (std::less<>) allows a lookup by string_view without building a
// string. Unknown names give null.
Shader* ShaderLibrary::Find(std::string_view name) const {
  auto it = shaders_.find(name);
  return it == shaders_.end() ? nullptr : it->second.get();
}

// Returns a reference, so callers need no null check; a missing fallback throws instead.
Shader& ShaderLibrary::error_shader() const {
  Shader* shader = Find(kErrorShaderName);
  if (shader == nullptr) throw Error("the shader \"{}\" is missing", kErrorShaderName);
  return *shader;
}

// Adds a shader, or replaces the properties and variants of the one that already has this name.
// The returned reference is to the library's own object in both cases.
Shader& ShaderLibrary::Define(std::string name, std::vector<ShaderProperty> properties,
                              std::vector<ShaderVariant> variants) {
  // Building a complete Shader first sends a redefinition through the constructor too, so its
  // variants are sorted and never empty. The name is copied here because the lookup and the
  // insertion below still need it.
  Shader fresh(name, std::move(properties), std::move(variants));
  auto it = shaders_.find(name);
  if (it != shaders_.end()) {
    // In place, so materials holding the shader see the new declaration.
    Shader& existing = *it->second;
    // Only the declaration is replaced. The shader's own maximumLOD and its library link stay as
    // they were.
    existing.properties_ = std::move(fresh.properties_);
    existing.variants_ = std::move(fresh.variants_);
    return existing;
  }
  auto shader = std::make_shared<Shader>(std::move(fresh));
  // Lets ActiveVariant() read this library's global ceiling. A redefined shader already has the
  // link from its first definition.
  shader->library_ = this;
  // Taken before the pointer is moved into the map; the object itself does not move, so the
  // reference stays good.
  Shader& ref = *shader;
  shaders_.emplace(std::move(name), std::move(shader));
  return ref;
}

// Works in two passes, parsing all entries and then defining them. The result is the number of
// entries, so a name listed twice counts twice and its later entry wins.
Result<int> ShaderLibrary::DefineFromJson(std::string_view json, std::string_view source) {
  rapidjson::Document doc;
  doc.Parse(json.data(), json.size());
  if (doc.HasParseError()) {
    return Fail("{}: invalid JSON at offset {}: {}", source, doc.GetErrorOffset(),
                rapidjson::GetParseError_En(doc.GetParseError()));
  }
  // Must come before FindMember, which RapidJSON allows only on an object.
  if (!doc.IsObject()) return Fail("{}: expected an object with \"shaders\"", source);
  auto list = doc.FindMember("shaders");
  if (list == doc.MemberEnd() || !list->value.IsArray()) {
    return Fail("{}: shaders: expected an array", source);
  }
  for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
    if (std::string_view(it->name.GetString()) != "shaders") {
      return Fail("{}: {}: unknown key", source, it->name.GetString());
    }
  }
  // Entries are collected here first, so an error in the last one returns before any shader has
  // been added or changed.
  std::vector<ShaderDefinitionEntry> entries;
  for (rapidjson::SizeType i = 0; i < list->value.Size(); ++i) {
    auto entry = ShaderParseEntry(list->value[i], fmt::format("shaders[{}]", i));
    if (!entry) return Fail("{}: {}", source, entry.error());
    entries.push_back(std::move(*entry));
  }
  for (ShaderDefinitionEntry& entry : entries) {
    Shader& shader = Define(entry.name, std::move(entry.properties), std::move(entry.variants));
    // Without the key the ceiling is left alone: no limit for a new shader, the previous value for
    // a redefined one.
    if (entry.maximum_lod) shader.set_maximumLOD(*entry.maximum_lod);
  }
  return static_cast<int>(entries.size());
}

// The names come out sorted, because the map is ordered by key.
std::vector<std::string> ShaderLibrary::names() const {
  std::vector<std::string> out;
  out.reserve(shaders_.size());
  for (const auto& [name, shader] : shaders_) out.push_back(name);
  return out;
}

// Creates the library on the first call and returns the same one afterwards. It is stored in the
// engine's contexts under its type.
ShaderLibrary& Engine::shaders() {
  auto& slot = contexts_[std::type_index(typeid(ShaderLibrary))];
  if (!slot.has_value()) {
    auto library = std::make_shared<ShaderLibrary>();
    // A project's own shaders sit beside its content; a bad file is logged and skipped so the
    // built-ins still draw.
    const std::filesystem::path file =
        std::filesystem::path(application().dataPath()) / kProjectShaderFile;
    // With an error code, is_regular_file returns false instead of throwing, so a project without
    // a shader file passes silently.
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
      // A failed read and a failed parse end up in the same Result, so one log line below reports
      // either. In both cases the library keeps just the built-in shaders.
      auto text = ReadFileText(file);
      auto defined = text ? library->DefineFromJson(*text, file.string())
                          : Result<int>(Fail("{}", text.error()));
      if (!defined) log().Error("shader definitions not loaded: {}", defined.error());
    }
    // Filled last: if creating the library throws, the slot stays empty and the next call tries
    // again.
    slot = std::move(library);
  }
  // The cast must name exactly the type stored above, a shared_ptr to ShaderLibrary, or
  // std::any_cast throws.
  return *std::any_cast<std::shared_ptr<ShaderLibrary>&>(slot);
}

}  // namespace hearth::engine
