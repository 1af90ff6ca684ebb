#pragma once
// Input state for one frame. A front end or a test injects events between frames; the engine
// folds them in at the start of the next frame, so "down this frame" means exactly one frame.
#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/types.h"

namespace hearth::engine {

class Recording;

enum class KeyCode {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  BackQuote = 96,
  Alpha0 = 48,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  A = 97,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Delete = 127,
  UpArrow = 273,
  DownArrow,
  RightArrow,
  LeftArrow,
  F1 = 282,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  LeftShift = 304,
  RightShift = 303,
  LeftControl = 306,
  RightControl = 305,
  Mouse0 = 323,
  Mouse1,
  Mouse2,
};

// KeyCode from its name ("Escape", "A", "Alpha1"), or nullopt.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int fingerId = 0;
  Vector2 position{0};
  Vector2 deltaPosition{0};
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  bool GetKey(KeyCode key) const { return held_.contains(key); }
  bool GetKeyDown(KeyCode key) const { return down_.contains(key); }
  bool GetKeyUp(KeyCode key) const { return up_.contains(key); }
  bool anyKeyDown() const { return !down_.empty(); }
  // The text typed this frame (UTF-8, as the keyboard or input method composed it); empty in a
  // frame without typing. Keys such as Return and Backspace stay keys.
  const std::string& inputString() const { return input_string_; }

  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  Vector3 mousePosition() const { return {mouse_position_, 0}; }

  int touchCount() const { return static_cast<int>(touches_.size()); }
  Touch GetTouch(int index) const;
  const std::vector<Touch>& touches() const { return touches_; }

  float GetAxis(const std::string& name) const;
  Vector3 acceleration() const { return acceleration_; }
  Quaternion gyroAttitude() const { return gyro_attitude_; }
  Vector3 gyroRotationRate() const { return gyro_rotation_rate_; }
  bool gyroEnabled() const { return gyro_enabled_; }
  void set_gyroEnabled(bool enabled) { gyro_enabled_ = enabled; }
  // Seconds between the sensor's readings that a device front end should ask for; the injected
  // readings are taken as they come.
  float gyroUpdateInterval() const { return gyro_update_interval_; }
  void set_gyroUpdateInterval(float seconds) {
    if (seconds > 0) gyro_update_interval_ = seconds;
  }

  // Injection (front end, tests). Takes effect at the start of the next frame.
  void InjectKey(KeyCode key, bool down);
  // Typed text (a front end's text events); it becomes the next frame's inputString.
  void InjectText(std::string_view text);
  void InjectMouseButton(int button, bool down);
  void InjectMousePosition(Vector2 position);
  // A touch at `position`; the phase follows from the finger's history (began, moved, ended).
  void InjectTouch(int finger_id, Vector2 position, bool released = false);
  void SetAxis(const std::string& name, float value);
  void SetAcceleration(Vector3 value);
  void SetGyro(Quaternion attitude, Vector3 rotation_rate);

  // Folds queued events into this frame's state; called by the engine once per frame. With a
  // recording active, what is folded in is recorded, or in a replay comes from the recording
  // (and what the front end injects is left out).
  void BeginFrame();

 private:
  void RecordFrameInput(Recording& recording);
  void ReplayFrameInput(Recording& recording);

  struct KeyEvent {
    KeyCode key;
    bool down;
  };
  struct TouchEvent {
    int finger_id;
    Vector2 position;
    bool released;
  };
  std::vector<KeyEvent> pending_keys_;
  std::string pending_text_;
  std::string input_string_;
  std::vector<TouchEvent> pending_touches_;
  std::unordered_set<KeyCode> held_, down_, up_;
  std::vector<Touch> touches_;
  Vector2 mouse_position_{0};
  Vector2 pending_mouse_position_{0};
  Vector2 previous_mouse_position_{0};
  std::unordered_map<std::string, float> axes_;
  Vector3 acceleration_{0};
  Quaternion gyro_attitude_{1, 0, 0, 0};
  Vector3 gyro_rotation_rate_{0};
  bool gyro_enabled_ = false;
  float gyro_update_interval_ = 1.0f / 60;
  // What the recording holds so far of the values that are set rather than queued.
  struct RecordedValues {
    Vector2 mouse_position{0};
    std::unordered_map<std::string, float> axes;
    Vector3 acceleration{0};
    Quaternion gyro_attitude{1, 0, 0, 0};
    Vector3 gyro_rotation_rate{0};
  };
  RecordedValues recorded_;
};

}  // namespace hearth::engine
