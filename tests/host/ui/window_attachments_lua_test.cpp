// Windows that put entities into their graphs, driven by window scripts through the real host
// and the real entity manager: attachment and replacement, the close that releases them, the
// "ef_" prefix scan, and the toolkit helpers that release or animate what a holder shows.
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/animator.h"
#include "framework/entity/entity.h"
#include "framework/entity/entity_component.h"
#include "host/ui/ui_toolkit_extension.h"
#include "host/ui/window_test.h"
#include "uikit/ui_graph.h"
#include "uikit/ui_object_holder.h"

namespace hearth {
namespace {

// Follows entities from the request through loading to display and release, as windows attach them
// to graphs. AttachEntity returns an id at once but the entity arrives later, so the tests call
// SettleEntities before they look at what is shown. The state is spread over the window's UILogic,
// the entity component and the holder on the graph, and the tests check that these agree.
// OpenStage has to run before Attach, Stage or Holder, because its script sets the stage they use.
class WindowAttachmentsLuaTest : public testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Attach asks for the group "Effect" by name, so it is added before a window opens.
    entities().AddEntityGroup("Effect", 60, 16, 60, 0);
    // The note packs three facts into one word: whether the graph is stage, the template's bare
    // name and the data. Attaching fire with 'one' gives "attached:true:fire:one".
    AddScript("ui.test.stage", R"(
      function OnOpen()
        main = self:GetOrCreateWindow('Main', nil, false)
        stage = main:GetChild('ef_')
        _G.main, _G.stage = main, stage  -- for the test's snippets
      end
      function OnAttachEntity(graph, entity, data)
        note('attached:' .. tostring(graph == stage) .. ':' .. entity.EntityAssetName:match('(%w+)%.template') ..
             ':' .. tostring(data))
      end)");
  }
  framework::EntityComponent& entities() {
    return *ClientApp::Component<framework::EntityComponent>();
  }
  static std::string Effect(const std::string& name) { return AssetUtility::GetEffectPath(name); }
  // Opens the stage window and returns its serial id.
  int OpenStage() {
    const int serial =
        Eval<int>("return ClientApp.UI:OpenUI('Bag', 'UI', UILuaData('ui.test.stage'))");
    Settle();
    return serial;
  }
  // The chunk runs in the window's own environment table, so self and stage mean what they mean in
  // its script. The data is pasted in as Lua source, so a string has to bring its quotes, as in
  // "'one'".
  int Attach(int serial, const std::string& effect, const std::string& data) {
    UILogic* logic = Logic(serial);
    return L().Run<int>(
        "return self:AttachEntity(stage, '" + Effect(effect) + "', 'Effect', " + data + ")",
        "=window", &logic->environment().table());
  }
  // Each round runs a frame and then sleeps a millisecond, giving the loading real time as well.
  // The limit of 2000 rounds lets a load that never ends fail the later checks instead of hanging
  // the test.
  void SettleEntities() {
    for (int i = 0; i < 2000 && !entities().GetAllLoadingEntityIds().empty(); ++i) {
      Frames();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Frames();
  }
  std::shared_ptr<uikit::UiGraph> Stage() {
    return std::dynamic_pointer_cast<uikit::UiGraph>(
        Eval<std::shared_ptr<uikit::UiObject>>("return stage"));
  }
  // Gives null when the graph has no native object or one of another type. The pointer is borrowed
  // from the graph, so fetch it again after a replacement.
  uikit::UiObjectHolder* Holder() {
    return dynamic_cast<uikit::UiObjectHolder*>(Stage()->native_object().get());
  }
};

TEST_F(WindowAttachmentsLuaTest, TheLaterOfTwoAttachmentsToOneGraphReplacesTheFirst) {
  const int serial = OpenStage();
  const int first = Attach(serial, "fire", "'one'");
  // Requested before the first has arrived, so both ids wait together, in the order of the
  // requests.
  const int second = Attach(serial, "smoke", "'two'");
  EXPECT_EQ(Logic(serial)->WaitEntitysID, (std::vector<int>{first, second}));
  SettleEntities();
  EXPECT_EQ(notes(), "attached:true:fire:one,attached:true:smoke:two");
  EXPECT_FALSE(entities().HasEntity(first));  // hidden by the replacement
  ASSERT_TRUE(entities().HasEntity(second));
  ASSERT_NE(Holder(), nullptr);
  engine::SceneObject& shown = entities().GetEntity(second)->scene_object();
  EXPECT_EQ(Holder()->target(), &shown);
  // One entry remains for the two attachments, and it holds the second id.
  EXPECT_EQ(Logic(serial)->PoolEntity.size(), 1u);
  EXPECT_EQ(Logic(serial)->PoolEntity.begin()->second, second);
  EXPECT_EQ(shown.transform().localPosition(), engine::Vector3(0));
  EXPECT_EQ(shown.transform().localEulerAngles(), engine::Vector3(0));
}

TEST_F(WindowAttachmentsLuaTest, ClosingReleasesAttachedAndLoadingEntitiesAndIgnoresLateArrivals) {
  const int serial = OpenStage();
  const int attached = Attach(serial, "fire", "nil");
  SettleEntities();
  ASSERT_EQ(Holder()->target(), &entities().GetEntity(attached)->scene_object());
  ClearNotes();
  // This one is deliberately not settled, so the close meets one entity on show and one still
  // loading.
  const int loading = Attach(serial, "smoke", "nil");
  Exec("ClientApp.UI:SafeCloseUIForm(" + std::to_string(serial) + ")");
  EXPECT_FALSE(entities().HasEntity(attached));
  EXPECT_FALSE(entities().IsLoadingEntity(loading));
  // The global stage still refers to the closed window's graph, so its holder can be asked and
  // must be empty.
  EXPECT_EQ(Holder()->target(), nullptr);
  // Waiting on gives the cancelled load a chance to turn up; the notes were cleared before, so a
  // late OnAttachEntity would show in them.
  SettleEntities();
  Frames(3);
  EXPECT_FALSE(entities().HasEntity(loading));
  EXPECT_EQ(notes(), "");
}

TEST_F(WindowAttachmentsLuaTest, ThePrefixScanPutsTheNamedEffectIntoItsGraph) {
  // The script never calls AttachEntity: the effect comes from the child's name, "ef_fire" giving
  // "fire". The scan is switched on before Main is created.
  AddScript("ui.test.scan", R"(
    function OnOpen()
      self:SetAutoInjectionVariable(true)
      _G.main = self:GetOrCreateWindow('Main', nil, false)
    end)");
  const int serial =
      Eval<int>("return ClientApp.UI:OpenUI('Bag', 'UI', UILuaData('ui.test.scan'))");
  Settle();
  SettleEntities();
  auto fire = std::dynamic_pointer_cast<uikit::UiGraph>(
      Eval<std::shared_ptr<uikit::UiObject>>("return main:FindChild('panel.ef_fire')"));
  ASSERT_NE(fire, nullptr);
  auto* holder = dynamic_cast<uikit::UiObjectHolder*>(fire->native_object().get());
  ASSERT_NE(holder, nullptr);
  ASSERT_NE(holder->target(), nullptr);
  EXPECT_EQ(holder->target()->GetComponent<framework::Entity>()->EntityAssetName(), Effect("fire"));
  EXPECT_EQ(Logic(serial)->PoolEntity.size(), 1u);  // "ef_" names no template: its show fails
}

TEST_F(WindowAttachmentsLuaTest, ToolkitHelpersHideTheEntityAHolderShowsAndAnimateIt) {
  const int serial = OpenStage();
  const int id = Attach(serial, "fire", "nil");
  SettleEntities();
  engine::SceneObject& fire = entities().GetEntity(id)->scene_object();
  auto* animator = fire.GetComponent<engine::Animator>();
  Frames();
  // A second holder around the same scene object lets the panel's helpers act on the entity that
  // stage shows.
  Exec("main:GetChild('panel'):AddNativeObject(UiObjectHolder(stage.nativeObject.target))");
  Exec("main:GetChild('panel'):SetDisplayObjectAnimation('Fade')");
  Frames();
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Fade"));
  Exec("main:GetChild('panel'):RemoveDisplayObject()");
  EXPECT_FALSE(entities().HasEntity(id));  // the holder's entity was hidden
  // The first entity is gone, so a new one is attached for SetNativeObjectEx, which must hide it
  // while the holder itself stays on the graph.
  const int next = Attach(serial, "smoke", "nil");
  SettleEntities();
  Exec("stage:SetNativeObjectEx(nil)");
  EXPECT_FALSE(entities().HasEntity(next));
  EXPECT_EQ(Holder()->target(), nullptr);
}

}  // namespace
}  // namespace hearth
