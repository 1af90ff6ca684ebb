/*
 * Exercises the event bus as scripts use it: subscribing, firing queued or at once, and what
 * becomes of arguments and handlers afterwards. The fixture registers two argument classes with
 * the Lua state and allows scripts to fire one of them. Handlers append to the Lua table received,
 * which the tests read back as one string. Fire needs a frame before its result can be checked,
 * while FireNow does not.
 */
#include "engine/camera.h"
#include "framework/core/event_component.h"
#include "framework/core/reference_pool.h"
#include "lua/platform/fireable_event_args.h"
#include "platform_fixture.h"

namespace hearth::lua::platform::testing {
namespace {

// Event arguments as the game defines them: pooled, one EventId per class, copyable.
class PingEventArgs final : public framework::GameEventArgs {
 public:
  // Static, so scripts can read the id as a class property without an instance; Id returns the
  // same value, which ties an instance to its subscribers.
  static std::int32_t EventId() { return framework::EventIdOf<PingEventArgs>(); }
  std::int32_t Id() const override { return EventId(); }
  // Resets the number so that a reused instance does not start with an old one.
  void Clear() override { Value = 0; }
  int Value = 0;
};

// A class scripts may receive but not fire.
class SecretEventArgs final : public framework::GameEventArgs {
 public:
  static std::int32_t EventId() { return framework::EventIdOf<SecretEventArgs>(); }
  std::int32_t Id() const override { return EventId(); }
  void Clear() override {}
};

// Handlers and helper functions live in Lua globals, while bus_ and hero_ let a test act from the
// C++ side on the same objects.
class LuaPlatformEventComponentTest : public PlatformTest {
 protected:
  LuaPlatformEventComponentTest()
      : bus_(engine().CreateObject("Framework").AddComponent<framework::EventComponent>()),
        hero_(engine().CreateObject("Hero")) {
    // The base registration gives scripts the inherited members, such as the Id that one handler
    // below reads; only EventId and Value are added here.
    Class<PingEventArgs>(state(), "PingEventArgs", "a test event")
        .Base<framework::GameEventArgs>()
        .Constructor<>("a new one")
        .StaticProperty("EventId", &PingEventArgs::EventId, "its id")
        .Field("Value", &PingEventArgs::Value, "a number");
    Class<SecretEventArgs>(state(), "SecretEventArgs", "a test event scripts cannot fire")
        .Base<framework::GameEventArgs>()
        .Constructor<>("a new one");
    // SecretEventArgs is registered but not allowed, so a script can construct one and still be
    // refused when it fires it.
    FireableEventArgs::Allow<PingEventArgs>();
    SetGlobal("Event", &bus_);
    SetGlobal("hero", &hero_);
    // onPing writes 'nil' for an absent sender, so Ping(3) fired without one is recorded as
    // 'nil:3'.
    Exec(R"(
      received = {}
      function onPing(sender, args)
        received[#received + 1] = (sender and sender.name or 'nil') .. ':' .. args.Value
      end
      function Ping(value) local a = PingEventArgs() a.Value = value return a end
    )");
  }
  ~LuaPlatformEventComponentTest() override { framework::ReferencePool::ClearAll(); }

  std::string Received() { return Eval("return table.concat(received, ',')"); }

  // The constructor sets these in this order, so the Framework object exists before Hero.
  framework::EventComponent& bus_;
  engine::SceneObject& hero_;
};

TEST_F(LuaPlatformEventComponentTest, SubscribeFireAndUnsubscribe) {
  EXPECT_EQ(Eval("return Event:Subscribe(PingEventArgs.EventId, onPing)"), "true");
  // The same function for the same id is refused, not stored twice, so the count stays at 1.
  EXPECT_EQ(Eval("return Event:Subscribe(PingEventArgs.EventId, onPing)"), "false");
  EXPECT_EQ(Eval("return Event:Count(PingEventArgs.EventId)"), "1");
  EXPECT_EQ(Eval("return Event:Check(PingEventArgs.EventId, onPing)"), "true");

  Exec("Event:Fire(hero, Ping(7))");
  EXPECT_EQ(Received(), "");  // queued for the bus's next update
  RunFrames(1);
  EXPECT_EQ(Received(), "Hero:7");

  EXPECT_EQ(Eval("return Event:Unsubscribe(PingEventArgs.EventId, onPing)"), "true");
  EXPECT_EQ(Eval("return Event:Unsubscribe(PingEventArgs.EventId, onPing)"), "false");
  EXPECT_EQ(Eval("return Event:Count(PingEventArgs.EventId)"), "0");
  // Firing with no subscriber left is not an error; the record simply stays as it was.
  Exec("Event:Fire(nil, Ping(8))");
  RunFrames(1);
  EXPECT_EQ(Received(), "Hero:7");
}

TEST_F(LuaPlatformEventComponentTest, FireNowDispatchesAtOnce) {
  // No frame is run, so the entry can only come from the call itself.
  Exec("Event:Subscribe(PingEventArgs.EventId, onPing) Event:FireNow(nil, Ping(3))");
  EXPECT_EQ(Received(), "nil:3");
}

TEST_F(LuaPlatformEventComponentTest, HandlersAreTheirLuaFunctions) {
  // Both closures come from the same source line, yet they must count as separate handlers, so
  // removing second leaves first subscribed.
  Exec(R"(
    local id = PingEventArgs.EventId
    function make() return function(_, args) received[#received + 1] = 'made' .. args.Value end end
    first, second = make(), make()
    Event:Subscribe(id, first)
    Event:Subscribe(id, second)
  )");
  EXPECT_EQ(Eval("return Event:Count(PingEventArgs.EventId)"), "2");
  EXPECT_EQ(Eval("return Event:Unsubscribe(PingEventArgs.EventId, second)"), "true");
  EXPECT_EQ(Eval("return Event:Check(PingEventArgs.EventId, first)"), "true");
  EXPECT_EQ(Eval("return Event:Check(PingEventArgs.EventId, second)"), "false");
  // The bus holds the function: dropping the script's reference keeps it subscribed.
  Exec("first = nil collectgarbage()");
  Exec("Event:FireNow(nil, Ping(1))");
  EXPECT_EQ(Received(), "made1");
}

TEST_F(LuaPlatformEventComponentTest, TheBusGetsACopyOfTheScriptsArguments) {
  // The value is changed after Fire but before the frame that delivers it. The handler must still
  // see 5, while the script's own object keeps 99.
  Exec(R"(
    Event:Subscribe(PingEventArgs.EventId, onPing)
    mine = Ping(5)
    Event:Fire(nil, mine)
    mine.Value = 99
  )");
  RunFrames(1);
  EXPECT_EQ(Received(), "nil:5");
  EXPECT_EQ(Eval("return mine.Value"), "99");
}

TEST_F(LuaPlatformEventComponentTest, ArgumentsKeptAfterTheHandlerFailClearly) {
  // The handler stores its arguments in a global, which then outlasts the dispatch. Value is
  // readable inside the handler, but afterwards the handle counts as null and reading through it
  // raises an error naming the class.
  Exec(R"(
    Event:Subscribe(PingEventArgs.EventId, function(_, args) kept = args seen = args.Value end)
    Event:FireNow(nil, Ping(4))
  )");
  EXPECT_EQ(Eval("return seen"), "4");
  EXPECT_EQ(Eval("return kept:IsNull()"), "true");
  EXPECT_THAT(ErrorOf("return kept.Value"),
              ::testing::HasSubstr("attempt to use a destroyed PingEventArgs"));
  // With the pool emptied, kept must still raise an error instead of reaching the released object.
  framework::ReferencePool::ClearAll();  // the pooled object itself is gone now
  EXPECT_THAT(ErrorOf("return kept.Id"), ::testing::HasSubstr("destroyed"));
}

TEST_F(LuaPlatformEventComponentTest, EventsFromTheHostArriveAsTheirClasses) {
  // The pattern takes the leading letters of the sender's text, which is its class name.
  Exec(R"(
    function onAny(sender, args) got = tostring(sender):match('^%a+') .. ' ' .. args.Id end
    Event:Subscribe(PingEventArgs.EventId, onAny)
  )");
  auto& camera = hero_.AddComponent<engine::Camera>();
  auto args = framework::ReferencePool::Acquire<PingEventArgs>();
  // Ownership of the arguments passes to the bus here, so args is not used again. The sender must
  // show up in Lua as a Camera, not as some base class.
  bus_.FireNow(&camera, std::move(args));
  EXPECT_EQ(Eval("return got"), "Camera " + std::to_string(PingEventArgs::EventId()));
}

TEST_F(LuaPlatformEventComponentTest, FailuresAreErrorsOrLogLines) {
  // The refusal is raised at the Fire call, so the script learns of it at once and not during a
  // later frame.
  EXPECT_THAT(ErrorOf("Event:Fire(nil, SecretEventArgs())"),
              ::testing::HasSubstr("SecretEventArgs cannot be fired from a script"));
  EXPECT_THAT(ErrorOf("Event:Subscribe(1, 'not a function')"),
              ::testing::HasSubstr("function expected"));
  // A failing handler ends that dispatch with an error line; the bus carries on.
  Exec(R"(
    Event:Subscribe(PingEventArgs.EventId, function() error('handler broke') end)
    Event:Fire(nil, Ping(1))
  )");
  // The handler runs inside the bus's update, where its error becomes a log line and does not stop
  // the frame.
  RunFrames(1);
  EXPECT_EQ(Logged(engine::LogType::Error, "handler broke"), 1);
  Exec("Event:Fire(nil, Ping(2))");
  RunFrames(1);
  // A second line shows that the failing handler stayed subscribed.
  EXPECT_EQ(Logged(engine::LogType::Error, "handler broke"), 2);
}

TEST_F(LuaPlatformEventComponentTest, HandlersOutlivingTheStateAreHarmless) {
  Exec("Event:Subscribe(PingEventArgs.EventId, onPing)");
  // This destroys the Lua state while the bus still holds a handler made from one of its
  // functions. Eval and Exec are no longer usable from here on, so the checks go through bus_
  // directly.
  state_.reset();
  bus_.FireNow(nullptr, framework::ReferencePool::Acquire<PingEventArgs>());
  // The dispatch must not crash, and it leaves the dead handler subscribed.
  EXPECT_EQ(bus_.Count(PingEventArgs::EventId()), 1u);
}

}  // namespace
}  // namespace hearth::lua::platform::testing
