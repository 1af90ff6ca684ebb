/*
 * Parses the drag and tilt texts once, at construction, and then plays them against a clock that
 * starts with the first AfterFrame call after the main script has started. Each gesture moves
 * through phases 0, 1 and 2 and advances at most one phase per call. Input is injected after a
 * frame has run, so the story lines carry the number of the next frame.
 */
#include "player/gestures.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "player/run_story.h"

namespace hearth::player {

namespace {
constexpr const char* kDragForm =
    "--drag expects X1,Y1>X2,Y2@SECONDS+DURATION (0.2,0.8>0.35,0.8@9+1.5)";
constexpr const char* kTiltForm = "--tilt expects X,Y,Z@SECONDS+DURATION (0.02,0,0@10+1)";

// Numbers separated by commas, exactly `count` of them, all finite.
bool GestureNumbers(const std::string& text, std::size_t count, std::vector<double>& out) {
  // An empty part makes stod throw, so empty text, doubled commas and a trailing comma are all
  // refused. For "0.2,0.8" the parts start at 0 and 4; the missing second comma becomes the text's
  // size, 7, and at = 8 ends the loop.
  out.clear();
  std::size_t at = 0;
  while (at <= text.size()) {
    const std::size_t comma = std::min(text.find(',', at), text.size());
    try {
      std::size_t used = 0;
      const std::string part = text.substr(at, comma - at);
      const double value = std::stod(part, &used);
      // stod stops at the first character it cannot use, so comparing lengths refuses "1x"; it
      // also accepts "inf" and "nan", which the finite test refuses.
      if (used != part.size() || !std::isfinite(value)) return false;
      out.push_back(value);
    } catch (...) {
      return false;
    }
    at = comma + 1;
  }
  return out.size() == count;
}

// "...@SECONDS+DURATION": the part before '@' and the two times.
bool GestureTimes(const std::string& entry, std::string& what, double& start, double& duration) {
  const std::size_t at = entry.rfind('@');
  if (at == std::string::npos) return false;
  what = entry.substr(0, at);
  std::vector<double> times;
  std::string when = entry.substr(at + 1);
  // Turning the plus into a comma lets GestureNumbers read both times: "9+1.5" becomes "9,1.5".
  std::replace(when.begin(), when.end(), '+', ',');
  // A start of 0 is allowed, but the duration must be above zero because PlayDrag divides by it.
  if (!GestureNumbers(when, 2, times) || times[0] < 0 || times[1] <= 0) return false;
  start = times[0];
  duration = times[1];
  return true;
}

engine::Vector2 GesturePixels(engine::Engine& engine, engine::Vector2 fraction) {
  // Flips y as well as scaling: on a screen 1000 pixels high, a fraction of 0.8 from the top
  // becomes 200 from the bottom.
  const auto& screen = engine.screen();
  // The engine's screen points have their origin at the bottom left.
  return {fraction.x * float(screen.width()), (1 - fraction.y) * float(screen.height())};
}
}  // namespace

HeadlessGestures::HeadlessGestures(const std::vector<std::string>& drags,
                                   const std::vector<std::string>& tilts) {
  std::vector<double> n;
  for (const std::string& entry : drags) {
    Drag drag;
    std::string what;
    const std::size_t arrow = entry.find('>');
    // `what` is the beginning of `entry`, so the arrow's index is valid in both. An index past the
    // end of `what` means the '>' stands after the '@'. GestureTimes must run first, as it fills
    // `what`.
    if (!GestureTimes(entry, what, drag.start, drag.duration) || arrow == std::string::npos ||
        arrow > what.size()) {
      throw GestureError("{}, got '{}'", kDragForm, entry);
    }
    std::vector<double> from, to;
    if (!GestureNumbers(what.substr(0, arrow), 2, from) ||
        !GestureNumbers(what.substr(arrow + 1), 2, to)) {
      throw GestureError("{}, got '{}'", kDragForm, entry);
    }
    for (double v : {from[0], from[1], to[0], to[1]}) {
      if (v < 0 || v > 1)
        throw GestureError("--drag: points are screen fractions 0..1, got '{}'", entry);
    }
    drag.from = {float(from[0]), float(from[1])};
    drag.to = {float(to[0]), float(to[1])};
    drags_.push_back(drag);
  }
  for (const std::string& entry : tilts) {
    Tilt tilt;
    std::string what;
    if (!GestureTimes(entry, what, tilt.start, tilt.duration) || !GestureNumbers(what, 3, n)) {
      throw GestureError("{}, got '{}'", kTiltForm, entry);
    }
    tilt.rate = {float(n[0]), float(n[1]), float(n[2])};
    tilts_.push_back(tilt);
  }
}

void HeadlessGestures::AfterFrame(engine::Engine& engine, bool main_started, std::int64_t frame,
                                  RunStory& story) {
  if (!main_started || empty()) return;
  const double now = engine.time().realtimeSinceStartup();
  // A negative value means the clock has not started. The first eligible call gives t = 0, so a
  // gesture with start 0 begins right there.
  if (started_at_ < 0) started_at_ = now;
  const double t = now - started_at_;
  for (Drag& drag : drags_) PlayDrag(engine, drag, t, frame, story);
  for (Tilt& tilt : tilts_) PlayTilt(engine, tilt, t, frame, story);
}

void HeadlessGestures::PlayDrag(engine::Engine& engine, Drag& drag, double t, std::int64_t frame,
                                RunStory& story) {
  if (drag.phase == 2 || t < drag.start) return;
  // Capped at 1 so that a late frame still ends exactly on the second point. With start 9 and
  // duration 1.5, t = 9.75 gives 0.5, and x from 0.2 to 0.35 stands at 0.275.
  const double f = std::min(1.0, (t - drag.start) / drag.duration);
  const engine::Vector2 at = GesturePixels(engine, drag.from + (drag.to - drag.from) * float(f));
  if (drag.phase == 0) {
    drag.phase = 1;
    const engine::Vector2 a = GesturePixels(engine, drag.from);
    const engine::Vector2 b = GesturePixels(engine, drag.to);
    story.Add(frame + 1, fmt::format("touch dragged from ({:.0f}, {:.0f}) to ({:.0f}, {:.0f}) over "
                                     "{:g} s (headless input)",
                                     a.x, a.y, b.x, b.y, drag.duration));
    // The finger goes down at the exact first point even when this frame comes late, and the
    // return leaves moving and lifting to later calls, however short the drag is.
    engine.input().InjectTouch(kFinger, GesturePixels(engine, drag.from));
    return;
  }
  const bool last = f >= 1;
  engine.input().InjectTouch(kFinger, at, last);
  if (last) drag.phase = 2;
}

void HeadlessGestures::PlayTilt(engine::Engine& engine, Tilt& tilt, double t, std::int64_t frame,
                                RunStory& story) {
  if (tilt.phase == 2 || t < tilt.start) return;
  engine::Input& input = engine.input();
  if (tilt.phase == 0) {
    tilt.phase = 1;
    story.Add(frame + 1, fmt::format("gyroscope turned at ({:g}, {:g}, {:g}) rad/s for {:g} s "
                                     "(headless input)",
                                     tilt.rate.x, tilt.rate.y, tilt.rate.z, tilt.duration));
    // Only the rate changes; the current attitude is handed back as it was.
    input.SetGyro(input.gyroAttitude(), tilt.rate);
    return;
  }
  // The end is counted from the scheduled start, not from the frame that set the rate: start 10
  // with duration 1 rests at the first later call where t is at least 11.
  if (t - tilt.start < tilt.duration) return;
  tilt.phase = 2;
  input.SetGyro(input.gyroAttitude(), engine::Vector3(0));
}

}  // namespace hearth::player
