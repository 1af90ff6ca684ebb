/*
 * Tests how C++ types are exposed to Lua: values, shared records, inheritance, statics,
 * enumerations, extensions and engine objects. The fixture registers small types before each test,
 * and the tests run script snippets and compare results or exact error texts. Three kinds of
 * lifetime run through them: value types are copied, shared objects live while C++ or Lua holds
 * them, and engine objects may be destroyed under a script and then read as null. Some tests
 * register further members after a class was first used, because member tables are built lazily.
 */
#include "lua/class.h"

#include <gmock/gmock.h>

#include "engine/types.h"
#include "lua_test.h"

namespace hearth::lua {
namespace {

using ::testing::HasSubstr;

// ---- the classes the scripts see in these tests ------------------------------------------

struct Point {
  double x = 0;
  double y = 0;
  Point() = default;
  Point(double x, double y) : x(x), y(y) {}
  double Length() const { return std::sqrt(x * x + y * y); }
  bool operator==(const Point&) const = default;
};

Point operator+(const Point& a, const Point& b) {
  return {a.x + b.x, a.y + b.y};
}

// A record shared between C++ and Lua.
struct Record {
  std::string fn;
  Value userData;
  // Optional counter owned by the test; the destructor adds one to it, which shows that a record
  // is destroyed once and not twice.
  int* destroyed = nullptr;
  ~Record() {
    if (destroyed != nullptr) ++*destroyed;
  }
};

class Calculator {
 public:
  // The three overloads differ in their effect: this one changes the running total, the two-number
  // form just adds, and the string form adds a prefix, so a result tells which was chosen.
  int Add(int a) { return total_ += a; }
  double Add(double a, double b) { return a + b; }
  std::string Add(const std::string& text) { return "text:" + text; }
  int Total() const { return total_; }
  void SetTotal(int total) { total_ = total; }
  Point Origin() const { return origin_; }
  Point origin_;
  int limit = 10;

  static std::string Label() { return label_; }
  static void SetLabel(std::string label) { label_ = std::move(label); }
  static int Twice(int n) { return 2 * n; }
  // Static, so a value set by one test is still there in the next; the test that reads it sets it
  // first.
  static inline std::string label_;
  static inline int counter = 0;

 private:
  int total_ = 0;
};

class Animal {
 public:
  virtual ~Animal() = default;
  virtual std::string Sound() const { return "..."; }
  // Calls the virtual Sound through the base, so "rex says woof" proves that the real Dog was
  // reached.
  std::string Describe() const { return name + " says " + Sound(); }
  std::string name = "animal";
};

class Dog : public Animal {
 public:
  std::string Sound() const override { return "woof"; }
  int Fetch() { return ++fetched; }
  int fetched = 0;
};

struct Tagged {
  std::string tag = "good boy";
};

// With two bases that both hold data, at least one of them cannot start at the object's own
// address, so access to tag needs a proper pointer conversion.
class TaggedDog : public Dog, public Tagged {};

std::string Speak(const Animal& animal) {
  return animal.Sound();
}
// Returns a Dog under the static type Animal, to check that Lua gets the dynamic type.
std::shared_ptr<Animal> MakeDog() {
  return std::make_shared<Dog>();
}

enum class Group { kDefault = 0, kPopup = 5 };

struct Manager {
  std::vector<std::string> opened;
};

struct ManagerExtension {
  // An omitted group is recorded as kDefault, so OpenUI(UI, 'Bag') stores "Bag/0". The result is
  // the number of windows opened so far.
  static int OpenUI(Manager& manager, const std::string& name, std::optional<Group> group) {
    manager.opened.push_back(name + "/" +
                             std::to_string(static_cast<int>(group.value_or(Group::kDefault))));
    return static_cast<int>(manager.opened.size());
  }
};

// An engine object with its own table, as the engine would own it.
class Probe : public engine::Object {
 public:
  Probe(std::shared_ptr<engine::ObjectTable> table, std::string name)
      : Object(std::move(table), std::move(name)) {}
  int Hit() { return ++hits; }
  int hits = 0;
};

class DerivedProbe : public Probe {
 public:
  using Probe::Probe;
  // Exists just on the derived type, so a call that works proves that Lua found DerivedProbe
  // behind a Probe pointer.
  std::string Kind() const { return "derived"; }
};

class LuaClassTest : public LuaTest {
 protected:
  void SetUp() override {
    ValueClass<Point>(state, "Vector2", "A 2D point")
        .Constructor<>()
        .Constructor<double, double>()
        .Field("x", &Point::x)
        .Field("y", &Point::y)
        .Method("Length", &Point::Length)
        .Meta("__add", [](const Point& a, const Point& b) { return a + b; });
    Class<Record>(state, "Record")
        .Constructor<>()
        .Field("fn", &Record::fn)
        .Field("userData", &Record::userData);
    // Repeating Method with the same name adds overloads; Resolve picks the member pointer by its
    // signature, since &Calculator::Add alone would be ambiguous. Origin is given no setter and is
    // therefore read-only.
    Class<Calculator>(state, "Calculator", "Adds things")
        .Constructor<>()
        .Method("Add", Resolve<int(int)>(&Calculator::Add), "adds to the total")
        .Method("Add", Resolve<double(double, double)>(&Calculator::Add))
        .Method("Add", Resolve<std::string(const std::string&)>(&Calculator::Add))
        .Property("Total", &Calculator::Total, &Calculator::SetTotal)
        .Property("Origin", &Calculator::Origin)
        .Field("limit", &Calculator::limit)
        .Static("Twice", &Calculator::Twice)
        .StaticProperty("Label", &Calculator::Label, &Calculator::SetLabel)
        .StaticField("counter", &Calculator::counter);
    // Speak and MakeDog are free functions registered as statics, and they are registered on
    // Animal alone, so calls through Dog have to find them in the base.
    Class<Animal>(state, "Animal")
        .Method("Sound", &Animal::Sound)
        .Method("Describe", &Animal::Describe)
        .Field("name", &Animal::name)
        .Static("Speak", &Speak)
        .Static("MakeDog", &MakeDog);
    Class<Dog>(state, "Dog").Base<Animal>().Constructor<>().Method("Fetch", &Dog::Fetch);
    Enum<Group>(state, "UIGroup", {{"Default", Group::kDefault}, {"Popup", Group::kPopup}});
    // No constructor here, so calling Manager() is an error until one is registered.
    Class<Manager>(state, "Manager");
    Class<ManagerExtension>(state, "ManagerExtension")
        .Extension<Manager>("OpenUI", &ManagerExtension::OpenUI, "opens a window");
    Class<Probe>(state, "Probe").Method("Hit", &Probe::Hit).Field("hits", &Probe::hits);
    Class<DerivedProbe>(state, "DerivedProbe").Base<Probe>().Method("Kind", &DerivedProbe::Kind);
  }

  // Filled by the Keep function that a test gives to Lua. As a member of the derived fixture it is
  // destroyed before the members of the base.
  std::shared_ptr<Record> kept;
};

TEST_F(LuaClassTest, ValueTypesConstructCopyAndCompare) {
  EXPECT_EQ(Eval<double>("local p = Vector2(3, 4) return p:Length()"), 5.0);
  EXPECT_EQ(Eval<double>("local p = Vector2.New() p.x = 6 return p.x + p.y"), 6.0);
  // Two separate values compare equal by content although the fixture registers no __eq, so
  // ValueClass supplies it.
  EXPECT_TRUE(Eval<bool>("return Vector2(1, 2) == Vector2(1, 2)"));
  EXPECT_FALSE(Eval<bool>("return Vector2(1, 2) == Vector2(2, 1)"));
  EXPECT_EQ(Eval<Point>("return Vector2(1, 2) + Vector2(10, 20)"), Point(11, 22));
  // A value read from a property is a copy: changing it leaves the object alone.
  EXPECT_EQ(Eval<double>("local c = Calculator() local o = c.Origin o.x = 9 return c.Origin.x"), 0);
  state.SetGlobal("p", Point(1, 1));
  EXPECT_EQ(Eval<std::string>("return tostring(p):sub(1, 8)"), "Vector2:");
}

TEST_F(LuaClassTest, GlmVectorsRegisterAsValueTypes) {
  using engine::Vector3;
  ValueClass<Vector3>(state, "Vector3")
      .Constructor<float, float, float>()
      .Field("x", &Vector3::x)
      .Field("y", &Vector3::y)
      .Field("z", &Vector3::z)
      .Meta("__mul", [](const Vector3& v, float k) { return v * k; });
  state.SetFunction("Up", [] { return Vector3(0, 1, 0); });
  EXPECT_EQ(Eval<Vector3>("local v = Vector3(1, 2, 3) * 2 v.z = 0.5 return v"),
            Vector3(2, 4, 0.5f));
  EXPECT_TRUE(Eval<bool>("return Up() == Vector3(0, 1, 0)"));
}

TEST_F(LuaClassTest, OverloadsAreChosenByCountAndTypes) {
  EXPECT_EQ(Eval<int>("local c = Calculator() c:Add(2) return c:Add(3)"), 5);
  EXPECT_EQ(Eval<double>("return Calculator():Add(1.5, 2)"), 3.5);
  EXPECT_EQ(Eval<std::string>("return Calculator():Add('x')"), "text:x");
  EXPECT_EQ(ErrorOf("Calculator():Add({})"),
            "test:1: no overload of 'Add' takes (Calculator, table)");
  // Numbers convert to strings, as everywhere in Lua; integers only from integral values.
  EXPECT_EQ(Eval<std::string>("return Calculator():Add(1.5)"), "text:1.5");
  // 2.0 is integral, so Add(int) takes it. The 1.5 above is not, and Add(double, double) wants two
  // arguments, which left that call to the string overload.
  EXPECT_EQ(Eval<int>("return Calculator():Add(2.0)"), 2);
}

TEST_F(LuaClassTest, PropertiesAndFields) {
  EXPECT_EQ(Eval<int>("local c = Calculator() c.Total = 4 c:Add(1) return c.Total"), 5);
  EXPECT_EQ(Eval<int>("local c = Calculator() c.limit = c.limit + 1 return c.limit"), 11);
  EXPECT_EQ(ErrorOf("Calculator().Origin = Vector2()"),
            "test:1: cannot set read-only property 'Origin' of Calculator");
  EXPECT_EQ(ErrorOf("Calculator().Nothing = 1"),
            "test:1: cannot set unknown member 'Nothing' of Calculator");
  EXPECT_EQ(ErrorOf("Calculator().Total = 'many'"),
            "test:1: bad value for 'Total' of Calculator (number expected, got string)");
  // Reading an unknown member gives nil, as with a plain table, whereas writing one is an error.
  EXPECT_TRUE(Eval<bool>("return Calculator().Missing == nil"));
}

TEST_F(LuaClassTest, StaticsUseTheClassTable) {
  EXPECT_EQ(Eval<int>("return Calculator.Twice(21)"), 42);
  Exec("Calculator.Label = 'set from Lua'");
  EXPECT_EQ(Calculator::label_, "set from Lua");
  Calculator::SetLabel("set from C++");
  EXPECT_EQ(Eval<std::string>("return Calculator.Label"), "set from C++");
  Exec("Calculator.counter = Calculator.counter + 3");
  EXPECT_EQ(Calculator::counter, 3);
  // Instance methods are reachable through the class too.
  EXPECT_EQ(Eval<int>("local c = Calculator() return Calculator.Add(c, 7)"), 7);
  EXPECT_EQ(ErrorOf("Calculator.Twice('x')"),
            "test:1: bad argument #1 to 'Twice' (number expected, got string)");
  EXPECT_EQ(ErrorOf("Manager()"), "test:1: Manager has no constructor");
}

TEST_F(LuaClassTest, ArgumentErrorsUseLuasStandardForm) {
  // With several overloads the error lists the argument types found, the object included, because
  // no single parameter can be blamed. Length has one signature, so its messages further down can
  // name the argument.
  EXPECT_EQ(ErrorOf("Calculator():Add()"), "test:1: no overload of 'Add' takes (Calculator)");
  EXPECT_EQ(ErrorOf("local c = Calculator() c.Add(nil, 1)"),
            "test:1: no overload of 'Add' takes (nil, number)");
  EXPECT_EQ(ErrorOf("local v = Vector2() v.Length(Calculator())"),
            "test:1: bad argument #1 to 'Length' (Vector2 expected, got Calculator)");
  EXPECT_EQ(ErrorOf("local v = Vector2() v:Length(); v.Length()"),
            "test:1: bad argument #1 to 'Length' (Vector2 expected, got no value)");
  EXPECT_EQ(ErrorOf("Vector2('a', 1)"),
            "test:1: bad argument #1 to 'Vector2' (number expected, got string)");
}

TEST_F(LuaClassTest, BasesAndDynamicTypes) {
  EXPECT_EQ(Eval<std::string>("local d = Dog() d.name = 'rex' return d:Describe()"),
            "rex says woof");
  EXPECT_EQ(Eval<std::string>("return Animal.Speak(Dog())"), "woof");
  // An Animal pointer to a Dog arrives as a Dog.
  EXPECT_EQ(Eval<int>("local d = Animal.MakeDog() d:Fetch() return d:Fetch()"), 2);
  // Statics of a base are reachable through the derived class.
  EXPECT_EQ(Eval<std::string>("return Dog.Speak(Dog())"), "woof");
  EXPECT_EQ(ErrorOf("Animal.Speak(Calculator())"),
            "test:1: bad argument #1 to 'Speak' (Animal expected, got Calculator)");
}

// A class's member tables are built on its first use; every way in must see the whole class.
TEST_F(LuaClassTest, ClassesBuiltOnFirstUseLookComplete) {
  // pairs before anything else touched the class lists the statics and the constructor.
  EXPECT_EQ(Eval<std::string>(R"(
    local names = {}
    for name in pairs(Calculator) do names[#names + 1] = name end
    table.sort(names)
    return table.concat(names, ","))"),
            "New,Twice");
  // The derived class first: its base's methods and statics are there through it...
  EXPECT_EQ(Eval<std::string>("local d = Dog() d.name = 'rex' return d:Describe()"),
            "rex says woof");
  // ...and the base's own table is complete after it.
  EXPECT_EQ(Eval<std::string>("return Animal.Speak(Animal.MakeDog())"), "woof");
  // An object pushed from C++ before its class table was touched.
  auto probe = std::make_shared<Dog>();
  // Pushed through a shared_ptr to Animal, yet Fetch on the next line needs the Dog behind it.
  state.SetGlobal("pet", std::static_pointer_cast<Animal>(probe));
  EXPECT_EQ(Eval<int>("return pet:Fetch()"), 1);
  // Members registered after the first use go straight in.
  Class<Dog>(state, "Dog").Method("Bark", [](Dog&) { return std::string("woof!"); });
  // Calling Class again with the same type and name extends the registration instead of replacing
  // it. Fetched reads 1 because of the Fetch call above.
  Class<Dog>(state, "Dog").Property("Fetched", [](Dog& dog) { return dog.fetched; });
  EXPECT_EQ(Eval<std::string>("return pet:Bark() .. pet.Fetched"), "woof!1");
  // A class with a second base is built when it gets it, with what the second base has then.
  Class<Tagged>(state, "Tagged").Field("tag", &Tagged::tag);
  // TaggedDog needs the members of both bases: tag from Tagged, and Describe through Dog from
  // Animal. Its name was never set, hence "animal".
  Class<TaggedDog>(state, "TaggedDog").Base<Dog>().Base<Tagged>().Constructor<>();
  EXPECT_EQ(Eval<std::string>("local t = TaggedDog() return t.tag .. ' ' .. t:Describe()"),
            "good boy animal says woof");
  // A class's own __index metamethod stays its objects' __index.
  Class<Manager>(state, "Manager").Constructor<>().Meta("__index", [](Manager&, std::string key) {
    return "got " + key;
  });
  EXPECT_EQ(Eval<std::string>("return Manager().anything"), "got anything");
  // A strict module's metatable on _G leaves the classes reachable.
  Exec(R"(setmetatable(_G, {
    __index = function(_, name) error('undeclared ' .. tostring(name), 2) end,
    __newindex = function(_, name) error('assignment to ' .. tostring(name), 2) end}))");
  // 8 + 5 = 13. A lookup that reaches the new __index raises an error, so both names must be found
  // in _G itself.
  EXPECT_EQ(Eval<int>("return Calculator.Twice(4) + UIGroup.Popup"), 13);
  EXPECT_THAT(ErrorOf("return Nothing"), HasSubstr("undeclared Nothing"));
}

TEST_F(LuaClassTest, EnumerationsAreTables) {
  EXPECT_EQ(Eval<int>("return UIGroup.Popup"), 5);
  EXPECT_EQ(Eval<Group>("return UIGroup.Popup"), Group::kPopup);
}

TEST_F(LuaClassTest, ExtensionMethodsAppearOnTheTarget) {
  auto manager = std::make_shared<Manager>();
  state.SetGlobal("UI", manager);
  EXPECT_EQ(Eval<int>("return UI:OpenUI('Login', UIGroup.Popup)"), 1);
  // The extension can also be called as a plain static with the target as first argument.
  EXPECT_EQ(Eval<int>("return ManagerExtension.OpenUI(UI, 'Bag')"), 2);
  EXPECT_EQ(manager->opened, (std::vector<std::string>{"Login/5", "Bag/0"}));
  EXPECT_EQ(ErrorOf("UI:OpenUI()"),
            "test:1: bad argument #1 to 'OpenUI' (string expected, got no value)");
}

TEST_F(LuaClassTest, TheSameObjectIsTheSameLuaValue) {
  auto record = std::make_shared<Record>();
  state.SetGlobal("a", record);
  state.SetGlobal("b", record);
  Record& same = *record;
  // A plain reference to an object that Lua already knows maps to the existing value instead of
  // making a second one.
  state.SetGlobal("c", &same);
  EXPECT_TRUE(Eval<bool>("return rawequal(a, b) and rawequal(a, c)"));
  Exec("handler = function() end; Subscribe = function(h) return h end");
  EXPECT_TRUE(Eval<bool>("return Subscribe(handler) == handler"));
}

TEST_F(LuaClassTest, BorrowedObjectsKeepTheirIdentity) {
  static Calculator instance;
  // Borrowed hands out the pointer without ownership, so the object has to outlive its use by
  // scripts; a static does.
  state.SetFunction("Instance", [] { return Borrowed<Calculator>{&instance}; });
  EXPECT_TRUE(Eval<bool>("return rawequal(Instance(), Instance())"));
  Exec("Instance():Add(4)");
  EXPECT_EQ(instance.Total(), 4);
}

TEST_F(LuaClassTest, CallablesServeAsMethodsAndProperties) {
  Class<Calculator>(state, "Calculator")
      .Method("Double", [](Calculator& c) { return c.Total() * 2; })
      .Property("Half", [](const Calculator& c) { return c.Total() / 2.0; });
  EXPECT_EQ(Eval<int>("local c = Calculator() c:Add(5) return c:Double()"), 10);
  EXPECT_EQ(Eval<double>("local c = Calculator() c:Add(5) return c.Half"), 2.5);
  // Registering more members later keeps the earlier ones.
  EXPECT_EQ(Eval<int>("return Calculator.Twice(2)"), 4);
}

TEST_F(LuaClassTest, SharedRecordsLiveWhileEitherSideHoldsThem) {
  int destroyed = 0;
  auto record = std::make_shared<Record>();
  record->destroyed = &destroyed;
  std::weak_ptr<Record> watch = record;
  state.SetGlobal("held", record);
  // With the local pointer gone, the Lua global is the last owner, and the weak_ptr watches
  // without keeping the record alive.
  record.reset();
  state.CollectGarbage();
  EXPECT_FALSE(watch.expired());  // Lua still holds it
  Exec("held.fn = 'ui.login'; held.userData = {level = 3}");
  EXPECT_EQ(watch.lock()->fn, "ui.login");
  EXPECT_EQ(watch.lock()->userData.As<Table>().RawGet<int>("level"), 3);
  Exec("held = nil");
  // Setting held to nil does not free anything by itself; the record goes when the collector
  // finalises its userdata.
  state.CollectGarbage();
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(destroyed, 1);

  // Made in Lua, kept by C++ after Lua drops it.
  state.SetFunction("Keep", [this](std::shared_ptr<Record> r) { kept = std::move(r); });
  // Keep takes the shared_ptr by value, which makes C++ an owner; the record then survives the
  // collection although the script's local r is gone.
  Exec("local r = Record() r.fn = 'kept' Keep(r)");
  state.CollectGarbage();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->fn, "kept");
}

TEST_F(LuaClassTest, DestroyedEngineObjectsAreNullNotCrashes) {
  auto table = std::make_shared<engine::ObjectTable>();
  auto probe = std::make_unique<DerivedProbe>(table, "probe");
  // First pushed as a Probe pointer and then as a DerivedProbe: both must give one Lua value of
  // the dynamic type.
  state.SetGlobal("probe", static_cast<Probe*>(probe.get()));
  state.SetGlobal("again", probe.get());
  EXPECT_TRUE(Eval<bool>("return rawequal(probe, again)"));
  EXPECT_EQ(Eval<std::string>("return probe:Kind()"), "derived");
  EXPECT_EQ(Eval<int>("probe:Hit() return probe.hits"), 1);
  EXPECT_FALSE(Eval<bool>("return probe:IsNull()"));
  // Deletes the object while two globals still refer to it. From here on IsNull and tostring still
  // work, but methods and fields raise an error that names the class.
  probe.reset();
  EXPECT_TRUE(Eval<bool>("return probe:IsNull()"));
  EXPECT_EQ(ErrorOf("probe:Hit()"), "test:1: attempt to use a destroyed DerivedProbe");
  EXPECT_EQ(ErrorOf("return probe.hits"), "test:1: attempt to use a destroyed DerivedProbe");
  EXPECT_EQ(Eval<std::string>("return tostring(probe)"), "DerivedProbe (destroyed)");
  // A destroyed object passed to C++ arrives as a null handle.
  state.SetFunction("IsGone", [](engine::Handle<Probe> handle) { return handle.IsNull(); });
  EXPECT_TRUE(Eval<bool>("return IsGone(probe)"));
  // A new object in the freed slot is a new Lua value.
  auto next = std::make_unique<Probe>(table, "next");
  // next shares the table with the dead probe, so it can take the freed slot; the old globals must
  // not come to life as the new object.
  state.SetGlobal("next", next.get());
  EXPECT_FALSE(Eval<bool>("return rawequal(probe, next) or next:IsNull()"));
}

TEST_F(LuaClassTest, DocumentationListsEveryMember) {
  // Without parameter names the reference prints bare types, and the object of a method is left
  // out. An optional UIGroup is shown under its registered name.
  const std::string docs = state.Describe();
  EXPECT_THAT(docs, HasSubstr("## `Calculator`\n\nAdds things\n"));
  EXPECT_THAT(docs, HasSubstr("- `obj:Add(integer) → integer` — adds to the total\n"));
  EXPECT_THAT(docs, HasSubstr("- `obj:Add(number, number) → number`\n"));
  EXPECT_THAT(docs, HasSubstr("- `obj.Origin: Vector2` (read-only)\n"));
  EXPECT_THAT(docs, HasSubstr("- `Calculator.Label: string`\n"));
  EXPECT_THAT(docs, HasSubstr("- `Vector2(number, number)`\n"));
  EXPECT_THAT(docs, HasSubstr("Base: `Animal`"));
  EXPECT_THAT(docs, HasSubstr("- `obj:OpenUI(string, UIGroup) → integer` (extension from "
                              "`ManagerExtension`) — opens a window\n"));
  EXPECT_THAT(docs, HasSubstr("- `UIGroup.Popup` = 5\n"));
}

}  // namespace
}  // namespace hearth::lua
