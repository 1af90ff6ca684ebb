// UIAssets on object templates: asset names resolved at instantiation (built-in resources and
// content assets through the resource manager), one shared toolkit package per PackageName, the
// package released with its last holder, the lookup rules of GetAsset and the loader the
// toolkit is given.
#include "host/ui/ui_assets.h"

#include <gtest/gtest.h>

#include "ui_test.h"
#include "uikit/ui_image.h"

namespace hearth {
namespace {

using framework::AssetKind;

// 2x1 RGBA: a red and a blue pixel.
const std::string kPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00"
    "\x01\x08\x06\x00\x00\x00\xf4\x22\x7f\x8a\x00\x00\x00\x0e\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf"
    "\xc0\x00\x42\xff\x01\x0f\xf9\x03\xfd\x85\x11\x99\x76\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42"
    "\x60\x82",
    71);

// "Main" with an image whose file the toolkit asks for as PackageName + "_icon".
const std::string kIconItems =
    R"({"id": "icon", "name": "icon", "type": "image", "file": "_icon.png"},
  {"id": "main2", "name": "WithIcon", "type": "component", "children": [{"src": "icon", "name": "pic"}]})";

// Holders are object templates carrying a UIAssets component; the tests instantiate and destroy
// them and watch the package pool, the toolkit's package list and the resource reference counts.
class UIAssetsTest : public testing::UiTest {
 protected:
  UIAssets& AssetsOf(engine::SceneObject& object) { return *object.GetComponent<UIAssets>(); }
  // Builds the "WithIcon" component and reads the texture of its image, which makes the toolkit
  // ask the package's loader for the file. Returns null when the component, the image or the
  // texture is missing. The texture is shared, so it outlives the temporary component.
  std::shared_ptr<const framework::Texture> IconOf(const std::string& package) {
    auto holder =
        std::dynamic_pointer_cast<uikit::UiComponent>(packages().CreateObject(package, "WithIcon"));
    if (!holder) return nullptr;
    auto image = holder->GetChild("pic").As<uikit::UiImage>().get();
    return image ? image->texture() : nullptr;
  }
};

TEST_F(UIAssetsTest, HoldersOfOnePackageNameShareOneToolkitPackageUntilTheLastGoes) {
  // Built-in assets are listed in a holder by their path under the built-in folder without the
  // extension: "Bag_fui" finds Bag_fui.bytes.
  WriteBuiltin("Bag_fui.bytes", Package("p_bag", "Bag"));
  const std::string holder = Holder("Bag", R"("PackageName": "Bag", "AllBytes": ["Bag_fui"])");
  engine::SceneObject& first = Instantiate(holder);
  engine::SceneObject& second = Instantiate(holder);
  EXPECT_EQ(RefCount("Bag"), 2);
  ASSERT_NE(AssetsOf(first).Package(), nullptr);
  // Compares pointers: the second holder joins the package of the first instead of adding another.
  EXPECT_EQ(AssetsOf(first).Package(), AssetsOf(second).Package());
  EXPECT_EQ(AssetsOf(first).Package()->id(), "p_bag");
  DestroyNow(first);
  EXPECT_EQ(RefCount("Bag"), 1);
  EXPECT_NE(packages().GetById("p_bag"), nullptr);
  EXPECT_NE(AssetsOf(second).Package(), nullptr);
  DestroyNow(second);
  // The pool entry is erased with the last holder, not kept at a count of zero, and the toolkit
  // forgets the package too.
  EXPECT_EQ(manager().PackagePool.count("Bag"), 0u);
  EXPECT_EQ(packages().GetById("p_bag"), nullptr);
}

TEST_F(UIAssetsTest, ContentAssetsLoadThroughTheResourceManagerAndAreGivenBackWithTheHolder) {
  // WriteContent returns the asset name that goes into the holder's list; the same name is later
  // used to ask the resource manager for its reference count.
  const std::string description =
      WriteContent("UI/Shop_fui.bytes", Package("p_shop", "Shop", kIconItems));
  const std::string icon = WriteContent("UI/Shop_icon.png", kPng);
  const std::string holder =
      Holder("Shop", R"("PackageName": "Shop", "AllBytes": [")" + description +
                         R"("], "AllTexture2D": [")" + icon + R"("])");
  engine::SceneObject& first = Instantiate(holder);
  engine::SceneObject& second = Instantiate(holder);
  framework::ResourceComponent& resources = *ClientApp::Component<framework::ResourceComponent>();
  // Each holder takes its own reference on each asset, although both share one toolkit package.
  EXPECT_EQ(resources.ReferenceCount(description), 2);
  EXPECT_EQ(resources.ReferenceCount(icon), 2);
  EXPECT_EQ(AssetsOf(first).AllTexture2D.front(), AssetsOf(second).AllTexture2D.front())
      << "one cached asset for both holders";
  std::shared_ptr<const framework::Texture> texture = IconOf("Shop");
  ASSERT_NE(texture, nullptr) << "the toolkit got the texture through the holder's loader";
  EXPECT_EQ(texture->width(), 2);
  DestroyNow(first);
  DestroyNow(second);
  // Two holders took two references, and destroying both gives both back, after which nothing
  // stays loaded.
  EXPECT_EQ(resources.ReferenceCount(description), 0);
  EXPECT_EQ(resources.loaded_asset_count(), 0u);
}

TEST_F(UIAssetsTest, ThePackageOutlivingItsFirstHolderStillFindsItsAssets) {
  WriteBuiltin("Bag_fui.bytes", Package("p_bag", "Bag", kIconItems));
  WriteBuiltin("Bag_icon.png", kPng);
  const std::string holder = Holder(
      "Bag", R"("PackageName": "Bag", "AllBytes": ["Bag_fui"], "AllTexture2D": ["Bag_icon"])");
  engine::SceneObject& first = Instantiate(holder);
  // Needed only to keep the package in use once the first holder is destroyed, so its reference is
  // not stored.
  Instantiate(holder);
  DestroyNow(first);  // its loader stays with the package; no texture was asked for yet
  // The first request for the icon comes only now, after the holder that created the package is
  // gone.
  EXPECT_NE(IconOf("Bag"), nullptr);
}

TEST_F(UIAssetsTest, WithoutItsDescriptionAHolderAddsNothingAndTakesNothingAway) {
  WriteBuiltin("Bag_fui.bytes", Package("p_bag", "Bag"));
  engine::SceneObject& holder =
      Instantiate(Holder("Bag", R"("PackageName": "Bag", "AllBytes": ["Bag_fui"])"));
  // Names the same package but lists no AllBytes, so it has no description to add. Its Package()
  // stays null even though "Bag" is registered by the other holder.
  engine::SceneObject& empty = Instantiate(Holder("Empty", R"("PackageName": "Bag")"));
  EXPECT_EQ(AssetsOf(empty).Package(), nullptr);
  EXPECT_EQ(RefCount("Bag"), 1);
  DestroyNow(empty);
  EXPECT_EQ(RefCount("Bag"), 1) << "a holder that added nothing removes nothing";
  DestroyNow(holder);
  // The count went 1, 1, 0: had the empty holder released a reference it never took, the package
  // would have gone while the first holder still used it.
  EXPECT_TRUE(packages().packages().empty());
}

TEST_F(UIAssetsTest, NamesThatDoNotLoadAreLoggedAndLeftOut) {
  WriteBuiltin("Bag_fui.bytes", Package("p_bag", "Bag"));
  // This file exists and loads as text, so the texture list below rejects it for its kind and not
  // for being absent.
  WriteBuiltin("Bag_fui2.bytes", "x");
  // The four AllBytes names are a missing built-in, the one good name, a missing content asset,
  // and a path that leads out of the built-in folder.
  engine::SceneObject& holder = Instantiate(Holder("Bag", R"("PackageName": "Bag",
        "AllBytes": ["Missing_fui", "Bag_fui", "Assets/Game/BuildResources/UI/None.bytes", "../Bag_fui"],
        "AllTexture2D": ["Bag_fui2"])"));
  const UIAssets& assets = AssetsOf(holder);
  // The good name was second in the list and is now at the front: names that fail leave no empty
  // slot behind.
  ASSERT_EQ(assets.AllBytes.size(), 1u);
  EXPECT_EQ(assets.AllBytes.front()->text(), Package("p_bag", "Bag"));
  EXPECT_TRUE(assets.AllTexture2D.empty()) << "a text asset is no texture";
  EXPECT_TRUE(Logged("UIAssets.AllBytes: cannot load 'Missing_fui'"));
  EXPECT_TRUE(Logged("UIAssets.AllBytes: cannot load 'Assets/Game/BuildResources/UI/None.bytes'"));
  EXPECT_TRUE(Logged("UIAssets.AllBytes: cannot load '../Bag_fui'"));
  EXPECT_TRUE(Logged("UIAssets.AllTexture2D: cannot load 'Bag_fui2'"));
  // The failures around it do not stop the holder from registering its package.
  EXPECT_EQ(RefCount("Bag"), 1);
}

TEST_F(UIAssetsTest, GetAssetSearchesTheListOfTheKindByNameAndTakesTheEarlierOfTwo) {
  // Three assets share the name "Dup": two texts in different folders and one texture.
  WriteBuiltin("a/Dup.bytes", "first");
  WriteBuiltin("b/Dup.bytes", "second");
  WriteBuiltin("Dup.png", kPng);
  engine::SceneObject& holder = Instantiate(Holder(
      "Dup", R"("PackageName": "Dup", "AllBytes": ["a/Dup", "b/Dup"], "AllTexture2D": ["Dup"])"));
  const UIAssets& assets = AssetsOf(holder);
  // "a/Dup" is listed before "b/Dup", so its text wins.
  EXPECT_EQ(assets.GetAsset(AssetKind::Text, "Dup")->text(), "first");
  EXPECT_EQ(assets.GetAsset(AssetKind::Texture, "Dup")->kind(), AssetKind::Texture);
  // The name exists, but only among texts and textures; a kind without a matching asset gives null
  // and never an asset of another kind.
  EXPECT_EQ(assets.GetAsset(AssetKind::AudioClip, "Dup"), nullptr);
  EXPECT_EQ(assets.GetAsset(AssetKind::ObjectTemplate, "Dup"), nullptr);
  EXPECT_EQ(assets.GetAsset(AssetKind::Text, "dup"), nullptr) << "names match exactly";
  EXPECT_EQ(assets.GetAsset(AssetKind::Text, "a/Dup"), nullptr) << "the name has no folder";
}

}  // namespace
}  // namespace hearth
