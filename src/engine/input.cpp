/*
 * Collects input injected between frames and turns it into the state that scripts query. Key,
 * text, mouse and touch events wait in pending members until BeginFrame folds them in; axes,
 * acceleration and gyro values are written straight to the state that is read. BeginFrame first
 * passes the frame through the active recording, which either stores the pending input or replaces
 * it, and then folds both kinds the same way. While a replay runs, the injection methods do
 * nothing, so live input cannot mix with recorded input.
 */
#include "engine/input.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/replay/recording.h"

namespace hearth::engine {

namespace {
// Relies on the mouse codes being consecutive: button 2 gives 323 + 2 = 325, which is Mouse2.
KeyCode MouseKey(int button) {
  return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}
// The operations of a recorded frame's input (the file's numbers).
enum class InputRecordOp : std::int64_t {
  // These numbers are stored in recordings, and the fields after each one have no labels.
  // Renumbering an operation or reordering its fields would make existing recordings replay
  // differently.
  Key = 1,
  Mouse = 2,
  Touch = 3,
  Axis = 4,
  Acceleration = 5,
  Gyro = 6,
  Text = 7
};
bool InputReplaying() {
  const Recording* recording = Recording::Active();
  return recording != nullptr && recording->replaying();
}
// Mouse axes report motion in the engine's usual units: a tenth of a pixel per unit.
constexpr float kMouseAxisSensitivity = 0.1f;
}  // namespace

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  // Built once, on the first call. The keys are string views, so each must point at text that
  // lives as long as the map; string literals do.
  static const std::unordered_map<std::string_view, KeyCode> kNames = [] {
    std::unordered_map<std::string_view, KeyCode> names = {
        {"None", KeyCode::None},
        {"Backspace", KeyCode::Backspace},
        {"Tab", KeyCode::Tab},
        {"Return", KeyCode::Return},
        {"Escape", KeyCode::Escape},
        {"Space", KeyCode::Space},
        {"Delete", KeyCode::Delete},
        {"UpArrow", KeyCode::UpArrow},
        {"DownArrow", KeyCode::DownArrow},
        {"RightArrow", KeyCode::RightArrow},
        {"LeftArrow", KeyCode::LeftArrow},
        {"LeftShift", KeyCode::LeftShift},
        {"RightShift", KeyCode::RightShift},
        {"LeftControl", KeyCode::LeftControl},
        {"RightControl", KeyCode::RightControl},
        {"Mouse0", KeyCode::Mouse0},
        {"Mouse1", KeyCode::Mouse1},
        {"Mouse2", KeyCode::Mouse2},
    };
    names["BackQuote"] = KeyCode::BackQuote;
    static const char* kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                     "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                     "S", "T", "U", "V", "W", "X", "Y", "Z"};
    // Needs A to Z to be consecutive in KeyCode: i = 2 maps "C" to 97 + 2 = 99. The digits and
    // function keys below depend on the same rule.
    for (int i = 0; i < 26; ++i) names[kLetters[i]] = static_cast<KeyCode>(int(KeyCode::A) + i);
    static const char* kDigits[] = {"Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4",
                                    "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9"};
    for (int i = 0; i < 10; ++i) names[kDigits[i]] = static_cast<KeyCode>(int(KeyCode::Alpha0) + i);
    static const char* kFunctions[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                       "F7", "F8", "F9", "F10", "F11", "F12"};
    for (int i = 0; i < 12; ++i) names[kFunctions[i]] = static_cast<KeyCode>(int(KeyCode::F1) + i);
    return names;
  }();
  auto it = kNames.find(name);
  if (it == kNames.end()) return std::nullopt;
  return it->second;
}

bool Input::GetMouseButton(int button) const {
  return GetKey(MouseKey(button));
}
bool Input::GetMouseButtonDown(int button) const {
  return GetKeyDown(MouseKey(button));
}
bool Input::GetMouseButtonUp(int button) const {
  return GetKeyUp(MouseKey(button));
}

Touch Input::GetTouch(int index) const {
  // An index out of range gives a default Touch, which reads as finger 0 in phase Began, so
  // callers should compare with touchCount() first.
  if (index < 0 || index >= touchCount()) return {};
  return touches_[static_cast<std::size_t>(index)];
}

float Input::GetAxis(const std::string& name) const {
  // A value stored by SetAxis wins, even for "Mouse X" and "Mouse Y"; from then on that axis no
  // longer follows the mouse.
  if (auto it = axes_.find(name); it != axes_.end()) return it->second;
  // Both positions change only in BeginFrame, so the result is stable within a frame. A move of 30
  // pixels to the right gives 3.0.
  const Vector2 delta = mouse_position_ - previous_mouse_position_;
  if (name == "Mouse X") return delta.x * kMouseAxisSensitivity;
  if (name == "Mouse Y") return delta.y * kMouseAxisSensitivity;
  return 0;
}

void Input::InjectKey(KeyCode key, bool down) {
  if (InputReplaying()) return;
  // Queued as events rather than as a final state, so a press and a release between two frames are
  // both seen.
  pending_keys_.push_back({key, down});
}
void Input::InjectText(std::string_view text) {
  if (InputReplaying()) return;
  pending_text_ += text;
}
void Input::InjectMouseButton(int button, bool down) {
  InjectKey(MouseKey(button), down);
}
void Input::InjectMousePosition(Vector2 position) {
  if (InputReplaying()) return;
  // Only the last position before the next frame counts; earlier ones are overwritten.
  pending_mouse_position_ = position;
}
void Input::InjectTouch(int finger_id, Vector2 position, bool released) {
  if (InputReplaying()) return;
  pending_touches_.push_back({finger_id, position, released});
}
void Input::SetAxis(const std::string& name, float value) {
  if (InputReplaying()) return;
  // Not queued: GetAxis returns the new value at once, even within the current frame. Acceleration
  // and gyro values behave the same way.
  axes_[name] = value;
}
void Input::SetAcceleration(Vector3 value) {
  if (InputReplaying()) return;
  acceleration_ = value;
}
void Input::SetGyro(Quaternion attitude, Vector3 rotation_rate) {
  if (InputReplaying()) return;
  gyro_attitude_ = attitude;
  gyro_rotation_rate_ = rotation_rate;
}

// Flattens the frame into one list of operation numbers, each followed by its fields; pressing A
// gives 1, 97, 1. It must run before BeginFrame empties the queues. Queued events are written in
// full, while values that persist are written only when they differ from recorded_.
void Input::RecordFrameInput(Recording& recording) {
  std::vector<RecordField> ops;
  auto op = [&ops](InputRecordOp code) { ops.emplace_back(static_cast<std::int64_t>(code)); };
  for (const KeyEvent& e : pending_keys_) {
    op(InputRecordOp::Key);
    ops.insert(ops.end(), {std::int64_t{static_cast<int>(e.key)}, std::int64_t{e.down}});
  }
  // recorded_ starts from the same defaults as the live members, so a value that was never changed
  // needs no entry.
  if (pending_mouse_position_ != recorded_.mouse_position) {
    op(InputRecordOp::Mouse);
    ops.insert(ops.end(), {double{pending_mouse_position_.x}, double{pending_mouse_position_.y}});
    recorded_.mouse_position = pending_mouse_position_;
  }
  for (const TouchEvent& e : pending_touches_) {
    op(InputRecordOp::Touch);
    ops.insert(ops.end(), {std::int64_t{e.finger_id}, double{e.position.x}, double{e.position.y},
                           std::int64_t{e.released}});
  }
  for (const auto& [name, value] : axes_) {
    auto it = recorded_.axes.find(name);
    if (it != recorded_.axes.end() && it->second == value) continue;
    op(InputRecordOp::Axis);
    ops.insert(ops.end(), {name, double{value}});
    recorded_.axes[name] = value;
  }
  if (acceleration_ != recorded_.acceleration) {
    op(InputRecordOp::Acceleration);
    ops.insert(ops.end(),
               {double{acceleration_.x}, double{acceleration_.y}, double{acceleration_.z}});
    recorded_.acceleration = acceleration_;
  }
  // Attitude and rate share one operation, so a change in either writes all seven numbers, in the
  // order ReplayFrameInput reads them.
  if (gyro_attitude_ != recorded_.gyro_attitude ||
      gyro_rotation_rate_ != recorded_.gyro_rotation_rate) {
    op(InputRecordOp::Gyro);
    ops.insert(ops.end(),
               {double{gyro_attitude_.w}, double{gyro_attitude_.x}, double{gyro_attitude_.y},
                double{gyro_attitude_.z}, double{gyro_rotation_rate_.x},
                double{gyro_rotation_rate_.y}, double{gyro_rotation_rate_.z}});
    recorded_.gyro_attitude = gyro_attitude_;
    recorded_.gyro_rotation_rate = gyro_rotation_rate_;
  }
  if (!pending_text_.empty()) {
    op(InputRecordOp::Text);
    ops.emplace_back(pending_text_);
  }
  if (!ops.empty()) recording.Write(RecordKind::Input, std::move(ops));
}

void Input::ReplayFrameInput(Recording& recording) {
  // Drops events that were queued before the replay took over; the queues are then refilled from
  // the recording alone.
  pending_keys_.clear();
  pending_touches_.clear();
  pending_text_.clear();
  const RecordEntry* entry = recording.Peek(RecordKind::Input);
  // Without an entry, the mouse position, axes and sensor values keep their last state, which fits
  // a recording that stores only changes.
  if (entry == nullptr) return;
  try {
    RecordFields f = recording.Fields(*entry);
    auto real = [&f] { return static_cast<float>(f.Real()); };
    while (!f.AtEnd()) {
      switch (static_cast<InputRecordOp>(f.Int())) {
        case InputRecordOp::Key: {
          const auto key = static_cast<KeyCode>(f.Int());
          pending_keys_.push_back({key, f.Int() != 0});
          break;
        }
        case InputRecordOp::Mouse: {
          // Each read advances through the fields, so all but the last get a statement of their
          // own. For the Quaternion constructor below this matters: C++ does not fix the order in
          // which call arguments are evaluated.
          const float x = real();
          pending_mouse_position_ = {x, real()};
          break;
        }
        case InputRecordOp::Touch: {
          const int finger = static_cast<int>(f.Int());
          const float x = real();
          const float y = real();
          pending_touches_.push_back({finger, {x, y}, f.Int() != 0});
          break;
        }
        case InputRecordOp::Axis: {
          const std::string name = f.Text();
          axes_[name] = real();
          break;
        }
        case InputRecordOp::Acceleration: {
          const float x = real();
          const float y = real();
          acceleration_ = {x, y, real()};
          break;
        }
        case InputRecordOp::Gyro: {
          const float w = real();
          const float x = real();
          const float y = real();
          gyro_attitude_ = Quaternion(w, x, y, real());
          const float rx = real();
          const float ry = real();
          gyro_rotation_rate_ = {rx, ry, real()};
          break;
        }
        case InputRecordOp::Text:
          pending_text_ = f.Text();
          break;
        default:
          throw RecordingError(
              fmt::format("recording {}: entry {} holds an unknown input operation",
                          recording.file().string(), entry->index));
      }
    }
  } catch (const RecordingError& e) {
    // The unknown operation thrown above also ends here. Returning skips Consume, so the entry
    // stays in place.
    recording.Diverge(e.what());
    return;
  }
  recording.Consume();
}

void Input::BeginFrame() {
  // Must come before the folding below, which empties the queues that are recorded or refilled
  // here.
  if (Recording* recording = Recording::Active()) {
    if (recording->recording()) {
      RecordFrameInput(*recording);
    } else {
      ReplayFrameInput(*recording);
    }
  }
  down_.clear();
  up_.clear();
  for (const KeyEvent& e : pending_keys_) {
    // The results of insert and erase filter repeats: a second press of a held key is not a new
    // "down", and releasing a key that is not held is no "up". A press and release in one frame
    // put the key in both down_ and up_ but leave it out of held_.
    if (e.down && held_.insert(e.key).second) down_.insert(e.key);
    if (!e.down && held_.erase(e.key) > 0) up_.insert(e.key);
  }
  pending_keys_.clear();
  input_string_.clear();
  input_string_.swap(pending_text_);

  previous_mouse_position_ = mouse_position_;
  mouse_position_ = pending_mouse_position_;

  // Touches that ended last frame leave; the rest are stationary unless an event moves them.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
  for (const TouchEvent& e : pending_touches_) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.fingerId == e.finger_id; });
    if (it == touches_.end()) {
      // A finger first seen through a release event appears for one frame as Ended, without a
      // Began.
      touches_.push_back(
          {e.finger_id, e.position, {0, 0}, e.released ? TouchPhase::Ended : TouchPhase::Began});
      continue;
    }
    // Adds up over several events in a frame: moves from x = 10 to 14 and then to 20 give a delta
    // of 10.
    it->deltaPosition += e.position - it->position;
    it->position = e.position;
    // A touch that began this frame stays Began even if it also moved, so its start is not lost; a
    // release overrides both.
    if (e.released) {
      it->phase = TouchPhase::Ended;
    } else if (it->phase != TouchPhase::Began) {
      it->phase = TouchPhase::Moved;
    }
  }
  pending_touches_.clear();
}

}  // namespace hearth::engine
