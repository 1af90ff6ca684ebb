/*
 * Checks that a JSON description of an object tree is parsed into a reusable template and then
 * instantiated into a scene. A small Spinner component, registered with the engine's factory
 * before each test, records what it sees when it wakes, which lets the tests judge the order of
 * building and waking. Parsing checks names, types and fields against a factory and a layer table
 * and reports trouble as a TemplateError naming the file and the field. Instantiating looks types
 * up again in the engine's own factory, so it can fail too, and must then undo what it has built.
 */
#include "engine/object_template.h"

#include <gtest/gtest.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>

#include "engine/camera.h"
#include "engine/component_factory.h"
#include "engine_fixture.h"

namespace hearth::engine::test {
namespace {

using test::PrintTo;

// A small component with editor fields of several types; remembers what Awake saw.
class Spinner : public Behaviour {
 public:
  explicit Spinner(SceneObject& owner) : Behaviour(owner) {}
  float speed = 0;
  int turns = 0;
  std::string label;
  Vector3 axis{0};
  Color tint;
  std::vector<std::string> names;

  // Copies the fields as they stand at this moment. Tests compare the copies with the template's
  // values to show that fields are set and children attached before waking.
  void Awake() override {
    ++awake_calls;
    speed_at_awake = speed;
    label_at_awake = label;
    children_at_awake = transform().child_count();
  }
  void OnEnable() override { ++enable_calls; }

  // The counters tell how often each callback ran. The -1 values stand for "Awake has not run",
  // since a child count is never negative and speed starts at 0.
  int awake_calls = 0, enable_calls = 0, children_at_awake = -1;
  float speed_at_awake = -1;
  std::string label_at_awake;
};

void RegisterSpinner(ComponentFactory& factory) {
  // Field() binds a data member for both reading and writing. Setter() runs a function and gives
  // no way to read back; it wraps the label in angle brackets, so "<hi>" proves that the function
  // was used and not a plain assignment.
  factory.Register<Spinner>("Spinner")
      .Field("speed", &Spinner::speed)
      .Field("turns", &Spinner::turns)
      .Setter<std::string>("label", [](Spinner& s, std::string v) { s.label = "<" + v + ">"; })
      .Field("axis", &Spinner::axis)
      .Field("tint", &Spinner::tint)
      .Field("names", &Spinner::names);
}

// Covers the variations the tests rely on: a layer given by name and by number, a disabled
// component on an active object, and an inactive object with a child that is active itself.
constexpr const char* kHero = R"({
  "name": "Hero", "tag": "Player", "layer": "UI",
  "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
  "components": [{"type": "Spinner", "speed": 2.5, "turns": 3, "label": "hi",
                  "axis": [0, 1, 0], "tint": [1, 0, 0, 0.5], "names": ["a", "b"]}],
  "children": [
    {"name": "Weapon", "layer": 4, "components": [{"type": "Spinner", "enabled": false}]},
    {"name": "Hidden", "active": false, "components": [{"type": "Spinner"}],
     "children": [{"name": "Deep", "components": [{"type": "Spinner"}]}]}
  ]
})";

class ObjectTemplateTest : public EngineTest {
 protected:
  // Runs before the test body, so Spinner is known by the time anything is parsed.
  ObjectTemplateTest() { RegisterSpinner(engine().factories()); }
  std::shared_ptr<ObjectTemplate> Parse(std::string_view json) {
    // The fixed name is what error messages must start with. The factory and layers are the
    // engine's own, so a parsed template fits the engine it is instantiated in.
    return ObjectTemplate::Parse(json, "hero.json", engine().factories(), engine().layers());
  }
};

// Tools (the inspector) show a component through the factory: each data-member field reads
// back as the JSON it was set from; a field set through a function has no reader.
TEST_F(ObjectTemplateTest, FieldsReadBackAsJson) {
  // The template is a temporary that ends with this statement, while the objects made from it live
  // on in the engine.
  SceneObject& root = Parse(kHero)->Instantiate(engine());
  Spinner* spinner = root.GetComponent<Spinner>();
  const ComponentFactory::Type* type = engine().factories().FindOf(*spinner);
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->name, "Spinner");
  // The transform was not made through a registered type, so the lookup gives null, and callers
  // have to allow for that.
  EXPECT_EQ(engine().factories().FindOf(root.transform()), nullptr);
  rapidjson::Document doc;
  // Reads one field into a JSON value, whose memory comes from the document's allocator, and
  // writes it out as text. at() throws on an unknown field name, so a typing error fails the test.
  const auto read = [&](const char* field) {
    rapidjson::Value value = type->fields.at(field).read(*spinner, doc.GetAllocator());
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString());
  };
  EXPECT_EQ(read("speed"), "2.5");
  EXPECT_EQ(read("turns"), "3");
  EXPECT_EQ(read("axis"), "[0.0,1.0,0.0]");
  EXPECT_EQ(read("tint"), "[1.0,0.0,0.0,0.5]");
  EXPECT_EQ(read("names"), R"(["a","b"])");
  // A setter-only field is still listed, but its reader is empty and must be tested before it is
  // called.
  EXPECT_FALSE(type->fields.at("label").read);
  // JSON has no NaN: such a value reads as null.
  spinner->speed = std::nanf("");
  // RapidJSON's writer refuses NaN and infinity by default, so the reader has to put null in their
  // place. Only the affected element changes: y becomes null, x and z stay numbers.
  spinner->axis.y = INFINITY;
  EXPECT_EQ(read("speed"), "null");
  EXPECT_EQ(read("axis"), "[0.0,null,0.0]");
}

TEST_F(ObjectTemplateTest, InstantiatesTheTreeWithComponentsAndFields) {
  auto hero = Parse(kHero);
  EXPECT_EQ(hero->root_name(), "Hero");
  EXPECT_EQ(hero->source_name(), "hero.json");
  SceneObject& root = hero->Instantiate(engine());

  EXPECT_EQ(root.name(), "Hero");
  EXPECT_EQ(root.tag(), "Player");
  // The template says "UI"; the layer table turns that name into number 5.
  EXPECT_EQ(root.layer(), 5);
  EXPECT_EQ(root.transform().localPosition(), Vector3(1, 2, 3));
  EXPECT_NEAR(root.transform().localEulerAngles().y, 90, 1e-3);
  EXPECT_EQ(root.transform().localScale(), Vector3(2, 2, 2));
  // Only the hero itself is a root of the scene. Its children must not appear in the list.
  EXPECT_EQ(engine().active_scene().GetRootGameObjects(), (std::vector<SceneObject*>{&root}));

  Spinner* spinner = root.GetComponent<Spinner>();
  ASSERT_NE(spinner, nullptr);
  EXPECT_EQ(spinner->speed, 2.5f);
  EXPECT_EQ(spinner->turns, 3);
  EXPECT_EQ(spinner->label, "<hi>");
  EXPECT_EQ(spinner->axis, Vector3(0, 1, 0));
  EXPECT_EQ(spinner->tint, (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(spinner->names, (std::vector<std::string>{"a", "b"}));
  // Awake came once the whole tree existed with its fields set.
  EXPECT_EQ(spinner->awake_calls, 1);
  EXPECT_EQ(spinner->enable_calls, 1);
  EXPECT_EQ(spinner->speed_at_awake, 2.5f);
  EXPECT_EQ(spinner->label_at_awake, "<hi>");
  // Weapon and Hidden are the two direct children. An inactive child counts as well, while Deep
  // belongs to Hidden.
  EXPECT_EQ(spinner->children_at_awake, 2);

  Spinner* weapon = root.transform().Find("Weapon")->scene_object().GetComponent<Spinner>();
  EXPECT_EQ(weapon->scene_object().layer(), 4);
  EXPECT_FALSE(weapon->enabled());
  // Disabling the component holds back OnEnable but not Awake, because its object is active.
  EXPECT_EQ(weapon->awake_calls, 1);
  EXPECT_EQ(weapon->enable_calls, 0);

  SceneObject& hidden = root.transform().Find("Hidden")->scene_object();
  // Find() takes a path with slashes and also reaches objects below an inactive one.
  Spinner* deep = root.transform().Find("Hidden/Deep")->scene_object().GetComponent<Spinner>();
  EXPECT_FALSE(hidden.activeSelf());
  EXPECT_EQ(hidden.GetComponent<Spinner>()->awake_calls, 0);
  // Deep is active itself, but an inactive parent keeps it asleep.
  EXPECT_EQ(deep->awake_calls, 0);
  // Wakes the whole branch at once, with no frame in between.
  hidden.SetActive(true);
  EXPECT_EQ(hidden.GetComponent<Spinner>()->awake_calls, 1);
  EXPECT_EQ(deep->awake_calls, 1);
}

TEST_F(ObjectTemplateTest, OneTemplateMakesIndependentCopiesAfterItsTextIsGone) {
  std::shared_ptr<ObjectTemplate> hero;
  {
    // A copy on purpose: the literal lives for the whole program, so only a string that dies at
    // the closing brace can show that the template keeps nothing pointing into its text.
    std::string text = kHero;
    hero = Parse(text);
  }
  SceneObject& parent = engine().CreateObject("parent");
  SceneObject& first = hero->Instantiate(engine(), &parent.transform());
  SceneObject& second = hero->Instantiate(engine(), &parent.transform());
  EXPECT_NE(&first, &second);
  EXPECT_EQ(first.transform().parent(), &parent.transform());
  EXPECT_EQ(parent.transform().child_count(), 2);
  // Changing one copy must leave the other at the template's 2.5, so instances can't share
  // component state.
  first.GetComponent<Spinner>()->speed = 9;
  EXPECT_EQ(second.GetComponent<Spinner>()->speed, 2.5f);
  EXPECT_EQ(second.GetComponent<Spinner>()->label, "<hi>");
}

TEST_F(ObjectTemplateTest, InstantiatingUnderAnInactiveParentWakesNothing) {
  SceneObject& parent = engine().CreateObject("parent");
  // The parent has to be inactive before the hero is made; otherwise the hero would wake during
  // instantiation.
  parent.SetActive(false);
  SceneObject& hero = Parse(kHero)->Instantiate(engine(), &parent.transform());
  EXPECT_EQ(hero.GetComponent<Spinner>()->awake_calls, 0);
  parent.SetActive(true);
  // Waking was only put off: it happens exactly once when the parent becomes active.
  EXPECT_EQ(hero.GetComponent<Spinner>()->awake_calls, 1);
}

TEST_F(ObjectTemplateTest, EngineCameraTypeIsAvailableToTemplates) {
  SceneObject& object = Parse(R"({"name": "Main Camera", "tag": "MainCamera", "components": [
      {"type": "Camera", "orthographic": true, "orthographicSize": 3, "depth": -1,
       "backgroundColor": [0, 0, 0, 1]}]})")
                            ->Instantiate(engine());
  // The fixture registers only Spinner, so Camera must be known to the engine's factory already.
  // Being found as the main camera also shows that the tag was applied.
  Camera* camera = Camera::main(engine());
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(&camera->scene_object(), &object);
  EXPECT_TRUE(camera->orthographic);
  EXPECT_EQ(camera->orthographicSize, 3);
  EXPECT_EQ(camera->depth, -1);
  EXPECT_EQ(camera->backgroundColor, (Color{0, 0, 0, 1}));
}

struct BadTemplateCase {
  const char* name;
  const char* json;
  const char* expected;  // the message after "hero.json: "
};

// Joins the fixture, for its engine and Parse(), with the value parameter that supplies one bad
// input per test.
class BadTemplateTest : public ObjectTemplateTest,
                        public ::testing::WithParamInterface<BadTemplateCase> {};

TEST_P(BadTemplateTest, IsRejectedNamingFileAndFieldAndCreatesNothing) {
  // Counted before parsing, so objects that the fixture itself made don't disturb the comparison.
  const std::size_t objects_before = engine().objects()->live_count();
  try {
    Parse(GetParam().json);
    FAIL() << "accepted";
  } catch (const TemplateError& e) {
    const std::string message = e.what();
    // Searching backward from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(message.rfind("hero.json: ", 0), 0u) << message;
    EXPECT_NE(message.find(GetParam().expected), std::string::npos) << message;
  }
  // Parsing alone must not touch the scene, whether it succeeds halfway or fails at once.
  EXPECT_EQ(engine().objects()->live_count(), objects_before);
  EXPECT_EQ(engine().active_scene().rootCount(), 0);
}

// Each expected text gives the path to the fault, with indices counted from zero: when the first
// child is named and the second has only a tag, the error is at children[1].name. The last
// argument turns the case name into the test's name, so names have to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadTemplateTest,
    ::testing::Values(
        BadTemplateCase{"NotJson", R"({"name": "a",)", "not valid JSON"},
        BadTemplateCase{"Empty", "", "not valid JSON"},
        BadTemplateCase{"RootNotAnObject", "[1]", "expected an object"},
        BadTemplateCase{"MissingName", "{}", "name: missing object name"},
        BadTemplateCase{"MissingChildName",
                        R"({"name": "a", "children": [{"name": "b"}, {"tag": "t"}]})",
                        "children[1].name: missing object name"},
        BadTemplateCase{"NameNotAString", R"({"name": 5})", "name: expected a string"},
        BadTemplateCase{"ActiveNotABoolean", R"({"name": "a", "active": "yes"})",
                        "active: expected a boolean"},
        BadTemplateCase{"ShortPosition", R"({"name": "a", "position": [1, 2]})",
                        "position: expected an array of 3 numbers"},
        BadTemplateCase{"RotationWithText", R"({"name": "a", "rotation": [1, "2", 3]})",
                        "rotation: expected an array of 3 numbers"},
        BadTemplateCase{"ChildrenNotAnArray", R"({"name": "a", "children": {}})",
                        "children: expected an array"},
        BadTemplateCase{"ChildNotAnObject", R"({"name": "a", "children": [3]})",
                        "children[0]: expected an object"},
        BadTemplateCase{"UnknownKey", R"({"name": "a", "colour": 1})", "colour: unknown key"},
        BadTemplateCase{"UnknownLayer",
                        R"({"name": "a", "children": [{"name": "b", "layer": "Nope"}]})",
                        "children[0].layer: unknown layer 'Nope'"},
        BadTemplateCase{"LayerOutOfRange", R"({"name": "a", "layer": 32})",
                        "layer: layer out of range"},
        BadTemplateCase{"LayerOfWrongType", R"({"name": "a", "layer": true})", "layer: expected"},
        BadTemplateCase{"ComponentsNotAnArray",
                        R"({"name": "a", "components": {"type": "Spinner"}})",
                        "components: expected an array"},
        BadTemplateCase{"ComponentNotAnObject", R"({"name": "a", "components": ["Spinner"]})",
                        "components[0]: expected an object"},
        BadTemplateCase{"ComponentWithoutType", R"({"name": "a", "components": [{"speed": 1}]})",
                        "components[0].type: expected the component type name"},
        BadTemplateCase{"UnknownComponentType",
                        R"({"name": "a", "components": [{"type": "Spinner"}, {"type": "Nope"}]})",
                        "components[1].type: unknown component type 'Nope'"},
        BadTemplateCase{"UnknownField",
                        R"({"name": "a", "components": [{"type": "Spinner", "sped": 1}]})",
                        "components[0].sped: unknown field of Spinner"},
        BadTemplateCase{"FieldOfWrongType",
                        R"({"name": "a", "children": [{"name": "b", "components": [
                             {"type": "Spinner"}, {"type": "Spinner", "speed": "fast"}]}]})",
                        "children[0].components[1].speed: expected a number"},
        BadTemplateCase{"FractionForAnInteger",
                        R"({"name": "a", "components": [{"type": "Spinner", "turns": 1.5}]})",
                        "components[0].turns: expected a 32-bit integer"},
        BadTemplateCase{"SetterOfWrongType",
                        R"({"name": "a", "components": [{"type": "Spinner", "label": 1}]})",
                        "components[0].label: expected a string"},
        BadTemplateCase{"ListWithAWrongItem",
                        R"({"name": "a", "components": [{"type": "Spinner", "names": ["x", 2]}]})",
                        "components[0].names: expected a string"},
        BadTemplateCase{"EnabledNotABoolean",
                        R"({"name": "a", "components": [{"type": "Spinner", "enabled": 1}]})",
                        "components[0].enabled: expected a boolean"},
        BadTemplateCase{"DeepError",
                        R"({"name": "a", "children": [{"name": "b", "children": [
                             {"name": "c"}, {"name": "d", "scale": [1, 1]}]}]})",
                        "children[0].children[1].scale: expected an array of 3 numbers"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectTemplateTest, DeeplyNestedInputIsRejectedWithoutExhaustingTheStack) {
  // Far beyond any real tree. Code that recursed once per level without a limit would overflow the
  // stack and end the whole test run, not just fail this test.
  const int depth = 200000;
  const std::string arrays = std::string(depth, '[') + std::string(depth, ']');
  EXPECT_THROW(Parse(arrays), TemplateError);

  // Wraps a leaf in the given number of objects, so nested(2) is n, n, leaf. Each level adds an
  // object and an array: 60 levels with the leaf make 121 nested JSON containers, which must still
  // be accepted.
  auto nested = [](int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += R"({"name": "n", "children": [)";
    text += R"({"name": "leaf"})";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text;
  };
  try {
    Parse(nested(depth));
    FAIL() << "accepted";
  } catch (const TemplateError& e) {
    // Valid JSON of the right shape, so depth is the only ground for refusing it and the message
    // must say so.
    EXPECT_NE(std::string(e.what()).find("nested deeper"), std::string::npos);
  }
  // A deep but reasonable tree is fine.
  SceneObject& root = Parse(nested(60))->Instantiate(engine());
  std::string path = "n";
  // The first of the 60 levels is the root, which the path leaves out. That leaves 59 names: the
  // one already there and 58 added here.
  for (int i = 0; i < 58; ++i) path += "/n";
  EXPECT_NE(root.transform().Find(path + "/leaf"), nullptr);
}

TEST_F(ObjectTemplateTest, FailureWhileInstantiatingLeavesNothingBehind) {
  // Checked against a factory that knows a type the engine's own factory lacks.
  ComponentFactory wider;
  RegisterSpinner(wider);
  // The same class under a second name. The template passes its checks against this factory, but
  // the engine's factory knows no Ghost, so the failure comes only while instantiating.
  wider.Register<Spinner>("Ghost");
  auto tree = ObjectTemplate::Parse(
      R"({"name": "a", "components": [{"type": "Spinner"}],
          "children": [{"name": "b", "components": [{"type": "Ghost"}]}]})",
      "ghost.json", wider, engine().layers());
  // Taken after parsing, so the comparison below covers instantiation alone.
  const std::size_t objects_before = engine().objects()->live_count();
  try {
    tree->Instantiate(engine());
    FAIL() << "instantiated";
  } catch (const TemplateError& e) {
    // The template must remember the name of its source, because the error arises long after its
    // text was read.
    EXPECT_NE(std::string(e.what()).find("ghost.json"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("Ghost"), std::string::npos) << e.what();
  }
  EXPECT_EQ(engine().objects()->live_count(), objects_before);
  EXPECT_EQ(engine().active_scene().rootCount(), 0);
  // Waking is held back while a tree is built. If the failure left it that way, objects made later
  // would not wake.
  EXPECT_FALSE(engine().waking_suspended());
  // A further frame must run without coming across anything left of the abandoned tree.
  engine().RunFrame();
}

}  // namespace
}  // namespace hearth::engine::test
