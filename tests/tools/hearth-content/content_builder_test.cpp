// The content build end to end: a small game tree and config give a package folder, an editor
// view and a server folder that the real resource manager loads and updates from; scripts are
// containers, the preload list has its exact form, rebuilding touches only changed packs, and bad
// inputs fail with a clear message that never shows the key text.
#include "hearth-content/content_builder.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <zlib.h>

#include <chrono>
#include <set>
#include <thread>

#include "engine/files.h"
#include "framework/core/event_component.h"
#include "framework/framework_test_world.h"
#include "framework/resource/content_layout.h"
#include "framework/resource/crypt_utility.h"
#include "framework/resource/resource_component.h"
#include "framework/resource/version_list.h"
#include "hearth-content/key_file.h"
#include "hearth-content/preload_list.h"
#include "hearth-serve/dev_content_server.h"

namespace hearth::tools {
namespace {

using framework::ContentLayout;
using framework::ResourceComponent;

// The error tests search messages for this text, so it must be distinctive enough not to occur in
// one by chance. Its 16 characters are one of the accepted key lengths.
constexpr const char* kKeyText = "k3y-text-Of-16ch";
constexpr const char* kHeader = "HEARTHLUA";
// Serves both as the path below the game folder and as the start of every asset name, so it ends
// with a slash.
const std::string kRoot = "Assets/Game/BuildResources/";

// The members are public because the `arrange` functions of the bad-input table change the tree
// and the config from outside the class.
class ContentBuilderTest : public ::testing::Test {
 public:
  // Prepares a tree that builds without errors; tests then add, change or remove one thing. No
  // source lies directly in the root folder, so the root pack comes from the generated preload
  // list.
  void SetUp() override {
    // Generate writes the private key for the build and returns the public one, which the tests
    // hand to whatever verifies the version list.
    public_key = KeyFile::Generate(dir.path() / "keys/content.key", false);
    Source("Lua/main.lua", "print('main')");
    Source("Lua/ui/login/Main.lua", "return {name = 'login'}");
    Source("Lua/ui/bag/Bag.lua", "return {}");
    Source("LaunchLua/boot.lua", "print('boot')");
    Source("Shaders/warm.asset",
           R"({"type": "ShaderVariantCollection", "variants": [{"shader": "S"}]})");
    Source("Configs/items.bytes", "item table");
    Source("UI/Prefabs/Login.template", R"({"name": "Login"})");
    WriteConfig(R"("updateUrl": "http://cdn.invalid/game")");
  }
  // Decrypt sets the header and password in static state, which would otherwise carry over into
  // the next test.
  void TearDown() override { CryptUtility::Reset(); }

  // Writing to an existing path replaces that source, which is how a test changes a script between
  // two builds.
  void Source(const std::string& below, const std::string& text) {
    engine::WriteFileAtomic(dir.path() / "game" / kRoot / below, text);
  }
  // `extra` is raw JSON members without a leading comma. The whole file is rewritten, so members
  // from an earlier call are gone, and a member already in the fixed part ends up in the file
  // twice.
  void WriteConfig(const std::string& extra) {
    engine::WriteFileAtomic(dir.path() / "build.json",
                            std::string(R"({"headerName": ")") + kHeader + R"(", "keyText": ")" +
                                kKeyText +
                                R"(", "platforms": ["and", "ios"], "appVersion": "1.4.2",
                                "signingKeyFile": "keys/content.key")" +
                                (extra.empty() ? "" : ", " + extra) + "}");
  }
  // Reads the config again and makes a new builder every time, so whatever one build knows of the
  // previous one comes from the disk.
  BuildReport Build() {
    return ContentBuilder(dir.path() / "game", BuildConfig::Load(dir.path() / "build.json"), out())
        .Build();
  }
  std::filesystem::path out() const { return dir.path() / "out"; }
  std::filesystem::path server() const { return out() / ContentBuilder::kServerFolder; }
  // A missing file yields a marker text, so a comparison fails with a readable message.
  std::string Editor(const std::string& below) const {
    return engine::ReadFileText(out() / ContentBuilder::kEditorFolder / kRoot / below)
        .value_or("<missing>");
  }
  // Returned as a sorted set because set_difference needs sorted ranges.
  std::set<std::string> ServerPacks() const {
    const auto names = framework::testing::FileNames(server() / "packs");
    return {names.begin(), names.end()};
  }
  // A missing file is parsed as empty text, which leaves the document null. Check IsObject before
  // reading members.
  rapidjson::Document VersionFile(const std::string& tag) const {
    rapidjson::Document doc;
    const auto text = engine::ReadFileText(server() / ContentLayout::VersionFileName(tag, "1_4_2"));
    doc.Parse(text.value_or("").c_str());
    return doc;
  }
  // The header and password must be set before decrypting, and they stay set until TearDown.
  std::string Decrypt(const std::string& container) const {
    CryptUtility::SetLuaHeadName(kHeader);
    CryptUtility::SetABPassWord(kKeyText);
    return engine::ToString(CryptUtility::DecryptLuaScripts(engine::ToBytes(container)));
  }

  framework::testing::TempFolder dir;
  std::string public_key;
};

TEST_F(ContentBuilderTest, ScriptsBecomeContainersAndThePreloadListHasItsExactForm) {
  Source("prefilelist.bytes", "hand\r\nwritten\r\n\r\n");  // replaced, never shipped
  const BuildReport r = Build();
  EXPECT_TRUE(r.ignored_hand_written_list);
  // The three scripts under Lua; the launch script is not counted.
  EXPECT_EQ(r.scripts_encrypted, 3);
  const std::string container = Editor("Lua/ui/login/Main.bytes");
  EXPECT_TRUE(container.starts_with(kHeader));
  EXPECT_EQ(Decrypt(container), "return {name = 'login'}");
  EXPECT_EQ(Editor("LaunchLua/boot.bytes"), "print('boot')") << "launch scripts ship plain";

  const std::string list = Editor("prefilelist.bytes");
  // Names are sorted and carry the shipped extension, so main.lua is listed as main.bytes. Launch
  // scripts, configs and UI templates are left out.
  EXPECT_EQ(list, kRoot + "Lua/main.bytes\n" + kRoot + "Lua/ui/bag/Bag.bytes\n" + kRoot +
                      "Lua/ui/login/Main.bytes\n" + kRoot + "Shaders/warm.asset");
  EXPECT_EQ(list.find('\r'), std::string::npos);
  EXPECT_EQ(list.find("\n\n"), std::string::npos);
  // The last name has no line break after it, so splitting the list on line breaks gives no empty
  // name.
  EXPECT_NE(list.back(), '\n');
  EXPECT_EQ(r.preloaded, 4);
}

TEST_F(ContentBuilderTest, TheVersionFilesCarryTheNineMembersThatMatchTheSignedList) {
  const BuildReport r = Build();
  // One file per platform in the config, with the dots of the app version turned into underscores.
  EXPECT_EQ(r.version_files, (std::vector<std::string>{"GameResourceVersion_and_1_4_2.cfg",
                                                       "GameResourceVersion_ios_1_4_2.cfg"}));
  const rapidjson::Document v = VersionFile("and");
  ASSERT_TRUE(v.IsObject());
  EXPECT_EQ(v.MemberCount(), 9u);
  EXPECT_STREQ(v["LatestGameVersion"].GetString(), "1.4.2");
  EXPECT_EQ(v["InternalResourceVersion"].GetInt(), 1);
  EXPECT_STREQ(v["UpdateUrl"].GetString(), "http://cdn.invalid/game");
  EXPECT_STREQ(v["AppUpdateUrl"].GetString(), "");
  EXPECT_FALSE(v["ForceUpdateApp"].GetBool());
  // The zipped list is found by a name made from its hash, so reading it also checks that the
  // version file points to a file that exists.
  const auto zipped = engine::ReadFileBytes(
      server() / ContentLayout::ServerVersionListName(v["VersionListHashCode"].GetInt()));
  ASSERT_TRUE(zipped);
  EXPECT_EQ(static_cast<int>(zipped->size()), v["VersionListZipLength"].GetInt());
  // The checksum is unsigned but the member is a signed int, so large values turn negative:
  // 0xFFFFFFFF is stored as -1. The cast makes the two comparable.
  EXPECT_EQ(
      static_cast<std::int32_t>(::crc32(0, zipped->data(), static_cast<uInt>(zipped->size()))),
      v["VersionListZipHashCode"].GetInt());
  const auto signed_list =
      engine::ReadFileBytes(out() / "package" / ContentLayout::kVersionListFile);
  ASSERT_TRUE(signed_list);
  // This length is that of the list before zipping, as it lies in the package folder.
  EXPECT_EQ(static_cast<int>(signed_list->size()), v["VersionListLength"].GetInt());
  const auto list = framework::VersionList::Verify(
      *signed_list, *framework::Ed25519::ParsePublicKey(public_key), "list");
  // One pack per folder: root, Lua, Lua.ui.bag, Lua.ui.login, LaunchLua, Shaders, Configs,
  // UI.Prefabs.
  EXPECT_EQ(list.packs.size(), 8u);
  EXPECT_NE(r.ToText().find("packs: 8"), std::string::npos) << r.ToText();
}

TEST_F(ContentBuilderTest, ASecondBuildWithOneChangedScriptChangesOnlyItsPack) {
  const BuildReport first = Build();
  // With an empty output folder there is nothing to reuse, so every pack is written.
  EXPECT_EQ(first.packs_written, first.packs);
  const BuildReport same = Build();
  EXPECT_EQ(same.packs_written, 0);
  EXPECT_EQ(same.internal_resource_version, 1);
  // The list's sequence: at least the build time from an empty folder, kept while nothing
  // changes, and larger with every change.
  const auto now =
      static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count());
  // `now` is read after two builds, so the first sequence may lie a little behind it. A minute of
  // slack absorbs that: a build at 1000 still passes when `now` is 1040.
  EXPECT_GE(first.version_list_sequence + 60, now);
  EXPECT_EQ(same.version_list_sequence, first.version_list_sequence);
  const auto before = ServerPacks();

  Source("Lua/ui/login/Main.lua", "return {name = 'login', v = 2}");
  const BuildReport second = Build();
  EXPECT_EQ(second.packs_written, 1);
  ASSERT_EQ(second.written_packs.size(), 1u);
  // The folder gives the start of the pack's name. The rest must differ after a change, as the
  // comparison of the server folder below finds a new name.
  EXPECT_TRUE(second.written_packs[0].starts_with("Lua.ui.login.")) << second.written_packs[0];
  EXPECT_EQ(second.internal_resource_version, 2);
  EXPECT_GT(second.version_list_sequence, first.version_list_sequence);
  EXPECT_EQ(second.packs_removed, 1) << "the package folder holds only the current packs";
  const auto after = ServerPacks();
  std::vector<std::string> added;
  std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                      std::back_inserter(added));
  // Just the additions are compared: exactly the rewritten pack is new on the server.
  EXPECT_EQ(added, second.written_packs);
}

TEST_F(ContentBuilderTest, ThePackageFolderAndEditorViewLoadInTheResourceManager) {
  Build();
  // One build serves both modes, each in a fresh world so that nothing loaded in the first can
  // help the second.
  for (const auto mode : {framework::ResourceMode::Package, framework::ResourceMode::Editor}) {
    framework::testing::TestWorld world;
    auto& resources = world.Add<ResourceComponent>();
    resources.m_ResourceMode = static_cast<int>(mode);
    resources.m_ReadOnlyPath = (out() / ContentBuilder::kPackageFolder).string();
    resources.m_EditorAssetRoot = (out() / ContentBuilder::kEditorFolder).string();
    resources.m_VersionListPublicKey = public_key;
    std::string main;
    // Loading is started from the callback, because assets can be asked for once initialization
    // has finished.
    resources.InitResources([&] {
      resources.LoadAsset(kRoot + "Lua/main.bytes",
                          [&](const std::string&, const framework::AssetPtr& a, float,
                              const std::any&) { main = a->text(); });
    });
    // Frames drive the loading and the sleep gives background work time. The bound of 5000 rounds,
    // at least five seconds, turns a load that never ends into a failed check.
    for (int i = 0; i < 5000 && main.empty(); ++i) {
      world.RunFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The manager hands over the container as it was shipped, so the test decrypts it itself in
    // both modes.
    EXPECT_EQ(Decrypt(main), "print('main')") << static_cast<int>(mode) << world.log().Dump();
  }
}

TEST_F(ContentBuilderTest, ASkeletonShipsInAPackAndLoadsAsASkeleton) {
  const std::string skeleton = R"({"bones": [{"name": "root"}]})";
  Source("Skeletons/slime.skel.json", skeleton);
  Build();
  framework::testing::TestWorld world;
  auto& resources = world.Add<ResourceComponent>();
  resources.m_ResourceMode = static_cast<int>(framework::ResourceMode::Package);
  resources.m_ReadOnlyPath = (out() / ContentBuilder::kPackageFolder).string();
  resources.m_VersionListPublicKey = public_key;
  framework::AssetPtr loaded;
  resources.InitResources([&] {
    // Unlike a script, a skeleton keeps its full name, including .skel.json.
    resources.LoadAsset(kRoot + "Skeletons/slime.skel.json",
                        [&](const std::string&, const framework::AssetPtr& a, float,
                            const std::any&) { loaded = a; });
  });
  for (int i = 0; i < 5000 && loaded == nullptr; ++i) {
    world.RunFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Stops here when nothing arrived, since the next lines use the pointer.
  ASSERT_NE(loaded, nullptr) << world.log().Dump();
  // The kind shows that the manager recognized the file as a skeleton, and the text that packing
  // left it unchanged.
  EXPECT_EQ(loaded->kind(), framework::AssetKind::Skeleton);
  EXPECT_EQ(loaded->text(), skeleton);
}

TEST_F(ContentBuilderTest, TheServerFolderUpdatesAHostFromNothing) {
  Build();
  DevContentServer cdn(server());
  framework::testing::TestWorld world;
  world.Add<framework::EventComponent>();
  auto& resources = world.Add<ResourceComponent>();
  resources.m_ResourceMode = static_cast<int>(framework::ResourceMode::Updatable);
  // Neither this folder nor the read-only one below is filled by the test, so the host starts
  // without a list or packs and has to fetch them all.
  resources.m_ReadWritePath = (dir.path() / "device").string();
  resources.m_ReadOnlyPath = (dir.path() / "empty").string();
  resources.m_VersionListPublicKey = public_key;
  // Downloads go to the local server instead of the address in the config.
  resources.SetUpdatePrefixUri(cdn.BaseUrl());
  const rapidjson::Document v = VersionFile("and");
  ASSERT_EQ(resources.CheckVersionList(v["InternalResourceVersion"].GetInt()),
            framework::CheckVersionListResult::NeedUpdate);
  // 2 means the update has ended, well or badly; `result` tells which. Without setting it on
  // failure too, the loop below would run to its limit.
  int stage = 0;
  bool result = false;
  // The three steps depend on each other: the list must be in place before resources can be
  // checked against it, and the check must finish before the update starts. Each is therefore
  // begun in the callback of the one before.
  resources.UpdateVersionList(
      v["VersionListLength"].GetInt(), v["VersionListHashCode"].GetInt(),
      v["VersionListZipLength"].GetInt(), v["VersionListZipHashCode"].GetInt(),
      [&](const std::string&, const std::string&) {
        resources.CheckResources([&](int, int, int count, std::int64_t, std::int64_t) {
          // All eight packs are needed, as the device has none.
          EXPECT_EQ(count, 8);
          resources.UpdateResources([&](bool ok) {
            result = ok;
            stage = 2;
          });
        });
      },
      [&](const std::string&, const std::string& error) {
        ADD_FAILURE() << error;
        stage = 2;
      });
  for (int i = 0; i < 20000 && stage < 2; ++i) {
    world.RunFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(result) << world.log().Dump();
  EXPECT_TRUE(resources.HasAsset(kRoot + "prefilelist.bytes"));
  // Ends the engine while the server and the locals captured by the callbacks still exist. At the
  // end of the scope `stage` and `result` would go before `world` does.
  world.DestroyEngine();
}

// `arrange` spoils one thing in the tree that SetUp prepared, and `error` is a part of the message
// the build must then give.
struct BadInput {
  const char* name;
  std::function<void(ContentBuilderTest&)> arrange;
  const char* error;
};

class ContentBuilderErrorTest : public ContentBuilderTest,
                                public ::testing::WithParamInterface<BadInput> {};

TEST_P(ContentBuilderErrorTest, FailsWithAClearMessageAndNeverShowsTheKeyText) {
  GetParam().arrange(*this);
  try {
    // The config is loaded inside Build, so errors in the config and in the content both arrive as
    // BuildError here.
    Build();
    FAIL() << "built";
  } catch (const BuildError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().error), std::string::npos) << e.what();
    EXPECT_EQ(std::string(e.what()).find(kKeyText), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ContentBuilderErrorTest,
    ::testing::Values(
        BadInput{"NoSourceTree",
                 [](auto& t) { std::filesystem::remove_all(t.dir.path() / "game"); },
                 "no folder Assets/Game/BuildResources"},
        BadInput{"NoSigningKey",
                 [](auto& t) { std::filesystem::remove(t.dir.path() / "keys/content.key"); },
                 "cannot read the signing key file"},
        BadInput{
            "NotAKey",
            [](auto& t) { engine::WriteFileAtomic(t.dir.path() / "keys/content.key", "junk"); },
            "not an Ed25519 private key"},
        BadInput{"NoConfig", [](auto& t) { std::filesystem::remove(t.dir.path() / "build.json"); },
                 "cannot read the build config"},
        BadInput{"ShortKeyText",
                 [](auto& t) {
                   // Fifteen characters, one short of the smallest accepted length.
                   engine::WriteFileAtomic(
                       t.dir.path() / "build.json",
                       R"({"headerName": "H", "keyText": "k3y-text-Of-16c", "platforms": ["and"],
                                               "appVersion": "1", "signingKeyFile": "k"})");
                 },
                 "keyText: must be 16, 24 or 32"},
        BadInput{"MissingMember",
                 [](auto& t) {
                   // Written out by hand because WriteConfig puts in an appVersion itself.
                   engine::WriteFileAtomic(
                       t.dir.path() / "build.json",
                       std::string(R"({"headerName": "H", "keyText": ")") + kKeyText +
                           R"(", "platforms": ["and"], "signingKeyFile": "k"})");
                 },
                 "appVersion: missing"},
        BadInput{"MisspelledMember", [](auto& t) { t.WriteConfig(R"("updateURL": "x")"); },
                 "updateURL: unknown member"},
        BadInput{"PlatformsTwice", [](auto& t) { t.WriteConfig(R"("platforms": ["psp"])"); },
                 "platforms: given twice"},
        BadInput{"OtherPlatform",
                 [](auto& t) {
                   // WriteConfig would add this as a second platforms member and meet the
                   // duplicate check first.
                   engine::WriteFileAtomic(
                       t.dir.path() / "build.json",
                       std::string(R"({"headerName": "H", "keyText": ")") + kKeyText +
                           R"(", "platforms": ["psp"], "appVersion": "1", "signingKeyFile": "k"})");
                 },
                 "each platform must be"},
        BadInput{"TwoSourcesOfOneScript", [](auto& t) { t.Source("Lua/main.bytes", "x"); },
                 "two source files"},
        BadInput{"BrokenSkeleton",
                 [](auto& t) {
                   // The time is the text "0" instead of a number. The message must give the full
                   // path to it within the file.
                   t.Source("Skeletons/slime.skel.json",
                            R"({"bones": [{"name": "root"}], "animations": {"hop": {"bones":
                                {"root": {"translate": [{"time": "0"}]}}}}})");
                 },
                 "Skeletons/slime.skel.json: animations.hop.bones.root.translate[0].time: "
                 "expected a number"},
        BadInput{"SkeletonNamingAnUnknownBone",
                 [](auto& t) {
                   // The file is well formed; the fault is a slot that refers to a bone not in the
                   // list.
                   t.Source(
                       "Skeletons/slime.skel.json",
                       R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "eye"}]})");
                 },
                 "slime.skel.json: slots[0].bone: no bone named 'eye'"},
        BadInput{"NothingToPreload",
                 [](auto& t) {
                   // Scripts and shader collections both feed the preload list, so both folders
                   // must go before it is empty.
                   std::filesystem::remove_all(t.dir.path() / "game" / kRoot / "Lua");
                   std::filesystem::remove_all(t.dir.path() / "game" / kRoot / "Shaders");
                 },
                 "nothing to preload"},
        BadInput{"ModelOfLines",
                 [](auto& t) {
                   // Mode 1 means lines in glTF, while the builder expects a mode it can draw as a
                   // mesh.
                   t.Source("Models/rope.gltf", R"({"asset": {"version": "2.0"},
                       "nodes": [{"mesh": 0}], "meshes": [{"primitives": [{"attributes": {}, "mode": 1}]}]})");
                 },
                 "Models/rope.gltf: meshes[0].primitives[0].mode"},
        BadInput{"ModelWithoutItsBuffer",
                 [](auto& t) {
                   // crate.bin is not written, so the reference leads nowhere.
                   t.Source("Models/crate.gltf", R"({"asset": {"version": "2.0"},
                       "buffers": [{"uri": "crate.bin", "byteLength": 4}]})");
                 },
                 "Models/crate.gltf: buffers[0].uri"},
        BadInput{"TimelineOfUnknownTracks",
                 [](auto& t) {
                   t.Source("Timelines/intro.asset", R"({"type": "TimelineAsset",
                       "tracks": [{"name": "A", "type": "AudioTrack"}]})");
                 },
                 "Timelines/intro.asset: tracks[0].type"}),
    [](const auto& info) { return std::string(info.param.name); });

// Losing a signing key would leave hosts holding the old public key unable to accept new lists, so
// replacing one takes an explicit flag.
TEST(KeyFileTest, AnExistingKeyIsNotReplacedUnlessAsked) {
  framework::testing::TempFolder dir;
  const std::string first = KeyFile::Generate(dir.path() / "k", false);
  // The public key is also stored beside the private one, as the returned text plus a line break.
  EXPECT_EQ(engine::ReadFileText(dir.path() / "k.pub").value(), first + "\n");
  // The private key may be read and written by its owner and by nobody else.
  EXPECT_EQ(std::filesystem::status(dir.path() / "k").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_THROW(KeyFile::Generate(dir.path() / "k", false), BuildError);
  EXPECT_NE(KeyFile::Generate(dir.path() / "k", true), first);
}

}  // namespace
}  // namespace hearth::tools
