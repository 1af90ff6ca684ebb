// Scripts drive animators and directors: Play, state and clip info, the controller's clips and
// events, a timeline's outputs bound with SetGenericBinding, and a model built by ModelInstance.
#include "engine/animation/animation_json.h"
#include "engine/animation/animator.h"
#include "engine/animation/playable_director.h"
#include "engine/model/gltf_loader.h"
#include "engine/model/model_builder.h"
#include "platform_fixture.h"

namespace hearth::lua::platform::testing {
namespace {

// Builds one scene for both tests: a hero model with an animator, a stage whose director holds a
// two-track timeline, and an object for the activation track. The script globals `hero`,
// `animator` and `director` set at the end are what later snippets work on, so the objects must
// exist before that script runs.
class LuaAnimationTest : public PlatformTest {
 protected:
  LuaAnimationTest() {
    auto hero = engine::LoadGltfFile(std::string(HEARTH_SOURCE_DIR) +
                                     "/demo/Assets/Game/BuildResources/Models/hero.gltf");
    EXPECT_TRUE(hero) << hero.error();
    engine::SceneObject& object = engine().CreateObject("Hero");
    // Guarded because EXPECT_TRUE does not stop the constructor, and a failed load has no model to
    // dereference. "idle" is the state the first case expects to be playing.
    if (hero) engine::BuildModel(*hero, object, "idle");
    rapidjson::Document doc;
    // The Hero clip ends at 0.25 + 1 = 1.25 s and the Fx clip at 0.5 s, so the later end gives the
    // duration of 1.25 that the director test expects.
    doc.Parse(R"({"name": "Intro", "tracks": [
        {"name": "Hero", "type": "AnimationTrack", "clips": [{"start": 0.25, "duration": 1, "state": "attack"}]},
        {"name": "Fx", "type": "ActivationTrack", "clips": [{"start": 0, "duration": 0.5}]}]})");
    engine::SceneObject& stage = engine().CreateObject("Stage");
    stage.AddComponent<engine::PlayableDirector>().set_playableAsset(
        engine::ParseTimelineAsset(doc));
    engine().CreateObject("Fx");
    Exec(R"(
      hero = SceneObject.Find('Hero')
      animator = hero:GetComponent('Animator')
      director = SceneObject.Find('Stage'):GetComponent('PlayableDirector')
    )");
  }
};

TEST_F(LuaAnimationTest, ScriptsPlayStatesAndReadWhatTheAnimatorPlays) {
  // The default-state row must stay ahead of the rows that call Play, since they share one
  // animator. The attack length is 0.8 held as a float: widened to a double and printed by Lua it
  // reads 0.80000001192093, while 2.0 and 1.0 are exact. Event time is formatted to one decimal to
  // avoid those digits.
  static constexpr Case kCases[] = {
      {"starts in its default", "return animator:GetCurrentAnimatorStateInfo(0):IsName('idle')",
       "true"},
      {"controller clips",
       "local names = {} for _, c in ipairs(animator.runtimeAnimatorController.animationClips) do "
       "names[#names + 1] = c.name .. '=' .. c.length end return table.concat(names, ' ')",
       "idle=2.0 walk=1.0 attack=0.80000001192093"},
      {"events of a clip",
       "local c = animator.runtimeAnimatorController.animationClips[3] local e = c.events[1] "
       "return e.functionName .. ' ' .. e.stringParameter .. ' ' .. string.format('%.1f', e.time)",
       "keypoint attack 0.3"},
      {"play a state",
       "animator:Play('walk') return animator:GetCurrentAnimatorStateInfo(0):IsName('walk')",
       "true"},
      {"clip info",
       "animator:Play('attack', 0, 0.5) local info = animator:GetCurrentAnimatorClipInfo(0) "
       "return #info .. ' ' .. info[1].clip.name .. ' ' .. info[1].weight",
       "1 attack 1.0"},
      {"normalized time from Play",
       "animator:Play('attack', -1, 0.5) return "
       "animator:GetCurrentAnimatorStateInfo(0).normalizedTime",
       "0.5"},
      {"speed", "animator.speed = 0.5 return animator.speed", "0.5"},
      {"has state",
       "return tostring(animator:HasState(0, 'walk')) .. tostring(animator:HasState(0, 'fly'))",
       "truefalse"},
  };
  ExpectCases(kCases);
  // A frame moves the state on by the frame (0.1 s) times the speed.
  Exec("animator.speed = 2 animator:Play('walk', 0, 0)");
  // Two frames of 0.1 s at speed 2 advance 0.4 s. The walk clip lasts 1 s, so the normalized time
  // is 0.40.
  RunFrames(2);
  EXPECT_EQ(
      Eval("return string.format('%.2f', animator:GetCurrentAnimatorStateInfo(0).normalizedTime)"),
      "0.40");
  static constexpr Case kErrors[] = {
      {"a layer it lacks", "animator:GetCurrentAnimatorStateInfo(3)", "no layer 3"},
  };
  ExpectErrors(kErrors);
}

TEST_F(LuaAnimationTest, ScriptsBindTimelineOutputsAndPlayTheDirector) {
  // Bindings are keyed by each output's sourceObject, the track itself, and are made before Play
  // so that the first frame already has its targets.
  Exec(R"(
    for _, output in ipairs(director.playableAsset.outputs) do
      if output.streamName == 'Hero' then director:SetGenericBinding(output.sourceObject, animator) end
      if output.streamName == 'Fx' then director:SetGenericBinding(output.sourceObject, SceneObject.Find('Fx')) end
    end
    director.extrapolationMode = DirectorWrapMode.Hold
    director:Play()
  )");
  // These rows run before any frame. The rawequal row asks for the very same Lua object that was
  // bound, not merely another wrapper for the same animator.
  static constexpr Case kBound[] = {
      {"outputs",
       "return #director.playableAsset.outputs .. ' ' .. "
       "director.playableAsset.outputs[1].streamName",
       "2 Hero"},
      {"the key is the track", "return director.playableAsset.outputs[1].sourceObject.name",
       "Hero"},
      {"bound animator",
       "return "
       "rawequal(director:GetGenericBinding(director.playableAsset.outputs[1].sourceObject), "
       "animator)",
       "true"},
      {"duration", "return director.duration", "1.25"},
      {"playing", "return director.state == PlayState.Playing", "true"},
  };
  ExpectCases(kBound);
  // Three frames reach 0.3 s, just past the attack clip's start at 0.25 s. Two frames would stop
  // at 0.2 s, before the track has anything to play.
  RunFrames(3);
  // Order matters here: time and the playing state are read first, because the later rows pause
  // the director, stop it, which puts time back to 0, and finally remove the binding by setting it
  // to nil.
  static constexpr Case kLater[] = {
      {"time", "return string.format('%.1f', director.time)", "0.3"},
      {"the animation track played",
       "return animator:GetCurrentAnimatorStateInfo(0):IsName('attack')", "true"},
      {"paused", "director:Pause() return director.state == PlayState.Paused", "true"},
      {"stopped at 0", "director:Stop() return director.time", "0.0"},
      {"unbinding",
       "local k = director.playableAsset.outputs[1].sourceObject director:SetGenericBinding(k, "
       "nil) "
       "return director:GetGenericBinding(k)",
       "nil"},
  };
  ExpectCases(kLater);
}

}  // namespace
}  // namespace hearth::lua::platform::testing
