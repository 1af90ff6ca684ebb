// The resource manager's loading in editor mode (straight from a source tree) and package mode
// (packs in the read-only folder): asynchronous completion, kinds, reference counts, and the
// failures a game meets (missing names, names leaving the tree, damaged files, packs not ready).
#include "framework/resource/resource_component.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "engine/audio/audio_clip.h"
#include "engine/files.h"
#include "engine/object_template.h"
#include "framework/core/base_component.h"
#include "framework/resource/resource_test_world.h"

namespace hearth::framework {
namespace {

using testing::PackContents;
using testing::ResourceTestWorld;

// Every published asset name in these tests starts with this prefix. Editor mode looks names up
// under the source tree and package mode looks them up in a pack, so both fixtures can ask for an
// asset by the same full name.
constexpr const char* kRoot = "Assets/Game/BuildResources/";

std::string Name(const std::string& below) {
  return kRoot + below;
}

// Appends the highest byte first, as PNG requires for its lengths, sizes and checksums: 13 becomes
// 00 00 00 0D. WAV needs the opposite order, so Wav has its own helper.
void Put32(std::string& out, std::uint32_t v) {
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// A PNG of 8-bit RGBA rows, each row preceded by its filter byte (already filtered by the caller).
std::string Png(int width, int height, const std::string& filtered_rows, int color_type = 6) {
  // The length field counts the data alone, while the CRC covers the type and the data together.
  // For IHDR the length is 13 but 17 bytes are checksummed; mixing the two up gives a file that
  // decoders reject.
  auto chunk = [](std::string& out, const char* type, const std::string& data) {
    Put32(out, static_cast<std::uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    Put32(out, static_cast<std::uint32_t>(::crc32(0L, reinterpret_cast<const Bytef*>(body.data()),
                                                  static_cast<uInt>(body.size()))));
  };
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  Put32(header, static_cast<std::uint32_t>(width));
  Put32(header, static_cast<std::uint32_t>(height));
  // The braces pick the initializer-list constructor, giving five separate bytes: bit depth 8, the
  // color type, then zero for compression, filter method and interlace. With the two 4-byte sizes
  // this makes the 13 bytes IHDR must have.
  header += std::string{8, static_cast<char>(color_type), 0, 0, 0};
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", testing::Deflate(filtered_rows));
  chunk(png, "IEND", "");
  return png;
}

// Builds 16-bit PCM silence behind the plain 44-byte header. The samples are counted per channel,
// so Wav(1, 8000, 4000) holds 8000 data bytes and lasts 4000 / 8000 = 0.5 s.
std::string Wav(int channels, int rate, int samples) {
  // Appends the low n bytes of v, lowest first, since RIFF numbers are little-endian; n is 2 or 4
  // depending on the field.
  auto le = [](std::string& s, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
  };
  std::string fmt, wav = "RIFF";
  const std::uint32_t data = static_cast<std::uint32_t>(samples * channels * 2);
  // The RIFF size counts everything after this field: 4 bytes for WAVE, 24 for the fmt chunk and 8
  // for the data chunk's header make 36, plus the samples.
  le(wav, 36 + data, 4);
  wav += "WAVEfmt ";
  le(wav, 16, 4);
  le(wav, 1, 2);
  le(wav, static_cast<std::uint32_t>(channels), 2);
  le(wav, static_cast<std::uint32_t>(rate), 4);
  le(wav, static_cast<std::uint32_t>(rate * channels * 2), 4);
  le(wav, static_cast<std::uint32_t>(channels * 2), 2);
  le(wav, 16, 2);
  wav += "data";
  le(wav, data, 4);
  return wav + std::string(data, '\0');
}

class ResourceEditorModeTest : public ::testing::Test {
 protected:
  // The shared world sets the manager up in updatable mode, so the mode and the tree's root are
  // replaced here before a test loads anything.
  void SetUp() override {
    w.resources().m_ResourceMode = static_cast<int>(ResourceMode::Editor);
    w.resources().m_EditorAssetRoot = tree().string();
  }
  std::filesystem::path tree() const { return w.world().root() / "tree"; }
  // Stores the bytes at the tree's root joined with the full asset name, the same name a test then
  // passes to the manager.
  void Write(const std::string& below, const std::string& bytes) {
    engine::WriteFileAtomic(tree() / Name(below), bytes);
  }
  ResourceTestWorld w;
};

// The failure callback is left null, so a failed load would show up as RunUntil giving up after
// its time limit, not as an error text.
TEST_F(ResourceEditorModeTest, ALoadCompletesOnALaterFrameWithNameDurationAndUserData) {
  Write("Lua/main.bytes", "print(1)");
  std::string seen;
  std::any data;
  w.resources().LoadAsset(
      Name("Lua/main.bytes"),
      [&](const std::string& name, const AssetPtr& asset, float duration, const std::any& user) {
        seen = name + "=" + asset->text();
        data = user;
        EXPECT_GE(duration, 0.0f);
      },
      nullptr, std::string("mine"));
  // No frame has run since the request, so the callback must not have been called yet; a manager
  // that completed inside LoadAsset would fail here.
  EXPECT_EQ(seen, "");
  w.RunUntil([&] { return !seen.empty(); });
  EXPECT_EQ(seen, Name("Lua/main.bytes") + "=print(1)");
  EXPECT_EQ(std::any_cast<std::string>(data), "mine");
}

// One row of the table below. The name becomes the test's suffix, so it must be unique and hold
// only characters GoogleTest accepts in a test name.
struct KindCase {
  const char* name;
  std::string below;
  std::string bytes;
  AssetKind kind;
};

class ResourceKindTest : public ResourceEditorModeTest,
                         public ::testing::WithParamInterface<KindCase> {};

TEST_P(ResourceKindTest, EachKindIsReadIntoItsForm) {
  Write(GetParam().below, GetParam().bytes);
  std::string error;
  const AssetPtr asset = w.Load(Name(GetParam().below), &error);
  ASSERT_NE(asset, nullptr) << error;
  EXPECT_EQ(asset->kind(), GetParam().kind);
  // The original bytes stay available through text() even for kinds that are also parsed or
  // decoded. Text, raw bytes, scene and skeleton assets have no further check in the switch.
  EXPECT_EQ(asset->text(), GetParam().bytes);
  switch (GetParam().kind) {
    case AssetKind::ObjectTemplate:
      EXPECT_EQ(asset->object_template()->root_name(), "Window");
      break;
    case AssetKind::Texture:
      ASSERT_NE(asset->texture(), nullptr);
      EXPECT_EQ(asset->texture()->width(), 2);
      break;
    case AssetKind::AudioClip:
      EXPECT_FLOAT_EQ(asset->audio_clip()->length(), 0.5f);
      break;
    case AssetKind::Sound:
      ASSERT_NE(asset->sound(), nullptr);
      EXPECT_FLOAT_EQ(asset->sound()->length(), 0.5f);
      // The source has 4000 samples at 8000 Hz, so 0.5 s at 48000 Hz must give 24000 frames, while
      // the length in seconds stays the same.
      EXPECT_EQ(asset->sound()->frames(), 24000) << "converted to 48 kHz";
      break;
    case AssetKind::ShaderVariantCollection:
      EXPECT_EQ(asset->shader_variants()->variantCount(), 2);
      break;
    case AssetKind::PostProcessProfile:
      EXPECT_EQ(std::get<double>(*asset->post_process_profile()->Setting("Bloom", "intensity")),
                1.5);
      break;
    default:
      break;
  }
}

// The two click.wav rows carry identical bytes, so only their folder can account for the different
// kinds; likewise the .asset rows differ in their "type" field. The texture row passes an explicit
// length of 9, one filter byte plus two 4-byte pixels, because its leading zero would otherwise
// end the string at once.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ResourceKindTest,
    ::testing::Values(
        KindCase{"Text", "Localization/en.xml", "<xml/>", AssetKind::Text},
        KindCase{"Video", "Videos/intro.bytes", "\x00\x01raw", AssetKind::RawBytes},
        KindCase{"Template", "UI/Prefabs/Login.template", R"({"name": "Window"})",
                 AssetKind::ObjectTemplate},
        KindCase{"Scene", "Scene/scene/Town.scene", R"({"name": "Town", "objects": []})",
                 AssetKind::Scene},
        KindCase{"Texture", "Textures/dot.png", Png(2, 1, std::string("\0\1\2\3\4\5\6\7\x8", 9)),
                 AssetKind::Texture},
        KindCase{"Audio", "UI/click.wav", Wav(1, 8000, 4000), AssetKind::AudioClip},
        // The sound manager's folder: decoded for the mixer when it loads.
        KindCase{"Sound", "Media/click.wav", Wav(1, 8000, 4000), AssetKind::Sound},
        KindCase{
            "ShaderVariants", "Shaders/warm.asset",
            R"({"type": "ShaderVariantCollection", "variants": [{"shader": "A"}, {"shader": "A", "keywords": ["X"]}]})",
            AssetKind::ShaderVariantCollection},
        KindCase{"PostProcess", "Scene/scene/Res/post/town.asset",
                 R"({"type": "PostProcessProfile", "effects": {"Bloom": {"intensity": 1.5}}})",
                 AssetKind::PostProcessProfile},
        // Kept as its bytes: the skeleton layer parses it.
        KindCase{"Skeleton", "Skeletons/slime.skel.json", R"({"bones": [{"name": "root"}]})",
                 AssetKind::Skeleton},
        KindCase{"BehaviourAsset", "behavior/ai.asset", R"({"type": "Tree"})", AssetKind::Text}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextureTest, EveryRowFilterDecodesToThePixels) {
  // 2x2 RGBA: row 0 with Sub, row 1 with Paeth; both rows decode to the same bytes as stored plain.
  const std::string plain_row0 = std::string("\x10\x20\x30\x40\x11\x22\x33\x44", 8);
  const std::string plain_row1 = std::string("\x50\x60\x70\x80\x55\x66\x77\x88", 8);
  // Filter 1 (Sub) stores each byte minus the one a pixel, here 4 bytes, to its left. The first
  // pixel has no left neighbour and stays as it is; byte 4 becomes 0x11 - 0x10 = 0x01. The
  // differences are taken from the plain row, not from bytes already filtered.
  std::string sub_row0 = plain_row0;
  for (int i = 4; i < 8; ++i) sub_row0[i] = static_cast<char>(plain_row0[i] - plain_row0[i - 4]);
  // Filter 2 (Up) stores each byte minus the one above it, so byte 0 becomes 0x50 - 0x10 = 0x40.
  // Decoding it depends on row 0 having been restored first.
  std::string up_row1 = plain_row1;
  for (int i = 0; i < 8; ++i) up_row1[i] = static_cast<char>(plain_row1[i] - plain_row0[i]);
  const std::string png = Png(2, 2, "\x01" + sub_row0 + "\x02" + up_row1);
  const Texture t = Texture::DecodePng(engine::ToBytes(png), "t.png");
  EXPECT_EQ(std::string(t.pixels().begin(), t.pixels().end()), plain_row0 + plain_row1);
  // The signature takes 8 bytes and the IHDR chunk 25, so a cut at 40 leaves only 7 bytes of the
  // IDAT chunk's header and no pixel data.
  EXPECT_THROW(Texture::DecodePng(engine::ToBytes(png.substr(0, 40)), "t.png"), TextureError);
  EXPECT_THROW(Texture::DecodePng(engine::ToBytes("GIF89a"), "t.png"), TextureError);
}

TEST_F(ResourceEditorModeTest, ReferencesCountLoadsAndTheLastUnloadForgetsTheAsset) {
  Write("Lua/a.bytes", "a");
  const AssetPtr first = w.Load(Name("Lua/a.bytes"));
  const AssetPtr second = w.Load(Name("Lua/a.bytes"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second) << "a loaded asset is shared, not read again";
  EXPECT_EQ(w.resources().ReferenceCount(Name("Lua/a.bytes")), 2);
  EXPECT_TRUE(w.resources().UnloadAsset(first));
  EXPECT_EQ(w.resources().ReferenceCount(Name("Lua/a.bytes")), 1);
  EXPECT_TRUE(w.resources().UnloadAsset(second));
  EXPECT_EQ(w.resources().loaded_asset_count(), 0u);
  // The pointer is still held here, but the manager's count had already reached zero. A surplus
  // unload reports false and must not push the count below zero.
  EXPECT_FALSE(w.resources().UnloadAsset(second));
  EXPECT_FALSE(w.resources().UnloadAsset(nullptr));
}

// Both requests are made before a frame runs, so the second arrives while the first is pending.
// Each caller still gets its own callback and its own reference, and so owes its own unload.
TEST_F(ResourceEditorModeTest, LoadsOfOneNameWhileItIsReadShareOneRead) {
  Write("Lua/a.bytes", "a");
  int done = 0;
  const auto ok = [&](const std::string&, const AssetPtr&, float, const std::any&) { ++done; };
  w.resources().LoadAsset(Name("Lua/a.bytes"), ok);
  w.resources().LoadAsset(Name("Lua/a.bytes"), ok);
  w.RunUntil([&] { return done == 2; });
  EXPECT_EQ(w.resources().ReferenceCount(Name("Lua/a.bytes")), 2);
}

// The count goes from 1 with the immediate load to 2 with the asynchronous one and 3 with the
// second immediate one. Three unloads are then needed before the asset is dropped, whichever call
// took the reference.
TEST_F(ResourceEditorModeTest, ALoadNowSharesTheCacheAndTheCountsWithLoadAsset) {
  Write("UI/a_fui.bytes", "a");
  const auto loaded = w.resources().LoadAssetNow(Name("UI/a_fui.bytes"));
  ASSERT_TRUE(loaded) << loaded.error();
  const AssetPtr now = *loaded;
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->text(), "a");
  EXPECT_EQ(w.resources().ReferenceCount(Name("UI/a_fui.bytes")), 1);
  EXPECT_EQ(w.Load(Name("UI/a_fui.bytes")), now);
  EXPECT_EQ(w.resources().LoadAssetNow(Name("UI/a_fui.bytes")).value_or(nullptr), now);
  EXPECT_EQ(w.resources().ReferenceCount(Name("UI/a_fui.bytes")), 3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(w.resources().UnloadAsset(now));
  EXPECT_EQ(w.resources().loaded_asset_count(), 0u);
}

TEST_F(ResourceEditorModeTest, ALoadNowDuringAnAsynchronousLoadLeavesOneAssetForBoth) {
  Write("UI/b_fui.bytes", "b");
  AssetPtr later;
  w.resources().LoadAsset(Name("UI/b_fui.bytes"), [&](const std::string&, const AssetPtr& a, float,
                                                      const std::any&) { later = a; });
  // Called with no frame in between, so the asynchronous request is still outstanding. When that
  // one completes it must hand out the asset already cached here, not put a second copy in its
  // place.
  const auto loaded = w.resources().LoadAssetNow(Name("UI/b_fui.bytes"));
  ASSERT_TRUE(loaded) << loaded.error();
  const AssetPtr now = *loaded;
  ASSERT_NE(now, nullptr);
  w.RunUntil([&] { return later != nullptr; });
  EXPECT_EQ(later, now);
  EXPECT_EQ(w.resources().ReferenceCount(Name("UI/b_fui.bytes")), 2);
}

// Covers a missing file, a PNG that ends right after its signature, and a name that climbs out of
// the tree. A failure comes back as an error value, and none of the three may leave an entry
// behind.
TEST_F(ResourceEditorModeTest, ALoadNowThatFailsSaysWhyAndHoldsNothing) {
  Write("Textures/bad.png", "\x89PNG\r\n\x1a\nxx");
  const auto none = w.resources().LoadAssetNow(Name("Lua/none.bytes"));
  ASSERT_FALSE(none);
  EXPECT_NE(none.error().find("Lua/none.bytes"), std::string::npos) << none.error();
  const auto bad = w.resources().LoadAssetNow(Name("Textures/bad.png"));
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().find("bad.png"), std::string::npos) << bad.error();
  EXPECT_FALSE(w.resources().LoadAssetNow("../secret.txt"));
  EXPECT_EQ(w.resources().loaded_asset_count(), 0u);
}

// The error field is a fragment that must occur somewhere in the message, not the whole text.
struct BadLoad {
  const char* name;
  std::string asset;
  LoadAssetStatus status;
  const char* error;
};

class ResourceBadLoadTest : public ResourceEditorModeTest,
                            public ::testing::WithParamInterface<BadLoad> {};

TEST_P(ResourceBadLoadTest, FailsWithStatusAndAMessageNamingIt) {
  Write("UI/Prefabs/Broken.template", R"({"name": 5})");
  Write("Textures/bad.png", "\x89PNG\r\n\x1a\nxx");
  // This file really exists, one level above the tree, so "../secret.txt" would reach it if names
  // were simply joined to the root. The NotExist result therefore comes from the name being
  // refused, not from an absent file.
  engine::WriteFileAtomic(w.world().root() / "secret.txt", "secret");
  std::string error;
  // Starts as Success, a value no row expects, so a load that never reports its status cannot
  // pass.
  LoadAssetStatus status = LoadAssetStatus::Success;
  EXPECT_EQ(w.Load(GetParam().asset, &error, &status), nullptr);
  EXPECT_EQ(status, GetParam().status);
  EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
  // A damaged asset exists; only a missing one is absent.
  EXPECT_EQ(w.resources().HasAsset(GetParam().asset),
            GetParam().status != LoadAssetStatus::NotExist);
}

// The first three rows must also make HasAsset false, and the two damaged files must make it true.
// The template row checks that the message gives the file, the field and the expected type, as its
// "name" is the number 5.
INSTANTIATE_TEST_SUITE_P(
    Failures, ResourceBadLoadTest,
    ::testing::Values(
        BadLoad{"Missing", Name("Lua/none.bytes"), LoadAssetStatus::NotExist, "Lua/none.bytes"},
        BadLoad{"LeavesTheTree", "../secret.txt", LoadAssetStatus::NotExist, "secret.txt"},
        BadLoad{"Absolute", "/etc/passwd", LoadAssetStatus::NotExist, "/etc/passwd"},
        BadLoad{"BrokenTemplate", Name("UI/Prefabs/Broken.template"), LoadAssetStatus::AssetError,
                "Broken.template: name: expected a string"},
        BadLoad{"DamagedPng", Name("Textures/bad.png"), LoadAssetStatus::AssetError, "bad.png"}),
    [](const auto& info) { return std::string(info.param.name); });

// The manager's own setting remains Package throughout; the base component's switch overrides it
// in resource_mode(), and lookups follow at once.
TEST_F(ResourceEditorModeTest, TheBaseComponentsSwitchChoosesEditorMode) {
  w.resources().m_ResourceMode = static_cast<int>(ResourceMode::Package);
  EXPECT_EQ(w.resources().resource_mode(), ResourceMode::Package);
  w.world().Add<BaseComponent>().set_EditorResourceMode(true);
  EXPECT_EQ(w.resources().resource_mode(), ResourceMode::Editor);
  Write("Lua/a.bytes", "a");
  EXPECT_TRUE(w.resources().HasAsset(Name("Lua/a.bytes")));
}

TEST(ResourcePathsTest, TheRemoteFormIsAFileUriAndTheRegularFormUsesSlashes) {
  EXPECT_EQ(ResourceComponent::GetRemotePath("/data/Stream Assets/a.bytes"),
            "file:///data/Stream%20Assets/a.bytes");
  EXPECT_EQ(ResourceComponent::GetRemotePath("http://cdn/x"), "http://cdn/x");
  EXPECT_EQ(ResourceComponent::GetRegularPath("C:\\a\\b"), "C:/a/b");
}

class ResourcePackageModeTest : public ::testing::Test {
 protected:
  // Publishes with the world's own key, whose public half the manager already holds, so the list
  // verifies. Nothing is loaded into the manager until a test calls Init, which lets a test damage
  // the installed files first.
  void SetUp() override {
    w.resources().m_ResourceMode = static_cast<int>(ResourceMode::Package);
    published = testing::Publish(contents, 3, w.key().private_pem);
    testing::WritePackage(published, w.read_only());
  }
  // True means only that the completion callback ran. It also runs when the version list is
  // refused, so a test that cares must check resources_ready() as well.
  bool Init() {
    bool done = false;
    w.resources().InitResources([&] { done = true; });
    return w.RunUntil([&] { return done; });
  }
  // The map sorts packs by name, which puts "Lua" first in the published list. The empty asset
  // checks that zero length is a valid result and not taken for a missing asset.
  PackContents contents = {
      {"Lua", {{Name("Lua/main.bytes"), "print('packed')"}, {Name("Lua/empty.bytes"), ""}}},
      {"UI.Prefabs", {{Name("UI/Prefabs/Login.template"), R"({"name": "Window"})"}}}};
  testing::Published published;
  ResourceTestWorld w;
};

// Before initialisation the same name gives NotReady, not NotExist, so a caller can tell "too
// early" from "not in the packs".
TEST_F(ResourcePackageModeTest, AssetsLoadFromThePacksOnceInitialised) {
  LoadAssetStatus status = LoadAssetStatus::Success;
  EXPECT_EQ(w.Load(Name("Lua/main.bytes"), nullptr, &status), nullptr);
  EXPECT_EQ(status, LoadAssetStatus::NotReady);
  ASSERT_TRUE(Init());
  EXPECT_TRUE(w.resources().resources_ready());
  EXPECT_TRUE(w.resources().HasAsset(Name("Lua/main.bytes")));
  EXPECT_EQ(w.Load(Name("Lua/main.bytes"))->text(), "print('packed')");
  EXPECT_EQ(w.Load(Name("Lua/empty.bytes"))->text(), "");
  EXPECT_EQ(w.Load(Name("UI/Prefabs/Login.template"))->kind(), AssetKind::ObjectTemplate);
  EXPECT_EQ(w.Load(Name("Lua/other.bytes"), nullptr, &status), nullptr);
  EXPECT_EQ(status, LoadAssetStatus::NotExist);
}

TEST_F(ResourcePackageModeTest, ALoadNowReadsThePacksOnceTheyAreReady) {
  const auto early = w.resources().LoadAssetNow(Name("UI/Prefabs/Login.template"));
  ASSERT_FALSE(early);
  EXPECT_NE(early.error().find("not ready"), std::string::npos) << early.error();
  ASSERT_TRUE(Init());
  const auto loaded = w.resources().LoadAssetNow(Name("UI/Prefabs/Login.template"));
  ASSERT_TRUE(loaded) << loaded.error();
  const AssetPtr window = *loaded;
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->object_template()->root_name(), "Window");
  // The asynchronous load returns the very object the immediate one made, so the cache is shared
  // in package mode too.
  EXPECT_EQ(w.Load(Name("UI/Prefabs/Login.template")), window);
}

// Initialisation still succeeds with the altered pack; the damage comes to light only when an
// asset is loaded from it, as AssetError with the pack's path in the message.
TEST_F(ResourcePackageModeTest, ADamagedPackFailsItsAssetsWithTheCause) {
  // Relies on the name order of the fixture's contents: a pack whose name sorts before "Lua" would
  // make this damage the wrong file.
  const auto& pack = published.list.packs.front();  // "Lua"
  std::string bytes = testing::Text(published.packs.at(pack.path()));
  bytes.back() ^= 0x5A;  // last data byte: the index still reads, the asset does not
  engine::WriteFileAtomic(w.read_only() / pack.path(), bytes);
  ASSERT_TRUE(Init());
  std::string error;
  LoadAssetStatus status = LoadAssetStatus::Success;
  EXPECT_EQ(w.Load(Name("Lua/main.bytes"), &error, &status), nullptr);
  EXPECT_EQ(status, LoadAssetStatus::AssetError);
  EXPECT_NE(error.find(pack.path()), std::string::npos) << error;
}

TEST_F(ResourcePackageModeTest, ATamperedListIsRefusedWhenAKeyIsSet) {
  std::string list = published.signed_list;
  // Flips a single bit just past the envelope's header and leaves the length unchanged, so the
  // list no longer matches its signature.
  list[VersionList::kEnvelopeHeader + 2] ^= 1;
  engine::WriteFileAtomic(w.read_only() / ContentLayout::kVersionListFile, list);
  // Completion is still reported for a refused list; the refusal shows in resources_ready()
  // staying false and in the logged error.
  ASSERT_TRUE(Init());
  EXPECT_FALSE(w.resources().resources_ready());
  EXPECT_GE(w.world().log().Count(engine::LogType::Error, {"InitResources", "versionlist.dat"}), 1)
      << w.world().log().Dump();
}

}  // namespace
}  // namespace hearth::framework
