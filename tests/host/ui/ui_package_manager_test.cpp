// The package registry's counting: one toolkit package per name however many hold it, the
// first description and loader winning, removal by the toolkit's id, the destroy pass and the
// application-quit rule; the global button sound and object creation.
#include "host/ui/ui_package_manager.h"

#include <gtest/gtest.h>

#include "engine/bytes.h"
#include "ui_test.h"
#include "uikit/ui_text_field.h"

namespace hearth {
namespace {

using framework::AssetKind;
using framework::AssetPtr;

// Drives the registry through AddPackage and RemovePackage, then reads the outcome in two places:
// the manager's PackagePool, keyed by the name the caller passed, and the toolkit's own registry,
// asked by package id or url. Descriptions are JSON built in memory, and assets come from a loader
// whose counter shows which registration was really consulted. The registered name, the toolkit
// name and the id are separate strings, and several tests make them differ so that a mix-up
// between them shows.
class UIPackageManagerTest : public testing::UiTest {
 protected:
  // A loader that counts its calls and answers from one asset per kind.
  uikit::ResourceLoader Loader(int& calls) {
    // The counter is captured by reference, so the loader may be called only while the test's
    // local int is alive.
    return [this, &calls](const std::string& name, const std::string&, AssetKind kind,
                          uikit::DestroyMethod& destroy) -> AssetPtr {
      ++calls;
      destroy = uikit::DestroyMethod::None;
      // Name and kind must both match: "Bagclick" is "Bag" followed by the item's "click", without
      // the file's extension, and asking for it as a texture gives null.
      if (kind == AssetKind::AudioClip && name == "Bagclick") return click_;
      if (kind == AssetKind::Texture && name == "Bagicon") return icon_;
      return nullptr;
    };
  }
  uikit::UiPackage* Add(const std::string& description, const std::string& name, int& calls) {
    return manager().AddPackage(engine::ToBytes(description), name, Loader(calls));
  }

  AssetPtr click_ =
      std::make_shared<framework::Asset>("click.wav", AssetKind::AudioClip, engine::Bytes{});
  AssetPtr icon_ =
      std::make_shared<framework::Asset>("icon.png", AssetKind::Texture, engine::ToBytes("png"));
  // Package puts the component "Main" in front of these two, so the description has three items.
  const std::string bag_ =
      Package("p_bag", "Bag",
              R"({"id": "s1", "name": "click", "type": "sound", "file": "click.wav"},
                                      {"id": "i1", "name": "icon", "type": "image", "file": "icon.png"})");
};

TEST_F(UIPackageManagerTest, OneToolkitPackagePerNameWithTheFirstDescriptionAndLoader) {
  int first_calls = 0;
  int second_calls = 0;
  uikit::UiPackage* first = Add(bag_, "Bag", first_calls);
  ASSERT_NE(first, nullptr);
  // This description has an id of its own, so if it were read, the lookup of "p_other" below would
  // find it.
  uikit::UiPackage* second = Add(Package("p_other", "Other"), "Bag", second_calls);
  EXPECT_EQ(second, first);
  EXPECT_EQ(RefCount("Bag"), 2);
  EXPECT_EQ(packages().packages().size(), 1u);
  EXPECT_EQ(packages().GetById("p_other"), nullptr) << "the second description is never read";
  EXPECT_EQ(packages().GetItemAssetByUrl("ui://Bag/click"), click_);
  // Neither registration asked for an asset; the one call comes from the url lookup just above.
  EXPECT_EQ(first_calls, 1);
  EXPECT_EQ(second_calls, 0) << "the second holder's loader is never consulted";
}

TEST_F(UIPackageManagerTest, TheLastRemovalRemovesByTheToolkitsIdAndExtraRemovalsDoNothing) {
  int calls = 0;
  Add(bag_, "BagHolder", calls);  // registered name and toolkit name and id all differ
  Add(bag_, "BagHolder", calls);
  manager().RemovePackage("BagHolder");
  EXPECT_EQ(RefCount("BagHolder"), 1);
  EXPECT_NE(packages().GetById("p_bag"), nullptr);
  manager().RemovePackage("BagHolder");
  // RefCount returns 0 for a missing entry and for one left at zero alike, so the pool itself is
  // asked whether the key is gone.
  EXPECT_EQ(manager().PackagePool.count("BagHolder"), 0u);
  EXPECT_EQ(packages().GetById("p_bag"), nullptr);
  manager().RemovePackage("BagHolder");
  manager().RemovePackage("Unknown");
  EXPECT_TRUE(manager().PackagePool.empty());
  // The name can be registered again from scratch.
  EXPECT_NE(Add(bag_, "BagHolder", calls), nullptr);
  EXPECT_EQ(RefCount("BagHolder"), 1);
}

TEST_F(UIPackageManagerTest, ARefusedDescriptionAddsNothingAndSaysWhy) {
  int calls = 0;
  // This is well-formed JSON, but its item has a number as id and neither name nor type.
  EXPECT_EQ(Add(R"({"id": "p", "name": "Broken", "items": [{"id": 5}]})", "Broken", calls),
            nullptr);
  EXPECT_EQ(manager().PackagePool.count("Broken"), 0u);
  EXPECT_TRUE(Logged("Broken_fui")) << "the message names the description";
  // A second name for a description whose id the toolkit already has is refused too.
  Add(bag_, "Bag", calls);
  EXPECT_EQ(Add(bag_, "Bag2", calls), nullptr);
  EXPECT_EQ(manager().PackagePool.count("Bag2"), 0u);
  EXPECT_EQ(RefCount("Bag"), 1);
}

TEST_F(UIPackageManagerTest, DestroyingTheManagerRemovesEveryPackageLeftInThePool) {
  int calls = 0;
  Add(bag_, "Bag", calls);
  // With a count of 2, the test shows that destroying the manager removes the package outright
  // instead of dropping one holder.
  Add(bag_, "Bag", calls);
  Add(Package("p_shop", "Shop"), "Shop", calls);
  engine_->Destroy(manager(), true);
  EXPECT_TRUE(packages().packages().empty());
}

TEST_F(UIPackageManagerTest, AtApplicationQuitThePoolEmptiesWithoutRemovingAnything) {
  int calls = 0;
  Add(bag_, "Bag", calls);
  Add(Package("p_shop", "Shop"), "Shop", calls);
  engine_->Shutdown();  // quit reaches every behaviour, then everything is destroyed
  EXPECT_EQ(packages().packages().size(), 2u) << "no removal was issued";
  EXPECT_FALSE(Logged("UIPackageManager"));
}

TEST_F(UIPackageManagerTest, TheButtonSoundIsTheAudioClipAtTheUrlOrNone) {
  int calls = 0;
  Add(bag_, "Bag", calls);
  manager().SetButtonSound("ui://Bag/click");
  EXPECT_EQ(packages().button_sound(), "ui://Bag/click");
  EXPECT_EQ(manager().GetButtonSound("ui://Bag/click"), click_);
  manager().SetButtonSound("ui://Bag/icon");  // an image
  EXPECT_EQ(packages().button_sound(), "");
  EXPECT_EQ(manager().GetButtonSound("ui://Bag/icon"), nullptr);
  // The valid sound is set again first, so the empty url afterwards proves that an unknown item
  // clears the old sound.
  manager().SetButtonSound("ui://Bag/click");
  manager().SetButtonSound("ui://Bag/none");
  EXPECT_EQ(packages().button_sound(), "");
  EXPECT_EQ(manager().GetButtonSound("not a url"), nullptr);
}

TEST_F(UIPackageManagerTest, CreateObjectBuildsANewObjectFromAPackageResource) {
  int calls = 0;
  // The package is registered under a name its description does not carry, so the calls below show
  // which of the two CreateObject looks up.
  Add(bag_, "BagHolder", calls);
  std::shared_ptr<uikit::UiObject> main = manager().CreateObject("Bag", "Main");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->name(), "Main");
  EXPECT_NE(main, manager().CreateObject("Bag", "Main"));
  EXPECT_EQ(manager().CreateObject("Bag", "Missing"), nullptr);
  EXPECT_EQ(manager().CreateObject("BagHolder", "Main"), nullptr)
      << "objects come by the package's own name";
}

}  // namespace
}  // namespace hearth
