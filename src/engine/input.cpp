#include "engine/input.h"

#include <algorithm>

namespace hearth::engine {

namespace {
KeyCode MouseKey(int button) { return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button); }
// Mouse axes report motion in the engine's usual units: a tenth of a pixel per unit.
constexpr float kMouseAxisSensitivity = 0.1f;
}  // namespace

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  static const std::unordered_map<std::string_view, KeyCode> kNames = [] {
    std::unordered_map<std::string_view, KeyCode> names = {
        {"None", KeyCode::None},           {"Backspace", KeyCode::Backspace},
        {"Tab", KeyCode::Tab},             {"Return", KeyCode::Return},
        {"Escape", KeyCode::Escape},       {"Space", KeyCode::Space},
        {"Delete", KeyCode::Delete},       {"UpArrow", KeyCode::UpArrow},
        {"DownArrow", KeyCode::DownArrow}, {"RightArrow", KeyCode::RightArrow},
        {"LeftArrow", KeyCode::LeftArrow}, {"LeftShift", KeyCode::LeftShift},
        {"RightShift", KeyCode::RightShift}, {"LeftControl", KeyCode::LeftControl},
        {"RightControl", KeyCode::RightControl}, {"Mouse0", KeyCode::Mouse0},
        {"Mouse1", KeyCode::Mouse1},       {"Mouse2", KeyCode::Mouse2},
    };
    names["BackQuote"] = KeyCode::BackQuote;
    static const char* kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                     "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    for (int i = 0; i < 26; ++i) names[kLetters[i]] = static_cast<KeyCode>(int(KeyCode::A) + i);
    static const char* kDigits[] = {"Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4",
                                    "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9"};
    for (int i = 0; i < 10; ++i) names[kDigits[i]] = static_cast<KeyCode>(int(KeyCode::Alpha0) + i);
    static const char* kFunctions[] = {"F1", "F2", "F3", "F4", "F5", "F6",
                                       "F7", "F8", "F9", "F10", "F11", "F12"};
    for (int i = 0; i < 12; ++i) names[kFunctions[i]] = static_cast<KeyCode>(int(KeyCode::F1) + i);
    return names;
  }();
  auto it = kNames.find(name);
  if (it == kNames.end()) return std::nullopt;
  return it->second;
}

bool Input::GetMouseButton(int button) const { return GetKey(MouseKey(button)); }
bool Input::GetMouseButtonDown(int button) const { return GetKeyDown(MouseKey(button)); }
bool Input::GetMouseButtonUp(int button) const { return GetKeyUp(MouseKey(button)); }

Touch Input::GetTouch(int index) const {
  if (index < 0 || index >= touchCount()) return {};
  return touches_[static_cast<std::size_t>(index)];
}

float Input::GetAxis(const std::string& name) const {
  if (auto it = axes_.find(name); it != axes_.end()) return it->second;
  const Vector2 delta = mouse_position_ - previous_mouse_position_;
  if (name == "Mouse X") return delta.x * kMouseAxisSensitivity;
  if (name == "Mouse Y") return delta.y * kMouseAxisSensitivity;
  return 0;
}

void Input::InjectKey(KeyCode key, bool down) { pending_keys_.push_back({key, down}); }
void Input::InjectMouseButton(int button, bool down) { InjectKey(MouseKey(button), down); }
void Input::InjectMousePosition(Vector2 position) { pending_mouse_position_ = position; }
void Input::InjectTouch(int finger_id, Vector2 position, bool released) {
  pending_touches_.push_back({finger_id, position, released});
}
void Input::SetGyro(Quaternion attitude, Vector3 rotation_rate) {
  gyro_attitude_ = attitude;
  gyro_rotation_rate_ = rotation_rate;
}

void Input::BeginFrame() {
  down_.clear();
  up_.clear();
  for (const KeyEvent& e : pending_keys_) {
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
      touches_.push_back({e.finger_id, e.position, {0, 0}, e.released ? TouchPhase::Ended : TouchPhase::Began});
      continue;
    }
    it->deltaPosition += e.position - it->position;
    it->position = e.position;
    if (e.released) {
      it->phase = TouchPhase::Ended;
    } else if (it->phase != TouchPhase::Began) {
      it->phase = TouchPhase::Moved;
    }
  }
  pending_touches_.clear();
}

}  // namespace hearth::engine
