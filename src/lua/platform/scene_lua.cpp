/*
 * Gives scripts the engine's scenes: a Scene value type, a static-only SceneManager table, and the
 * scene property and tag searches on SceneObject. Scripts hold a ScriptScene, which carries the
 * engine pointer, the scene's handle and copies of its name and path; whatever needs the live
 * scene looks the handle up again through Get(). Engine scene pointers become such values in
 * MakeScriptScene, whose pointer overload turns null into an empty optional and so into nil. The
 * lambdas capture the engine by reference, so it has to outlive the functions registered here.
 */
#include "lua/platform/scene_lua.h"

#include <vector>

#include "engine/scene_object.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

namespace {
using engine::SceneObject;

// The type behind the static-only SceneManager table.
struct SceneManagerStatics {};

// A handle that no longer resolves gives an empty array instead of an error. The scene pointer is
// fetched for this one call and not kept.
std::vector<SceneObject*> SceneRoots(const ScriptScene& s) {
  const engine::Scene* scene = s.Get();
  return scene != nullptr ? scene->GetRootGameObjects() : std::vector<SceneObject*>{};
}

// Takes no engine, because each ScriptScene carries its own engine pointer. The name, path and
// handle come from the stored copies and still answer after an unload, while the other entries
// look the scene up on each use.
void RegisterSceneValue(State& state) {
  ValueClass<ScriptScene>(state, "Scene",
                          "A scene of the engine, by handle: it stays safe to hold after the "
                          "scene is unloaded (IsValid() is then false)")
      .Property(
          "name", [](const ScriptScene& s) { return s.name; }, "the scene's name")
      .Property(
          "path", [](const ScriptScene& s) { return s.path; },
          "the scene's path (its asset name when loaded from an asset)")
      .Property(
          "handle", [](const ScriptScene& s) { return s.handle; },
          "the engine's number for the scene")
      .Property(
          "isLoaded", [](const ScriptScene& s) { return s.Get() != nullptr; },
          "the scene is loaded")
      .Property(
          "rootCount",
          [](const ScriptScene& s) {
            // One lookup serves both the test and the read, so the pointer that was checked is the
            // one used.
            const engine::Scene* scene = s.Get();
            return scene != nullptr ? scene->rootCount() : 0;
          },
          "the number of its root objects (0 once unloaded)")
      .Method(
          "IsValid", [](const ScriptScene& s) { return s.Get() != nullptr; },
          "the scene still exists (it has not been unloaded)")
      .Method("GetRootGameObjects", &SceneRoots,
              "its root objects in creation order, as an array (empty once unloaded)")
      .Meta(
          "__tostring",
          [](const ScriptScene& s) {
            // The name is the stored copy, so it still prints after an unload: a scene named
            // Level1 gives "Scene(Level1)" while loaded and "Scene(Level1, unloaded)" afterwards.
            return "Scene(" + s.name + (s.Get() != nullptr ? ")" : ", unloaded)");
          },
          "the scene's name");
}

// Does no lookup by name itself: the caller passes the scene it found, or null for a miss.
std::optional<ScriptScene> SceneNamed(engine::Engine& engine, const engine::Scene* scene) {
  return MakeScriptScene(engine, scene);
}

// The lookups share one shape: the engine yields a scene pointer or null and SceneNamed wraps it,
// so a miss reaches the script as nil and not as an error.
void RegisterSceneManager(State& state, engine::Engine& engine) {
  Class<SceneManagerStatics>(state, "SceneManager", "The engine's loaded scenes")
      .Static(
          "GetActiveScene", [&engine] { return MakeScriptScene(engine, engine.active_scene()); },
          "the active scene (new root objects go there)")
      .Static(
          "SetActiveScene",
          [&engine](const ScriptScene& s) {
            engine::Scene* scene = s.Get();
            // Must come before the dereference below, since a script may pass a Scene value it
            // kept past the unload.
            if (scene == nullptr) return false;
            engine.SetActiveScene(*scene);
            // Read back from the engine instead of assumed, so true means the scene is the active
            // one after the call.
            return &engine.active_scene() == scene;
          },
          {"scene"}, "makes a loaded scene the active one; false for an unloaded scene")
      .Static(
          "GetSceneByName",
          [&engine](const std::string& name) {
            return SceneNamed(engine, engine.GetSceneByName(name));
          },
          {"name"}, "the first loaded scene of that name, or nil")
      .Static(
          "GetSceneByPath",
          [&engine](const std::string& path) {
            return SceneNamed(engine, engine.GetSceneByPath(path));
          },
          {"path"}, "the loaded scene of that path, or nil")
      .Static(
          "GetSceneByHandle",
          [&engine](int handle) { return SceneNamed(engine, engine.GetSceneByHandle(handle)); },
          {"handle"}, "the loaded scene with that handle, or nil")
      .Static(
          "GetSceneAt",
          [&engine](int index) {
            // Held in a local so that the range check and the indexing work on the same list.
            const std::vector<engine::Scene*> scenes = engine.loaded_scenes();
            // The size is cast to int to keep the comparison signed. With three scenes loaded, 0
            // to 2 pick a scene, while -1 and 3 give null and so nil.
            const engine::Scene* scene =
                index >= 0 && index < static_cast<int>(scenes.size()) ? scenes[index] : nullptr;
            return SceneNamed(engine, scene);
          },
          {"index"}, "the loaded scene at that index (from 0, in load order), or nil")
      .StaticProperty(
          "sceneCount", [&engine] { return engine.sceneCount(); }, "the number of loaded scenes")
      .Static(
          "MoveGameObjectToScene",
          [&engine](SceneObject& object, const ScriptScene& s) {
            // With an unloaded target, Get() is null and the move is skipped, so the object stays
            // where it is.
            if (engine::Scene* scene = s.Get()) engine.MoveGameObjectToScene(object, *scene);
          },
          {"go", "scene"},
          "a root object (with its children) joins another loaded scene; refused (a warning) "
          "for an object with a parent");
}

// Adds the scene-related entries to SceneObject; its base, constructor and other members are
// registered by RegisterSceneObject under the same class name.
void RegisterSceneObjectScenes(State& state, engine::Engine& engine) {
  Class<SceneObject>(state, "SceneObject")
      .Property(
          "scene", [&engine](const SceneObject& o) { return SceneNamed(engine, o.scene()); },
          "the scene it belongs to, or nil")
      .Static(
          "FindGameObjectsWithTag",
          [&engine](const std::string& tag) { return engine.FindGameObjectsWithTag(tag); }, {"tag"},
          "the active objects of every loaded scene carrying that tag, as an array")
      .Static(
          "FindWithTag", [&engine](const std::string& tag) { return engine.FindWithTag(tag); },
          {"tag"}, "the first active object carrying that tag, or nil")
      .Static(
          "FindGameObjectWithTag",
          [&engine](const std::string& tag) { return engine.FindWithTag(tag); }, {"tag"},
          "the same as FindWithTag");
}
}  // namespace

// Takes a snapshot: the name and path are copied now, and only the handle ties the value to the
// scene. Equality compares engine and handle, so two values for one scene are equal even if their
// stored names differ.
ScriptScene MakeScriptScene(engine::Engine& engine, const engine::Scene& scene) {
  return ScriptScene{&engine, scene.handle(), scene.name(), scene.path()};
}

std::optional<ScriptScene> MakeScriptScene(engine::Engine& engine, const engine::Scene* scene) {
  if (scene == nullptr) return std::nullopt;
  return MakeScriptScene(engine, *scene);
}

void PushScene(lua_State* L, engine::Engine& engine, const engine::Scene* scene) {
  Stack<std::optional<ScriptScene>>::Push(L, MakeScriptScene(engine, scene));
}

void PushScene(State& state, engine::Engine& engine, const engine::Scene* scene) {
  PushScene(state.get(), engine, scene);
}

void RegisterScenes(State& state, engine::Engine& engine) {
  RegisterSceneValue(state);
  RegisterSceneManager(state, engine);
  RegisterSceneObjectScenes(state, engine);
}

}  // namespace hearth::lua::platform
