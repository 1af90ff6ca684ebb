// Posing and tracks: world positions after timelines and curves, mixing between animations and
// out to the setup pose, queued entries, events and completions once per loop, callbacks that
// change the state from inside.
#include "skeleton/animation_state.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skeleton/skeleton_geometry.h"
#include "skeleton/skeleton_json.h"

namespace hearth::skeleton {
namespace {

// An arm of length 10 along +x on a root; the hand bone sits at the arm's tip.
constexpr const char* kArm = R"({
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "length": 10},
            {"name": "hand", "parent": "arm", "x": 10}],
  "slots": [{"name": "body", "bone": "root", "attachment": "box"},
            {"name": "fist", "bone": "hand", "attachment": "dot"}],
  "skins": {"default": {"body": {"box": {"width": 2, "height": 2}},
                        "fist": {"dot": {"width": 1, "height": 1},
                                 "tri": {"type": "mesh", "uvs": [[0, 0], [1, 0], [0, 1]],
                                         "triangles": [0, 1, 2],
                                         "vertices": [[{"bone": "hand"}], [{"bone": "hand", "x": 1}],
                                                      [{"bone": "hand", "y": 1}]]}}},
            "big": {"fist": {"dot": {"width": 3, "height": 3}}}},
  "events": {"foot": {"string": "left"}},
  "animations": {
    "wave": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}},
    "stepwave": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0, "curve": "stepped"},
                                              {"time": 1, "angle": 90}]}}},
    "easewave": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0, "curve": [0.42, 0, 0.58, 1]},
                                              {"time": 1, "angle": 90}]}}},
    "up": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 90}]},
                     "hand": {"rotate": [{"time": 0, "angle": 40}]}}},
    "down": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}]}}},
    "walk": {"bones": {"root": {"translate": [{"time": 0}, {"time": 1, "x": 10}]}},
             "events": [{"time": 0, "name": "foot", "string": "right"}, {"time": 0.5, "name": "foot"}]},
    "swap": {"slots": {"fist": {"attachment": [{"time": 0.5, "name": "tri"}],
                                "color": [{"time": 0, "color": [1, 1, 1, 1]},
                                          {"time": 1, "color": [1, 0, 0, 0.5]}]}},
             "drawOrder": [{"time": 0.5, "order": ["fist", "body"]}]}
  }
})";

class AnimationStateTest : public ::testing::Test {
 protected:
  AnimationStateTest()
      : data_(ParseSkeletonData(kArm, "arm.skel.json")),
        skeleton_(data_),
        state_(std::make_shared<AnimationStateData>(data_)) {}

  // One frame as the behaviour runs it.
  void Step(float delta) {
    state_.Update(delta);
    skeleton_.SetToSetupPose();
    state_.Apply(skeleton_);
    skeleton_.UpdateWorldTransform();
  }
  void Run(int frames, float delta = 0.1f) {
    for (int i = 0; i < frames; ++i) Step(delta);
  }
  Bone& bone(const char* name) { return *skeleton_.FindBone(name); }

  std::shared_ptr<const SkeletonData> data_;
  Skeleton skeleton_;
  AnimationState state_;
};

TEST_F(AnimationStateTest, RotateTimelineMovesTheChildInWorldSpace) {
  struct PoseCase {
    const char* animation;
    int frames;  // of 0.1 s
    float handX, handY;
  };
  static constexpr PoseCase kCases[] = {
      {"wave", 0, 10, 0},
      {"wave", 5, 7.0710678f, 7.0710678f},  // 45 degrees, linear
      {"wave", 10, 0, 10},
      {"wave", 15, 0, 10},  // not looping: held at its end
      {"stepwave", 9, 10, 0},
      {"easewave", 5, 7.0710678f, 7.0710678f},  // a symmetric ease is halfway at half time
  };
  for (const PoseCase& c : kCases) {
    SCOPED_TRACE(std::string(c.animation) + " after " + std::to_string(c.frames));
    state_.ClearTracks();
    state_.SetAnimation(0, c.animation, false);
    Step(0);
    Run(c.frames);
    EXPECT_NEAR(bone("hand").WorldX(), c.handX, 1e-3);
    EXPECT_NEAR(bone("hand").WorldY(), c.handY, 1e-3);
  }
  // The ease starts slower than a straight line.
  state_.ClearTracks();
  state_.SetAnimation(0, "easewave", false);
  Run(2);
  EXPECT_LT(bone("arm").rotation, 18.0f);
  EXPECT_GT(bone("arm").rotation, 0.0f);
}

TEST_F(AnimationStateTest, LoopingWrapsAndTimeScalesMultiply) {
  auto entry = state_.SetAnimation(0, "wave", true);
  Run(15);  // 1.5 s: half way through the second loop
  EXPECT_NEAR(bone("arm").rotation, 45, 1e-3);
  state_.timeScale = 2;
  entry->timeScale = 0.25f;  // together half speed
  Run(5);
  EXPECT_NEAR(entry->trackTime(), 1.75f, 1e-4);
  EXPECT_NEAR(bone("arm").rotation, 67.5f, 1e-3);
}

TEST_F(AnimationStateTest, MixingBlendsSharedBonesAndFadesOutTheRest) {
  state_.data().SetMix("up", "down", 1.0f);
  state_.SetAnimation(0, "up", true);
  Step(0.1f);
  EXPECT_NEAR(bone("arm").rotation, 90, 1e-4);
  EXPECT_NEAR(bone("hand").rotation, 40, 1e-4);
  int ended = 0;
  state_.onEnd = [&](TrackEntry& e) { ended += e.animation().name == "up"; };
  state_.SetAnimation(0, "down", true);
  Run(5);  // half of the mix
  EXPECT_NEAR(bone("arm").rotation, 45, 1e-3);
  EXPECT_NEAR(bone("hand").rotation, 20, 1e-3);  // only "up" keys it: it fades, no snap
  EXPECT_EQ(ended, 0);
  Run(6);
  EXPECT_NEAR(bone("arm").rotation, 0, 1e-4);
  EXPECT_NEAR(bone("hand").rotation, 0, 1e-4);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(state_.GetCurrent(0)->mixingFrom(), nullptr);
}

TEST_F(AnimationStateTest, DefaultMixAndPairMixes) {
  state_.data().defaultMix = 0.2f;
  state_.data().SetMix("wave", "down", 0.5f);
  Step(0);
  state_.SetAnimation(0, "wave", false);
  Step(0.1f);
  EXPECT_FLOAT_EQ(state_.SetAnimation(0, "down", false)->mixDuration, 0.5f);
  Step(0.1f);
  EXPECT_FLOAT_EQ(state_.SetAnimation(0, "up", false)->mixDuration, 0.2f);
  EXPECT_THROW(state_.data().SetMix("wave", "dance", 1), SkeletonError);
}

TEST_F(AnimationStateTest, EmptyAnimationMixesToTheSetupPoseAndFreesTheTrack) {
  state_.SetAnimation(0, "up", true);
  Step(0.1f);
  state_.SetEmptyAnimation(0, 1.0f);
  Run(5);
  EXPECT_NEAR(bone("arm").rotation, 45, 1e-3);
  ASSERT_NE(state_.GetCurrent(0), nullptr);
  EXPECT_EQ(state_.GetCurrent(0)->animation().name, "<empty>");
  Run(7);
  EXPECT_EQ(state_.GetCurrent(0), nullptr);
  EXPECT_NEAR(bone("arm").rotation, 0, 1e-4);
}

TEST_F(AnimationStateTest, HigherTracksApplyOverLowerOnes) {
  state_.SetAnimation(0, "up", true);
  auto over = state_.SetAnimation(1, "down", true);
  over->alpha = 0.25f;
  Step(0.1f);
  EXPECT_NEAR(bone("arm").rotation, 67.5f, 1e-3);
  EXPECT_NEAR(bone("hand").rotation, 40, 1e-4);
}

TEST_F(AnimationStateTest, QueuedEntriesStartWhenThePreviousEnds) {
  std::vector<std::string> calls;
  auto record = [&](const char* what) {
    return [&calls, what](TrackEntry& e) {
      calls.push_back(std::string(what) + " " + e.animation().name);
    };
  };
  state_.onStart = record("start");
  state_.onComplete = record("complete");
  state_.onEnd = record("end");
  state_.SetAnimation(0, "wave", false);
  auto queued = state_.AddAnimation(0, "walk", true, 0);
  EXPECT_FLOAT_EQ(queued->delay, 1.0f);
  Run(9);
  EXPECT_EQ(state_.GetCurrent(0)->animation().name, "wave");
  Run(3);
  EXPECT_EQ(state_.GetCurrent(0), queued);
  EXPECT_NEAR(queued->trackTime(), 0.2f, 1e-4);  // the time past the start carries over
  EXPECT_THAT(calls,
              ::testing::ElementsAre("start wave", "complete wave", "end wave", "start walk"));
  // A delay counts from the previous entry's start; with a mix it ends when that one does.
  state_.data().defaultMix = 0.25f;
  EXPECT_FLOAT_EQ(state_.AddAnimation(0, "wave", false, 0.3f)->delay, 0.3f);
  EXPECT_FLOAT_EQ(state_.AddAnimation(0, "up", false, 0)->delay, 0.75f);
}

TEST_F(AnimationStateTest, EventsAndCompletionsFireOncePerLoop) {
  std::vector<std::string> events;
  int completes = 0;
  auto entry = state_.SetAnimation(0, "walk", true);
  entry->onEvent = [&](TrackEntry&, const SkeletonEvent& e) {
    events.push_back(e.name + ":" + e.stringValue);
  };
  entry->onComplete = [&](TrackEntry&) { ++completes; };
  Run(33);  // 3.3 s: three whole loops and the start of a fourth
  EXPECT_EQ(completes, 3);
  EXPECT_EQ(std::count(events.begin(), events.end(), "foot:right"), 4);  // at 0 of each loop
  EXPECT_EQ(std::count(events.begin(), events.end(), "foot:left"), 3);
  // A step longer than a loop still fires each key and the completion once.
  events.clear();
  completes = 0;
  Step(2.75f);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(AnimationStateTest, SlotTimelinesAttachmentsColoursAndDrawOrder) {
  state_.SetAnimation(0, "swap", false);
  Run(4);
  EXPECT_EQ(skeleton_.FindSlot("fist")->attachment->name, "dot");
  EXPECT_EQ(skeleton_.drawOrder().front()->name(), "body");
  Run(2);
  EXPECT_EQ(skeleton_.FindSlot("fist")->attachment->name, "tri");
  EXPECT_EQ(skeleton_.drawOrder().front()->name(), "fist");
  EXPECT_NEAR(skeleton_.FindSlot("fist")->color.g, 0.4f, 1e-4);
  EXPECT_NEAR(skeleton_.FindSlot("fist")->color.a, 0.7f, 1e-4);
}

TEST_F(AnimationStateTest, CallbacksMayChangeTheState) {
  auto first = state_.SetAnimation(0, "wave", false);
  first->onComplete = [&](TrackEntry&) { state_.SetAnimation(0, "up", true); };
  Run(12);
  EXPECT_EQ(state_.GetCurrent(0)->animation().name, "up");
  EXPECT_NEAR(bone("arm").rotation, 90, 1e-4);
  // An entry's end, when every track is cleared, may start the next animation: it stays.
  state_.GetCurrent(0)->onEnd = [&](TrackEntry&) { state_.SetAnimation(0, "down", true); };
  state_.ClearTracks();
  ASSERT_NE(state_.GetCurrent(0), nullptr);
  EXPECT_EQ(state_.GetCurrent(0)->animation().name, "down");
}

TEST_F(AnimationStateTest, UnknownAnimationsAndTracksThrow) {
  EXPECT_THROW(state_.SetAnimation(0, "dance", true), SkeletonError);
  EXPECT_THROW(state_.AddAnimation(-1, "wave", true, 0), SkeletonError);
  EXPECT_THROW(state_.SetAnimation(AnimationState::kMaxTracks, "wave", true), SkeletonError);
  EXPECT_EQ(state_.GetCurrent(5), nullptr);
}

TEST_F(AnimationStateTest, SkinsAndGeometryFollowThePose) {
  SkeletonGeometry geometry;
  BuildGeometry(skeleton_, geometry);
  ASSERT_EQ(geometry.positions.size(), 8u);  // two quads
  EXPECT_EQ(geometry.indices.size(), 12u);
  // The fist's quad is centred on the hand at (10, 0).
  EXPECT_NEAR(geometry.positions[4].x, 9.5f, 1e-4);
  EXPECT_NEAR(geometry.positions[6].y, 0.5f, 1e-4);
  ASSERT_TRUE(skeleton_.SetSkin("big"));
  BuildGeometry(skeleton_, geometry);
  EXPECT_NEAR(geometry.positions[4].x, 8.5f, 1e-4);
  EXPECT_FALSE(skeleton_.SetSkin("tiny"));
  // A mesh vertex on the rotated hand.
  state_.SetAnimation(0, "up", true);
  Step(0);
  ASSERT_TRUE(skeleton_.SetAttachment("fist", "tri"));
  BuildGeometry(skeleton_, geometry);
  ASSERT_EQ(geometry.positions.size(), 7u);
  // hand at (0, 10), turned 130 degrees in all: its +x vertex lies one unit along that.
  EXPECT_NEAR(geometry.positions[5].x, std::cos(130 * 3.14159265f / 180), 1e-4);
  EXPECT_NEAR(geometry.positions[5].y, 10 + std::sin(130 * 3.14159265f / 180), 1e-4);
}

}  // namespace
}  // namespace hearth::skeleton
