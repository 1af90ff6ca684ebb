#pragma once
// The easing kinds a tween can follow, numbered as scripts pass them, and the curves behind
// them: each maps the share of a cycle that has passed (0..1) to the share of the way the value
// has gone. Every curve starts exactly at 0 and ends exactly at 1; Elastic and Back overshoot
// on the way.
#include <cstdint>

namespace hearth::tween {

enum class Ease : int {
  Unset = 0,  // the default easing: OutQuad
  Linear = 1,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  // A triangle wave of kFlashes straight runs between start and end (an odd count, so it ends
  // on the end), mixed with Linear by a strength: Flash at full strength throughout, InFlash
  // growing from nothing, OutFlash fading to nothing, InOutFlash strongest half way.
  Flash,
  InFlash,
  OutFlash,
  InOutFlash,
};

// What Unset stands for.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
// The last easing kind; numbers above it are no easing kind.
inline constexpr Ease kLastEase = Ease::InOutFlash;
// Half-waves of the flash curves.
inline constexpr int kFlashes = 5;
// How far Back overshoots (the classic 10 %).
inline constexpr float kBackOvershoot = 1.70158f;

// True for Unset..InOutFlash.
constexpr bool IsEase(std::int64_t number) {
  return number >= 0 && number <= static_cast<std::int64_t>(kLastEase);
}

// Every kind but the two most common, which Evaluate computes inline.
float EvaluateCurve(Ease ease, float t);

// The eased share of the way at share t of a cycle; t is clamped to 0..1, Unset and numbers
// outside the kinds follow the default.
inline float Evaluate(Ease ease, float t) {
  // Exact ends for every curve, so a finished tween sits on its end value.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  if (ease == Ease::Unset || ease == Ease::OutQuad) return 1 - (1 - t) * (1 - t);
  if (ease == Ease::Linear) return t;
  return EvaluateCurve(ease, t);
}

}  // namespace hearth::tween
