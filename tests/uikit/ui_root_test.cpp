/*
 * Checks how UiRoot turns screen touches into events: finding the object under a point, sending
 * touch, click, drag and drop events, capturing touches, and fitting the root to the screen. The
 * tests drive it with TouchBegin, TouchMove and TouchEnd under a touch id, and watch through
 * listeners or the root's own queries. The object a touch begins on keeps receiving its moves and
 * its end, while the object under the finger now decides clicks and drops. Positions come in as
 * screen pixels and are divided by the content scale.
 */
#include "uikit/ui_root.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "uikit/ui_button.h"
#include "uikit/ui_text_field.h"

namespace hearth::uikit {
namespace {

// The type defaults to UiObject, so a plain box needs no template argument.
template <class T = UiObject>
std::shared_ptr<T> Box(const std::string& name, Point position, Point size) {
  auto object = std::make_shared<T>();
  object->set_name(name);
  object->set_position(position);
  object->set_size(size);
  return object;
}

// A 1000 x 1000 root: a back panel with a button inside, and a front box overlapping the
// panel's right half.
class UiRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = std::make_shared<UiRoot>();
    // Design and screen are equal, so the factor is 1 and touch positions equal root positions.
    root->SetContentScale({1000, 1000}, {1000, 1000}, ScreenMatchMode::MatchWidth);
    panel = Box<UiComponent>("panel", {100, 100}, {400, 400});
    // On the root the button covers 150 to 250 both ways, since its position is relative to the
    // panel at (100, 100).
    button = Box<UiButton>("button", {50, 50}, {100, 100});
    front = Box("front", {300, 100}, {400, 400});
    panel->AddChild(button);
    root->AddChild(panel);
    // Added after the panel, so it is in front where the two overlap, x 300 to 500.
    root->AddChild(front);
  }

  std::string HitName(Point point) {
    auto hit = root->HitTestAt(point);
    return hit ? hit->name() : "(none)";
  }

  std::shared_ptr<UiRoot> root;
  std::shared_ptr<UiComponent> panel;
  std::shared_ptr<UiButton> button;
  std::shared_ptr<UiObject> front;
};

TEST_F(UiRootTest, HitTestFindsTheFrontmostVisibleTouchableObject) {
  root->set_name("root");
  EXPECT_EQ(HitName({175, 175}), "button");
  EXPECT_EQ(HitName({120, 450}), "panel");
  EXPECT_EQ(HitName({350, 150}), "front");  // overlaps the panel, added later
  EXPECT_EQ(HitName({900, 900}), "root");

  front->set_sorting_order(-1);  // now behind the panel
  EXPECT_EQ(HitName({350, 150}), "panel");
  front->set_sorting_order(0);

  front->set_visible(false);
  EXPECT_EQ(HitName({350, 150}), "panel");
  front->set_visible(true);
  front->set_touchable(false);
  EXPECT_EQ(HitName({350, 150}), "panel");

  panel->set_touchable(false);  // children of an untouchable container go too
  EXPECT_EQ(HitName({175, 175}), "root");
  panel->set_touchable(true);
  panel->set_opaque(false);  // its children still catch touches, its empty area does not
  EXPECT_EQ(HitName({175, 175}), "button");
  EXPECT_EQ(HitName({120, 450}), "root");
}

TEST_F(UiRootTest, HitTestFollowsScaledAndAnchoredContainers) {
  panel->set_scale({2, 2});  // the button now covers (200..400, 200..400)
  EXPECT_EQ(HitName({210, 210}), "button");
  // This point was inside the button before the scaling. Now the button starts at 100 + 50 * 2 =
  // 200, so the panel catches it.
  EXPECT_EQ(HitName({160, 160}), "panel");
}

TEST_F(UiRootTest, ReleaseOverTheSameObjectClicksAndBubbles) {
  std::vector<std::string> events;
  button->OnClick(
      [&](UiEvent& event) { events.push_back("button click " + event.target.lock()->name()); });
  panel->AddListener(kEventClick, [&](UiEvent&) { events.push_back("panel click"); });
  button->AddListener(kEventTouchBegin, [&](UiEvent&) { events.push_back("begin"); });
  button->AddListener(kEventTouchEnd, [&](UiEvent&) { events.push_back("end"); });

  root->TouchBegin(1, {160, 160});
  EXPECT_EQ(root->touch_target().get(), button);
  Point position;
  ASSERT_TRUE(root->TouchPosition(1, position));
  EXPECT_EQ(position, (Point{160, 160}));
  root->TouchEnd(1, {170, 170});
  // The end of the touch is delivered before the click it causes, and the click then bubbles from
  // the button to the panel.
  EXPECT_EQ(events,
            (std::vector<std::string>{"begin", "end", "button click button", "panel click"}));
  EXPECT_FALSE(root->touch_down(1));
}

TEST_F(UiRootTest, ReleaseElsewhereSendsEndButNoClick) {
  int clicks = 0, ends = 0, moves = 0;
  button->OnClick([&](UiEvent&) { ++clicks; });
  button->AddListener(kEventTouchMove, [&](UiEvent&) { ++moves; });
  button->AddListener(kEventTouchEnd, [&](UiEvent&) { ++ends; });
  root->TouchBegin(3, {160, 160});
  root->TouchMove(3, {800, 800});
  // The target follows the finger and is the root here, yet the button still receives the move and
  // the end, because the touch began on it.
  EXPECT_EQ(root->touch_target().get(), root);
  root->TouchEnd(3, {800, 800});
  EXPECT_EQ(moves, 1);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(clicks, 0);
  root->TouchEnd(3, {160, 160});  // an unknown touch does nothing
  EXPECT_EQ(ends, 1);
}

TEST_F(UiRootTest, ReleaseOnATouchableChildStillClicksTheButton) {
  // The label covers the top 30 units of the button, so a touch at (160, 160) hits the label
  // first.
  auto label = Box<UiTextField>("label", {0, 0}, {100, 30});
  button->AddChild(label);
  int clicks = 0;
  button->OnClick([&](UiEvent&) { ++clicks; });
  root->TouchBegin(1, {160, 160});
  root->TouchEnd(1, {160, 160});
  EXPECT_EQ(clicks, 1);  // started on the label, bubbled to the button
}

TEST_F(UiRootTest, ObjectDisposedDuringTouchGetsNoLaterEvents) {
  int clicks = 0;
  // The fixture's shared pointer still holds the button after this, so being disposed, not being
  // freed, is what has to stop the click.
  button->AddListener(kEventTouchEnd, [&](UiEvent&) { button->Dispose(); });
  button->OnClick([&](UiEvent&) { ++clicks; });
  UiHandle<UiObject> handle = button;
  root->TouchBegin(1, {160, 160});
  root->TouchEnd(1, {160, 160});
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(handle.alive());
}

TEST_F(UiRootTest, TouchCoordinatesAreScreenPixelsDividedByTheScale) {
  root->SetContentScale({1000, 1000}, {2000, 2000}, ScreenMatchMode::MatchWidth);
  // The factor is 2000 / 1000 = 2, so pixel 320 is 160 on the root, inside the button.
  root->TouchBegin(1, {320, 320});
  EXPECT_EQ(root->touch_target().get(), button);
}

TEST_F(UiRootTest, FocusAndFullScreenNeedARoot) {
  button->RequestFocus();
  EXPECT_EQ(root->focus().get(), button);
  button->Dispose();
  EXPECT_FALSE(root->focus().alive());

  // Matching the height gives 1000 / 500 = 2, and the root becomes 3000 / 2 = 1500 wide and 500
  // high.
  root->SetContentScale({1000, 500}, {3000, 1000}, ScreenMatchMode::MatchHeight);
  panel->MakeFullScreen();
  EXPECT_EQ(panel->position(), (Point{0, 0}));
  EXPECT_EQ(panel->size(), (Point{1500, 500}));

  auto loose = Box<UiComponent>("loose", {5, 5}, {10, 10});
  // Without a root there is no screen to fill, so both calls leave the object as it was.
  loose->MakeFullScreen();
  loose->RequestFocus();
  EXPECT_EQ(loose->size(), (Point{10, 10}));
}

TEST_F(UiRootTest, DraggableObjectFollowsTheTouchAndDropsOnWhatLiesBeneath) {
  auto token = Box("token", {600, 600}, {50, 50});
  token->set_draggable(true);
  root->AddChild(token);
  std::vector<std::string> events;
  int clicks = 0;
  token->AddListener(kEventClick, [&](UiEvent&) { ++clicks; });
  token->AddListener(kEventDragStart, [&](UiEvent&) { events.push_back("start"); });
  token->AddListener(kEventDragEnd, [&](UiEvent&) { events.push_back("end"); });
  token->AddListener(kEventTouchEnd, [&](UiEvent&) { events.push_back("touch end"); });
  panel->AddListener(kEventDrop, [&](UiEvent& event) {
    events.push_back("drop on " + event.target.lock()->name() + " with " +
                     std::any_cast<std::string>(event.data));
  });

  root->TouchBegin(1, {610, 610});
  root->TouchMove(1, {612, 612});  // within the threshold: no drag yet
  EXPECT_FALSE(root->dragged().alive());
  root->TouchEnd(1, {612, 612});
  EXPECT_EQ(clicks, 1);

  // The touch holds the token 10 units inside its corner, and the drag keeps that offset: at (630,
  // 640) the token stands at (620, 630).
  root->TouchBegin(2, {610, 610});
  root->TouchMove(2, {630, 640});
  ASSERT_EQ(root->dragged().get(), token);
  EXPECT_EQ(token->position(), (Point{620, 630}));
  // Cancelling sends no drag end event. The token stays where it was dragged to, which is where
  // the third touch picks it up.
  root->CancelDrag();
  root->TouchEnd(2, {630, 640});  // cancelled: no drop, and a touch that dragged never clicks
  EXPECT_EQ(events, (std::vector<std::string>{"touch end", "start", "touch end"}));

  root->TouchBegin(3, {630, 640});
  // Starting by hand needs no movement past the threshold, and attaches the data that the drop
  // event will carry.
  ASSERT_TRUE(root->StartDrag(*token, 3, std::string("sword")));
  root->TouchMove(3, {170, 170});
  EXPECT_EQ(token->position(), (Point{160, 160}));
  // The drop goes to what lies under the token, not to the token itself. That is the button, and
  // the event bubbles to the panel's listener with the button as target.
  root->TouchEnd(3, {170, 170});
  EXPECT_EQ(events, (std::vector<std::string>{"touch end", "start", "touch end", "start",
                                              "touch end", "end", "drop on button with sword"}));
  EXPECT_EQ(clicks, 1);                      // a drag is not a click
  EXPECT_FALSE(root->StartDrag(*token, 9));  // no such touch
}

TEST_F(UiRootTest, CapturedTouchReachesTheCapturerWhereverItGoes) {
  std::vector<std::string> seen;
  front->AddListener(kEventTouchMove, [&](UiEvent&) { seen.push_back("move"); });
  front->AddListener(kEventTouchEnd,
                     [&](UiEvent& event) { seen.push_back("end " + event.target.lock()->name()); });
  EXPECT_FALSE(root->CaptureTouch(*front, 4));  // not down yet
  // The touch begins on the button, well away from front, so front hears of it only through the
  // capture.
  root->TouchBegin(4, {160, 160});
  ASSERT_TRUE(root->CaptureTouch(*front, 4));
  EXPECT_TRUE(root->CaptureTouch(*front, 4));  // once is enough
  root->TouchMove(4, {162, 162});
  root->ReleaseTouch(*front, 4);
  root->TouchMove(4, {163, 163});
  ASSERT_TRUE(root->CaptureTouch(*front, 4));
  root->TouchEnd(4, {165, 165});
  // The double capture still gives a single move, the move after ReleaseTouch is missing, and the
  // end names front as its target.
  EXPECT_EQ(seen, (std::vector<std::string>{"move", "end front"}));
}

TEST_F(UiRootTest, ListenerEndingItsOwnTouchDuringAMoveIsSafe) {
  button->set_draggable(true);
  button->AddListener(kEventTouchMove, [&](UiEvent& event) {
    root->TouchEnd(event.touch_id, {0, 0});
  });
  root->TouchBegin(5, {160, 160});
  // The distance is far enough to start a drag, but the listener has already ended the touch, so
  // the root must not go on to drag with it.
  root->TouchMove(5, {400, 400});
  EXPECT_FALSE(root->touch_down(5));
  EXPECT_FALSE(root->dragged().alive());
}

TEST_F(UiRootTest, ADragEndListenerThatPreventsTheDefaultKeepsTheDropForItself) {
  auto token = Box("token", {600, 600}, {50, 50});
  token->set_draggable(true);
  root->AddChild(token);
  int drops = 0;
  panel->AddListener(kEventDrop, [&](UiEvent&) { ++drops; });
  token->AddListener(kEventDragEnd, [&](UiEvent& event) { event.PreventDefault(); });
  root->TouchBegin(1, {610, 610});
  ASSERT_TRUE(root->StartDrag(*token, 1, 5));
  root->TouchMove(1, {170, 170});
  // The point lies over the button, so without PreventDefault a drop would bubble to the panel and
  // be counted.
  root->TouchEnd(1, {170, 170});
  EXPECT_EQ(drops, 0);
}

TEST_F(UiRootTest, TouchOnUiIsAnyObjectButTheRoot) {
  EXPECT_FALSE(root->touch_on_ui());  // no touch yet
  root->TouchBegin(1, {160, 160});
  EXPECT_TRUE(root->touch_on_ui());
  EXPECT_TRUE(root->any_touch_down());
  // The touch is released over empty ground, and the final position counts: the root itself is not
  // UI.
  root->TouchEnd(1, {900, 900});
  EXPECT_FALSE(root->touch_on_ui());
  EXPECT_FALSE(root->any_touch_down());
}

TEST(UiRootScreenTest, TheRootIsTheScreenUntilAContentScaleIsSetAndThenRefits) {
  UiRoot root;
  root.SetScreenSize({1280, 720});
  EXPECT_EQ(root.size(), (Point{1280, 720}));
  EXPECT_FLOAT_EQ(root.content_scale_factor(), 1);
  EXPECT_FALSE(root.content_scale_set());
  // The width would give 1280 / 720 and the height 720 / 1280; this mode takes the smaller, so the
  // whole design fits.
  root.SetContentScale({720, 1280}, {1280, 720}, ScreenMatchMode::MatchWidthOrHeight);
  EXPECT_TRUE(root.content_scale_set());
  EXPECT_FLOAT_EQ(root.content_scale_factor(), 720.0f / 1280);
  root.SetScreenSize({2560, 1440});  // the same design, fitted to the new screen
  EXPECT_FLOAT_EQ(root.content_scale_factor(), 1440.0f / 1280);
  EXPECT_FLOAT_EQ(root.size().y, 1280);
}

TEST(UiRootScaleTest, ContentScaleFactorTable) {
  struct Case {
    Point screen;
    ScreenMatchMode mode;
    float factor;
  };
  const Point design{1334, 750};
  // In the wide case 2436 / 1334 is about 1.83 and 1125 / 750 is 1.5, so the height decides; in
  // the tall case about 1.54 is less than 2.05, so the width does. Touches are divided by the
  // factor, so an empty screen must give 1 and not 0.
  const Case cases[] = {
      {{1334, 750}, ScreenMatchMode::MatchWidthOrHeight, 1.0f},
      {{2668, 1500}, ScreenMatchMode::MatchWidthOrHeight, 2.0f},
      {{2436, 1125}, ScreenMatchMode::MatchWidthOrHeight, 1.5f},            // wide: by height
      {{2048, 1536}, ScreenMatchMode::MatchWidthOrHeight, 2048.0f / 1334},  // tall: by width
      {{2436, 1125}, ScreenMatchMode::MatchWidth, 2436.0f / 1334},
      {{2048, 1536}, ScreenMatchMode::MatchHeight, 1536.0f / 750},
      {{0, 0}, ScreenMatchMode::MatchWidth, 1.0f},  // no screen yet
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.screen.x << "x" << c.screen.y);
    EXPECT_FLOAT_EQ(UiRoot::ContentScaleFactor(design, c.screen, c.mode), c.factor);
  }
  UiRoot root;
  root.SetContentScale(design, {2436, 1125}, ScreenMatchMode::MatchWidthOrHeight);
  // The matched side returns to the design's 750, while the other side grows past 1334 to 1624 to
  // fill the screen.
  EXPECT_FLOAT_EQ(root.size().x, 2436 / 1.5f);
  EXPECT_FLOAT_EQ(root.size().y, 750);
}

}  // namespace
}  // namespace hearth::uikit
