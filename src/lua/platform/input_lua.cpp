/*
 * Presents the engine's input state to Lua as a static Input table with its enums and value types.
 * Every function and property is a lambda that holds a reference to the one engine Input and asks
 * it at the time of the call, so nothing is cached on the Lua side and results follow the current
 * frame. Supporting types are registered first, then keys and mouse, then touches and sensors, all
 * on the same class object.
 */
#include "engine/engine.h"
#include "engine/input.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

namespace {
using engine::Input;
using engine::KeyCode;
using engine::Touch;
using engine::TouchPhase;

// Input.gyro: the engine keeps the gyroscope's state in Input.
struct Gyroscope {
  // Not owned. The struct is only a handle, so a script that keeps one reads live values later,
  // and the Input must still exist then.
  Input* input;
};

// Registers the two enums that input calls take or return.
void RegisterKeyCode(State& state) {
  using K = KeyCode;
  // The strings are the names scripts write, as in Input.GetKey(KeyCode.Alpha1). The list is
  // written by hand: a key added to the C++ enum has no name in Lua until it gets an entry here,
  // and renaming a string breaks the scripts that use it.
  Enum<KeyCode>(state, "KeyCode",
                {{"None", K::None},
                 {"Backspace", K::Backspace},
                 {"Tab", K::Tab},
                 {"Return", K::Return},
                 {"Escape", K::Escape},
                 {"Space", K::Space},
                 {"BackQuote", K::BackQuote},
                 {"Alpha0", K::Alpha0},
                 {"Alpha1", K::Alpha1},
                 {"Alpha2", K::Alpha2},
                 {"Alpha3", K::Alpha3},
                 {"Alpha4", K::Alpha4},
                 {"Alpha5", K::Alpha5},
                 {"Alpha6", K::Alpha6},
                 {"Alpha7", K::Alpha7},
                 {"Alpha8", K::Alpha8},
                 {"Alpha9", K::Alpha9},
                 {"A", K::A},
                 {"B", K::B},
                 {"C", K::C},
                 {"D", K::D},
                 {"E", K::E},
                 {"F", K::F},
                 {"G", K::G},
                 {"H", K::H},
                 {"I", K::I},
                 {"J", K::J},
                 {"K", K::K},
                 {"L", K::L},
                 {"M", K::M},
                 {"N", K::N},
                 {"O", K::O},
                 {"P", K::P},
                 {"Q", K::Q},
                 {"R", K::R},
                 {"S", K::S},
                 {"T", K::T},
                 {"U", K::U},
                 {"V", K::V},
                 {"W", K::W},
                 {"X", K::X},
                 {"Y", K::Y},
                 {"Z", K::Z},
                 {"Delete", K::Delete},
                 {"UpArrow", K::UpArrow},
                 {"DownArrow", K::DownArrow},
                 {"RightArrow", K::RightArrow},
                 {"LeftArrow", K::LeftArrow},
                 {"F1", K::F1},
                 {"F2", K::F2},
                 {"F3", K::F3},
                 {"F4", K::F4},
                 {"F5", K::F5},
                 {"F6", K::F6},
                 {"F7", K::F7},
                 {"F8", K::F8},
                 {"F9", K::F9},
                 {"F10", K::F10},
                 {"F11", K::F11},
                 {"F12", K::F12},
                 {"LeftShift", K::LeftShift},
                 {"RightShift", K::RightShift},
                 {"LeftControl", K::LeftControl},
                 {"RightControl", K::RightControl},
                 {"Mouse0", K::Mouse0},
                 {"Mouse1", K::Mouse1},
                 {"Mouse2", K::Mouse2}},
                "Keys and mouse buttons for Input.GetKey, GetKeyDown and GetKeyUp");
  // These are the values found in a Touch's phase field.
  Enum<TouchPhase>(state, "TouchPhase",
                   {{"Began", TouchPhase::Began},
                    {"Moved", TouchPhase::Moved},
                    {"Stationary", TouchPhase::Stationary},
                    {"Ended", TouchPhase::Ended},
                    {"Canceled", TouchPhase::Canceled}},
                   "What a touch did this frame");
}

// Touch is bound as a value type with plain fields.
void RegisterTouch(State& state) {
  ValueClass<Touch>(state, "Touch", "One finger on the screen this frame")
      .Field("fingerId", &Touch::fingerId, "the finger's number, stable while it touches")
      .Field("position", &Touch::position, "its position in pixels")
      .Field("deltaPosition", &Touch::deltaPosition, "how far it moved since the last frame")
      .Field("phase", &Touch::phase, "a TouchPhase");
}

void RegisterGyroscope(State& state) {
  // Each accessor goes through the pointer to the engine's Input, so the setters change the device
  // setting itself and not just this value. After g = Input.gyro and g.enabled = true, a fresh
  // Input.gyro reads the same setting.
  ValueClass<Gyroscope>(state, "Gyroscope", "The device's gyroscope (Input.gyro)")
      .Property(
          "attitude", [](const Gyroscope& g) { return g.input->gyroAttitude(); },
          "the device's orientation")
      .Property(
          "rotationRate", [](const Gyroscope& g) { return g.input->gyroRotationRate(); },
          "rotation speed in radians per second about each axis")
      .Property(
          "enabled", [](const Gyroscope& g) { return g.input->gyroEnabled(); },
          [](Gyroscope& g, bool on) { g.input->set_gyroEnabled(on); }, "whether it is read")
      .Property(
          "updateInterval", [](const Gyroscope& g) { return g.input->gyroUpdateInterval(); },
          [](Gyroscope& g, float seconds) { g.input->set_gyroUpdateInterval(seconds); },
          "seconds between readings (values <= 0 are ignored)");
}

// The Input parameter is captured by reference in each lambda and must outlive the Lua state's use
// of them. Capturing cls instead would be wrong, as it is a local of RegisterInput.
void RegisterKeys(Class<Input>& cls, Input& input) {
  // Static members need no instance: scripts write Input.GetKey(key) with a dot. The key functions
  // take a KeyCode while the mouse button functions take a plain number, so the left button is
  // KeyCode.Mouse0 for the former and 0 for the latter. Static properties are evaluated at every
  // read, which is why anyKeyDown or mousePosition must be read again each frame.
  cls.Static(
         "GetKey", [&input](KeyCode key) { return input.GetKey(key); }, {"KeyCode"},
         "whether the key is held")
      .Static(
          "GetKeyDown", [&input](KeyCode key) { return input.GetKeyDown(key); }, {"KeyCode"},
          "whether the key went down this frame")
      .Static(
          "GetKeyUp", [&input](KeyCode key) { return input.GetKeyUp(key); }, {"KeyCode"},
          "whether the key went up this frame")
      .StaticProperty(
          "anyKeyDown", [&input] { return input.anyKeyDown(); },
          "whether any key or button went down this frame")
      .StaticProperty(
          "inputString", [&input] { return input.inputString(); },
          "the text typed this frame (UTF-8); empty without typing")
      .Static(
          "GetMouseButton", [&input](int button) { return input.GetMouseButton(button); },
          {"button"}, "whether it is held (0 left, 1 right, 2 middle)")
      .Static(
          "GetMouseButtonDown", [&input](int button) { return input.GetMouseButtonDown(button); },
          "whether the mouse button went down this frame")
      .Static(
          "GetMouseButtonUp", [&input](int button) { return input.GetMouseButtonUp(button); },
          "whether the mouse button went up this frame")
      .StaticProperty(
          "mousePosition", [&input] { return input.mousePosition(); },
          "the mouse position in pixels (z is 0)");
}

// Adds the touch, axis and sensor members to the class object that RegisterKeys has already
// filled.
void RegisterDevice(Class<Input>& cls, Input& input) {
  // Touch indexes start at 0, unlike Lua arrays. With touchCount at 2 the valid indexes are 0 and
  // 1, so a loop runs from 0 to Input.touchCount - 1. The gyro property builds a new Gyroscope
  // handle at each read, which costs little because it holds just the pointer.
  cls.StaticProperty(
         "touchCount", [&input] { return input.touchCount(); }, "the number of touches this frame")
      .Static(
          "GetTouch", [&input](int index) { return input.GetTouch(index); }, {"index"},
          "the touch at 0-based index (an empty touch when out of range)")
      .Static(
          "GetAxis", [&input](const std::string& name) { return input.GetAxis(name); }, {"name"},
          "a named axis, or \"Mouse X\" / \"Mouse Y\" movement; 0 if unknown")
      .StaticProperty(
          "acceleration", [&input] { return input.acceleration(); }, "the device's acceleration")
      .StaticProperty(
          "gyro", [&input] { return Gyroscope{&input}; }, "the gyroscope");
}
}  // namespace

// The enums, Touch and Gyroscope come before Input, whose functions take or return them.
void RegisterInput(State& state, engine::Engine& engine) {
  RegisterKeyCode(state);
  RegisterTouch(state);
  RegisterGyroscope(state);
  Class<Input> cls(state, "Input", "Keys, mouse, touches and device sensors of this frame");
  // Both helpers receive the engine's own Input by reference, so the engine must keep it in place
  // for as long as scripts can call these functions.
  RegisterKeys(cls, engine.input());
  RegisterDevice(cls, engine.input());
}

}  // namespace hearth::lua::platform
