/*
 * Feeds events into Input through the Inject calls, lets BeginFrame turn whatever has gathered
 * into one frame's state, and reads that state back. The tests separate what lasts a single frame
 * (down, up, typed text, an ended touch) from what persists (a held key, the mouse position, a
 * resting finger). Key histories are a table run by one parameterized test, while mouse and touch
 * are written out as sequences. The last test takes the same path through a whole engine frame,
 * reading the input from an update callback.
 */
#include "engine/input.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace hearth::engine::test {
namespace {

using test::PrintTo;

// One frame of a key's history: events injected before the frame, then what the frame reports.
struct KeyFrame {
  std::vector<bool> events;  // true: pressed, false: released
  // All three can be true at once: held is the state after the frame's last event, while down and
  // up tell whether a press or release happened during it.
  bool down, held, up;
};

struct KeyCase {
  // Becomes part of the generated test name, so it must be unique and free of spaces and
  // punctuation.
  const char* name;
  // Played in order on a single Input, so what one frame expects depends on the frames before it.
  std::vector<KeyFrame> frames;
};

class KeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTest, DownAndUpLastOneFrameHeldLastsUntilRelease) {
  Input input;
  int frame = 0;
  for (const KeyFrame& f : GetParam().frames) {
    SCOPED_TRACE(::testing::Message() << "frame " << ++frame);
    // Injecting several events before one BeginFrame makes the key change more than once within a
    // frame.
    for (bool pressed : f.events) input.InjectKey(KeyCode::A, pressed);
    input.BeginFrame();
    EXPECT_EQ(input.GetKeyDown(KeyCode::A), f.down);
    EXPECT_EQ(input.GetKey(KeyCode::A), f.held);
    EXPECT_EQ(input.GetKeyUp(KeyCode::A), f.up);
    // A is the only key injected, so anyKeyDown has to agree with A's own down state.
    EXPECT_EQ(input.anyKeyDown(), f.down);
    EXPECT_FALSE(input.GetKey(KeyCode::B));
  }
}

// A tap within one frame reports down and up but not held, since its last event is the release. A
// second press of a held key gives no new down, and a release without a press gives no up.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyTest,
    ::testing::Values(KeyCase{"PressHoldRelease",
                              {{{true}, true, true, false},
                               {{}, false, true, false},
                               {{}, false, true, false},
                               {{false}, false, false, true},
                               {{}, false, false, false}}},
                      KeyCase{"TapWithinOneFrame",
                              {{{true, false}, true, false, true}, {{}, false, false, false}}},
                      KeyCase{"RepeatedPressWhileHeld",
                              {{{true}, true, true, false}, {{true}, false, true, false}}},
                      KeyCase{"ReleaseWithoutPress", {{{false}, false, false, false}}},
                      KeyCase{"ReleaseAndPressAgain",
                              {{{true}, true, true, false}, {{false, true}, true, true, true}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputTest, MouseButtonsAndPosition) {
  Input input;
  input.InjectMouseButton(1, true);
  input.InjectMousePosition({100, 50});
  input.BeginFrame();
  EXPECT_TRUE(input.GetMouseButtonDown(1));
  EXPECT_TRUE(input.GetMouseButton(1));
  // Mouse buttons are also readable as keys: button 1 is KeyCode::Mouse1.
  EXPECT_TRUE(input.GetKey(KeyCode::Mouse1));
  EXPECT_FALSE(input.GetMouseButton(0));
  EXPECT_EQ(input.mousePosition(), Vector3(100, 50, 0));
  // The axis is a tenth of the movement since the previous frame. The first move counts from (0,
  // 0), so 100 gives 10 and 50 gives 5.
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 10);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), 5);

  input.InjectMouseButton(1, false);
  input.BeginFrame();  // the mouse stayed where it was
  EXPECT_TRUE(input.GetMouseButtonUp(1));
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0);
  EXPECT_EQ(input.mousePosition(), Vector3(100, 50, 0));

  // An axis set by hand reads back at once, without a BeginFrame in between.
  input.SetAxis("Horizontal", -1);
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), -1);
  EXPECT_FLOAT_EQ(input.GetAxis("Unknown"), 0);
}

TEST(InputTest, TouchGoesThroughItsPhases) {
  Input input;
  input.InjectTouch(7, {10, 10});
  input.BeginFrame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  // The argument of GetTouch is an index into the frame's touches, not the finger's id: finger 7
  // is found at index 0.
  EXPECT_EQ(input.GetTouch(0).fingerId, 7);

  input.BeginFrame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(0, 0));

  input.InjectTouch(7, {15, 12});
  input.InjectTouch(7, {20, 10});
  input.BeginFrame();
  // The delta runs from the last frame's position to the final one: x adds 5 and 5, y goes up 2
  // and back down 2.
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.GetTouch(0).position, Vector2(20, 10));
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(10, 0));  // both moves of the frame

  input.BeginFrame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);

  // The final true lifts the finger. The touch stays listed for one more frame as Ended, with its
  // last position, and is gone in the frame after.
  input.InjectTouch(7, {21, 10}, true);
  input.BeginFrame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.GetTouch(0).position, Vector2(21, 10));

  input.BeginFrame();
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);  // out of range: an empty touch
}

TEST(InputTest, FingersAreTrackedApart) {
  Input input;
  input.InjectTouch(0, {1, 1});
  input.BeginFrame();
  // Finger 1's event comes first, yet finger 0 keeps index 0, because its touch began a frame
  // earlier.
  input.InjectTouch(1, {5, 5});
  input.InjectTouch(0, {2, 1});
  input.BeginFrame();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
  EXPECT_EQ(input.touches()[1].phase, TouchPhase::Began);
  EXPECT_EQ(input.touches()[1].fingerId, 1);

  input.InjectTouch(0, {2, 1}, true);
  input.BeginFrame();
  input.InjectTouch(0, {9, 9});  // the same finger touches again: a new touch
  input.BeginFrame();
  ASSERT_EQ(input.touchCount(), 2);
  // Finger 0's ended touch has left the list and its new one was appended, so finger 1 has moved
  // up to index 0.
  EXPECT_EQ(input.touches()[0].fingerId, 1);
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Stationary);
  EXPECT_EQ(input.touches()[1].fingerId, 0);
  EXPECT_EQ(input.touches()[1].phase, TouchPhase::Began);
  EXPECT_EQ(input.touches()[1].position, Vector2(9, 9));
}

TEST(InputTest, KeyCodesByName) {
  const std::pair<const char*, std::optional<KeyCode>> cases[] = {
      {"Escape", KeyCode::Escape}, {"A", KeyCode::A},           {"Z", KeyCode::Z},
      {"Alpha0", KeyCode::Alpha0}, {"Alpha9", KeyCode::Alpha9}, {"F12", KeyCode::F12},
      {"Mouse2", KeyCode::Mouse2}, {"Space", KeyCode::Space},   {"a", std::nullopt},
      {"", std::nullopt},          {"F13", std::nullopt},       {"BackQuote", KeyCode::BackQuote},
  };
  // Names match by exact case, so "a" finds nothing although "A" does.
  for (const auto& [name, expected] : cases) EXPECT_EQ(KeyCodeFromName(name), expected) << name;
}

// Typed text is the next frame's inputString, whole (several events of a frame joined), and only
// that frame's.
TEST(InputTest, TypedTextLastsOneFrame) {
  Input input;
  input.InjectText("re");
  input.InjectText("turn 资源");
  // Injected text stays invisible until BeginFrame.
  EXPECT_EQ(input.inputString(), "");
  input.BeginFrame();
  EXPECT_EQ(input.inputString(), "return 资源");
  input.BeginFrame();
  EXPECT_EQ(input.inputString(), "");
}

class EngineInputTest : public EngineTest {};

TEST_F(EngineInputTest, InjectedKeyIsDownForExactlyTheNextFrame) {
  Recorder& r = MakeRecorded("r");
  r.on_update = [this](Recorder& self) {
    if (engine().input().GetKeyDown(KeyCode::Escape)) self.Mark("escape-down");
    if (engine().input().GetKey(KeyCode::Escape)) self.Mark("escape-held");
  };
  engine().RunFrame();
  // Takes out the calls of the frame without the key, leaving the log to the two frames that
  // follow.
  TakeCalls();
  engine().input().InjectKey(KeyCode::Escape, true);
  engine().RunFrame();
  engine().RunFrame();
  CallLog calls = TakeCalls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "r.escape-down"), 1);
  // The key is never released, so both frames see it held but only the first sees it go down.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "r.escape-held"), 2);
}

}  // namespace
}  // namespace hearth::engine::test
