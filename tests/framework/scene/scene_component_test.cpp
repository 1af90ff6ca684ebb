// The scene manager: additive loads through the resource manager with the assets the objects
// name, their events, the refusals and failures that leave nothing behind, unloads that give
// every reference back, and the main camera held by handle.
#include "framework/scene/scene_component.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "framework/scene/scene_test_world.h"

namespace hearth::framework::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Drives the scene manager through loads and unloads in a small engine world and judges it by the
// events recorded there, the queries it answers and the counts of scenes, objects and assets. A
// request only starts work, so a typical test checks the state in between, runs frames until
// things settle, then checks the outcome. Tests about cleaning up take the counts before a request
// and expect equal counts after it. The fixture supplies the world and two sample scenes; the
// failure cases reuse it with parameters.
class SceneComponentTest : public ::testing::Test {
 protected:
  SceneTestWorld w;

  // Forest: two holders of one texture-like asset and one of another; Town: plain objects.
  void WriteForestAndTown() {
    w.Write("Assets/Game/Res/bark.txt", "bark");
    w.Write("Assets/Game/Res/leaf.txt", "leaf");
    // Holder puts the asset on the object and again on a child, so Oak and Birch make four holders
    // of the bark and Bush makes two of the leaf.
    w.WriteScene("Forest", SceneTestWorld::Holder("Oak", "Assets/Game/Res/bark.txt") + "," +
                               SceneTestWorld::Holder("Birch", "Assets/Game/Res/bark.txt") + "," +
                               SceneTestWorld::Holder("Bush", "Assets/Game/Res/leaf.txt"));
    w.WriteScene("Town", R"({"name": "Well"}, {"name": "Inn", "tag": "Respawn"})");
  }
};

TEST_F(SceneComponentTest, TwoScenesLoadAdditivelyAndTheActiveSceneStays) {
  WriteForestAndTown();
  engine::Scene& start = w.engine().active_scene();
  std::vector<std::string> changes;
  w.engine().AddActiveSceneChangedListener(
      [&](engine::Scene*, engine::Scene& next) { changes.push_back(next.name()); });
  const std::string forest = SceneTestWorld::ScenePath("Forest");
  const std::string town = SceneTestWorld::ScenePath("Town");

  w.scenes().LoadScene(forest, std::string("f"));
  w.scenes().LoadScene(town, 7, std::string("t"));
  // No frame has run yet, so both scenes are still loading and neither can be fetched.
  EXPECT_TRUE(w.scenes().SceneIsLoading(forest));
  EXPECT_FALSE(w.scenes().SceneIsLoaded(forest));
  EXPECT_EQ(w.scenes().GetLoadingSceneAssetNames(), (std::vector<std::string>{forest, town}));
  EXPECT_EQ(w.scenes().GetScene(forest), nullptr);
  ASSERT_TRUE(w.Settle());

  EXPECT_EQ(&w.engine().active_scene(), &start);
  EXPECT_TRUE(changes.empty());
  EXPECT_TRUE(w.scenes().SceneIsLoaded(forest));
  EXPECT_TRUE(w.scenes().SceneIsLoaded(town));
  EXPECT_TRUE(w.scenes().GetLoadingSceneAssetNames().empty());
  // The start scene plus Forest and Town.
  EXPECT_EQ(w.engine().sceneCount(), 3);
  engine::Scene* forest_scene = w.scenes().GetScene(forest);
  ASSERT_NE(forest_scene, nullptr);
  EXPECT_EQ(forest_scene->name(), "Forest");
  EXPECT_EQ(forest_scene->path(), forest);
  // Only roots are counted: each of the three holders also has a child, which is not included.
  EXPECT_EQ(forest_scene->rootCount(), 3);
  EXPECT_EQ(w.scenes().GetScene(town)->GetRootGameObjects()[1]->tag(), "Respawn");
  EXPECT_EQ(TextOf(w.scenes().GetSceneUserData(forest)), "f");
  // The scene asset and the two assets its objects name.
  EXPECT_EQ(w.scenes().HeldAssetCount(forest), 3);
  // One reference is the scene's own, taken for its dependency; the other four belong to the
  // holders on Oak, Birch and their children.
  EXPECT_EQ(w.resources().ReferenceCount("Assets/Game/Res/bark.txt"), 1 + 4);
  // Each load reports its progress, then succeeds once.
  std::vector<std::string> forest_events, town_events;
  // The two loads run side by side and their events may interleave, so they are separated by scene
  // before the order within each is checked.
  for (const std::string& e : w.events()) {
    if (e.find(":Forest:") != std::string::npos) forest_events.push_back(e);
    if (e.find(":Town:") != std::string::npos) town_events.push_back(e);
  }
  EXPECT_THAT(forest_events,
              ElementsAre("dependency:Forest:Assets/Game/Res/bark.txt:1/2", "progress:Forest:50:f",
                          "dependency:Forest:Assets/Game/Res/leaf.txt:2/2", "progress:Forest:100:f",
                          "loaded:Forest:f"));
  // A scene without dependencies still reports progress once, at 100, before it succeeds.
  EXPECT_THAT(town_events, ElementsAre("progress:Town:100:t", "loaded:Town:t"));
  // In the order they completed: Town has nothing more to load.
  EXPECT_EQ(w.scenes().GetLoadedSceneAssetNames(), (std::vector<std::string>{town, forest}));
}

TEST_F(SceneComponentTest, DependenciesArriveOneByOneWithProgressThenOneSuccess) {
  for (const char* n : {"a", "b", "c"}) w.Write(std::string("Assets/Game/Res/") + n + ".txt", n);
  // "b" is named twice; the scene's own name and texts that are not asset names are not loaded.
  const std::string scene =
      w.WriteScene("Cave", SceneTestWorld::Holder("A", "Assets/Game/Res/a.txt") + "," +
                               SceneTestWorld::Holder("B", "Assets/Game/Res/b.txt") + "," +
                               SceneTestWorld::Holder("B2", "Assets/Game/Res/b.txt") + "," +
                               SceneTestWorld::Holder("C", "Assets/Game/Res/c.txt"));
  w.scenes().LoadScene(scene, std::string("ud"));
  ASSERT_TRUE(w.Settle());

  std::vector<std::string> dependencies, progress, rest;
  // The conditional picks one of the three lists by reference, so each event lands in exactly one
  // of them.
  for (const std::string& e : w.events()) {
    (e.starts_with("dependency:") ? dependencies
     : e.starts_with("progress:") ? progress
                                  : rest)
        .push_back(e);
  }
  // Eight holders name three different assets, so the total is 3: repeats neither raise it nor
  // produce another event.
  EXPECT_THAT(dependencies, ElementsAre("dependency:Cave:Assets/Game/Res/a.txt:1/3",
                                        "dependency:Cave:Assets/Game/Res/b.txt:2/3",
                                        "dependency:Cave:Assets/Game/Res/c.txt:3/3"));
  // Percentages are rounded to the nearest whole number by the listener: 1/3 gives 33, 2/3 gives
  // 67.
  EXPECT_THAT(progress,
              ElementsAre("progress:Cave:33:ud", "progress:Cave:67:ud", "progress:Cave:100:ud"));
  EXPECT_THAT(rest, ElementsAre("loaded:Cave:ud"));
  EXPECT_EQ(w.events().back(), "loaded:Cave:ud");
}

// Each of message_parts must occur in the one failure message, in whatever order; together they
// pin down the file and the place in it.
struct FailedLoadCase {
  const char* name;
  const char* scene_text;  // written as the scene's file; nullptr: none
  std::vector<const char*> message_parts;
};

// The base fixture is not a parameterised one, so the parameter interface is added beside it. That
// keeps the world and its helpers available here.
class FailedLoadTest : public SceneComponentTest,
                       public ::testing::WithParamInterface<FailedLoadCase> {};

TEST_P(FailedLoadTest, AFailedLoadLeavesNothingBehind) {
  const FailedLoadCase& c = GetParam();
  w.Write("Assets/Game/Res/bark.txt", "bark");
  const std::string scene = SceneTestWorld::ScenePath("Broken");
  if (c.scene_text != nullptr) w.Write(scene, c.scene_text);
  w.world().RunFrames(1);
  // Taken before the load is asked for, so a scene, object or asset left over from the failed
  // attempt shows up as a difference.
  const SceneCounts before = w.Counts();

  w.scenes().LoadScene(scene, std::string("ud"));
  ASSERT_TRUE(w.Settle());

  std::vector<std::string> outcomes;
  // Steps reported on the way are dropped, because how many there are depends on how far the load
  // got. What remains must be a single failure.
  for (const std::string& e : w.events()) {
    if (!e.starts_with("progress") && !e.starts_with("dependency")) outcomes.push_back(e);
  }
  EXPECT_THAT(outcomes, ElementsAre("failed:Broken:ud"));
  // An assertion rather than an expectation, since the next line indexes the first message.
  ASSERT_EQ(w.failure_messages.size(), 1u);
  for (const char* part : c.message_parts) EXPECT_THAT(w.failure_messages[0], HasSubstr(part));
  EXPECT_EQ(w.Counts(), before);
  // This matters most for MissingDependency, where the bark is asked for before the load fails. In
  // the other cases the count should not have risen in the first place.
  EXPECT_EQ(w.resources().ReferenceCount("Assets/Game/Res/bark.txt"), 0);
  EXPECT_FALSE(w.scenes().SceneIsLoading(scene));
  EXPECT_FALSE(w.scenes().SceneIsLoaded(scene));
  EXPECT_EQ(w.engine().GetSceneByName("Broken"), nullptr);
  EXPECT_GE(w.world().log().Count(engine::LogType::Error, {"LoadScene"}), 1);
  // The same scene, mended, loads afterwards.
  w.WriteScene("Broken", R"({"name": "Fine"})");
  // The file now holds valid text under the same name. A failure remembered for that name, or a
  // loading mark left behind, would stop this second load.
  w.events().clear();
  w.scenes().LoadScene(scene);
  ASSERT_TRUE(w.Settle());
  EXPECT_TRUE(w.scenes().SceneIsLoaded(scene));
}

// The causes lie at different depths: no file, unreadable JSON, a field of the wrong type, an
// unknown component type and a missing dependency. BadField puts a good object first, so the
// message has to name index 1 and not merely the first object.
INSTANTIATE_TEST_SUITE_P(
    Causes, FailedLoadTest,
    ::testing::Values(
        FailedLoadCase{"MissingSceneAsset", nullptr, {"Broken.scene"}},
        FailedLoadCase{"NotJson", R"({"name": "Broken", "objects": [)", {"Broken.scene", "JSON"}},
        FailedLoadCase{"BadField",
                       R"({"name": "Broken", "objects": [{"name": "ok"},
                         {"name": "x", "components": [{"type": "AssetHolder", "asset": 3}]}]})",
                       {"Broken.scene", "objects[1].components[0].asset", "expected a string"}},
        FailedLoadCase{"UnknownComponent",
                       R"({"name": "Broken", "objects": [{"name": "x", "components": [
                         {"type": "Nothing"}]}]})",
                       {"Broken.scene", "objects[0].components[0].type", "Nothing"}},
        // The first dependency loads, the second is missing: the first is given back.
        FailedLoadCase{"MissingDependency",
                       R"({"name": "Broken", "objects": [
                         {"name": "a", "components": [{"type": "AssetHolder",
                           "asset": "Assets/Game/Res/bark.txt"}]},
                         {"name": "b", "components": [{"type": "AssetHolder",
                           "asset": "Assets/Game/Res/gone.txt"}]}]})",
                       {"Broken.scene", "Assets/Game/Res/gone.txt"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneComponentTest, AnAssetThatIsNotASceneFailsAndIsGivenBack) {
  const std::string text = w.Write("Assets/Game/Res/notes.txt", "just text");
  const SceneCounts before = w.Counts();
  w.scenes().LoadScene(text);
  ASSERT_TRUE(w.Settle());
  // The asset has no scene name, so the listener falls back to its full name. The dash stands for
  // absent user data.
  EXPECT_THAT(w.events(), ElementsAre("failed:" + text + ":-"));
  EXPECT_THAT(w.failure_messages[0], HasSubstr("is not a scene"));
  EXPECT_EQ(w.Counts(), before);
}

TEST_F(SceneComponentTest, LoadsOfALoadedLoadingOrUnloadingSceneAreRefused) {
  WriteForestAndTown();
  const std::string forest = SceneTestWorld::ScenePath("Forest");
  w.scenes().LoadScene(forest, std::string("first"));
  w.scenes().LoadScene(forest, std::string("while loading"));
  w.scenes().LoadScene("", std::string("empty"));
  ASSERT_TRUE(w.Settle());
  w.scenes().LoadScene(forest, std::string("while loaded"));
  w.world().RunFrames(1);
  w.scenes().UnloadScene(forest);
  // The unload takes effect on a later frame, so a load asked for straight after it finds the
  // scene still being unloaded.
  w.scenes().LoadScene(forest, std::string("while unloading"));
  ASSERT_TRUE(w.Settle());

  std::vector<std::string> outcomes;
  for (const std::string& e : w.events()) {
    if (!e.starts_with("progress") && !e.starts_with("dependency")) outcomes.push_back(e);
  }
  // The first two refusals come before the success of the earlier request, because a refusal does
  // not wait for an asset. The user data shows which request each event answers.
  EXPECT_THAT(outcomes, ElementsAre("failed:Forest:while loading", "failed::empty",
                                    "loaded:Forest:first", "failed:Forest:while loaded",
                                    "failed:Forest:while unloading", "unloaded:Forest:-"));
  EXPECT_THAT(w.failure_messages,
              ElementsAre(HasSubstr("already loading"), HasSubstr("empty"),
                          HasSubstr("already loaded"), HasSubstr("being unloaded")));
  EXPECT_EQ(w.world().log().Count(engine::LogType::Error, {"LoadScene:"}), 4);
  EXPECT_EQ(w.engine().sceneCount(), 1);
}

TEST_F(SceneComponentTest, UnloadDestroysEveryObjectAndGivesBackEveryReference) {
  WriteForestAndTown();
  const std::string forest = SceneTestWorld::ScenePath("Forest");
  const std::string town = SceneTestWorld::ScenePath("Town");
  w.scenes().LoadScene(town);
  ASSERT_TRUE(w.Settle());
  // Town is already in these counts, so equality at the end also shows that unloading Forest left
  // Town's objects and assets alone.
  const SceneCounts before = w.Counts();
  w.scenes().LoadScene(forest);
  ASSERT_TRUE(w.Settle());
  engine::Scene* scene = w.scenes().GetScene(forest);
  ASSERT_NE(scene, nullptr);
  // The scene pointer must not be used once the scene is unloaded. The number can still be looked
  // up afterwards, and the object handle turns null when its object is destroyed.
  const int handle = scene->handle();
  engine::Handle<engine::SceneObject> oak(scene->GetRootGameObjects()[0]);
  EXPECT_GT(w.Counts().objects, before.objects);
  w.events().clear();

  w.scenes().UnloadScene(forest, std::string("bye"));
  // On a later frame: for now it is unloading and its objects still stand.
  EXPECT_TRUE(w.scenes().SceneIsUnloading(forest));
  EXPECT_FALSE(w.scenes().SceneIsLoaded(forest));
  EXPECT_EQ(w.scenes().GetUnloadingSceneAssetNames(), (std::vector<std::string>{forest}));
  EXPECT_FALSE(oak.IsNull());
  // The second request is refused while the first stays in force, so its failure is reported ahead
  // of the success.
  w.scenes().UnloadScene(forest, std::string("twice"));
  ASSERT_TRUE(w.Settle());

  EXPECT_TRUE(oak.IsNull());
  EXPECT_EQ(w.engine().GetSceneByHandle(handle), nullptr);
  EXPECT_THAT(w.events(), ElementsAre("unload failed:Forest:twice", "unloaded:Forest:bye"));
  EXPECT_EQ(w.Counts(), before);
  EXPECT_EQ(w.resources().ReferenceCount("Assets/Game/Res/bark.txt"), 0);
  EXPECT_EQ(w.resources().ReferenceCount(forest), 0);
  EXPECT_EQ(w.scenes().GetLoadedSceneAssetNames(), (std::vector<std::string>{town}));
  EXPECT_TRUE(w.scenes().SceneIsLoaded(town));

  // Unknown and still-loading scenes are failures too, logged.
  w.events().clear();
  w.scenes().UnloadScene(SceneTestWorld::ScenePath("Nowhere"), std::string("x"));
  w.scenes().LoadScene(forest);
  // Refusing to unload a scene that is still loading does not cancel the load: the events below
  // run on to a normal success.
  w.scenes().UnloadScene(forest, std::string("early"));
  ASSERT_TRUE(w.Settle());
  EXPECT_THAT(w.events(),
              ElementsAre("unload failed:Nowhere:x", "unload failed:Forest:early",
                          "dependency:Forest:Assets/Game/Res/bark.txt:1/2", "progress:Forest:50:-",
                          "dependency:Forest:Assets/Game/Res/leaf.txt:2/2", "progress:Forest:100:-",
                          "loaded:Forest:-"));
  // The three are the repeated unload, the unknown scene and the one still loading.
  EXPECT_EQ(w.world().log().Count(engine::LogType::Error, {"UnloadScene:"}), 3);
}

TEST_F(SceneComponentTest, LoadAndUnloadRepeatedlyLeavesNothingGrowing) {
  WriteForestAndTown();
  const std::string forest = SceneTestWorld::ScenePath("Forest");
  const SceneCounts before = w.Counts();
  for (int round = 0; round < 5; ++round) {
    w.scenes().LoadScene(forest);
    ASSERT_TRUE(w.Settle());
    ASSERT_TRUE(w.scenes().SceneIsLoaded(forest)) << round;
    w.scenes().UnloadScene(forest);
    ASSERT_TRUE(w.Settle());
    // Every round is compared with the counts from before the first load, not with the previous
    // round, so a slow leak cannot pass as the new normal.
    EXPECT_EQ(w.Counts(), before) << round;
  }
}

TEST_F(SceneComponentTest, AnActiveSceneUnloadedHandsTheActiveRoleBack) {
  WriteForestAndTown();
  const std::string forest = SceneTestWorld::ScenePath("Forest");
  engine::Scene& start = w.engine().active_scene();
  w.scenes().LoadScene(forest);
  ASSERT_TRUE(w.Settle());
  std::vector<std::string> changes;
  w.engine().AddActiveSceneChangedListener([&](engine::Scene* current, engine::Scene& next) {
    // The previous scene may be null, as it is when the active scene has been unloaded, so it is
    // checked before its name is read.
    changes.push_back((current ? current->name() : "(none)") + "->" + next.name());
  });
  w.engine().SetActiveScene(*w.scenes().GetScene(forest));
  w.scenes().UnloadScene(forest);
  ASSERT_TRUE(w.Settle());
  EXPECT_EQ(&w.engine().active_scene(), &start);
  // The second change has no previous scene: Forest is already gone when the start scene, named
  // Untitled, takes over again.
  EXPECT_THAT(changes, ElementsAre("Untitled->Forest", "(none)->Untitled"));
}

TEST_F(SceneComponentTest, TheMainCameraIsHeldByHandle) {
  EXPECT_EQ(w.scenes().MainCamera(), nullptr);
  engine::SceneObject& eye = w.engine().CreateObject("Eye");
  auto& camera = eye.AddComponent<engine::Camera>();
  w.scenes().SetMainCamera(&camera);
  EXPECT_EQ(w.scenes().MainCamera(), &camera);
  w.engine().Destroy(eye, true);
  // The manager was not told that the camera is gone; the handle finds out by itself, and no frame
  // is needed.
  EXPECT_EQ(w.scenes().MainCamera(), nullptr);
  w.scenes().SetMainCamera(nullptr);
  EXPECT_EQ(w.scenes().MainCamera(), nullptr);
}

TEST_F(SceneComponentTest, TheManagerGoingMidLoadGivesEveryReferenceBack) {
  WriteForestAndTown();
  const std::string forest = SceneTestWorld::ScenePath("Forest");
  // With Town fully loaded and Forest under way, the manager holds references of both kinds when
  // it is destroyed.
  w.scenes().LoadScene(SceneTestWorld::ScenePath("Town"));
  ASSERT_TRUE(w.Settle());
  w.scenes().LoadScene(forest);
  // Until the scene asset is in and its dependencies are asked for.
  ASSERT_TRUE(w.RunUntil([&] {
    // The second condition ends the wait if the load finishes or fails early, instead of running
    // on for a moment that has passed.
    return w.resources().pending_load_count() > 0 || !w.scenes().SceneIsLoading(forest);
  }));
  w.engine().Destroy(w.scenes(), true);
  // Settle would ask the destroyed manager for its lists, so only the resource manager is
  // consulted from here on. Loads already under way still have to arrive before the counts mean
  // anything.
  ASSERT_TRUE(w.RunUntil([&] { return w.resources().pending_load_count() == 0; }));
  w.world().RunFrames(2);
  EXPECT_EQ(w.resources().loaded_asset_count(), 0u);
  EXPECT_EQ(w.engine().sceneCount(), 1);  // Town went with its manager
}

struct SceneNameCase {
  const char* asset;
  const char* name;
};

TEST(SceneComponentNameTest, TheSceneNameIsTheFileStemOfASceneAsset) {
  // Only the last extension is cut, so Town.v2.scene gives Town.v2, and a dot in a folder name
  // does no harm. A path that does not begin with Assets/ or does not end in .scene gives an empty
  // name.
  const SceneNameCase cases[] = {
      {"Assets/Game/BuildResources/Scene/scene/Forest.scene", "Forest"},
      {"Assets/Forest.scene", "Forest"},
      {"Assets/a.b/Town.v2.scene", "Town.v2"},
      {"Assets/Game/Forest.template", ""},
      {"Game/Forest.scene", ""},
      {"Forest", ""},
      {"", ""},
  };
  for (const SceneNameCase& c : cases) {
    EXPECT_EQ(SceneComponent::GetSceneName(c.asset), c.name) << c.asset;
  }
}

}  // namespace
}  // namespace hearth::framework::testing
