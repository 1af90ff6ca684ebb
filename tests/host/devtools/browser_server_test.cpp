// The inspector's JSON views over real HTTP, and the profile as a Chrome trace file.
#include <gmock/gmock.h>
#include <httplib.h>
#include <rapidjson/document.h>

#include <set>

#include "engine/files.h"
#include "host/devtools/devtools_fixture.h"

namespace hearth::devtools {
namespace {

using ::testing::HasSubstr;

class BrowserTest : public DevToolsFixture {
 protected:
  void SetUp() override {
    DevToolsFixture::SetUp();
    player::PlayerOptions o = Options();
    o.inspect_port = 0;
    Boot(o);
    ASSERT_GT(player_->devtools()->inspect_port(), 0);
  }
  httplib::Result Get(const std::string& path) {
    return WhileRunning([&] {
      httplib::Client client("127.0.0.1", player_->devtools()->inspect_port());
      client.set_read_timeout(10, 0);
      return client.Get(path);
    });
  }
  rapidjson::Document View(const std::string& name) {
    rapidjson::Document d;
    auto response = Get("/api/" + name);
    EXPECT_TRUE(response);
    if (!response) return d;
    EXPECT_EQ(response->status, 200) << name;
    d.Parse(response->body.c_str());
    EXPECT_FALSE(d.HasParseError()) << name;
    return d;
  }
};

// Whether an object named `name` in the scene views' tree carries a component of `type`.
const rapidjson::Value* FindObject(const rapidjson::Value& objects, const std::string& name) {
  for (const auto& object : objects.GetArray()) {
    if (name == object["name"].GetString()) return &object;
    if (const auto* found = FindObject(object["children"], name)) return found;
  }
  return nullptr;
}

TEST_F(BrowserTest, TheViewsShowTheRunningGame) {
  const rapidjson::Document scene = View("scene");
  ASSERT_TRUE(scene.IsObject());
  const rapidjson::Value* lua = nullptr;
  for (const auto& s : scene["scenes"].GetArray()) {
    for (const auto& root : s["objects"].GetArray()) {
      for (const auto& c : root["components"].GetArray()) {
        if (std::string(c["type"].GetString()) == "LuaComponent") lua = &c;
      }
      if (lua == nullptr) {
        if (const auto* found = FindObject(root["children"], "Lua")) {
          for (const auto& c : (*found)["components"].GetArray()) {
            if (std::string(c["type"].GetString()) == "LuaComponent") lua = &c;
          }
        }
      }
    }
  }
  ASSERT_NE(lua, nullptr) << "no LuaComponent in the scene view";
  // The factory's fields, with their values.
  ASSERT_TRUE((*lua)["fields"].HasMember("m_UnloadUnusedAssetsInterval"));
  EXPECT_TRUE((*lua)["fields"]["m_UnloadUnusedAssetsInterval"].IsNumber());

  const rapidjson::Document ui = View("ui");
  EXPECT_TRUE(ui["root"].HasMember("children"));
  EXPECT_TRUE(ui["rendered_frame"].IsNull());

  const rapidjson::Document lua_view = View("lua");
  EXPECT_TRUE(lua_view["present"].GetBool());
  EXPECT_GT(lua_view["memory_bytes"].GetUint64(), 1000u);

  const rapidjson::Document timers = View("timers");
  EXPECT_TRUE(timers["present"].GetBool());
  EXPECT_TRUE(timers["scaled"]["live"].IsInt());
  EXPECT_TRUE(timers["unscaled"]["live"].IsInt());

  for (const char* name : {"entities", "forms", "network", "log"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(View(name).IsObject());
  }

  const rapidjson::Document profile = View("profile");
  EXPECT_GT(profile["frames"].GetUint64(), 0u);
  std::set<std::string> scopes;
  for (const auto& e : profile["last"]["events"].GetArray()) scopes.insert(e["name"].GetString());
  for (const char* phase :
       {"Frame", "Update", "LateUpdate", "Timer callbacks", "UIForm.OnUpdate"}) {
    EXPECT_TRUE(scopes.count(phase)) << phase;
  }
}

TEST_F(BrowserTest, ThePageAndItsErrors) {
  auto page = Get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_THAT(page->body, HasSubstr("Hearth inspector"));
  auto unknown = Get("/api/nothing");
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->status, 404);
  // The log view keeps what the game logged.
  player_->engine().log().Info("inspector test line");
  RunFrames(1);
  rapidjson::Document log = View("log");
  bool seen = false;
  for (const auto& line : log["lines"].GetArray()) {
    seen = seen || std::string(line["message"].GetString()) == "inspector test line";
  }
  EXPECT_TRUE(seen);
}

class ProfileTraceTest : public DevToolsFixture {};

TEST_F(ProfileTraceTest, TheTraceIsJsonWithEveryFrameAndPhase) {
  const std::string file = (dir_.path() / "frames.trace.json").string();
  player::PlayerOptions o = Options();
  o.profile_file = file;
  Boot(o);
  RunFrames(10);
  player_->devtools()->Stop();
  rapidjson::Document trace;
  trace.Parse(engine::ReadFileText(file).value_or("").c_str());
  ASSERT_FALSE(trace.HasParseError());
  std::map<std::string, int> complete;
  std::set<std::int64_t> frames;
  for (const auto& e : trace["traceEvents"].GetArray()) {
    if (std::string(e["ph"].GetString()) != "X") continue;
    ++complete[e["name"].GetString()];
    EXPECT_GE(e["dur"].GetDouble(), 0.0);
    frames.insert(e["args"]["frame"].GetInt64());
  }
  EXPECT_EQ(frames.size(), 15u);  // the five of the boot and ten more
  for (const char* phase : {"Frame", "Start", "FixedUpdate", "Update", "FrameTicks", "Routines",
                            "LateUpdate", "EndOfFrame", "Destroys", "Events", "Timer callbacks"}) {
    EXPECT_EQ(complete[phase], 15) << phase;
  }
}

}  // namespace
}  // namespace hearth::devtools
