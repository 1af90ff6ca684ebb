// PreLoadComponent as the scripts use it: a run over queued names with one completion event per
// asset and one all-complete event, names queued during a run ignored, a second run over new
// names only, an empty run that completes at once, failures that are logged and end their part
// of the run, a name given twice, and unloading. Driven by Lua scripts through the real host.
#include "host/startup/pre_load_component.h"

#include <gtest/gtest.h>

#include "engine/files.h"
#include "framework/resource/resource_component.h"
#include "host/script_test.h"

namespace hearth {
namespace {

// The first three names get a file in SetUp. The missing one never does, so loading it has to
// fail.
constexpr const char* kA = "Assets/Game/BuildResources/Configs/a.bytes";
constexpr const char* kB = "Assets/Game/BuildResources/Configs/b.bytes";
constexpr const char* kC = "Assets/Game/BuildResources/Configs/c.bytes";
constexpr const char* kMissing = "Assets/Game/BuildResources/Configs/missing.bytes";

class PreLoadComponentTest : public testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    Boot();
    ReadContentFrom(dir_.path() / "tree");
    for (const char* name : {kA, kB, kC}) {
      // Each file's text contains its own name, so an asset stored under the wrong name would be
      // noticed when its text is read.
      engine::WriteFileAtomic(dir_.path() / "tree" / name, std::string("text of ") + name);
    }
    // Every event the component fires, as the scripts see it.
    Exec(R"(
      events = {}
      ClientApp.Event:Subscribe(PreLoadCompleteEventArgs.EventId, function(sender, e)
        events[#events + 1] = e.Progress .. "/" .. e.MaxProgress .. " " .. e.AssetName
        fromPreLoad = sender == ClientApp.PreLoad
        arrived = (arrived or "") .. e.Asset.name .. ":" .. e.Asset.kind .. ";"
      end)
      ClientApp.Event:Subscribe(PreLoadAllCompleteEventArgs.EventId, function()
        events[#events + 1] = "all"
      end)
      p = ClientApp.PreLoad
    )");
  }
  // This reads the Lua table afresh on each call, so it reflects whatever the scripts have
  // recorded or cleared so far.
  std::vector<std::string> Events() { return Eval<std::vector<std::string>>("return events"); }
  // A run is over for the scripts only when State is false and "all" has arrived, because State
  // can drop a frame before the queued event is dispatched. The check for an empty list must come
  // before back(). The limit of 200 frames keeps a stuck run from hanging, and the extra frame at
  // the end lets surplus events show up.
  void RunUntilIdle() {
    for (int i = 0;
         i < 200 && (Eval<bool>("return p.State") || Events().empty() || Events().back() != "all");
         ++i) {
      engine_->RunFrame();
    }
    engine_->RunFrame();
  }
  PreLoadComponent& preload() { return *ClientApp::Component<PreLoadComponent>(); }
};

TEST_F(PreLoadComponentTest, ARunReportsEachArrivalThenTheEndAndKeepsTheAssets) {
  Exec(std::string("p:AddPreLoad('") + kA + "') p:AddPreLoad('" + kB + "') p:AddPreLoad('" + kC +
       "') p:StartPreLoad()");
  EXPECT_TRUE(Eval<bool>("return p.State"));
  // The maximum is fixed when the run starts, so the name added next must not raise it; the "/3"
  // in the events below confirms that.
  EXPECT_EQ(Eval<int>("return p.MaxLoadProgressCount"), 3);
  Exec(std::string("p:AddPreLoad('") + kMissing + "')");  // ignored during the run
  RunUntilIdle();
  const std::vector<std::string> events = Events();
  ASSERT_EQ(events.size(), 4u);
  // Completion order is the resource manager's; the counts follow the completions.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(events[i].substr(0, 4), std::to_string(i + 1) + "/3 ");
  EXPECT_EQ(events[3], "all");
  EXPECT_TRUE(Eval<bool>("return fromPreLoad"));
  const std::string arrived = Eval<std::string>("return arrived");
  for (const char* name : {kA, kB, kC}) {
    EXPECT_NE(arrived.find(std::string(name) + ":TextAsset;"), std::string::npos) << arrived;
  }
  EXPECT_FALSE(Eval<bool>("return p.State"));
  // The count keeps its final value after the run, while the queue is emptied so that the next run
  // does not load these names again.
  EXPECT_EQ(Eval<int>("return p.LoadProgressCount"), 3);
  EXPECT_EQ(Eval<int>("return #p.loadFileList"), 0);
  EXPECT_EQ(Eval<std::string>(std::string("return p:GetAsset('") + kB + "').text"),
            std::string("text of ") + kB);
  EXPECT_EQ(Eval<std::string>(std::string("return p.PreAssets['") + kC + "'].name"), kC);
  EXPECT_TRUE(Eval<bool>(std::string("return p:GetAsset('") + kMissing + "') == nil"));
  // The component still holds one reference after the run; the unloading test shows it being given
  // back.
  EXPECT_EQ(ClientApp::Component<framework::ResourceComponent>()->ReferenceCount(kA), 1);
}

TEST_F(PreLoadComponentTest, ASecondRunLoadsOnlyTheNamesQueuedSinceAndAnEmptyRunEndsAtOnce) {
  Exec(std::string("p:AddPreLoad('") + kA + "') p:StartPreLoad()");
  RunUntilIdle();
  // RunUntilIdle looks at the last event, so the old "all" must be cleared or the wait could end
  // before the second run's own "all" is dispatched.
  Exec("events = {}");
  Exec(std::string("p:AddPreLoad('") + kB + "') p:StartPreLoad()");
  RunUntilIdle();
  // The "1/1" shows that progress starts over with each run and that the first asset is not loaded
  // again.
  EXPECT_EQ(Events(), (std::vector<std::string>{std::string("1/1 ") + kB, "all"}));

  Exec("events = {} p:StartPreLoad()");
  EXPECT_FALSE(Eval<bool>("return p.State")) << "nothing queued: the run is over at once";
  // The completion event is queued even for an empty run, so it takes a frame to reach the
  // scripts.
  engine_->RunFrame();
  EXPECT_EQ(Events(), std::vector<std::string>{"all"});
}

TEST_F(PreLoadComponentTest, AFailedAssetIsLoggedAndTheRunStillEnds) {
  Exec(std::string("p:AddPreLoad('") + kA + "') p:AddPreLoad('" + kMissing + "') p:AddPreLoad('')" +
       " p:StartPreLoad()");
  RunUntilIdle();
  // All three queued names count towards the maximum, but only the one that loads sends a
  // completion event. Progress therefore stops at 1 of 3, and scripts must wait for the
  // all-complete event, not for the count to reach the maximum.
  EXPECT_EQ(Events(), (std::vector<std::string>{std::string("1/3 ") + kA, "all"}));
  // The empty name is recorded as a failure as well, in the order in which the names were queued.
  EXPECT_EQ(preload().failed_assets(), (std::vector<std::string>{kMissing, ""}));
  EXPECT_TRUE(
      Logged(std::string("PreLoadComponent: cannot preload '") + kMissing + "' (NotExist)"));
  EXPECT_TRUE(Logged("PreLoadComponent: cannot preload an empty asset name"));
  EXPECT_EQ(Eval<int>("return p.LoadProgressCount"), 1);
}

TEST_F(PreLoadComponentTest, ANameQueuedTwiceIsKeptOnceWithOneReference) {
  Exec(std::string("p:AddPreLoad('") + kA + "') p:AddPreLoad('" + kA + "') p:StartPreLoad()");
  RunUntilIdle();
  EXPECT_EQ(Events().back(), "all");
  EXPECT_EQ(preload().PreAssets.size(), 1u);
  // Two queued requests must not leave two references, because a single UnLoadAsset would then
  // fail to release the asset.
  EXPECT_EQ(ClientApp::Component<framework::ResourceComponent>()->ReferenceCount(kA), 1);
}

TEST_F(PreLoadComponentTest, UnloadingGivesTheAssetBackAndForgetsIt) {
  Exec(std::string("p:AddPreLoad('") + kA + "') p:StartPreLoad()");
  RunUntilIdle();
  // The second name was never loaded; unloading it must be harmless and raise no script error.
  Exec(std::string("p:UnLoadAsset('") + kA + "') p:UnLoadAsset('" + kMissing + "')");
  EXPECT_TRUE(Eval<bool>(std::string("return p:GetAsset('") + kA + "') == nil"));
  // The count was 1 after the run, so 0 shows that the component gave its reference back and did
  // not merely drop its own entry.
  EXPECT_EQ(ClientApp::Component<framework::ResourceComponent>()->ReferenceCount(kA), 0);
}

}  // namespace
}  // namespace hearth
