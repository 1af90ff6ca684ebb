// Scene files: loaded into the engine (every object checked before any is created, then made),
// and unloaded again.
#include "engine/scene.h"

#include "engine/object_template.h"
#include "fuzz_target.h"
#include "fuzz_world.h"

HEARTH_FUZZ_TARGET(scene) {
  const std::string path = "Assets/Game/Fuzz.scene";
  hearth::engine::Engine& engine = hearth::fuzz::EngineOnlyWorld();
  const std::size_t scenes_before = engine.loaded_scenes().size();
  try {
    hearth::engine::Scene& scene =
        hearth::engine::LoadScene(engine, hearth::fuzz::Text(input), path, false);
    engine.UnloadScene(scene);
  } catch (const hearth::engine::TemplateError& e) {
    hearth::fuzz::ExpectNamed(e, path);
  }
  if (engine.loaded_scenes().size() != scenes_before) {
    hearth::fuzz::Fault("a scene stayed loaded (a refused file must leave the engine as it was)");
  }
}
