// The skeleton classes from scripts, on a real engine with the real resource manager (editor
// mode) and the platform classes: a script adds a SkeletonAnimation, plays, queues and mixes
// animations, hears completions and events through its own functions, and reads bones.
#include "lua/skeleton/skeleton_lua.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/files.h"
#include "framework/core/event_component.h"
#include "framework/resource/resource_component.h"
#include "lua/platform/platform_fixture.h"
#include "skeleton/skeleton_animation.h"

namespace hearth::lua::skeleton {
namespace {

using platform::testing::Case;

// A bone climbing 10 units a second for a second, with an event half way.
constexpr const char* kClimber = R"({
  "bones": [{"name": "root"}, {"name": "top", "parent": "root", "length": 3}],
  "slots": [{"name": "head", "bone": "top", "attachment": "head"}],
  "skins": {"default": {"head": {"head": {"width": 2, "height": 2}}},
            "red": {"head": {"head": {"width": 4, "height": 4}}}},
  "events": {"step": {"string": "left"}},
  "animations": {
    "climb": {"bones": {"top": {"translate": [{"time": 0}, {"time": 1, "y": 10}]}},
              "events": [{"time": 0.5, "name": "step", "int": 2}]},
    "fall": {"bones": {"top": {"translate": [{"time": 0, "y": 10}, {"time": 0.5, "y": 0}]}}}
  }
})";

// Builds the scene the tests share: a resource manager in editor mode, the climber file below its
// asset root, and a Climber object whose SkeletonAnimation and parts the scripts hold in globals.
// The expected values below rest on a frame of 0.1 s, so six frames bring the track time to 0.6.
class SkeletonLuaTest : public platform::testing::PlatformTest {
 protected:
  SkeletonLuaTest() {
    hearth::skeleton::RegisterComponentTypes(engine().factories());
    Register(state(), engine());
    auto& holder = engine().CreateObject("Framework");
    holder.AddComponent<framework::EventComponent>();
    auto& resources = holder.AddComponent<framework::ResourceComponent>();
    // The mode and root are set, and the file written, before a script names the asset, whose path
    // is relative to that root.
    resources.m_ResourceMode = static_cast<int>(framework::ResourceMode::Editor);
    resources.m_EditorAssetRoot = (folder_.path() / "tree").string();
    engine::WriteFileAtomic(
        folder_.path() / "tree/Assets/Game/BuildResources/Skeletons/climber.skel.json", kClimber);
    climber_ = &engine().CreateObject("Climber");
    // The asset is assigned first because state and skeleton come from it. No frame runs in
    // between, so the skeleton has to be there as soon as the assignment returns.
    Exec(R"(
      anim = SceneObject.Find('Climber'):AddComponent('SkeletonAnimation')
      anim.skeletonDataAsset = 'Assets/Game/BuildResources/Skeletons/climber.skel.json'
      state = anim.state
      skeleton = anim.skeleton
      top = skeleton:FindBone('top')
    )");
  }
  engine::SceneObject* climber_ = nullptr;
};

TEST_F(SkeletonLuaTest, PlaysAndPosesFromScripts) {
  Exec(R"(
    entry = state:SetAnimation(0, 'climb', false)
    completes, events = 0, {}
    entry.Complete = function(e) completes = completes + 1 end
    entry.Event = function(e, ev) events[#events + 1] = ev.name .. ':' .. ev.stringValue .. ev.intValue end
  )");
  RunFrames(6);
  // At 0.6 s a bone climbing 10 units a second stands at 6.0. The event text joins the name, the
  // default string 'left' from the event's definition and the 2 from the key in the animation,
  // giving step:left2.
  static constexpr Case kCases[] = {
      {"the component by its class",
       "return anim == anim.sceneObject:GetComponent('SkeletonAnimation')", "true"},
      {"valid", "return anim.valid", "true"},
      {"entry", "return entry.Animation.name .. ' ' .. tostring(entry.Loop)", "climb false"},
      {"current", "return rawequal(state:GetCurrent(0), entry)", "true"},
      {"track time", "return string.format('%.1f', entry.TrackTime)", "0.6"},
      {"bone world y", "return string.format('%.1f', top.WorldY)", "6.0"},
      {"bone facts", "return top.name .. ' ' .. top.length", "top 3.0"},
      {"AnimationName follows track 0", "return anim.AnimationName", "climb"},
      {"event with the default text", "return table.concat(events, ',')", "step:left2"},
      {"not complete yet", "return completes", "0"},
      {"callback set reads true", "return entry.Complete", "true"},
  };
  ExpectCases(kCases);
  // Eleven frames make 1.1 s, just past the end of the one-second climb, which does not loop and
  // so completes once.
  RunFrames(5);
  EXPECT_EQ(Eval("return completes"), "1");
}

TEST_F(SkeletonLuaTest, QueuesMixesAndSkins) {
  // A delay of 0 makes the mix end together with the climb: 1 s less the 0.5 s mix gives a delay
  // of 0.5. Start is assigned after SetAnimation, so the log has no start for the climb.
  Exec(R"(
    state:SetMix('climb', 'fall', 0.5)
    state.Data.DefaultMix = 0.25
    state:SetAnimation(0, 'climb', false)
    queued = state:AddAnimation(0, 'fall', false, 0)
    log = {}
    state.Start = function(e) log[#log + 1] = 'start ' .. e.Animation.name end
    state.End = function(e) log[#log + 1] = 'end ' .. e.Animation.name end
  )");
  RunFrames(7);  // the fall starts at 0.5 s, mixing for 0.5 s
  // Mixes have a direction: climb to fall has its own 0.5, while fall to climb has no pair and
  // gets the default 0.25. At 0.7 s the mix is still under way, so the climb is MixingFrom and has
  // not ended.
  static constexpr Case kCases[] = {
      {"pair mix", "return queued.MixDuration", "0.5"},
      {"default mix", "return state.Data:GetMix('fall', 'climb')", "0.25"},
      {"queued delay ends with the mix", "return queued.Delay", "0.5"},
      {"queued plays", "return state:GetCurrent(0).Animation.name", "fall"},
      {"mixing", "return state:GetCurrent(0).MixingFrom.Animation.name", "climb"},
      {"log", "return table.concat(log, ',')", "start fall"},
      {"skin", "return tostring(skeleton:SetSkin('red')) .. ' ' .. skeleton.Skin", "true red"},
      {"no skin", "return skeleton:SetSkin('blue')", "false"},
      {"attachment", "return skeleton:FindSlot('head').attachmentName", "head"},
  };
  ExpectCases(kCases);
  // At 1.2 s the mix that began at 0.5 s is over, and only then does the climb report its end.
  RunFrames(5);
  EXPECT_EQ(Eval("return table.concat(log, ',')"), "start fall,end climb");
  Exec("state:SetEmptyAnimation(0, 0.2)");
  // Four frames outlast the 0.2 s mix to the empty animation, after which the track holds no
  // entry.
  RunFrames(4);
  EXPECT_EQ(Eval("return state:GetCurrent(0)"), "nil");
  EXPECT_EQ(Eval("return string.format('%.1f', top.WorldY)"), "0.0");
}

TEST_F(SkeletonLuaTest, ErrorsReachTheScriptOrTheLog) {
  static constexpr Case kErrors[] = {
      {"unknown animation", "state:SetAnimation(0, 'dance', true)", "no animation named 'dance'"},
      {"unknown mix", "state:SetMix('climb', 'dance', 1)", "no animation named 'dance'"},
      {"track out of range", "state:AddAnimation(99, 'climb', true, 0)", "track 99 is outside"},
  };
  ExpectErrors(kErrors);
  // A failing callback is logged; the state and the frames go on.
  Exec(R"(
    local e = state:SetAnimation(0, 'climb', true)
    e.Complete = function() error('boom') end
  )");
  // 1.2 s passes the end of the looping one-second climb once, so the callback fails once and
  // leaves one line.
  RunFrames(12);
  EXPECT_EQ(Logged(engine::LogType::Exception, "boom"), 1);
  EXPECT_EQ(Eval("return state:GetCurrent(0).Animation.name"), "climb");
}

TEST_F(SkeletonLuaTest, HeldBonesOutliveTheComponent) {
  // The component goes with its object and its handle then prints as destroyed, yet the bone and
  // skeleton handles still answer.
  engine().Destroy(*climber_, true);
  EXPECT_EQ(Eval("return anim"), "SkeletonAnimation (destroyed)");
  EXPECT_EQ(Eval("return top.name .. ' ' .. tostring(skeleton:FindBone('nope'))"), "top nil");
}

TEST_F(SkeletonLuaTest, TemplateFieldsFromScripts) {
  Exec(R"(
    anim.loop = true
    anim.AnimationName = 'fall'
    anim.timeScale = 2
  )");
  // Two frames at double speed make 0.4 s of a 0.5 s fall from 10, leaving the bone at 2.0. The
  // scale set on the component is read back from its state.
  RunFrames(2);
  static constexpr Case kCases[] = {
      {"plays", "return state:GetCurrent(0).Animation.name", "fall"},
      {"loops", "return tostring(anim.loop) .. ' ' .. tostring(state:GetCurrent(0).Loop)",
       "true true"},
      {"time scale", "return state.timeScale", "2.0"},
      {"posed", "return string.format('%.1f', top.WorldY)", "2.0"},
  };
  ExpectCases(kCases);
}

}  // namespace
}  // namespace hearth::lua::skeleton
