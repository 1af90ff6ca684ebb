/*
 * Checks that framework components enter their engine's registry when they are added and leave it
 * when they are destroyed, whether looked up by C++ type or by name. One test runs over a table of
 * component types, each given as a pair of functions to add and to find it. The others cover
 * creation order, duplicates, child objects and separate engines.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/core/base_component.h"
#include "framework/core/event_component.h"
#include "framework/core/framework_component.h"
#include "framework/framework_test_world.h"
#include "framework/localization/localization_component.h"
#include "framework/core/procedure_component.h"
#include "framework/core/setting_component.h"

namespace hearth::framework {
namespace {

using testing::TestWorld;

// Each framework component, added to an object, found by its type and by its registry name.
struct Kind {
  const char* name;
  // Both functions speak in terms of the base class, which lets components of different types
  // share one table and one test body.
  std::function<FrameworkComponent&(engine::SceneObject&)> add;
  std::function<FrameworkComponent*(engine::Engine&)> get;
  // GoogleTest finds this by argument-dependent lookup and prints the name for a failing case
  // instead of the object's raw bytes.
  friend void PrintTo(const Kind& c, std::ostream* os) { *os << c.name; }
};

template <class T>
Kind KindOf(const char* name) {
  // The lambdas capture nothing. The component type is fixed by the template argument, so the name
  // passed in must be the one that type registers under.
  return Kind{name,
              [](engine::SceneObject& o) -> FrameworkComponent& { return o.AddComponent<T>(); },
              [](engine::Engine& e) -> FrameworkComponent* { return GetComponent<T>(e); }};
}

class ComponentKindTest : public ::testing::TestWithParam<Kind> {
 protected:
  TestWorld world;
};

TEST_P(ComponentKindTest, IsFoundByTypeAndByNameUntilDestroyed) {
  const Kind& kind = GetParam();
  ComponentRegistry& registry = Components(world.engine());
  // Asking before anything is added must give null and must not create a component.
  EXPECT_EQ(kind.get(world.engine()), nullptr);
  EXPECT_EQ(registry.GetByName(kind.name), nullptr);

  FrameworkComponent& component = kind.add(world.object());
  EXPECT_EQ(component.type_name(), kind.name);
  // Addresses are compared, so both lookups must return the very component that was added and not
  // just one of the same type.
  EXPECT_EQ(kind.get(world.engine()), &component);
  EXPECT_EQ(registry.GetByName(kind.name), &component);
  EXPECT_EQ(registry.count(), 1u);

  world.engine().Destroy(component);
  // The entry is checked after a full frame, since this form of Destroy is not expected to act at
  // once.
  world.RunFrames(1);
  EXPECT_EQ(kind.get(world.engine()), nullptr);
  EXPECT_EQ(registry.GetByName(kind.name), nullptr);
  EXPECT_EQ(registry.count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Framework, ComponentKindTest,
                         ::testing::Values(KindOf<BaseComponent>("BaseComponent"),
                                           KindOf<EventComponent>("EventComponent"),
                                           KindOf<ProcedureComponent>("ProcedureComponent"),
                                           KindOf<SettingComponent>("SettingComponent"),
                                           KindOf<LocalizationComponent>("LocalizationComponent")),
                         [](const auto& info) { return std::string(info.param.name); });

class ComponentRegistryTest : public ::testing::Test {
 protected:
  TestWorld world;
};

TEST_F(ComponentRegistryTest, HoldsEveryComponentOfTheEngineInCreationOrder) {
  auto& base = world.Add<BaseComponent>();
  auto& events = world.engine().CreateObject("Event").AddComponent<EventComponent>();
  // The child hangs below the world's own object, which shows that components deeper in the
  // hierarchy are registered in the same list.
  auto& child = world.engine().CreateObject("Child", &world.object().transform());
  auto& settings = child.AddComponent<SettingComponent>();
  ComponentRegistry& registry = Components(world.engine());
  EXPECT_EQ(registry.count(), 3u);
  EXPECT_EQ(GetComponent<BaseComponent>(world.engine()), &base);
  EXPECT_EQ(GetComponent<EventComponent>(world.engine()), &events);
  EXPECT_EQ(GetComponent<SettingComponent>(world.engine()), &settings);
  // The base class matches all three components, so the answer depends on order alone:
  // BaseComponent was created first.
  EXPECT_EQ(GetComponent<FrameworkComponent>(world.engine()), &base) << "the first one made";
  EXPECT_EQ(registry.GetByName("SettingComponent"), &settings);
  // An unknown name gives null and is not an error.
  EXPECT_EQ(registry.GetByName("NoSuchComponent"), nullptr);
  EXPECT_EQ(registry.GetByName(""), nullptr);
}

TEST_F(ComponentRegistryTest, TwoOfAKindAnswerWithTheFirstUntilItGoes) {
  auto& first = world.Add<EventComponent>();
  auto& second = world.engine().CreateObject("Second").AddComponent<EventComponent>();
  EXPECT_EQ(GetComponent<EventComponent>(world.engine()), &first);
  // With true as second argument the destruction takes effect within the call: no frame runs
  // before the second component has to answer, by type and by name.
  world.engine().Destroy(first, true);
  EXPECT_EQ(GetComponent<EventComponent>(world.engine()), &second);
  EXPECT_EQ(Components(world.engine()).GetByName("EventComponent"), &second);
}

TEST_F(ComponentRegistryTest, EntriesVanishWithTheirObjects) {
  world.Add<BaseComponent>();
  world.Add<EventComponent>();
  // Only the parent is destroyed below, so this component can leave the registry only along with
  // its parent object.
  engine::SceneObject& child = world.engine().CreateObject("Child", &world.object().transform());
  child.AddComponent<SettingComponent>();
  world.engine().Destroy(world.object());
  world.RunFrames(1);
  EXPECT_EQ(Components(world.engine()).count(), 0u);
  EXPECT_EQ(GetComponent<FrameworkComponent>(world.engine()), nullptr);
  EXPECT_EQ(GetComponent<SettingComponent>(world.engine()), nullptr) << "children go too";
}

TEST_F(ComponentRegistryTest, EveryEngineHasItsOwnRegistry) {
  // A second engine lives beside the first, so a registry shared by the process would return the
  // wrong component here.
  TestWorld other;
  auto& here = world.Add<EventComponent>();
  EXPECT_EQ(GetComponent<EventComponent>(other.engine()), nullptr);
  auto& there = other.Add<EventComponent>();
  EXPECT_EQ(GetComponent<EventComponent>(world.engine()), &here);
  EXPECT_EQ(GetComponent<EventComponent>(other.engine()), &there);
  // Tearing down one engine must leave the other's entries in place.
  other.DestroyEngine();
  EXPECT_EQ(GetComponent<EventComponent>(world.engine()), &here);
}

}  // namespace
}  // namespace hearth::framework
