// Object templates: checked against the host's component types (every editor field type the
// player knows), and against the engine's own types, where a template that parses is also
// instantiated and destroyed again.
#include "engine/object_template.h"

#include "engine/scene_object.h"
#include "fuzz_target.h"
#include "fuzz_world.h"

HEARTH_FUZZ_TARGET(object_template) {
  using hearth::engine::ObjectTemplate;
  using hearth::engine::TemplateError;
  const std::string source = "Assets/Game/BuildResources/UI/Prefabs/Fuzz.template";
  const std::string_view text = hearth::fuzz::Text(input);
  hearth::engine::Engine& host = hearth::fuzz::HostWorld();
  try {
    ObjectTemplate::Parse(text, source, host.factories(), host.layers());
  } catch (const TemplateError& e) {
    hearth::fuzz::ExpectNamed(e, source);
  }
  hearth::engine::Engine& engine = hearth::fuzz::EngineOnlyWorld();
  std::shared_ptr<ObjectTemplate> parsed;
  try {
    parsed = ObjectTemplate::Parse(text, source, engine.factories(), engine.layers());
  } catch (const TemplateError& e) {
    hearth::fuzz::ExpectNamed(e, source);
    return;
  }
  hearth::engine::SceneObject& made = parsed->Instantiate(engine);
  engine.Destroy(made, true);
}
