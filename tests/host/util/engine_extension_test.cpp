#include "host/util/engine_extension.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/localization/localization_component.h"
#include "host/util/test_engine.h"

namespace hearth {
namespace {

using engine::Handle;
using engine::SceneObject;
using framework::Language;

class Marker final : public engine::Behaviour {
 public:
  explicit Marker(engine::SceneObject& owner) : Behaviour(owner) {}
};

class EngineExtensionTest : public ::testing::Test {
 protected:
  SceneObject& Create(const std::string& name, SceneObject* parent = nullptr) {
    return engine_->CreateObject(name, parent != nullptr ? &parent->transform() : nullptr);
  }

  testing::TestEngine engine_;
};

TEST_F(EngineExtensionTest, ReleaseImmediateDestroysTheTreeAtOnce) {
  SceneObject& root = Create("root");
  SceneObject& child = Create("child", &root);
  const Handle<SceneObject> root_handle(&root);
  const Handle<SceneObject> child_handle(&child);

  EngineExtension::Release(&root, true);
  EXPECT_TRUE(root_handle.IsNull());
  EXPECT_TRUE(child_handle.IsNull());
}

TEST_F(EngineExtensionTest, ReleaseDeferredWaitsForTheEndOfTheFrame) {
  SceneObject& root = Create("root");
  SceneObject& child = Create("child", &root);
  const Handle<SceneObject> root_handle(&root);
  const Handle<SceneObject> child_handle(&child);

  EngineExtension::Release(&root, false);
  EXPECT_FALSE(root_handle.IsNull());
  EXPECT_TRUE(root.destroy_pending());
  engine_->RunFrame();
  EXPECT_TRUE(root_handle.IsNull());
  EXPECT_TRUE(child_handle.IsNull());
}

TEST_F(EngineExtensionTest, ReleaseComponentDestroysOnlyThatComponent) {
  SceneObject& object = Create("object");
  const Handle<Marker> now(&object.AddComponent<Marker>());
  EngineExtension::ReleaseComponent<Marker>(&object, true);
  EXPECT_TRUE(now.IsNull());
  EXPECT_EQ(object.GetComponent<Marker>(), nullptr);

  const Handle<Marker> later(&object.AddComponent<Marker>());
  EngineExtension::ReleaseComponent<Marker>(&object, false);
  EXPECT_FALSE(later.IsNull());
  engine_->RunFrame();
  EXPECT_TRUE(later.IsNull());
  EXPECT_TRUE(Handle<SceneObject>(&object));
}

TEST_F(EngineExtensionTest, ReleaseIgnoresNoneAndMissingComponents) {
  SceneObject& object = Create("object");
  EngineExtension::Release(nullptr, true);
  EngineExtension::Release(nullptr, false);
  EngineExtension::ReleaseComponent<Marker>(nullptr, true);
  EngineExtension::ReleaseComponent<Marker>(&object, true);
  EngineExtension::ReleaseComponent<Marker>(&object, false);
  engine_->RunFrame();
  EXPECT_TRUE(Handle<SceneObject>(&object));
}

TEST_F(EngineExtensionTest, ChangeLayerWithoutAllMovesOnlyTheObject) {
  SceneObject& root = Create("root");
  SceneObject& child = Create("child", &root);
  EngineExtension::ChangeLayer(&root, "UI", false);
  EXPECT_EQ(root.layer(), engine_->layers().NameToLayer("UI"));
  EXPECT_EQ(child.layer(), 0);
}

TEST_F(EngineExtensionTest, ChangeLayerWithAllSkipsInactiveSubtrees) {
  SceneObject& root = Create("root");
  SceneObject& shown = Create("shown", &root);
  SceneObject& shown_leaf = Create("shown_leaf", &shown);
  SceneObject& hidden = Create("hidden", &root);
  SceneObject& under_hidden = Create("under_hidden", &hidden);
  hidden.SetActive(false);
  under_hidden.set_layer(4);
  const int ui = engine_->layers().NameToLayer("UI");

  EngineExtension::ChangeLayer(&root, "UI", true);
  EXPECT_EQ(root.layer(), ui);
  EXPECT_EQ(shown.layer(), ui);
  EXPECT_EQ(shown_leaf.layer(), ui);
  EXPECT_EQ(hidden.layer(), 0);
  EXPECT_EQ(under_hidden.layer(), 4);
}

TEST_F(EngineExtensionTest, ChangeLayerWithAllOnAHiddenObjectFollowsItsActiveChildren) {
  SceneObject& root = Create("root");
  SceneObject& child = Create("child", &root);
  SceneObject& off = Create("off", &root);
  off.SetActive(false);
  root.SetActive(false);
  EngineExtension::ChangeLayer(&root, "Water", true);
  const int water = engine_->layers().NameToLayer("Water");
  EXPECT_EQ(root.layer(), water);
  EXPECT_EQ(child.layer(), water);
  EXPECT_EQ(off.layer(), 0);
}

TEST_F(EngineExtensionTest, ChangeLayerToAnUnknownNamePassesNoLayer) {
  SceneObject& root = Create("root");
  SceneObject& child = Create("child", &root);
  EngineExtension::ChangeLayer(&root, "NoSuchLayer", true);
  EXPECT_EQ(root.layer(), engine::Layers::kNoLayer);
  EXPECT_EQ(child.layer(), engine::Layers::kNoLayer);
  EngineExtension::ChangeLayer(nullptr, "UI", true);
}

TEST_F(EngineExtensionTest, FindNameSearchesDepthFirstFromTheObjectItself) {
  SceneObject& root = Create("target");
  EXPECT_EQ(EngineExtension::FindName(&root, "target"), &root);

  SceneObject& a = Create("a", &root);
  SceneObject& deep = Create("x", &a);
  Create("x", &root);
  EXPECT_EQ(EngineExtension::FindName(&root, "x"), &deep);
  EXPECT_EQ(EngineExtension::FindName(&a, "a"), &a);
  EXPECT_EQ(EngineExtension::FindName(&root, "missing"), nullptr);
  EXPECT_EQ(EngineExtension::FindName(nullptr, "x"), nullptr);
}

TEST_F(EngineExtensionTest, FindNameFindsInactiveDescendants) {
  SceneObject& root = Create("root");
  SceneObject& hidden = Create("hidden", &root);
  SceneObject& leaf = Create("leaf", &hidden);
  hidden.SetActive(false);
  EXPECT_EQ(EngineExtension::FindName(&root, "hidden"), &hidden);
  EXPECT_EQ(EngineExtension::FindName(&root, "leaf"), &leaf);
}

TEST_F(EngineExtensionTest, IsNullForNoneAndDestroyedObjectsAndTransforms) {
  EXPECT_TRUE(EngineExtension::IsNull(Handle<SceneObject>()));
  EXPECT_TRUE(EngineExtension::IsNull(Handle<engine::Transform>()));

  SceneObject& object = Create("object");
  const Handle<SceneObject> object_handle(&object);
  const Handle<engine::Transform> transform_handle(&object.transform());
  EXPECT_FALSE(EngineExtension::IsNull(object_handle));
  EXPECT_FALSE(EngineExtension::IsNull(transform_handle));

  EngineExtension::Release(&object, false);
  EXPECT_FALSE(EngineExtension::IsNull(object_handle));  // gone only at the end of the frame
  engine_->RunFrame();
  EXPECT_TRUE(EngineExtension::IsNull(object_handle));
  EXPECT_TRUE(EngineExtension::IsNull(transform_handle));
}

// The settings store and, unless told otherwise, a localization manager set to `current`.
class EngineExtensionLanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneObject& framework = engine_->CreateObject("Framework");
    setting_ = &framework.AddComponent<framework::SettingComponent>();
    localization_ = &framework.AddComponent<framework::LocalizationComponent>();
    localization_->set_language(Language::Japanese);
    engine_->log().AddCallback([this](const std::string& message, const std::string&,
                                      engine::LogType) { logged_.push_back(message); });
  }

  testing::TestEngine engine_;
  framework::SettingComponent* setting_ = nullptr;
  framework::LocalizationComponent* localization_ = nullptr;
  std::vector<std::string> logged_;
};

TEST_F(EngineExtensionLanguageTest, SetLanguageStoresTheLanguageName) {
  EngineExtension::SetLanguage(*setting_, Language::ChineseTraditional);
  EXPECT_EQ(setting_->GetString("Language"), "ChineseTraditional");
  EXPECT_EQ(EngineExtension::GetLanguage(*setting_), Language::ChineseTraditional);
}

TEST_F(EngineExtensionLanguageTest, GetLanguageWithNothingStoredStoresTheCurrentLanguage) {
  ASSERT_FALSE(setting_->HasSetting("Language"));
  EXPECT_EQ(EngineExtension::GetLanguage(*setting_), Language::Japanese);
  EXPECT_EQ(setting_->GetString("Language"), "Japanese");

  // Stored now: a later change of the current language does not change the answer.
  localization_->set_language(Language::German);
  EXPECT_EQ(EngineExtension::GetLanguage(*setting_), Language::Japanese);
}

TEST_F(EngineExtensionLanguageTest, GetLanguageFallsBackSilentlyOnAnUnreadableName) {
  for (const char* stored : {"Klingon", "", "english", "1"}) {
    SCOPED_TRACE(stored);
    setting_->SetString("Language", stored);
    localization_->set_language(Language::German);
    EXPECT_EQ(EngineExtension::GetLanguage(*setting_), Language::German);
    EXPECT_EQ(setting_->GetString("Language"), stored);  // left as it was
  }
  EXPECT_TRUE(logged_.empty()) << logged_.front();
}

TEST_F(EngineExtensionLanguageTest, GetLanguageWithoutALocalizationManagerUsesEnglish) {
  engine_->Destroy(*localization_, true);
  EXPECT_EQ(EngineExtension::GetLanguage(*setting_), Language::English);
  EXPECT_EQ(setting_->GetString("Language"), "English");

  setting_->SetString("Language", "Klingon");
  EXPECT_EQ(EngineExtension::GetLanguage(*setting_), Language::English);
}

TEST_F(EngineExtensionLanguageTest, TheStoredLanguageSurvivesASave) {
  EngineExtension::SetLanguage(*setting_, Language::Korean);
  ASSERT_TRUE(setting_->Save());
  ASSERT_TRUE(setting_->Load());
  EXPECT_EQ(EngineExtension::GetLanguage(*setting_), Language::Korean);
}

}  // namespace
}  // namespace hearth
