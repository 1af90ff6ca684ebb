// The Animator on a real engine: states and Play, events delivered once per pass to the
// object's receivers, poses, frame advance by the scaled delta, material curves and templates.
#include "engine/animation/animator.h"

#include <gtest/gtest.h>

#include "engine/animation/animation_json.h"
#include "engine/engine_fixture.h"
#include "engine/object_template.h"
#include "engine/render/renderer.h"

namespace hearth::engine::test {
namespace {

// A looping 1 s "idle" with an event at 0.5 and at 0, and a 1 s "attack" with "keypoint" at
// 0.3 that moves Arm from x 0 to 1.
constexpr const char* kAnimControllerJson = R"({
  "name": "Hero",
  "clips": [
    {"name": "idle", "length": 1, "loop": true,
     "events": [{"time": 0.5, "functionName": "step", "stringParameter": "half"},
                {"time": 0, "functionName": "begin"}]},
    {"name": "attack", "length": 1,
     "curves": [{"path": "Arm", "property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [1, 0, 0]]]}],
     "events": [{"time": 0.3, "functionName": "keypoint", "stringParameter": "attack"}]}],
  "layers": [{"name": "Base Layer", "defaultState": "idle",
              "states": [{"name": "idle"}, {"name": "attack", "clip": "attack"}]}]})";

rapidjson::Document AnimParse(const char* json) {
  rapidjson::Document doc;
  doc.Parse(json);
  EXPECT_FALSE(doc.HasParseError());
  return doc;
}

// A receiver that records what the events brought.
class EventSink : public Behaviour {
 public:
  // Each handler keeps its own copy of the name pointer, which points at a string literal and so
  // outlives the loop. The entry is stored before on_event runs, so a callback that switches state
  // comes after its own event in the record.
  explicit EventSink(SceneObject& owner) : Behaviour(owner) {
    for (const char* name : {"step", "begin", "keypoint"}) {
      RegisterMessage(name, [this, name](const std::string& arg) {
        got.push_back(std::string(name) + ":" + arg);
        if (on_event) on_event(name);
      });
    }
  }
  int Count(const std::string& entry) const {
    return static_cast<int>(std::count(got.begin(), got.end(), entry));
  }
  std::vector<std::string> got;
  std::function<void(const std::string&)> on_event;
};

// Builds a hero with a child named Arm, which the attack curve finds by path, and puts the
// EventSink on the same object as the Animator so that it receives the events. dir_ is declared
// before engine_ because the engine is built from its path and must be destroyed first. Setting
// the controller enters idle, but that clip's begin event arrives only with the first Advance.
class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() : engine_(MakeEngine(dir_.path(), 0.1)) {
    hero_ = &engine_->CreateObject("Hero");
    arm_ = &engine_->CreateObject("Arm", &hero_->transform());
    sink_ = &hero_->AddComponent<EventSink>();
    animator_ = &hero_->AddComponent<Animator>();
    const auto doc = AnimParse(kAnimControllerJson);
    animator_->set_runtimeAnimatorController(ParseAnimatorController(doc, nullptr));
  }
  TempFolder dir_;
  std::unique_ptr<Engine> engine_;
  SceneObject* hero_;
  SceneObject* arm_;
  EventSink* sink_;
  Animator* animator_;
};

// A step covers the times after the old one up to and including the new one, and the very start
// counts once. 29 steps of 0.1 s reach 2.9 s and pass 0.5, 1.5 and 2.5 as well as the starts 0, 1
// and 2. Four steps of 0.5 s end exactly on 2.0, so they give two halves but already the third
// begin.
TEST_F(AnimatorTest, LoopingEventsReachTheReceiverOncePerPassWhateverTheSteps) {
  struct StepCase {
    const char* name;
    std::vector<float> steps;
    int halves;  // "step:half" deliveries
    int begins;  // "begin:" deliveries (time 0 of each pass)
  };
  const StepCase cases[] = {
      {"small steps into a third pass", std::vector<float>(29, 0.1f), 3, 3},
      {"one big step over 2.5 passes", {2.5f}, 3, 3},
      {"steps landing on the event", {0.5f, 0.5f, 0.5f, 0.5f}, 2, 3},
      {"a standstill delivers the start once", {0, 0, 0}, 0, 1},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The explicit normalized time 0 restarts idle even though it is already playing, so each case
    // counts from a fresh start. The first step afterwards is what delivers begin, so clearing
    // here loses nothing.
    animator_->Play("idle", 0, 0);
    sink_->got.clear();
    for (float step : c.steps) animator_->Advance(step);
    EXPECT_EQ(sink_->Count("step:half"), c.halves);
    EXPECT_EQ(sink_->Count("begin:"), c.begins);
  }
}

// Ten million seconds over a 1 s loop would mean ten million deliveries of step. One Advance has
// to cap them, here at no more than 16, yet still deliver the event at least once.
TEST_F(AnimatorTest, AHugeStepOverATinyLoopStaysBounded) {
  animator_->Play("idle", 0, 0);
  animator_->Advance(1e7f);
  EXPECT_LE(sink_->Count("step:half"), 16);
  EXPECT_GE(sink_->Count("step:half"), 1);
}

TEST_F(AnimatorTest, PlaySwitchesStatesAndANonLoopingEventFiresOnce) {
  EXPECT_TRUE(animator_->GetCurrentAnimatorStateInfo(0).IsName("idle"));
  EXPECT_TRUE(animator_->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.idle"));
  animator_->Play("attack");
  const AnimatorStateInfo info = animator_->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("attack"));
  EXPECT_FALSE(info.IsName("idle"));
  EXPECT_EQ(info.length, 1.0f);
  EXPECT_FALSE(info.loop);
  ASSERT_EQ(animator_->GetCurrentAnimatorClipInfo(0).size(), 1u);
  EXPECT_EQ(animator_->GetCurrentAnimatorClipInfo(0)[0].clip->name(), "attack");

  // Twenty steps make 2.0 s on a 1 s clip: keypoint at 0.3 is passed once and does not come again,
  // since attack does not loop. No begin is in the list because idle was never advanced before the
  // switch.
  for (int i = 0; i < 20; ++i) animator_->Advance(0.1f);
  EXPECT_EQ(sink_->got, std::vector<std::string>{"keypoint:attack"});
  // Held at its end, and the time goes on past 1.
  EXPECT_NEAR(arm_->transform().localPosition().x, 1.0f, 1e-5f);
  EXPECT_NEAR(animator_->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.0f, 1e-4f);

  // Playing the state it is in keeps its time; a normalized time restarts it there.
  animator_->Play("attack");
  EXPECT_NEAR(animator_->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.0f, 1e-4f);
  animator_->Play("attack", 0, 0.25f);
  // A zero step applies the pose of the new time without moving on: the curve from 0 to 1 over 1 s
  // gives x 0.25.
  animator_->Advance(0);
  EXPECT_NEAR(arm_->transform().localPosition().x, 0.25f, 1e-5f);
  EXPECT_EQ(sink_->Count("keypoint:attack"), 1);  // 0.25 is before the event
  animator_->Advance(0.1f);
  EXPECT_EQ(sink_->Count("keypoint:attack"), 2);
}

TEST_F(AnimatorTest, UnknownStatesAndLayers) {
  LogCapture log(engine_->log());
  auto warnings_with = [&log](std::initializer_list<std::string_view> parts) {
    int n = 0;
    for (const std::string& line : log.Of(LogType::Warning)) {
      bool all = true;
      for (std::string_view p : parts) all = all && line.find(p) != std::string::npos;
      n += all ? 1 : 0;
    }
    return n;
  };
  // A state name the controller lacks does not throw: the layer stays in its state and one warning
  // names what was asked for. A layer index out of range does throw; this controller has layer 0
  // alone.
  animator_->Play("fly");
  EXPECT_TRUE(animator_->GetCurrentAnimatorStateInfo(0).IsName("idle"));
  EXPECT_EQ(warnings_with({"fly"}), 1);
  EXPECT_THROW(animator_->GetCurrentAnimatorStateInfo(1), Error);
  EXPECT_THROW(animator_->GetCurrentAnimatorClipInfo(-1), Error);
  // An event nobody receives is logged once, not once per pass.
  SceneObject& lonely = engine_->CreateObject("Lonely");
  auto& other = lonely.AddComponent<Animator>();
  other.set_runtimeAnimatorController(animator_->runtimeAnimatorController());
  // Lonely has no EventSink, and five steps of 1 s pass the step event five times. The filter on
  // the quoted name keeps the begin event out of the count.
  for (int i = 0; i < 5; ++i) other.Advance(1.0f);
  EXPECT_EQ(warnings_with({"'step'", "no receiver"}), 1);
}

TEST_F(AnimatorTest, AReceiverThatSwitchesStateEndsTheOldClipsEvents) {
  // "begin" at 0 switches to attack; "step" at 0.5 of idle must then not arrive.
  sink_->on_event = [this](const std::string& name) {
    if (name == "begin") animator_->Play("attack");
  };
  animator_->Play("idle", 0, 0);
  // Both begin and step are due within this one step, so the remaining events must be dropped in
  // the middle of the delivery. That keypoint is missing as well shows that attack has not reached
  // 0.3 yet, which the 0.35 s step further down relies on.
  animator_->Advance(0.6f);
  EXPECT_EQ(sink_->got, std::vector<std::string>{"begin:"});
  EXPECT_TRUE(animator_->GetCurrentAnimatorStateInfo(0).IsName("attack"));
  // The receiver may also destroy the animator's object outright.
  sink_->on_event = [this](const std::string&) { engine_->Destroy(*hero_, true); };
  animator_->Advance(0.35f);  // passes keypoint
  // Looked up by name, because hero_, sink_ and animator_ point to destroyed objects from here on.
  EXPECT_EQ(engine_->Find("Hero"), nullptr);
}

TEST_F(AnimatorTest, ClipEventsReplacedDuringADeliveryTakeEffectFromTheNextPass) {
  // A receiver retags the playing clip (for every animator that shares it) while its events are
  // being delivered: this pass ends with the old ones, the next pass has only the new one.
  const auto idle = animator_->GetCurrentAnimatorClipInfo(0)[0].clip;
  // The new events are given out of order, 0.25 before 0, to show that the clip sorts them.
  // Replacing them must not disturb the delivery under way: step at 0.5 still comes from the old
  // list.
  sink_->on_event = [&](const std::string& name) {
    if (name == "begin") idle->set_events({{0.25f, "keypoint", "retagged"}, {0, "begin", "again"}});
  };
  animator_->Play("idle", 0, 0);
  animator_->Advance(0.6f);
  EXPECT_EQ(sink_->got, (std::vector<std::string>{"begin:", "step:half"}));
  sink_->on_event = nullptr;
  sink_->got.clear();
  // The step crosses the loop point at 1.0, which brings begin, and then 1.25, which brings
  // keypoint; the old event at 1.5 is gone.
  animator_->Advance(1.0f);  // 0.6 .. 1.6: the new events only, sorted by time
  EXPECT_EQ(sink_->got, (std::vector<std::string>{"begin:again", "keypoint:retagged"}));
  EXPECT_EQ(idle->events().front().time, 0);
}

TEST_F(AnimatorTest, TheFrameAdvancesByTheScaledDeltaTimesSpeed) {
  animator_->set_speed(2);
  engine_->time().set_timeScale(0.5f);
  animator_->Play("attack", 0, 0);
  // 0.1 s times 0.5 times 2 is 0.1 s of clip time a frame, so three frames give 0.3. The attack
  // curve is linear over 1 s, so x has the same value.
  for (int i = 0; i < 3; ++i) engine_->RunFrame();  // 3 frames of 0.1 s, scaled by 0.5, speed 2
  EXPECT_NEAR(animator_->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f, 1e-4f);
  EXPECT_NEAR(arm_->transform().localPosition().x, 0.3f, 1e-4f);
  // A disabled animator takes no part in the frame, so its time stays where it was.
  animator_->set_enabled(false);
  engine_->RunFrame();
  EXPECT_NEAR(animator_->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f, 1e-4f);
}

// The curves name no path and so act on the renderer of the animator's own object. Halfway
// through, the colour has gone from 1 to 0.5 and the strength from 0 to 1. The shared material
// must keep its white, since a change there would show on every object that uses it.
TEST(AnimatorMaterial, ColourAndFloatCurvesReachTheRendererBlockNotTheMaterial) {
  TempFolder dir;
  auto engine = MakeEngine(dir.path());
  SceneObject& object = engine->CreateObject("Prop");
  auto& renderer = object.AddComponent<MeshRenderer>();
  renderer.set_sharedMaterial(std::make_shared<Material>(engine->shaders().Find("ZM/Prop/Shake")));
  auto& animator = object.AddComponent<Animator>();
  const auto doc = AnimParse(R"({"states": [{"name": "shake", "clip": {"name": "shake", "curves": [
      {"property": "material._Color", "keys": [[0, [1, 1, 1, 1]], [1, [0, 0, 0, 1]]]},
      {"property": "material._Shake_Strength", "keys": [[0, 0], [1, 2]]}]}}]})");
  animator.set_runtimeAnimatorController(ParseAnimatorController(doc, nullptr));
  animator.Advance(0.5f);
  MaterialPropertyBlock block;
  renderer.GetPropertyBlock(block);
  EXPECT_NEAR(block.GetColor("_Color").r, 0.5f, 1e-5f);
  EXPECT_NEAR(block.GetFloat("_Shake_Strength"), 1.0f, 1e-5f);
  EXPECT_EQ(renderer.sharedMaterial()->GetColor("_Color"), (Color{1, 1, 1, 1}));
}

TEST(AnimatorTemplate, AnInlineControllerBuildsAndBadOnesNameThePath) {
  TempFolder dir;
  auto engine = MakeEngine(dir.path());
  const std::string good =
      std::string(
          R"({"name": "Hero", "components": [{"type": "Animator", "speed": 1.5, "controller": )") +
      kAnimControllerJson + "}], \"children\": [{\"name\": \"Arm\"}]}";
  auto tmpl = ObjectTemplate::Parse(good, "hero.template", engine->factories(), engine->layers());
  SceneObject& hero = tmpl->Instantiate(*engine);
  auto* animator = hero.GetComponent<Animator>();
  ASSERT_TRUE(animator);
  EXPECT_EQ(animator->speed(), 1.5f);
  EXPECT_EQ(animator->runtimeAnimatorController()->animationClips().size(), 2u);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("idle"));

  struct BadCase {
    const char* name;
    const char* controller;
    const char* path;
  };
  // Each path is a fragment the message must contain; the first one also checks that the
  // component's own path stands in front. For keys out of order the second key is named, the one
  // whose time 0 falls behind the 1 before it.
  const BadCase cases[] = {
      {"unknown property",
       R"({"states": [{"name": "a", "clip": {"name": "a", "curves": [{"property": "colour", "keys": [[0, 1]]}]}}]})",
       "components[0].controller: states[0].clip.curves[0].property"},
      {"keys out of order",
       R"({"states": [{"name": "a", "clip": {"name": "a", "curves": [{"property": "localScale", "keys": [[1, [1,1,1]], [0, [1,1,1]]]}]}}]})",
       "states[0].clip.curves[0].keys[1]"},
      {"a clip nobody has", R"({"states": [{"name": "a", "clip": "walk"}]})", "states[0].clip"},
      {"no such default",
       R"({"defaultState": "b", "states": [{"name": "a", "clip": {"name": "a"}}]})",
       "defaultState"},
      {"an event without a function",
       R"({"states": [{"name": "a", "clip": {"name": "a", "events": [{"time": 0}]}}]})",
       "states[0].clip.events[0].functionName"},
  };
  for (const BadCase& c : cases) {
    const std::string json =
        std::string(R"({"name": "X", "components": [{"type": "Animator", "controller": )") +
        c.controller + "}]}";
    try {
      ObjectTemplate::Parse(json, "bad.template", engine->factories(), engine->layers());
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos)
          << c.name << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find("bad.template"), std::string::npos)
          << c.name << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace hearth::engine::test
