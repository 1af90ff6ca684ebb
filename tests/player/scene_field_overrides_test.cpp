/*
 * Checks how player options turn into field overrides for the start scene, and how such overrides
 * are written into scene JSON. Two tests feed FromOptions tables of options, one for the resulting
 * list and its order, one for refusals. The other two run Apply on the small scene in kScene, with
 * a component factory that RegisterHost must fill first, because overrides are checked against the
 * registered types and their editor fields. Refusals arrive as OverrideError, and the tests look
 * for parts of its text.
 */
#include "player/scene_field_overrides.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/component_factory.h"
#include "host/host.h"
#include "support/test_engine.h"

namespace hearth::player {
namespace {

// Flattens each override to component.field=json so that whole lists compare and print as plain
// strings. The origin is dropped, so a wrong origin does not show up here.
std::vector<std::string> Spelled(const std::vector<FieldOverride>& overrides) {
  std::vector<std::string> out;
  for (const auto& o : overrides) out.push_back(o.component + "." + o.field + "=" + o.json);
  return out;
}

TEST(SceneFieldOverridesTest, OptionsBecomeTheEditorFieldsTheyStandFor) {
  testing::TempDir dir;
  std::filesystem::create_directories(dir.path() / "build/package");
  std::filesystem::create_directories(dir.path() / "build/editor");
  const std::string key(64, 'a');
  // The temporary stream closes at the end of this statement, so the key is on disk before a case
  // reads it. The newline must be stripped: the expected override holds just the 64 characters.
  std::ofstream(dir.path() / "content.key.pub") << key << "\n";
  struct Case {
    const char* what;
    PlayerOptions options;
    std::vector<std::string> expected;
  };
  // Runs the setter at once on default options, so a case names just what differs from the
  // defaults.
  auto with = [](auto set) {
    PlayerOptions o;
    set(o);
    return o;
  };
  const std::string build = (dir.path() / "build").string();
  const Case cases[] = {
      {"nothing given", {}, {}},
      {"updatable from a server",
       with([](PlayerOptions& o) {
         o.resource_mode = "updatable";
         // The trailing slash has to go: the expected prefix ends in /game.
         o.content = "http://127.0.0.1:8080/game/";
       }),
       {"BaseComponent.m_EditorResourceMode=false", "ResourceComponent.m_ResourceMode=2",
        "ResourceComponent.m_UpdatePrefixUri=\"http://127.0.0.1:8080/game\""}},
      {"package from a build folder",
       with([&](PlayerOptions& o) {
         o.resource_mode = "package";
         o.content = build;
       }),
       {"BaseComponent.m_EditorResourceMode=false", "ResourceComponent.m_ResourceMode=1",
        "ResourceComponent.m_ReadOnlyPath=\"" + build + "/package\""}},
      {"editor from a build folder",
       with([&](PlayerOptions& o) {
         // Editor mode sets the flag and the asset root but no m_ResourceMode, unlike package (1)
         // and updatable (2).
         o.resource_mode = "editor";
         o.content = build;
       }),
       {"BaseComponent.m_EditorResourceMode=true",
        "ResourceComponent.m_EditorAssetRoot=\"" + build + "/editor\""}},
      {"the key from its .pub file",
       with([&](PlayerOptions& o) {
         o.version_list_key = (dir.path() / "content.key.pub").string();
       }),
       {"ResourceComponent.m_VersionListPublicKey=\"" + key + "\""}},
      {"SDK switches, after --set so they win",
       with([](PlayerOptions& o) {
         // A bare word such as gp is not JSON and becomes a quoted string, while false and 45 stay
         // as typed. m_IsOpenSDK is given here and again through sdk, so it is listed twice with
         // the value from sdk last.
         o.scene_fields = {"SDKComponent.m_IsOpenSDK=false", "SDKComponent.m_ChannelName=gp",
                           "Camera.fieldOfView=45"};
         o.sdk = true;
         o.obb_mode = false;
         o.test_ip = true;
         o.web_event_url = "http://x/\"e\"";
       }),
       {"SDKComponent.m_IsOpenSDK=false", "SDKComponent.m_ChannelName=\"gp\"",
        "Camera.fieldOfView=45", "SDKComponent.m_IsOpenSDK=true", "SDKComponent.m_IsObbMode=false",
        "SDKComponent.m_IsTestIP=true", "SDKComponent.m_WebEvnetUrl=\"http://x/\\\"e\\\"\""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Spelled(SceneFieldOverrides::FromOptions(c.options)), c.expected) << c.what;
  }
}

TEST(SceneFieldOverridesTest, UnusableOptionsAreRefusedNamingTheOption) {
  struct Case {
    PlayerOptions options;
    const char* expected;
  };
  auto with = [](auto set) {
    PlayerOptions o;
    set(o);
    return o;
  };
  const Case cases[] = {
      {with([](PlayerOptions& o) { o.scene_fields = {"no-dot=1"}; }), "--set expects"},
      {with([](PlayerOptions& o) { o.scene_fields = {"SDKComponent.m_IsOpenSDK"}; }),
       "--set expects"},
      {with([](PlayerOptions& o) { o.content = "/no/such/content/folder"; }), "--content"},
      {with([](PlayerOptions& o) { o.version_list_key = "abc"; }), "--version-list-key"},
  };
  for (const Case& c : cases) {
    try {
      SceneFieldOverrides::FromOptions(c.options);
      // Reached when nothing was thrown. The failure is recorded without leaving the loop, so the
      // remaining cases still run.
      ADD_FAILURE() << c.expected << " was accepted";
    } catch (const OverrideError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

// Makes Apply replace values (false in Base, 1 under Other), add a missing one (the nested
// ResourceComponent) and descend into children.
constexpr const char* kScene = R"({"name": "Start", "objects": [
  {"name": "Framework", "children": [
    {"name": "Base", "components": [{"type": "BaseComponent", "m_EditorResourceMode": false}]},
    {"name": "Resource", "components": [{"type": "ResourceComponent"}]}]},
  {"name": "Other", "components": [{"type": "ResourceComponent", "m_ResourceMode": 1}]}]})";

TEST(SceneFieldOverridesTest, ApplyWritesTheFieldIntoEveryComponentOfTheType) {
  engine::ComponentFactory factory;
  RegisterHost(factory);
  const std::string scene = SceneFieldOverrides::Apply(
      kScene,
      {{"ResourceComponent", "m_ResourceMode", "2", "--resource-mode"},
       {"BaseComponent", "m_EditorResourceMode", "true", "--resource-mode"}},
      factory);
  rapidjson::Document doc;
  doc.Parse(scene.c_str());
  ASSERT_FALSE(doc.HasParseError());
  const auto& framework = doc["objects"][0]["children"];
  EXPECT_TRUE(framework[0]["components"][0]["m_EditorResourceMode"].GetBool());
  EXPECT_EQ(framework[1]["components"][0]["m_ResourceMode"].GetInt(), 2);
  EXPECT_EQ(doc["objects"][1]["components"][0]["m_ResourceMode"].GetInt(), 2);
}

TEST(SceneFieldOverridesTest, ApplyRefusesWhatTheSceneCannotTake) {
  engine::ComponentFactory factory;
  RegisterHost(factory);
  struct Case {
    FieldOverride override;
    const char* expected;
  };
  // The origin is echoed, not rebuilt: the last case names a real field but gives an origin ending
  // in LuaComponent.x, and the message must contain that text. It is refused because the scene
  // holds no such component.
  const Case cases[] = {
      {{"NoSuchComponent", "m_X", "1", "--set NoSuchComponent.m_X"}, "no component type"},
      {{"ResourceComponent", "m_NoSuchField", "1", "--set ResourceComponent.m_NoSuchField"},
       "no editor field 'm_NoSuchField'"},
      {{"ResourceComponent", "m_ResourceMode", "\"two\"", "--set ResourceComponent.m_ResourceMode"},
       "expected a 32-bit integer"},
      {{"TimerComponent", "m_X", "1", "--set TimerComponent.m_X"}, "no editor field"},
      {{"LuaComponent", "m_UnloadUnusedAssetsInterval", "5", "--set LuaComponent.x"},
       "the start scene has no LuaComponent"},
  };
  for (const Case& c : cases) {
    try {
      SceneFieldOverrides::Apply(kScene, {c.override}, factory);
      ADD_FAILURE() << c.expected << " was accepted";
    } catch (const OverrideError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(c.override.origin), std::string::npos) << what;
      EXPECT_NE(what.find(c.expected), std::string::npos) << what;
    }
  }
}

}  // namespace
}  // namespace hearth::player
