/*
 * Checks how scene objects and components appear in Lua: identity, properties, lookup by class
 * name, messages and use after destruction. The fixture builds one object, hero, with a camera and
 * a message receiver, and the tests reach it both from scripts and through the C++ references.
 * Several tables change hero as they go, so their cases depend on the order in which they stand.
 */
#include "engine/camera.h"
#include "engine/component.h"
#include "framework/core/setting_component.h"
#include "platform_fixture.h"

namespace hearth::lua::platform::testing {
namespace {

// A behaviour of a class the scripts never saw registered: it reaches Lua as a Behaviour.
class Receiver : public engine::Behaviour {
 public:
  // The handler captures this, so it is usable only as long as this component lives at the same
  // address.
  explicit Receiver(engine::SceneObject& owner) : Behaviour(owner) {
    RegisterMessage("OnPing",
                    [this](const std::string& argument) { received.push_back(argument); });
  }
  std::vector<std::string> received;
};

// The order in which components are added is part of the setup: the transform comes first, then
// the camera, then the receiver, and the lookup cases index into that order.
class LuaPlatformSceneObjectTest : public PlatformTest {
 protected:
  LuaPlatformSceneObjectTest() : hero_(engine().CreateObject("Hero")) {
    hero_.AddComponent<engine::Camera>();
    receiver_ = &hero_.AddComponent<Receiver>();
    SetGlobal("hero", &hero_);
  }
  // Borrowed from the engine. After Destroy(hero_, true) neither member may be used, and the test
  // that does this continues purely in Lua.
  engine::SceneObject& hero_;
  Receiver* receiver_;
};

TEST_F(LuaPlatformSceneObjectTest, TheSameObjectIsTheSameLuaValue) {
  SetGlobal("again", &hero_);
  // rawequal bypasses any equality defined by the binding, so these cases demand one Lua value per
  // object, whichever way a script gets hold of it. That is what lets scripts use objects as table
  // keys.
  static constexpr Case kCases[] = {
      {"pushed twice", "return rawequal(hero, again)", "true"},
      {"through its transform", "return rawequal(hero.transform.sceneObject, hero)", "true"},
      {"found by name", "return rawequal(SceneObject.Find('Hero'), hero)", "true"},
      {"a component's object", "return rawequal(hero:GetComponent('Camera').sceneObject, hero)",
       "true"},
      {"==", "return hero == again", "true"},
      {"another object", "return hero == SceneObject('Other')", "false"},
      {"made in Lua, found again",
       "local o = SceneObject('Made') return rawequal(o, "
       "SceneObject.Find('Made'))",
       "true"},
  };
  ExpectCases(kCases);
}

TEST_F(LuaPlatformSceneObjectTest, PropertiesAndActivity) {
  // Cases build on each other: the camera's name is set back to Hero after the rename to Knight,
  // and SetActive(false) leaves hero inactive for the parent case. There the child is still active
  // itself but not in the hierarchy, because its parent is off.
  static constexpr Case kCases[] = {
      {"name", "return hero.name", "Hero"},
      {"rename shares the name", "hero.name = 'Knight' return hero:GetComponent('Camera').name",
       "Knight"},
      {"renamed from a component", "hero:GetComponent('Camera').name = 'Hero' return hero.name",
       "Hero"},
      {"default tag", "return hero.tag", "Untagged"},
      {"CompareTag", "hero.tag = 'Player' return hero:CompareTag('Player')", "true"},
      {"layer", "hero.layer = LayerMask.NameToLayer('UI') return hero.layer", "5"},
      {"SetActive", "hero:SetActive(false) return hero.activeSelf", "false"},
      {"inactive parent",
       "local child = SceneObject('Child') child.transform.parent = "
       "hero.transform return child.activeSelf and not child.activeInHierarchy",
       "true"},
      {"instance ids differ", "return hero:GetInstanceID() ~= SceneObject('x'):GetInstanceID()",
       "true"},
      {"default name", "return SceneObject().name", "New SceneObject"},
  };
  ExpectCases(kCases);
}

TEST_F(LuaPlatformSceneObjectTest, ComponentsByTypeNameArriveAsTheirClass) {
  // A lookup may name a base class, yet the value comes back as the closest class Lua knows:
  // Component number 2 is the camera and has orthographicSize. The count of 3 and the nil for
  // SettingComponent hold only until a later case adds that component. GetComponentInChildren
  // looks at the object itself first, so hero's camera wins over Kid's.
  static constexpr Case kCases[] = {
      {"exact class", "return hero:GetComponent('Camera').fieldOfView", "60.0"},
      {"by a base class", "return hero:GetComponent('Behaviour').enabled", "true"},
      {"the closest class", "return hero:GetComponents('Component')[2].orthographicSize", "5.0"},
      {"the transform", "return rawequal(hero:GetComponent('Transform'), hero.transform)", "true"},
      {"unregistered class as its base",
       "local r = hero:GetComponents('Behaviour')[2] return r.isActiveAndEnabled", "true"},
      {"all of a class", "return #hero:GetComponents('Component')", "3"},
      {"missing", "return hero:GetComponent('SettingComponent')", "nil"},
      {"unknown name", "return hero:GetComponent('NoSuchThing')", "nil"},
      {"from a component", "return hero.transform:GetComponent('Camera').depth", "0.0"},
      {"added by factory name",
       "local s = hero:AddComponent('SettingComponent') s:SetInt('a', 1) "
       "return rawequal(s, hero:GetComponent('SettingComponent'))",
       "true"},
      {"framework class by name",
       "local o = SceneObject('f') o:AddComponent('EventComponent') "
       "return o:GetComponent('FrameworkComponent'):Count(1)",
       "0"},
      {"in children",
       "local c = SceneObject('Kid') c.transform:SetParent(hero.transform) "
       "c:AddComponent('Camera') return rawequal(hero:GetComponentInChildren("
       "'Camera'), hero:GetComponent('Camera'))",
       "true"},
  };
  ExpectCases(kCases);
}

TEST_F(LuaPlatformSceneObjectTest, UnknownComponentTypeIsNilAndAWarning) {
  EXPECT_EQ(Eval("return hero:AddComponent('Nope')"), "nil");
  // Exactly one warning is expected; the unknown name does not raise, so a script has to check the
  // result for nil.
  EXPECT_EQ(Logged(engine::LogType::Warning, "AddComponent: no component type named Nope"), 1);
}

TEST_F(LuaPlatformSceneObjectTest, SendMessageReachesReceivers) {
  EXPECT_EQ(Eval("return hero:SendMessage('OnPing', 'hello')"), "true");
  EXPECT_EQ(Eval("return hero:SendMessage('OnPing')"), "true");
  EXPECT_EQ(Eval("return hero:SendMessage('OnNothing', 'x')"), "false");
  // A message sent without an argument reaches the handler as an empty string. OnNothing has no
  // handler, returns false and leaves no entry.
  EXPECT_EQ(receiver_->received, (std::vector<std::string>{"hello", ""}));
}

TEST_F(LuaPlatformSceneObjectTest, DestroyedObjectsAreNullAndFailClearly) {
  // The component and the transform are fetched beforehand, since a destroyed object can no longer
  // hand them out.
  Exec("camera = hero:GetComponent('Camera') t = hero.transform");
  engine().Destroy(hero_, true);
  // IsNull and conversion to text keep working on a destroyed object, which gives scripts a way to
  // test a value before they use it.
  static constexpr Case kCases[] = {
      {"object", "return hero:IsNull()", "true"},
      {"its component", "return camera:IsNull()", "true"},
      {"its transform", "return t:IsNull()", "true"},
      {"text", "return hero", "SceneObject (destroyed)"},
      {"no longer found", "return SceneObject.Find('Hero')", "nil"},
  };
  ExpectCases(kCases);
  // Other access raises, and the message names the class of the destroyed value. The last case
  // shows that the check covers arguments as well: the receiver is alive and only the parent
  // passed to it is gone.
  static constexpr Case kErrors[] = {
      {"property", "return hero.name", "attempt to use a destroyed SceneObject"},
      {"method", "hero:SetActive(true)", "attempt to use a destroyed SceneObject"},
      {"component", "return camera.fieldOfView", "attempt to use a destroyed Camera"},
      {"as an argument", "SceneObject('x').transform:SetParent(t)",
       "attempt to use a destroyed Transform"},
  };
  ExpectErrors(kErrors);
}

TEST_F(LuaPlatformSceneObjectTest, ADestroyedComponentLeavesItsObjectUsable) {
  Exec("camera = hero:GetComponent('Camera')");
  // Destroying one component must not spread to its owner: the old camera value turns null, hero
  // stays usable, and a fresh lookup finds nothing.
  engine().Destroy(*hero_.GetComponent<engine::Camera>(), true);
  EXPECT_EQ(Eval("return camera:IsNull()"), "true");
  EXPECT_EQ(Eval("return hero:IsNull()"), "false");
  EXPECT_EQ(Eval("return hero:GetComponent('Camera')"), "nil");
}

}  // namespace
}  // namespace hearth::lua::platform::testing
