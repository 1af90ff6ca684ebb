// The inspector's JSON views over real HTTP, and the profile as a Chrome trace file.
#include <gmock/gmock.h>
#include <httplib.h>
#include <rapidjson/document.h>

#include <set>

#include "engine/files.h"
#include "framework/net/network_component.h"
#include "game_server/game_server.h"
#include "host/app/client_app.h"
#include "host/devtools/devtools_fixture.h"
#include "host/net/bytes_packet.h"
#include "host/net/network_channel_extension.h"
#include "host/net/network_channel_helper.h"

namespace hearth::devtools {
namespace {

using ::testing::HasSubstr;

// Boots a player whose inspector listens on a loopback port and checks what a client reads from it
// while the game is alive. SetUp starts the player, Get makes one HTTP request inside
// WhileRunning, and View builds on Get by turning an answer under /api/ into a parsed JSON
// document. Rendering is the switch between the runs with and without a frame to serve. The trace
// test at the end uses no HTTP: it runs a set number of frames, stops the tools and reads the file
// they wrote.
class BrowserTest : public DevToolsFixture {
 protected:
  // SetUp reads this through a virtual call, so a derived fixture changes how the player boots
  // without repeating the setup.
  virtual bool Rendering() const { return false; }
  void SetUp() override {
    DevToolsFixture::SetUp();
    player::PlayerOptions o = Options();
    // Port 0 leaves the choice to the boot, so tests need no fixed number; the port really in use
    // is read back from inspect_port().
    o.inspect_port = 0;
    o.no_render = !Rendering();
    Boot(o);
    ASSERT_GT(player_->devtools()->inspect_port(), 0);
  }
  // Makes a new client for each request. The result is empty when no response came, so callers
  // test it before using the status or body.
  httplib::Result Get(const std::string& path) {
    return WhileRunning([&] {
      httplib::Client client("127.0.0.1", player_->devtools()->inspect_port());
      client.set_read_timeout(10, 0);
      return client.Get(path);
    });
  }
  // The checks here are EXPECTs because a fatal ASSERT cannot be used in a function that returns a
  // value. Without a response the caller gets a null document, which is why the scene test asserts
  // IsObject before indexing.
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
  // The search is depth first and compares names only; the caller looks at the components. The
  // pointer returned is into the caller's document and is valid only while that document lives.
  for (const auto& object : objects.GetArray()) {
    if (name == object["name"].GetString()) return &object;
    if (const auto* found = FindObject(object["children"], name)) return found;
  }
  return nullptr;
}

TEST_F(BrowserTest, TheViewsShowTheRunningGame) {
  const rapidjson::Document scene = View("scene");
  ASSERT_TRUE(scene.IsObject());
  // Points into `scene`, which stays alive for the whole test. It stays null until a component of
  // the wanted type turns up.
  const rapidjson::Value* lua = nullptr;
  for (const auto& s : scene["scenes"].GetArray()) {
    for (const auto& root : s["objects"].GetArray()) {
      for (const auto& c : root["components"].GetArray()) {
        if (std::string(c["type"].GetString()) == "LuaComponent") lua = &c;
      }
      // The component may sit on a root or on an object named "Lua" further down, so the tree
      // below a root is searched only while nothing has been found.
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
  // IsNumber accepts whole and fractional values alike, so the check does not depend on how the
  // interval is written.
  EXPECT_TRUE((*lua)["fields"]["m_UnloadUnusedAssetsInterval"].IsNumber());

  const rapidjson::Document ui = View("ui");
  EXPECT_TRUE(ui["root"].HasMember("children"));
  // This fixture boots with no_render set, so the view has to give null here; the rendered fixture
  // below expects an object.
  EXPECT_TRUE(ui["rendered_frame"].IsNull());

  const rapidjson::Document lua_view = View("lua");
  EXPECT_TRUE(lua_view["present"].GetBool());
  EXPECT_GT(lua_view["memory_bytes"].GetUint64(), 1000u);

  const rapidjson::Document timers = View("timers");
  EXPECT_TRUE(timers["present"].GetBool());
  // Only the type is checked, since the number of live timers depends on what the game is doing at
  // that moment.
  EXPECT_TRUE(timers["scaled"]["live"].IsInt());
  EXPECT_TRUE(timers["unscaled"]["live"].IsInt());

  for (const char* name : {"entities", "forms", "network", "log"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(View(name).IsObject());
  }

  const rapidjson::Document profile = View("profile");
  EXPECT_GT(profile["frames"].GetUint64(), 0u);
  std::set<std::string> scopes;
  // A scope can occur several times in one frame; the set folds the repeats, as only its presence
  // matters.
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
  // The path is known but has nothing to serve, so the body is checked too: the status alone would
  // look the same as for the unknown view above.
  auto no_frame = Get("/frame.png");
  ASSERT_TRUE(no_frame);
  EXPECT_EQ(no_frame->status, 404) << "no renderer, no frame";
  EXPECT_THAT(no_frame->body, HasSubstr("without a renderer"));
  // The log view keeps what the game logged.
  player_->engine().log().Info("inspector test line");
  // One frame passes between logging the line and asking for the view.
  RunFrames(1);
  rapidjson::Document log = View("log");
  bool seen = false;
  for (const auto& line : log["lines"].GetArray()) {
    seen = seen || std::string(line["message"].GetString()) == "inspector test line";
  }
  EXPECT_TRUE(seen);
}

// Each packet either way is listed in its frame with its id and size, beside the byte totals.
TEST_F(BrowserTest, TheNetworkViewListsEachPacketWithItsBytes) {
  tools::GameServer server{tools::GameServerOptions{}};
  server.Start();
  auto channel = ClientApp::Component<framework::NetworkComponent>()->CreateNetworkChannel(
      "inspected", framework::ServiceType::Tcp, std::make_shared<NetworkChannelHelper>());
  ASSERT_TRUE(channel->Connect("127.0.0.1", server.port()));
  // Connect returning true does not yet mean the channel is connected, so frames run until it is.
  // The bound of 2000 makes a dead connection fail the assert instead of hanging the test.
  for (int i = 0; i < 2000 && !channel->connected(); ++i) Frame();
  ASSERT_TRUE(channel->connected());
  // Length and code fields, then three body bytes; the server sends it back.
  BytesPacket packet(NetworkChannelExtension::Frame(258, {1, 2, 3}));
  ASSERT_TRUE(channel->Send(packet));
  for (int i = 0; i < 2000 && channel->received_packet_count() == 0; ++i) Frame();
  ASSERT_EQ(channel->received_packet_count(), 1u);

  const rapidjson::Document network = View("network");
  const rapidjson::Value* inspected = nullptr;
  for (const auto& c : network["channels"].GetArray()) {
    if (std::string(c["name"].GetString()) == "inspected") inspected = &c;
  }
  ASSERT_NE(inspected, nullptr);
  // Three body bytes plus eight for the length and code fields make 11, and the echo has the same
  // size.
  EXPECT_EQ((*inspected)["sent_bytes"].GetUint64(), 11u);
  EXPECT_EQ((*inspected)["received_bytes"].GetUint64(), 11u);
  // Packets from all frames are joined in listed order, because the send and its echo may fall in
  // different frames.
  std::vector<std::pair<std::string, unsigned>> packets;
  for (const auto& frame : (*inspected)["frames"].GetArray()) {
    // Zero here means the frame's list is complete, so the comparison of all packets below can be
    // exact.
    EXPECT_EQ(frame["packets_not_listed"].GetUint64(), 0u);
    for (const auto& p : frame["packets"].GetArray()) {
      packets.emplace_back(p["direction"].GetString(), p["bytes"].GetUint());
      if (packets.back().first == "sent") {
        EXPECT_EQ(p["id"].GetInt(), BytesPacket::kId);
      }
    }
  }
  EXPECT_EQ(packets,
            (std::vector<std::pair<std::string, unsigned>>{{"sent", 11}, {"received", 11}}));
  // The channel is taken down while the local server still exists; the server goes at the end of
  // the scope.
  ClientApp::Component<framework::NetworkComponent>()->DestroyNetworkChannel("inspected");
}

// With a renderer, the UI view names the frame and /frame.png is that frame as a PNG of the
// screen's size; each node carries its rectangle for the outline.
class RenderedBrowserTest : public BrowserTest {
 protected:
  bool Rendering() const override { return true; }
};

TEST_F(RenderedBrowserTest, TheLastRenderedFrameIsAPngOfTheScreen) {
  const rapidjson::Document ui = View("ui");
  ASSERT_TRUE(ui["rendered_frame"].IsObject());
  EXPECT_STREQ(ui["rendered_frame"]["url"].GetString(), "/frame.png");
  const int width = ui["rendered_frame"]["width"].GetInt();
  const int height = ui["rendered_frame"]["height"].GetInt();
  EXPECT_EQ(width, player_->engine().screen().width());
  EXPECT_GT(ui["rendered_frame"]["scale"].GetDouble(), 0.0);
  ASSERT_TRUE(ui["root"]["rect"].IsArray());
  EXPECT_EQ(ui["root"]["rect"].Size(), 4u);

  auto frame = Get("/frame.png");
  ASSERT_TRUE(frame);
  ASSERT_EQ(frame->status, 200);
  EXPECT_EQ(frame->get_header_value("Content-Type"), "image/png");
  const std::string& png = frame->body;
  // The signature takes 8 bytes, the first chunk's length and type 8 more, then width and height 4
  // each: 24 in all, so the reads at 16 and 20 stay in range.
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  // PNG stores numbers with the highest byte first. The casts stop a byte above 127 from being
  // sign-extended; the bytes 0, 0, 5, 0 give 5 << 8 = 1280.
  const auto be32 = [&](std::size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) |
           (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(be32(16), width);
  EXPECT_EQ(be32(20), height);
}

// Uses the plain fixture because the trace option has to be set before the boot.
class ProfileTraceTest : public DevToolsFixture {};

TEST_F(ProfileTraceTest, TheTraceIsJsonWithEveryFrameAndPhase) {
  const std::string file = (dir_.path() / "frames.trace.json").string();
  player::PlayerOptions o = Options();
  o.profile_file = file;
  Boot(o);
  RunFrames(10);
  // The file is read only after the tools have stopped.
  player_->devtools()->Stop();
  rapidjson::Document trace;
  trace.Parse(engine::ReadFileText(file).value_or("").c_str());
  ASSERT_FALSE(trace.HasParseError());
  std::map<std::string, int> complete;
  std::set<std::int64_t> frames;
  for (const auto& e : trace["traceEvents"].GetArray()) {
    // In the Chrome trace format "X" marks a complete event, the kind that carries a duration;
    // other kinds are passed over.
    if (std::string(e["ph"].GetString()) != "X") continue;
    ++complete[e["name"].GetString()];
    EXPECT_GE(e["dur"].GetDouble(), 0.0);
    frames.insert(e["args"]["frame"].GetInt64());
  }
  EXPECT_EQ(frames.size(), 15u);  // the five of the boot and ten more
  for (const char* phase : {"Frame", "Start", "FixedUpdate", "Update", "FrameTicks", "Routines",
                            "LateUpdate", "EndOfFrame", "Destroys", "Events", "Timer callbacks"}) {
    // Each phase must occur exactly once per frame. A phase missing from the trace reads as 0 from
    // the map and fails as well.
    EXPECT_EQ(complete[phase], 15) << phase;
  }
}

}  // namespace
}  // namespace hearth::devtools
