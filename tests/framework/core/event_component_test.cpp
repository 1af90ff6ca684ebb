/*
 * Checks when the event bus delivers its events: Fire queues them until the bus's own update,
 * while FireNow delivers inside the call. Probe objects run test code in chosen frame callbacks,
 * and a listener notes each number event as value@frame, so order and time of delivery show in one
 * list. Further tests cover a bus that is disabled, one that is destroyed with events queued, and
 * a handler that throws.
 */
#include "framework/core/event_component.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/framework_test_world.h"
#include "framework/core/test_event_args.h"

namespace hearth::framework {
namespace {

using testing::Number;
using testing::NumberEventArgs;
using testing::TestWorld;

// A behaviour whose frame callbacks a test fills in.
class Probe final : public engine::Behaviour {
 public:
  explicit Probe(engine::SceneObject& owner) : Behaviour(owner) {}
  std::function<void()> on_update;
  std::function<void()> on_late_update;
  void Update() override {
    if (on_update) on_update();
  }
  void LateUpdate() override {
    if (on_late_update) on_late_update();
  }
};

class EventComponentTest : public ::testing::Test {
 protected:
  // The pool is static and outlives each world, so without this the release counts of one test
  // would add to those of the next.
  void SetUp() override { ReferencePool::ClearAll(); }
  void TearDown() override { ReferencePool::ClearAll(); }

  std::int64_t frame() { return world.engine().time().frameCount(); }
  // Subscribes a handler that notes "value@frame" for every number event.
  void Listen(EventComponent& events) {
    events.Subscribe(NumberEventArgs::EventId(),
                     EventHandler([this](engine::Object*, GameEventArgs& args) {
                       // Casting to a reference throws std::bad_cast if an event of another class
                       // arrives under this id.
                       seen.push_back(std::to_string(dynamic_cast<NumberEventArgs&>(args).Value) +
                                      "@" + std::to_string(frame()));
                     }));
  }

  TestWorld world;
  std::vector<std::string> seen;
};

TEST_F(EventComponentTest, EventsGoOutAtTheBusUpdateOfTheFrame) {
  // A probe updated before the bus fires in time for this frame's dispatch; one updated after it,
  // or firing in LateUpdate, waits for the next frame.
  Probe& before = world.engine().CreateObject("Before").AddComponent<Probe>();
  // Objects here update in the order they were created, so the bus has to be added between the two
  // probes.
  EventComponent& events = world.Add<EventComponent>();
  Probe& after = world.engine().CreateObject("After").AddComponent<Probe>();
  Listen(events);
  before.on_update = [&] {
    if (frame() == 2) events.Fire(&before, Number(1));
  };
  after.on_update = [&] {
    if (frame() == 2) events.Fire(&after, Number(2));
  };
  after.on_late_update = [&] {
    if (frame() == 2) events.Fire(&after, Number(3));
  };
  events.Fire(nullptr, Number(0));  // before the first frame
  EXPECT_TRUE(seen.empty());

  world.RunFrames(4);
  // Event 0 was queued before any frame and goes out in frame 1. Event 1 is queued in frame 2
  // ahead of the bus and leaves in that frame. Events 2 and 3 miss it and leave together in frame
  // 3, in the order they were fired.
  EXPECT_EQ(seen, (std::vector<std::string>{"0@1", "1@2", "2@3", "3@3"}));
}

TEST_F(EventComponentTest, FireNowDispatchesInsideTheCaller) {
  EventComponent& events = world.Add<EventComponent>();
  Listen(events);
  world.RunFrames(1);
  events.FireNow(nullptr, Number(5));
  // No frame runs after FireNow, so the note must already be there, with the current frame number.
  EXPECT_EQ(seen, (std::vector<std::string>{"5@1"}));
}

TEST_F(EventComponentTest, DisabledBusKeepsEventsUntilEnabled) {
  EventComponent& events = world.Add<EventComponent>();
  Listen(events);
  events.set_enabled(false);
  events.Fire(nullptr, Number(1));
  world.RunFrames(2);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(events.pool().queued(), 1u);
  events.set_enabled(true);
  world.RunFrames(1);
  // Two frames passed while the bus was off, so the waiting event goes out in frame 3, the first
  // with the bus enabled.
  EXPECT_EQ(seen, (std::vector<std::string>{"1@3"}));
}

TEST_F(EventComponentTest, DestroyingTheBusDropsHandlersAndReturnsQueuedEvents) {
  EventComponent& events = world.Add<EventComponent>();
  Listen(events);
  world.RunFrames(1);
  events.Fire(nullptr, Number(1));
  events.Fire(nullptr, Number(2));
  world.engine().Destroy(events);
  world.RunFrames(2);
  EXPECT_TRUE(seen.empty()) << "a bus destroyed in the frame does not dispatch afterwards";
  EXPECT_EQ(GetComponent<EventComponent>(world.engine()), nullptr);
  // Both queued events must go back to the pool even though no handler saw them.
  EXPECT_EQ(ReferencePool::StatsOf<NumberEventArgs>().released, 2u);
}

TEST_F(EventComponentTest, HandlerThatThrowsDoesNotStopTheFrame) {
  EventComponent& events = world.Add<EventComponent>();
  // This object is created after the bus and updates after it, so its count shows whether the
  // exception escaped the bus update.
  Probe& later = world.engine().CreateObject("Later").AddComponent<Probe>();
  int later_updates = 0;
  later.on_update = [&] { ++later_updates; };
  // Subscribed before the listener, this handler runs first, and its exception keeps the listener
  // from being called.
  events.Subscribe(NumberEventArgs::EventId(), EventHandler([](engine::Object*, GameEventArgs&) {
                     throw std::runtime_error("handler broke");
                   }));
  Listen(events);
  events.Fire(nullptr, Number(1));
  events.Fire(nullptr, Number(2));
  world.RunFrames(1);
  EXPECT_TRUE(seen.empty()) << "the failing first handler ended both dispatches";
  EXPECT_EQ(later_updates, 1);
  // One error per event: the second event is still dispatched after the first has failed.
  EXPECT_EQ(world.log().Count(engine::LogType::Error, {"handler broke"}), 2);
  EXPECT_TRUE(world.engine().running());
}

}  // namespace
}  // namespace hearth::framework
