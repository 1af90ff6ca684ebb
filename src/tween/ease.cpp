/*
 * Computes the eased share of the way for each easing kind. EvaluateCurve picks the formula, and
 * the power, bounce and flash families go through helpers that their variants share. The helpers
 * expect t within 0..1. Evaluate in the header clamps t and answers both ends itself before
 * calling here, which matters because some formulas miss them: InExpo at 0 gives 2^-10, about
 * 0.001.
 */
#include "tween/ease.h"

#include <cmath>
#include <numbers>

namespace hearth::tween {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Four pieces of the same parabola, each shifted to its own low point and raised so that
// neighbours meet at 1. At t = 0.5 the second piece applies: t becomes about -0.045 and the result
// about 0.766.
float EaseOutBounce(float t) {
  constexpr float kN = 7.5625f;
  constexpr float kD = 2.75f;
  if (t < 1 / kD) return kN * t * t;
  if (t < 2 / kD) {
    t -= 1.5f / kD;
    return kN * t * t + 0.75f;
  }
  if (t < 2.5f / kD) {
    t -= 2.25f / kD;
    return kN * t * t + 0.9375f;
  }
  t -= 2.625f / kD;
  return kN * t * t + 0.984375f;
}

// In, out and in-out forms of the power curves t^n.
float EaseInPower(float t, int n) {
  return std::pow(t, static_cast<float>(n));
}
float EaseOutPower(float t, int n) {
  return 1 - std::pow(1 - t, static_cast<float>(n));
}
// The factors make both halves meet at 0.5. For n = 3, t = 0.25 gives 4 * 0.0156 = 0.0625 and t =
// 0.75 gives 0.9375.
float EaseInOutPower(float t, int n) {
  const float p = static_cast<float>(n);
  return t < 0.5f ? std::pow(2.0f, p - 1) * std::pow(t, p) : 1 - std::pow(-2 * t + 2, p) / 2;
}

// The flash curves' triangle wave: 0 at 0, 1 at 1, kFlashes straight runs between 0 and 1.
float FlashWave(float t) {
  const float s = t * kFlashes;
  const float run = std::floor(s);
  const float along = s - run;
  const bool up = static_cast<int>(run) % 2 == 0;
  return up ? along : 1 - along;
}

// The wave mixed with Linear by strength 0..1.
float EaseFlash(float t, float strength) {
  return t + (FlashWave(t) - t) * strength;
}

}  // namespace

float EvaluateCurve(Ease ease, float t) {
  constexpr float kC1 = kBackOvershoot;
  constexpr float kC2 = kC1 * 1.525f;
  constexpr float kC3 = kC1 + 1;
  // Sine factors of the elastic curves: with t * 10 one swing lasts 0.3 of the cycle, and with 20
  // * t and kC5 it lasts 0.225.
  constexpr float kC4 = 2 * kPi / 3;
  constexpr float kC5 = 2 * kPi / 4.5f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
      return t * t;
    case Ease::Unset:
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      return EaseInOutPower(t, 2);
    case Ease::InCubic:
      return EaseInPower(t, 3);
    case Ease::OutCubic:
      return EaseOutPower(t, 3);
    case Ease::InOutCubic:
      return EaseInOutPower(t, 3);
    case Ease::InQuart:
      return EaseInPower(t, 4);
    case Ease::OutQuart:
      return EaseOutPower(t, 4);
    case Ease::InOutQuart:
      return EaseInOutPower(t, 4);
    case Ease::InQuint:
      return EaseInPower(t, 5);
    case Ease::OutQuint:
      return EaseOutPower(t, 5);
    case Ease::InOutQuint:
      return EaseInOutPower(t, 5);
    case Ease::InExpo:
      return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo:
      return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InElastic:
      return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * kC4);
    case Ease::OutElastic:
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * kC4) + 1;
    case Ease::InOutElastic:
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * kC5)) / 2
                      : std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * kC5) / 2 + 1;
    // kC3 - kC1 is 1, so the curve ends on 1. The squared term wins early and pulls the value
    // below 0, to about -0.1 at t = 0.4.
    case Ease::InBack:
      return kC3 * t * t * t - kC1 * t * t;
    case Ease::OutBack:
      return 1 + kC3 * std::pow(t - 1, 3.0f) + kC1 * std::pow(t - 1, 2.0f);
    case Ease::InOutBack:
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((kC2 + 1) * 2 * t - kC2)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((kC2 + 1) * (t * 2 - 2) + kC2) + 2) / 2;
    case Ease::InBounce:
      return 1 - EaseOutBounce(1 - t);
    case Ease::OutBounce:
      return EaseOutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - EaseOutBounce(1 - 2 * t)) / 2 : (1 + EaseOutBounce(2 * t - 1)) / 2;
    case Ease::Flash:
      return EaseFlash(t, 1);
    // The strength is t itself: at t = 0.25 the wave is 0.75 and the result 0.25 + 0.5 * 0.25 =
    // 0.375.
    case Ease::InFlash:
      return EaseFlash(t, t);
    case Ease::OutFlash:
      return EaseFlash(t, 1 - t);
    case Ease::InOutFlash:
      return EaseFlash(t, 1 - std::fabs(2 * t - 1));
  }
  return 1 - (1 - t) * (1 - t);  // a number outside the kinds: the default
}

}  // namespace hearth::tween
