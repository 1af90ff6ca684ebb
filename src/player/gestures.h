#pragma once
// The touch drags and gyroscope turns a headless run plays for the player, so a scripted session
// can steer an on-screen joystick and tilt the camera the way a finger and a device would:
//   --drag X1,Y1>X2,Y2@SECONDS+DURATION  a finger (screen fractions, origin at the top left) goes
//                                         down at the first point, moves steadily to the second
//                                         over DURATION seconds and lifts there;
//   --tilt X,Y,Z@SECONDS+DURATION         the gyroscope turns at that rate (radians per second)
//                                         for DURATION seconds, then rests.
// Times count from the main script's start, as --press does. Owns the lists.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/error.h"
#include "engine/types.h"

namespace hearth::engine {
class Engine;
}

namespace hearth::player {

class RunStory;

// A malformed drag or tilt; the message names it.
class GestureError : public Error {
 public:
  using Error::Error;
};

class HeadlessGestures {
 public:
  // The finger a drag uses, apart from the mouse's touch 0 and low ids a device gives first.
  static constexpr int kFinger = 9;

  // Throws GestureError for an entry of the wrong form.
  HeadlessGestures(const std::vector<std::string>& drags, const std::vector<std::string>& tilts);

  // Once per frame, after it; `main_started`: the main script has run.
  void AfterFrame(engine::Engine& engine, bool main_started, std::int64_t frame, RunStory& story);
  bool empty() const { return drags_.empty() && tilts_.empty(); }

 private:
  struct Drag {
    engine::Vector2 from{0}, to{0};  // screen fractions, origin top left
    double start = 0, duration = 0;
    int phase = 0;  // 0 waiting, 1 down, 2 done
  };
  struct Tilt {
    engine::Vector3 rate{0};
    double start = 0, duration = 0;
    int phase = 0;
  };
  void PlayDrag(engine::Engine& engine, Drag& drag, double t, std::int64_t frame, RunStory& story);
  void PlayTilt(engine::Engine& engine, Tilt& tilt, double t, std::int64_t frame, RunStory& story);
  std::vector<Drag> drags_;
  std::vector<Tilt> tilts_;
  double started_at_ = -1;
};

}  // namespace hearth::player
