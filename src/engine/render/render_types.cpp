/*
 * Registers the renderers and the particle system as template components and reads their JSON. The
 * work has two phases: readers turn JSON into specs, meshes or edits and throw FieldError on bad
 * input, then setters apply the results to a component. Materials are built only in the second
 * phase, because they need the engine's shaders; a property that does not suit its shader is
 * logged and skipped there, not thrown. Particle modules are read as lists of small functions,
 * each carrying one parsed value.
 */
#include "engine/render/render_types.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/render/particle_system.h"
#include "engine/render/post_process_types.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_json.h"

namespace hearth::engine {

// Edits of a module, one per key given, so only the keys present change.
template <class Module>
struct ModuleEdits {
  // Kept in JSON order and run in that order, so if "startDelay" and "startDelayMultiplier" are
  // both given, the later one wins.
  std::vector<std::function<void(Module&)>> edits;
};

namespace {

std::string RenderKey(const rapidjson::Value& name) {
  return std::string(name.GetString(), name.GetStringLength());
}

// A property value in its short form (number, colour array, texture name) or {"type", "value"}.
InlineMaterialProperty RenderReadProperty(const std::string& name, const rapidjson::Value& v,
                                          const std::string& where) {
  // The type stays empty for the short forms, which tells RenderApplyProperty that there is no
  // stated type to compare with the shader's.
  InlineMaterialProperty p{name, std::nullopt, 0.0f};
  // Tested before IsNumber, which is true for integers as well: 2 is assigned as an int, while 2.0
  // or 3000000000, too big for an int, is assigned as a float.
  if (v.IsInt()) {
    p.value = v.GetInt();
  } else if (v.IsNumber()) {
    p.value = static_cast<float>(v.GetDouble());
  } else if (v.IsString()) {
    p.value = std::string(v.GetString(), v.GetStringLength());
  } else if (v.IsArray() && (v.Size() == 3 || v.Size() == 4)) {
    // A bare array of 3 or 4 numbers is parsed as a colour. Other lengths fall through to the
    // error at the end; another type needs the long form.
    auto parsed = ParseShaderValue(ShaderPropertyType::Color, &v);
    if (!parsed) throw FieldError("{}: {}", where, parsed.error());
    p.value = *parsed;
  } else if (v.IsObject() && v.HasMember("type")) {
    const rapidjson::Value& type = v["type"];
    const std::string type_name = type.IsString() ? type.GetString() : "";
    p.type = ParseShaderPropertyType(type_name);
    if (!p.type) throw FieldError("{}.type: unknown property type \"{}\"", where, type_name);
    for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
      const std::string key = RenderKey(it->name);
      // Other keys are refused, so a misspelt "value" is reported by its own name.
      if (key != "type" && key != "value") throw FieldError("{}.{}: unknown key", where, key);
    }
    auto found = v.FindMember("value");
    // A missing "value" is passed on as null, which leaves it to ParseShaderValue to accept or
    // refuse it for this type.
    auto parsed = ParseShaderValue(*p.type, found != v.MemberEnd() ? &found->value : nullptr);
    if (!parsed) throw FieldError("{}.value: {}", where, parsed.error());
    p.value = *parsed;
  } else {
    // Doubled braces are how fmt prints single ones, so the message ends with {"type", "value"}.
    throw FieldError(
        "{}: unknown property type (expected a number, 3 or 4 numbers, a texture name or "
        "{{\"type\", \"value\"}})",
        where);
  }
  return p;
}

// `where` is the path so far and prefixes each error: a bad property "p" of the second material in
// a list is reported under "[1].properties.p". The shader is not looked up here, so an unknown
// shader or an undeclared property name passes this step and is logged when the material is built.
InlineMaterial RenderReadMaterial(const rapidjson::Value& v, const std::string& where) {
  if (!v.IsObject()) throw FieldError("{}: expected an object with \"shader\"", where);
  InlineMaterial m;
  bool has_shader = false;
  for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
    const std::string key = RenderKey(it->name);
    const std::string field = where + "." + key;
    if (key == "shader") {
      if (!it->value.IsString()) throw FieldError("{}: expected a shader name", field);
      m.shader = it->value.GetString();
      has_shader = true;
    } else if (key == "properties") {
      if (!it->value.IsObject()) throw FieldError("{}: expected an object", field);
      for (auto p = it->value.MemberBegin(); p != it->value.MemberEnd(); ++p) {
        const std::string name = RenderKey(p->name);
        // Repeated names are all kept and later applied in order, so the last value that is
        // accepted stands.
        m.properties.push_back(RenderReadProperty(name, p->value, field + "." + name));
      }
    } else {
      throw FieldError("{}: unknown key", field);
    }
  }
  if (!has_shader) throw FieldError("{}.shader: missing", where);
  return m;
}

// Reads an array through the general reader and puts the key in front of its error, which could
// not otherwise name the mesh field it came from.
template <class T>
std::vector<T> RenderReadArray(const rapidjson::Value& v, const char* key) {
  try {
    return json_field::Reader<std::vector<T>>::Read(v);
  } catch (const FieldError& e) {
    throw FieldError("{}: {}", key, e.what());
  }
}

// Takes the mode as a number or as an exact, case-sensitive name. The number is cast directly, so
// the enumerators have to keep the values 0 to 3 that the range check allows.
ShadowCastingMode RenderReadShadowMode(const rapidjson::Value& v) {
  static constexpr std::pair<const char*, ShadowCastingMode> kModes[] = {
      {"Off", ShadowCastingMode::Off},
      {"On", ShadowCastingMode::On},
      {"TwoSided", ShadowCastingMode::TwoSided},
      {"ShadowsOnly", ShadowCastingMode::ShadowsOnly}};
  if (v.IsInt() && v.GetInt() >= 0 && v.GetInt() <= 3)
    return static_cast<ShadowCastingMode>(v.GetInt());
  if (v.IsString()) {
    for (const auto& [name, mode] : kModes) {
      if (std::string_view(v.GetString()) == name) return mode;
    }
  }
  throw FieldError("expected 0..3 or one of Off, On, TwoSided, ShadowsOnly");
}

// One module key: its reader turns the value into an edit of the module.
template <class Module>
using RenderModuleKey = std::function<std::function<void(Module&)>(const rapidjson::Value&)>;

// Works in two stages. The outer function runs while the JSON is read and throws if the value has
// the wrong form; the inner one runs when the template is applied. The value is captured by copy,
// so the edit does not depend on the JSON still existing. M follows from the member pointer:
// &Main::duration selects the float reader.
template <class Module, class M>
RenderModuleKey<Module> RenderModuleMember(M Module::*member) {
  return [member](const rapidjson::Value& v) -> std::function<void(Module&)> {
    M value = json_field::Reader<M>::Read(v);
    return [member, value](Module& m) { m.*member = value; };
  };
}

// Edits are collected and returned only once every key has been read, so a bad key throws before
// any of them can touch a module.
template <class Module>
ModuleEdits<Module> RenderReadModule(const rapidjson::Value& v,
                                     const std::map<std::string, RenderModuleKey<Module>>& keys) {
  if (!v.IsObject()) throw FieldError("expected an object");
  ModuleEdits<Module> out;
  for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
    const std::string key = RenderKey(it->name);
    auto found = keys.find(key);
    if (found == keys.end()) throw FieldError("{}: unknown field", key);
    try {
      out.edits.push_back(found->second(it->value));
    } catch (const FieldError& e) {
      // The key is added here because the member readers do not know which key they serve.
      throw FieldError("{}: {}", key, e.what());
    }
  }
  return out;
}

// The table is built on the first call and shared by later ones. RenderReadModule refuses keys
// that are not in it, so a new MainModule field needs a row here before a template can set it.
const std::map<std::string, RenderModuleKey<ParticleSystem::MainModule>>& RenderMainKeys() {
  using Main = ParticleSystem::MainModule;
  // The constant start values answer to their plain names and their multipliers alike.
  static const std::map<std::string, RenderModuleKey<Main>> keys = {
      {"loop", RenderModuleMember(&Main::loop)},
      {"duration", RenderModuleMember(&Main::duration)},
      {"startDelay", RenderModuleMember(&Main::startDelayMultiplier)},
      {"startDelayMultiplier", RenderModuleMember(&Main::startDelayMultiplier)},
      {"startLifetime", RenderModuleMember(&Main::startLifetimeMultiplier)},
      {"startLifetimeMultiplier", RenderModuleMember(&Main::startLifetimeMultiplier)},
      {"simulationSpeed", RenderModuleMember(&Main::simulationSpeed)},
      {"startColor", RenderModuleMember(&Main::startColor)},
      {"startSpeed", RenderModuleMember(&Main::startSpeed)},
      {"startSpeedMultiplier", RenderModuleMember(&Main::startSpeed)},
      {"startSize", RenderModuleMember(&Main::startSize)},
      {"startSizeMultiplier", RenderModuleMember(&Main::startSize)},
      {"maxParticles", RenderModuleMember(&Main::maxParticles)},
      {"playOnAwake", RenderModuleMember(&Main::playOnAwake)},
  };
  return keys;
}

// Works as RenderMainKeys does; the rate also answers to two names, as it is a constant.
const std::map<std::string, RenderModuleKey<ParticleSystem::EmissionModule>>& RenderEmissionKeys() {
  using Emission = ParticleSystem::EmissionModule;
  static const std::map<std::string, RenderModuleKey<Emission>> keys = {
      {"enabled", RenderModuleMember(&Emission::enabled)},
      {"rateOverTime", RenderModuleMember(&Emission::rateOverTimeMultiplier)},
      {"rateOverTimeMultiplier", RenderModuleMember(&Emission::rateOverTimeMultiplier)},
  };
  return keys;
}

// Applies one property after three checks: the shader declares it, a stated type equals the
// declared one, and the value fits. A failed check costs a warning and this property only; the
// rest of the material is still built.
void RenderApplyProperty(Material& material, const InlineMaterialProperty& p, Logger& log,
                         const std::string& owner) {
  const ShaderProperty* declared = material.shader()->FindProperty(p.name);
  if (declared == nullptr) {
    log.Warning(fmt::format("{}: shader \"{}\" declares no property {}; ignored", owner,
                            material.shader()->name(), p.name));
    return;
  }
  // The match must be exact, with no conversion between types. Short forms state no type and skip
  // this check.
  if (p.type && *p.type != declared->type) {
    log.Warning(fmt::format("{}: property {} of shader \"{}\" is a {}, not a {}; ignored", owner,
                            p.name, material.shader()->name(),
                            ShaderPropertyTypeName(declared->type),
                            ShaderPropertyTypeName(*p.type)));
    return;
  }
  // For a short-form value this is where a mismatch with the declared type shows up.
  if (!material.SetValue(p.name, p.value)) {
    log.Warning(fmt::format("{}: the value of {} does not fit its type {}; ignored", owner, p.name,
                            ShaderPropertyTypeName(declared->type)));
  }
}

// Makes new materials on each call, in the order of the list, so components built from one
// template do not share them and changing one leaves the others alone.
std::vector<std::shared_ptr<Material>> RenderBuildMaterials(Component& c,
                                                            const InlineMaterials& in) {
  std::vector<std::shared_ptr<Material>> out;
  for (const InlineMaterial& spec : in.list) out.push_back(BuildTemplateMaterial(c, spec));
  return out;
}

// The fields every renderer has.
template <class R>
ComponentFactory::Builder<R>& RenderRendererFields(ComponentFactory::Builder<R>& b) {
  // `template` is required because the builder's type depends on R. The builder is returned so
  // that callers can chain the fields of their own renderer.
  return b
      .template Setter<InlineMaterials>(
          "materials",
          [](R& r, InlineMaterials m) { r.set_sharedMaterials(RenderBuildMaterials(r, m)); })
      .template Setter<ShadowCastingMode>(
          "shadowCastingMode", [](R& r, ShadowCastingMode m) { r.set_shadowCastingMode(m); })
      .template Setter<bool>("receiveShadows", [](R& r, bool v) { r.set_receiveShadows(v); })
      .template Setter<int>("sortingOrder", [](R& r, int v) { r.set_sortingOrder(v); })
      .template Setter<std::string>(
          "sortingLayerName", [](R& r, std::string v) { r.set_sortingLayerName(std::move(v)); });
}

}  // namespace

namespace json_field {
template <>
struct Reader<InlineMaterials> {
  static InlineMaterials Read(const rapidjson::Value& v) {
    if (!v.IsArray()) throw FieldError("expected an array of materials");
    InlineMaterials out;
    for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
      // The index opens the error path: a third material without a shader reports "[2].shader:
      // missing".
      out.list.push_back(RenderReadMaterial(v[i], fmt::format("[{}]", i)));
    }
    return out;
  }
};
// Builds the mesh while the JSON is read, so faulty geometry is reported then and not when the
// component is made. Keys may come in any order, and the checks on the mesh as a whole wait until
// the loop has ended.
InlineMesh Reader<InlineMesh>::Read(const rapidjson::Value& v) {
  if (!v.IsObject()) throw FieldError("expected a mesh object");
  auto mesh = std::make_shared<Mesh>();
  for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
    const std::string key = RenderKey(it->name);
    const rapidjson::Value& value = it->value;
    if (key == "name") {
      mesh->set_name(Reader<std::string>::Read(value));
    } else if (key == "vertices") {
      mesh->set_vertices(RenderReadArray<Vector3>(value, "vertices"));
    } else if (key == "normals") {
      mesh->set_normals(RenderReadArray<Vector3>(value, "normals"));
    } else if (key == "uv") {
      mesh->set_uv(RenderReadArray<Vector2>(value, "uv"));
    } else if (key == "colors") {
      mesh->set_colors(RenderReadArray<Color>(value, "colors"));
    } else if (key == "triangles") {
      std::vector<std::uint32_t> indices;
      for (int index : RenderReadArray<int>(value, "triangles")) {
        // Indices are read as signed so that a negative one can be caught; cast directly, -1 would
        // become 4294967295.
        if (index < 0) throw FieldError("triangles: negative index {}", index);
        indices.push_back(static_cast<std::uint32_t>(index));
      }
      mesh->set_triangles(std::move(indices));
    } else {
      throw FieldError("{}: unknown key", key);
    }
  }
  // Must follow the loop: "triangles" may come before the "vertices" it refers to.
  if (auto valid = mesh->Validate(); !valid) throw FieldError("{}", valid.error());
  return {std::move(mesh)};
}
TemplateMaterial Reader<TemplateMaterial>::Read(const rapidjson::Value& v) {
  return {RenderReadMaterial(v, "material")};
}
template <>
struct Reader<ShadowCastingMode> {
  static ShadowCastingMode Read(const rapidjson::Value& v) { return RenderReadShadowMode(v); }
};
template <>
struct Reader<ModuleEdits<ParticleSystem::MainModule>> {
  static ModuleEdits<ParticleSystem::MainModule> Read(const rapidjson::Value& v) {
    return RenderReadModule(v, RenderMainKeys());
  }
};
template <>
struct Reader<ModuleEdits<ParticleSystem::EmissionModule>> {
  static ModuleEdits<ParticleSystem::EmissionModule> Read(const rapidjson::Value& v) {
    return RenderReadModule(v, RenderEmissionKeys());
  }
};
}  // namespace json_field

// MakeMaterial falls back to the error shader when the name is unknown. That is recognised by the
// shader's name differing from the one asked for, and the properties are then skipped, as each
// would only add a warning.
std::shared_ptr<Material> BuildTemplateMaterial(Component& owner, const InlineMaterial& spec) {
  auto material = MakeMaterial(owner.engine(), spec.shader);
  // The fallback declares nothing; its one error line says enough.
  if (material->shader()->name() != spec.shader) return material;
  for (const InlineMaterialProperty& p : spec.properties) {
    // Warnings carry the scene object's name, so a bad property can be traced to its object.
    RenderApplyProperty(*material, p, owner.engine().log(), owner.scene_object().name());
  }
  return material;
}

// Does not return null: an unknown name is logged and the error shader used. The material receives
// a plain pointer, and the shader stays in the library's ownership.
std::shared_ptr<Material> MakeMaterial(Engine& engine, std::string_view shader_name) {
  ShaderLibrary& shaders = engine.shaders();
  const Shader* shader = shaders.Find(shader_name);
  if (shader == nullptr) {
    engine.log().Error(fmt::format("unknown shader \"{}\"; the material uses {}", shader_name,
                                   ShaderLibrary::kErrorShaderName));
    shader = &shaders.error_shader();
  }
  return std::make_shared<Material>(shader);
}

// RenderRendererFields takes its builder by non-const reference, which cannot bind to the
// temporary from Register, so each renderer names its builder in a block of its own.
void RegisterRenderTypes(ComponentFactory& factory) {
  {
    auto b = factory.Register<MeshRenderer>("MeshRenderer");
    RenderRendererFields(b).template Setter<InlineMesh>(
        "mesh", [](MeshRenderer& r, InlineMesh m) { r.set_mesh(std::move(m.mesh)); });
  }
  {
    auto b = factory.Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    RenderRendererFields(b)
        .template Setter<InlineMesh>(
            "sharedMesh",
            [](SkinnedMeshRenderer& r, InlineMesh m) { r.set_sharedMesh(std::move(m.mesh)); })
        .template Setter<bool>("updateWhenOffscreen", [](SkinnedMeshRenderer& r, bool v) {
          r.set_updateWhenOffscreen(v);
        });
  }
  {
    auto b = factory.Register<TrailRenderer>("TrailRenderer");
    RenderRendererFields(b)
        .template Setter<float>("time", [](TrailRenderer& r, float v) { r.set_time(v); })
        .template Setter<float>("minVertexDistance",
                                [](TrailRenderer& r, float v) { r.set_minVertexDistance(v); })
        .template Setter<float>("startWidth",
                                [](TrailRenderer& r, float v) { r.set_startWidth(v); })
        .template Setter<float>("endWidth", [](TrailRenderer& r, float v) { r.set_endWidth(v); })
        .template Setter<Color>("startColor",
                                [](TrailRenderer& r, Color v) { r.set_startColor(v); })
        .template Setter<Color>("endColor", [](TrailRenderer& r, Color v) { r.set_endColor(v); })
        .template Setter<bool>("emitting", [](TrailRenderer& r, bool v) { r.set_emitting(v); })
        .template Setter<bool>("autodestruct",
                               [](TrailRenderer& r, bool v) { r.set_autodestruct(v); });
  }
  {
    auto b = factory.Register<ParticleSystemRenderer>("ParticleSystemRenderer");
    RenderRendererFields(b);
  }
  factory.Register<ParticleSystem>("ParticleSystem")
      .Setter<ModuleEdits<ParticleSystem::MainModule>>(
          "main",
          [](ParticleSystem& ps, ModuleEdits<ParticleSystem::MainModule> e) {
            // The edits run on the component's current module, so keys left out keep their present
            // values.
            for (auto& edit : e.edits) edit(ps.main());
          })
      .Setter<ModuleEdits<ParticleSystem::EmissionModule>>(
          "emission",
          [](ParticleSystem& ps, ModuleEdits<ParticleSystem::EmissionModule> e) {
            for (auto& edit : e.edits) edit(ps.emission());
          })
      // The particles' materials sit on the object's ParticleSystemRenderer, made if missing.
      .Setter<InlineMaterials>("materials", [](ParticleSystem& ps, InlineMaterials m) {
        SceneObject& object = ps.scene_object();
        auto* renderer = object.GetComponent<ParticleSystemRenderer>();
        if (renderer == nullptr) renderer = &object.AddComponent<ParticleSystemRenderer>();
        // "materials" on the ParticleSystemRenderer sets this same list, so when a template gives
        // both, the one applied last wins.
        renderer->set_sharedMaterials(RenderBuildMaterials(*renderer, m));
      });
  // No resolver is passed, so volumes registered here accept inline profiles, while a profile
  // given by name is logged as an error.
  RegisterPostProcessTypes(factory);
}

}  // namespace hearth::engine
