// The trigger behaviours with real colliders in the real engine's physics: an entity's
// ObjectTrigger relays contacts to its script and shakes what it touches by tag, a TriggerPoint
// reports layer-10 objects entering facing its enter point, a BoxRangeCheck lists the
// script-bound entities inside it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/object_template.h"
#include "engine/render/renderer.h"
#include "engine/transform.h"
#include "host/entities/entity_test.h"
#include "host/entities/triggers.h"

namespace hearth {
namespace {

// Builds small scenes from inline templates, moves objects in and out of each other, and checks
// what the three trigger components do about it. Contacts come from the physics step, so each move
// is followed by frames before anything is read. Script callbacks append to the recorded notes,
// whose order shows the order of contacts, while shake strengths are read from the prop's
// material. Because shakes fade as frames pass, the tests compare strengths with ranges or with
// earlier readings, and expect an exact zero only at rest.
constexpr const char* kQuad = R"("mesh": {"name": "q", "vertices": [[0,0,0],[1,0,0],[0,1,0]],
                                  "triangles": [0,1,2]})";

class TriggersLuaTest : public testing::EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    AddScript("game.walker", R"(
      function OnInit() end
      function OnTriggerEnter(obj) note('enter:' .. obj.name) end
      function OnTriggerExit(obj) note('exit:' .. obj.name) end)");
  }
  // The position is set after the instance is made, so it replaces any root position in the JSON.
  // The parsed template is dropped on return, while the object stays in the engine for the rest of
  // the test.
  engine::SceneObject& Place(const std::string& json, engine::Vector3 at) {
    auto parsed = engine::ObjectTemplate::Parse(json, "test.template", engine_->factories(),
                                                engine_->layers());
    engine::SceneObject& object = parsed->Instantiate(*engine_);
    object.transform().set_position(at);
    return object;
  }
  // A prop with a collider and a mesh whose shader has the shake strength.
  engine::SceneObject& Prop(const std::string& name, const std::string& tag, float x) {
    // kQuad is a bare "mesh" member without enclosing braces, so it is spliced into the
    // MeshRenderer object between its type and its materials.
    return Place(R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "components": [
        {"type": "BoxCollider", "size": [1, 1, 1]},
        {"type": "MeshRenderer", )" +
                     kQuad + R"(, "materials": [{"shader": "ZM/Prop/Shake"}]}]})",
                 {x, 0, 0});
  }
  static float Strength(engine::SceneObject& prop) {
    return prop.GetComponent<engine::MeshRenderer>()->material()->GetFloat("_Shake_Strength");
  }
  // The object jumps straight to the new place, touching nothing on the way. The two frames let
  // the contacts be reported, and they also advance any running shake.
  void MoveTo(engine::SceneObject& object, engine::Vector3 at) {
    object.transform().set_position(at);
    Frames(2);
  }
  engine::SceneObject& Object(int id) { return entities().GetEntity(id)->scene_object(); }
};

TEST_F(TriggersLuaTest, AnEntityTriggerTellsItsScriptAndShakesByTheTouchedObjectsTag) {
  // The props stand 10 apart with colliders 1 wide, so the walker touches one at a time and each
  // move ends the previous contact.
  engine::SceneObject& tree = Prop("Oak", "Tree", 10);
  engine::SceneObject& plain = Prop("Stump", "Untagged", 20);
  engine::SceneObject& rock = Prop("Rock", "Rock", 30);
  const int id = ShowAndSettle("Walker", "game.walker");
  engine::SceneObject& walker = Object(id);
  MoveTo(walker, {10, 0, 0});
  EXPECT_EQ(notes(), "enter:Oak");
  const float shaking = Strength(tree);
  EXPECT_LE(shaking, 8);
  EXPECT_GT(shaking, 2);  // entry 2's strengths, not entry 0's 3
  MoveTo(walker, {20, 0, 0});
  EXPECT_EQ(notes(), "enter:Oak,exit:Oak,enter:Stump");
  EXPECT_LE(Strength(plain), 3);  // entry 0 for untagged objects
  EXPECT_GT(Strength(plain), 1);
  MoveTo(walker, {30, 0, 0});
  // Rock is tagged, so it does not fall back to the entry for untagged objects; with no matching
  // entry it is never shaken.
  EXPECT_EQ(Strength(rock), 0);  // a tag no entry names
  Frames(30);
  EXPECT_EQ(Strength(tree), 0);  // the completion leaves it still
}

TEST_F(TriggersLuaTest, AnObjectStillShakingIsNotRestartedButOneAtRestShakesAgain) {
  engine::SceneObject& tree = Prop("Oak", "Tree", 10);
  const int id = ShowAndSettle("Walker", "game.walker");
  engine::SceneObject& walker = Object(id);
  // Touches the tree, leaves and waits, so the shake is part way down when the second touch comes.
  MoveTo(walker, {10, 0, 0});
  MoveTo(walker, {0, 0, 0});
  Frames(5);
  const float before = Strength(tree);
  MoveTo(walker, {10, 0, 0});
  // A restart would have lifted the strength back towards its peak; a lower value than before the
  // touch means the first shake kept its course.
  EXPECT_LT(Strength(tree), before);  // went on falling
  MoveTo(walker, {0, 0, 0});
  Frames(30);
  ASSERT_EQ(Strength(tree), 0);
  MoveTo(walker, {10, 0, 0});
  EXPECT_GT(Strength(tree), 2);
}

TEST_F(TriggersLuaTest, SetTriggerNodeInfoCreatesThenOverwritesTheFirstProfile) {
  const int id = ShowAndSettle("Walker", "game.walker");
  // A newly added trigger starts with an empty list, which lets the first call show creation. The
  // global hands Lua this exact component, so its changes can be read back in C++.
  auto& trigger = Object(id).AddComponent<ObjectTrigger>();
  L().SetGlobal("trigger", &trigger);
  Exec("trigger:SetTriggerNodeInfo(5, 2, 1, 'Grass', Ease.InQuad)");
  ASSERT_EQ(trigger.triggerlist.size(), 1u);
  EXPECT_EQ(trigger.triggerlist[0].m_TagName, "Grass");
  // The list still holds one entry afterwards, so the second call replaced the Grass profile
  // instead of adding a Bush one.
  Exec("trigger:SetTriggerNodeInfo(6, 3, 2, 'Bush', Ease.Unset)");
  ASSERT_EQ(trigger.triggerlist.size(), 1u);
  EXPECT_EQ(trigger.triggerlist[0].m_TagName, "Bush");
  EXPECT_EQ(trigger.triggerlist[0].m_MaxShakeStrength, 6);
  EXPECT_EQ(trigger.triggerlist[0].m_Ease, tween::Ease::Unset);
}

TEST_F(TriggersLuaTest, ProfilesOnTemplatesAreCheckedFieldByField) {
  // Each case has a single mistake: an ease one past the upper limit of 35, a misspelt field, a
  // string for a number, and an object where the list belongs. The message has to name both the
  // list and the fault.
  const testing::Snippet cases[] = {
      {R"([{"m_TagName": "Tree", "m_Ease": 36}])", "m_Ease: expected an ease number from 0 to 35"},
      {R"([{"m_Tag": "Tree"}])", "m_Tag: unknown field"},
      {R"([{"m_Duration": "long"}])", "m_Duration: expected a number"},
      {R"({"m_TagName": "Tree"})", "expected an array"},
  };
  for (const auto& c : cases) {
    const std::string json =
        R"({"name": "T", "components": [{"type": "ObjectTrigger", "triggerlist": )" +
        std::string(c.code) + "}]}";
    try {
      engine::ObjectTemplate::Parse(json, "bad.template", engine_->factories(), engine_->layers());
      // Reached only when Parse accepts the bad profile. It records the failure without leaving
      // the loop, so the remaining cases still run.
      ADD_FAILURE() << "accepted " << c.code;
    } catch (const engine::TemplateError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("triggerlist"), std::string::npos) << e.what();
    }
  }
  // The component's own ease and the one in a profile are separate: 6 reads back as OutQuad on the
  // component and 3 as OutSine in the first profile. The empty second profile is valid and keeps
  // its defaults.
  auto parsed = engine::ObjectTemplate::Parse(
      R"({"name": "T", "components": [{"type": "ObjectTrigger", "ease": 6,
          "triggerlist": [{"m_TagName": "Tree", "m_Ease": 3}, {}]}]})",
      "good.template", engine_->factories(), engine_->layers());
  auto* trigger = parsed->Instantiate(*engine_).GetComponent<ObjectTrigger>();
  ASSERT_EQ(trigger->triggerlist.size(), 2u);
  EXPECT_EQ(trigger->triggerlist[0].m_Ease, tween::Ease::OutSine);
  EXPECT_EQ(trigger->triggerlist[1].m_MaxShakeStrength, 4);  // the defaults
  EXPECT_EQ(trigger->ease, tween::Ease::OutQuad);
}

TEST_F(TriggersLuaTest, ATriggerPointReportsEachChangeOfFacingOfLayer10Objects) {
  // The volume reaches from -1 to 1 on each axis, with its child Door at z = 1. A mover at z =
  // -0.5 is inside and has the door in front of it when it faces +z.
  engine::SceneObject& volume = Place(R"({"name": "Gate", "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "TriggerPoint"}],
      "children": [{"name": "Door", "position": [0, 0, 1]}]})",
                                      {0, 0, 0});
  engine::SceneObject& target = Place(R"({"name": "Target"})", {50, 0, 0});
  auto* point = volume.GetComponent<TriggerPoint>();
  // The callback receives this object and not the one that entered, which is why the notes say
  // "Target" when Mover walks in. Angles is applied to it too, giving the 90 degrees checked
  // below.
  point->TriggerSceneObject = engine::Handle<engine::SceneObject>(&target);
  point->Angles = {0, 90, 0};
  Exec(R"(
    function reported(obj, entering, tp) note(obj.name .. ':' .. tostring(entering)) end)");
  // The Lua function has to exist before this line, since its reference is looked up here.
  point->EnterCallBack = TriggerPoint::Callback(L().Globals().Get("reported").ref());
  engine::SceneObject& mover = Place(R"({"name": "Mover", "layer": 10, "components": [
      {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]})",
                                     {0, 0, -10});
  engine::SceneObject& stranger = Place(R"({"name": "Stranger", "layer": 9, "components": [
      {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]})",
                                        {0, 0, -20});
  Frames();
  MoveTo(stranger, {0, 0, -0.5f});
  EXPECT_EQ(notes(), "");  // not layer 10
  // Takes the stranger out again so that only the mover is in the volume during the remaining
  // steps.
  MoveTo(stranger, {0, 0, -20});
  MoveTo(mover, {0, 0, -0.5f});  // facing +z, the door ahead
  EXPECT_EQ(notes(), "Target:true");
  EXPECT_NEAR(target.transform().localEulerAngles().y, 90, 1e-3);
  MoveTo(mover, {0, 0, -10});
  MoveTo(mover, {0, 0, -0.5f});
  EXPECT_EQ(notes(), "Target:true");  // the same facing again: once
  MoveTo(mover, {0, 0, -10});
  // Turned while outside, so the next entry is the first with the door behind it: the mover now
  // faces -z while the door lies towards +z. That change is reported as false.
  mover.transform().set_eulerAngles({0, 180, 0});
  MoveTo(mover, {0, 0, -0.5f});
  EXPECT_EQ(notes(), "Target:true,Target:false");
  EXPECT_FALSE(point->IsEnter);
}

TEST_F(TriggersLuaTest, ABoxRangeCheckListsTheScriptBoundEntitiesInside) {
  // Spans -2 to 2 on each axis, so x = 0, 1 and -1 are inside and x = 20 is well outside.
  engine::SceneObject& box = Place(R"({"name": "Range", "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]}, {"type": "BoxRangeCheck"}]})",
                                   {0, 0, 0});
  AddScript("game.mover", "function OnInit() end");
  const int a = ShowAndSettle("Mover", "game.mover");
  const int b = ShowAndSettle("Mover", "game.mover");
  // Uses the same template as the other two but is shown without a script, so the missing logic is
  // what sets it apart.
  const int plain =
      Eval<int>("return ClientApp.Entity:ShowEmptyEntity('" + Asset("Mover") + "', 'Effect', nil)");
  Settle();
  MoveTo(Object(a), {0, 0, 0});
  MoveTo(Object(b), {1, 0, 0});
  MoveTo(Object(plain), {-1, 0, 0});  // no EntityLogic: ignored
  // Leaving has to take an entity off the list again. Of the three that were inside, a has left
  // and the unscripted one does not count, so b alone remains.
  MoveTo(Object(a), {20, 0, 0});
  EXPECT_EQ(box.GetComponent<BoxRangeCheck>()->GetEnterEntityList(), std::vector<int>{b});
}

}  // namespace
}  // namespace hearth
