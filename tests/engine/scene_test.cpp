/*
 * Checks how the engine keeps its loaded scenes and the active one: who hears of a change, where
 * objects go when their scene is unloaded, moved or torn down, and how a JSON file becomes a scene
 * or is refused whole. The shared fixture registers a component with a failing setter and records
 * active-scene changes as "current->next" strings. A test acts through the engine, then drains
 * that record with TakeChanges, so an expectation covers only what happened since the last drain.
 * The teardown test builds its own engine instead, because it has to delete it inside the test
 * body.
 */
#include "engine/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/component_factory.h"
#include "engine/object_template.h"
#include "engine/scene_loader.h"
#include "engine_fixture.h"

namespace hearth::engine::test {
namespace {

using test::PrintTo;

// A component whose "mood" setter refuses "angry" while the tree is being made (the way an
// asset-naming setter fails on a missing asset), after its checks passed.
class Touchy : public Behaviour {
 public:
  explicit Touchy(SceneObject& owner) : Behaviour(owner) {}
  std::string mood;
};

class SceneTest : public EngineTest {
 protected:
  SceneTest() {
    // The loader finds components by type name, so "Touchy" has to be registered before a test
    // body loads JSON that uses it.
    engine().factories().Register<Touchy>("Touchy").Setter<std::string>(
        "mood", [](Touchy& t, std::string mood) {
          // Throws before the assignment, so a refused mood is never stored.
          if (mood == "angry") throw std::runtime_error("too angry to be made");
          t.mood = std::move(mood);
        });
    listener_ = engine().AddActiveSceneChangedListener([this](Scene* current, Scene& next) {
      // current is null when the previous active scene has just been unloaded, which is recorded
      // as "(none)"; next is a reference and needs no check.
      changes_.push_back((current != nullptr ? current->name() : "(none)") + "->" + next.name());
    });
  }
  // Creating a scene does not activate it; tests call SetActiveScene when they want new objects to
  // land in it.
  Scene& Level(const std::string& name) {
    Scene& scene = engine().CreateScene(name, "Scenes/" + name);
    return scene;
  }
  // Hands over the record and leaves an empty one, so a second call returns only newer changes.
  std::vector<std::string> TakeChanges() { return std::exchange(changes_, {}); }

  std::vector<std::string> changes_;
  int listener_ = 0;
};

TEST_F(SceneTest, ActiveSceneListenersHearCurrentAndNextOnlyOnChange) {
  Scene& start = engine().active_scene();
  Scene& forest = Level("Forest");
  Scene& town = Level("Town");
  std::vector<std::string> second;
  const int other = engine().AddActiveSceneChangedListener([&second](Scene* current, Scene& next) {
    // No null check here: this test unloads nothing, so each change starts from a scene that is
    // still loaded.
    second.push_back(current->name() + ">" + next.name());
  });

  engine().SetActiveScene(forest);
  engine().SetActiveScene(forest);  // no change, no call
  engine().SetActiveScene(town);
  EXPECT_EQ(TakeChanges(), (std::vector<std::string>{"Untitled->Forest", "Forest->Town"}));
  EXPECT_EQ(second, (std::vector<std::string>{"Untitled>Forest", "Forest>Town"}));

  // From here only the fixture's listener hears, so second stays at its two entries while changes_
  // gains one.
  engine().RemoveActiveSceneChangedListener(other);
  engine().SetActiveScene(start);
  EXPECT_EQ(TakeChanges(), (std::vector<std::string>{"Town->Untitled"}));
  EXPECT_EQ(second.size(), 2u);
}

TEST_F(SceneTest, AListenerMayRemoveItselfOrRaiseAndTheOthersStillHear) {
  Scene& forest = Level("Forest");
  int once_calls = 0;
  int once = 0;
  // Captures once by reference because the id is known only after the call returns, while the
  // listener needs it later to remove itself in the middle of a notification.
  once = engine().AddActiveSceneChangedListener([&](Scene*, Scene&) {
    ++once_calls;
    engine().RemoveActiveSceneChangedListener(once);
  });
  engine().AddActiveSceneChangedListener(
      [](Scene*, Scene&) { throw std::runtime_error("listener broke"); });
  engine().SetActiveScene(forest);
  // The first loaded scene is the "Untitled" one the engine starts with, so this is a second real
  // change: once_calls stays at 1, while the raising listener is called again and logs again.
  engine().SetActiveScene(*engine().loaded_scenes().front());
  EXPECT_EQ(once_calls, 1);
  EXPECT_EQ(TakeChanges(), (std::vector<std::string>{"Untitled->Forest", "Forest->Untitled"}));
  EXPECT_EQ(log_.Of(LogType::Exception),
            (std::vector<std::string>{"listener broke", "listener broke"}));
}

TEST_F(SceneTest, UnloadRemovesTheSceneAndHandsTheActiveRoleOn) {
  Scene& start = engine().active_scene();
  Scene& forest = Level("Forest");
  engine().SetActiveScene(forest);
  Recorder& wolf = MakeRecorded("wolf");
  // The handle is a plain int copied before the unload, since forest must not be touched
  // afterwards.
  const int handle = forest.handle();
  // Objects made while the active scene goes land in the next one, not in the dying one.
  wolf.on_destroy = [this](Recorder&) { engine().CreateObject("left behind"); };
  // Drops the Untitled->Forest change and the calls made while wolf was set up, so the checks
  // below see the unload alone.
  TakeChanges();
  TakeCalls();

  EXPECT_TRUE(engine().UnloadScene(forest));
  EXPECT_EQ(TakeCalls(), (CallLog{"wolf.OnDisable", "wolf.OnDestroy"}));
  EXPECT_EQ(engine().GetSceneByHandle(handle), nullptr);
  EXPECT_EQ(engine().sceneCount(), 1);
  EXPECT_EQ(&engine().active_scene(), &start);
  EXPECT_EQ(TakeChanges(), (std::vector<std::string>{"(none)->Untitled"}));
  // The object made inside wolf's OnDestroy is a root here, which shows that the active role had
  // already moved to start when that callback ran.
  ASSERT_EQ(start.rootCount(), 1);
  EXPECT_EQ(start.GetRootGameObjects()[0]->name(), "left behind");
  EXPECT_EQ(start.GetRootGameObjects()[0]->scene(), &start);
  EXPECT_FALSE(engine().UnloadScene(start));  // the only loaded scene stays
}

TEST_F(SceneTest, ObjectsMadeUnderADyingTreeGoWithIt) {
  Scene& forest = Level("Forest");
  engine().SetActiveScene(forest);
  Recorder& nest = MakeRecorded("nest");
  // Every destroy makes a new child of another root of the same scene.
  SceneObject& tree = engine().CreateObject("tree");
  int made = 0;
  nest.on_destroy = [&](Recorder&) {
    // Find may return null once the tree itself is going; then no egg is made, because without a
    // parent it would become a root of the active scene.
    if (SceneObject* t = engine().Find("tree")) {
      engine().CreateObject("egg" + std::to_string(++made), &t->transform());
    }
  };
  // A handle reads as null after its object is destroyed, where the plain reference would dangle.
  Handle<SceneObject> tree_handle(&tree);
  // Activates "Untitled" first, so forest is unloaded as an inactive scene and a stray egg made as
  // a root would show in the rootCount check below.
  engine().SetActiveScene(*engine().loaded_scenes().front());
  EXPECT_TRUE(engine().UnloadScene(forest));
  EXPECT_TRUE(tree_handle.IsNull());
  for (Scene* scene : engine().loaded_scenes()) EXPECT_EQ(scene->rootCount(), 0) << scene->name();
}

TEST_F(SceneTest, MoveGameObjectToSceneTakesTheSubtreeAndRefusesChildren) {
  Scene& start = engine().active_scene();
  Scene& forest = Level("Forest");
  SceneObject& wolf = engine().CreateObject("wolf");
  SceneObject& tail = engine().CreateObject("tail", &wolf.transform());
  SceneObject& stone = engine().CreateObject("stone");

  engine().MoveGameObjectToScene(wolf, forest);
  EXPECT_EQ(wolf.scene(), &forest);
  EXPECT_EQ(tail.scene(), &forest);
  EXPECT_EQ(forest.GetRootGameObjects(), (std::vector<SceneObject*>{&wolf}));
  EXPECT_EQ(start.GetRootGameObjects(), (std::vector<SceneObject*>{&stone}));

  // A refusal does not throw: it logs one warning and leaves tail under wolf in forest.
  engine().MoveGameObjectToScene(tail, start);  // not a root: refused
  EXPECT_EQ(tail.scene(), &forest);
  EXPECT_EQ(log_.Of(LogType::Warning).size(), 1u);

  // It lives and dies with its new scene.
  Handle<SceneObject> tail_handle(&tail);
  EXPECT_TRUE(engine().UnloadScene(forest));
  EXPECT_TRUE(tail_handle.IsNull());
  EXPECT_EQ(start.GetRootGameObjects(), (std::vector<SceneObject*>{&stone}));
}

TEST_F(SceneTest, TagLookupsSeeActiveObjectsOfEveryLoadedScene) {
  Scene& forest = Level("Forest");
  SceneObject& a = engine().CreateObject("a");
  a.set_tag("Enemy");
  SceneObject& hidden = engine().CreateObject("hidden");
  hidden.set_tag("Enemy");
  hidden.SetActive(false);
  engine().SetActiveScene(forest);
  SceneObject& pack = engine().CreateObject("pack");
  SceneObject& b = engine().CreateObject("b", &pack.transform());
  b.set_tag("Enemy");
  SceneObject& doomed = engine().CreateObject("doomed");
  doomed.set_tag("Enemy");
  // Without the immediate flag the object still exists after this call, yet the tag lookups must
  // already skip it.
  engine().Destroy(doomed);  // pending: no longer active

  // a is a root of the first scene and b a child in the second, so the lookup goes below the roots
  // and lists matches in scene order.
  EXPECT_EQ(engine().FindGameObjectsWithTag("Enemy"), (std::vector<SceneObject*>{&a, &b}));
  EXPECT_EQ(engine().FindWithTag("Enemy"), &a);
  EXPECT_TRUE(engine().FindGameObjectsWithTag("Friend").empty());
  EXPECT_EQ(engine().FindWithTag("Friend"), nullptr);
  // pack was never given a tag and the other four objects are "Enemy", so it alone matches the
  // default tag.
  EXPECT_EQ(engine().FindWithTag("Untagged"), &pack);
}

// Teardown walks every scene; a behaviour that unloads another scene from its OnDestroy must not
// pull the list from under it (quit, and an engine deleted without quitting).
TEST(SceneTeardownTest, AnOnDestroyThatUnloadsASceneDuringTeardownIsSafe) {
  for (const bool quit : {true, false}) {
    TempFolder folder;
    // Declared before the engine and so destroyed after it; the recorders write here through the
    // pointer during teardown.
    CallLog calls;
    auto engine = MakeEngine(folder.path());
    Scene& forest = engine->CreateScene("Forest");
    Scene& town = engine->CreateScene("Town");
    engine->SetActiveScene(forest);
    Recorder& keeper = engine->CreateObject("keeper").AddComponent<Recorder>(&calls);
    engine->SetActiveScene(town);
    engine->CreateObject("house").AddComponent<Recorder>(&calls);
    // unique_ptr::reset clears its pointer before deleting the engine, so a callback going through
    // engine would find null during the teardown below.
    Engine* raw = engine.get();
    keeper.on_destroy = [raw](Recorder&) {
      // Looked up by name each time, because Town may already be gone when keeper is destroyed.
      if (Scene* t = raw->GetSceneByName("Town")) raw->UnloadScene(*t);
    };
    engine->RunFrame();
    // With quit true the scenes are torn down through Quit and one more frame; with false,
    // deleting the engine has to do it alone.
    if (quit) {
      engine->application().Quit();
      engine->RunFrame();
    }
    engine.reset();
    // Zero would mean house was skipped, two that it was destroyed twice; the streamed flag tells
    // which pass failed.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "house.OnDestroy"), 1) << quit;
  }
}

constexpr const char* kForestFile = R"({"name": "Forest", "objects": [
  {"name": "Wolf", "tag": "Enemy", "components": [{"type": "Touchy", "mood": "calm"}],
   "children": [{"name": "Tail", "components": [{"type": "Touchy", "mood": "Assets/Tail.png"}]}]},
  {"name": "Den", "components": [{"type": "Touchy", "mood": "Assets/Tail.png"}]}
]})";

TEST_F(SceneTest, LoadingWithoutActivatingMakesTheObjectsInTheNewSceneQuietly) {
  Scene& start = engine().active_scene();
  Scene& forest = LoadScene(engine(), kForestFile, "Scenes/Forest.scene", false);
  EXPECT_EQ(&engine().active_scene(), &start);
  EXPECT_TRUE(TakeChanges().empty());
  ASSERT_EQ(forest.rootCount(), 2);
  // Tail, a nested child, must also be in forest although start is still the active scene.
  EXPECT_EQ(forest.GetRootGameObjects()[0]->transform().GetChild(0)->scene_object().scene(),
            &forest);
  EXPECT_EQ(forest.path(), "Scenes/Forest.scene");

  // Leaving out the last argument activates the scene. Both loaded scenes are now named "Forest",
  // so only path and identity tell them apart.
  Scene& again = LoadScene(engine(), kForestFile, "Scenes/Forest2.scene");
  EXPECT_EQ(&engine().active_scene(), &again);
  EXPECT_EQ(TakeChanges(), (std::vector<std::string>{"Untitled->Forest"}));
}

TEST_F(SceneTest, AParsedFileListsItsFieldTextsOnce) {
  auto file = ParseScene(engine(), kForestFile, "Scenes/Forest.scene");
  EXPECT_EQ(file->name(), "Forest");
  EXPECT_EQ(file->objects().size(), 2u);
  // The file holds three moods, two of them equal, so two texts remain in file order; object names
  // and tags are not among them.
  EXPECT_EQ(file->FieldTexts(), (std::vector<std::string>{"calm", "Assets/Tail.png"}));
  EXPECT_EQ(engine().sceneCount(), 1);  // parsing makes nothing
}

struct BadSceneCase {
  const char* name;
  const char* json;
  const char* message;  // the error, after the file's path
};

class BadSceneTest : public SceneTest, public ::testing::WithParamInterface<BadSceneCase> {};

TEST_P(BadSceneTest, ARefusedFileNamesTheFieldAndLeavesTheEngineAsItWas) {
  // Puts exactly one root in the active scene, so the rootCount of 1 below catches both a lost
  // object and one left over from the refused file.
  MakeRecorded("keeper");
  const std::size_t scenes = engine().loaded_scenes().size();
  try {
    LoadScene(engine(), GetParam().json, "Scenes/Bad.scene", false);
    // Reached only if the load did not throw; without it an accepted bad file could pass
    // unnoticed.
    ADD_FAILURE() << "loaded";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), std::string("Scenes/Bad.scene: ") + GetParam().message);
  }
  EXPECT_EQ(engine().loaded_scenes().size(), scenes);
  EXPECT_EQ(engine().active_scene().rootCount(), 1);
  EXPECT_TRUE(TakeChanges().empty());
}

// Indexes in the messages count from zero, and several cases put a good object first so that the
// bad one must be reported as objects[1]. In NotJson the text is nine characters long, so offset 9
// is its end, where a value should have started.
INSTANTIATE_TEST_SUITE_P(
    Files, BadSceneTest,
    ::testing::Values(
        BadSceneCase{"NotJson", R"({"name": )", "not valid JSON at offset 9: Invalid value."},
        BadSceneCase{"NoName", R"({"objects": []})", "name: missing scene name"},
        BadSceneCase{"UnknownKey", R"({"name": "S", "things": 1})", "things: unknown key"},
        BadSceneCase{"FieldType",
                     R"({"name": "S", "objects": [{"name": "ok"},
                       {"name": "x", "components": [{"type": "Touchy", "mood": 3}]}]})",
                     "objects[1].components[0].mood: expected a string"},
        BadSceneCase{"ObjectNotAnObject", R"({"name": "S", "objects": [{"name": "ok"}, 7]})",
                     "objects[1]: expected an object"},
        BadSceneCase{"ChildWithoutName",
                     R"({"name": "S", "objects": [{"name": "a", "children": [{}]}]})",
                     "objects[0].children[0].name: missing object name"},
        // Checks pass; the second object's setter raises while it is made. The first object,
        // already made, goes with the scene.
        BadSceneCase{"SetterRaises",
                     R"({"name": "S", "objects": [{"name": "first"},
                       {"name": "x", "components": [{"type": "Touchy", "mood": "angry"}]}]})",
                     "objects[1]: too angry to be made"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hearth::engine::test
