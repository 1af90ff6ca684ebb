// EngineExtension from Lua, as statics and as methods of scene objects and the settings store.
#include <gtest/gtest.h>

#include "framework/core/setting_component.h"
#include "host/script_test.h"
#include "host/timers/timer_component.h"

namespace hearth {
namespace {

using engine::Handle;
using engine::SceneObject;

class EngineExtensionLuaTest : public testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    Boot();
    // root -> a (inactive) -> x ; root -> b
    root_ = &engine_->CreateObject("root");
    a_ = &engine_->CreateObject("a", &root_->transform());
    x_ = &engine_->CreateObject("x", &a_->transform());
    b_ = &engine_->CreateObject("b", &root_->transform());
    a_->SetActive(false);
    L().SetGlobal("root", root_);
    L().SetGlobal("x", x_);
  }

  SceneObject* root_ = nullptr;
  SceneObject* a_ = nullptr;
  SceneObject* x_ = nullptr;
  SceneObject* b_ = nullptr;
};

TEST_F(EngineExtensionLuaTest, FindNameAsStaticAndAsMethod) {
  EXPECT_TRUE(Eval<bool>("return rawequal(root:FindName('x'), x)"));  // inside an inactive parent
  EXPECT_TRUE(Eval<bool>("return rawequal(EngineExtension.FindName(root, 'x'), x)"));
  EXPECT_TRUE(Eval<bool>("return rawequal(root:FindName('root'), root)"));
  EXPECT_TRUE(Eval<bool>("return root:FindName('nobody') == nil"));
  EXPECT_TRUE(Eval<bool>("return EngineExtension.FindName(nil, 'x') == nil"));
}

TEST_F(EngineExtensionLuaTest, ChangeLayerSkipsInactiveDescendantsWithIsAll) {
  ASSERT_TRUE(engine_->layers().Define(8, "Role"));
  Exec("root:ChangeLayer('Role', true)");
  EXPECT_EQ(root_->layer(), 8);
  EXPECT_EQ(b_->layer(), 8);
  EXPECT_EQ(a_->layer(), 0);
  EXPECT_EQ(x_->layer(), 0);
  Exec("EngineExtension.ChangeLayer(x, 'Role', false)");
  EXPECT_EQ(x_->layer(), 8);
}

TEST_F(EngineExtensionLuaTest, ReleaseNowOrAtTheEndOfTheFrame) {
  const Handle<SceneObject> b(b_), root(root_);
  Exec("EngineExtension.Release(root:FindName('b'), false)");
  EXPECT_FALSE(b.IsNull());
  EXPECT_TRUE(Eval<bool>("return EngineExtension.IsNull(nil)"));
  engine_->RunFrame();
  EXPECT_TRUE(b.IsNull());
  EXPECT_TRUE(Eval<bool>(
      "return not EngineExtension.IsNull(root) and not EngineExtension.IsNull(root.transform)"));
  Exec("kept_transform = root.transform root:Release(true)");
  EXPECT_TRUE(root.IsNull());
  EXPECT_TRUE(
      Eval<bool>("return EngineExtension.IsNull(root) and EngineExtension.IsNull(kept_transform)"));
}

TEST_F(EngineExtensionLuaTest, ReleaseComponentTakesTheScriptClassName) {
  auto& first = b_->AddComponent<TimerComponent>();
  auto& second = b_->AddComponent<TimerComponent>();
  const Handle<TimerComponent> first_handle(&first), second_handle(&second);
  L().SetGlobal("b", b_);
  Exec("b:ReleaseComponent('Camera', true) b:ReleaseComponent('TimerComponent', true)");
  EXPECT_TRUE(first_handle.IsNull());
  EXPECT_FALSE(second_handle.IsNull());
  // A base class name finds the derived component too; without IsImmediate it waits.
  Exec("EngineExtension.ReleaseComponent(b, 'FrameworkComponent', false)");
  EXPECT_FALSE(second_handle.IsNull());
  engine_->RunFrame();
  EXPECT_TRUE(second_handle.IsNull());
}

TEST_F(EngineExtensionLuaTest, AnImmediateReleaseOfTheLuaHostWaitsForTheEndOfTheFrame) {
  const Handle<LuaComponent> host(ClientApp::Get<LuaComponent>());
  L().SetGlobal("host_object", &ClientApp::Component<LuaComponent>()->scene_object());
  Exec("host_object:ReleaseComponent('LuaComponent', true)");
  ASSERT_FALSE(host.IsNull());
  EXPECT_EQ(Eval<int>("return 1 + 1"), 2);  // the state still runs
  Exec("EngineExtension.Release(host_object, true)");
  ASSERT_FALSE(host.IsNull());
  engine_->RunFrame();
  EXPECT_TRUE(host.IsNull());
}

TEST_F(EngineExtensionLuaTest, LanguageIsStoredThroughTheSettingsStore) {
  Exec("ClientApp.Setting:SetLanguage(Language.French)");
  EXPECT_EQ(ClientApp::Component<framework::SettingComponent>()->GetString("Language"), "French");
  EXPECT_TRUE(Eval<bool>("return ClientApp.Setting:GetLanguage() == Language.French"));
  Exec("EngineExtension.SetLanguage(ClientApp.Setting, Language.Japanese)");
  EXPECT_TRUE(
      Eval<bool>("return EngineExtension.GetLanguage(ClientApp.Setting) == Language.Japanese"));
}

}  // namespace
}  // namespace hearth
