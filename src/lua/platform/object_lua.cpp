#include "engine/object.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

void RegisterObject(State& state, engine::Engine&) {
  Class<engine::Object>(state, "Object",
                        "Base of every engine object; obj:IsNull() is true once it is destroyed")
      .Property("name", &engine::Object::name, &engine::Object::set_name, "the object's name")
      .Method("GetInstanceID", &engine::Object::instance_id,
              "a number unique to this object for the run");
}

}  // namespace hearth::lua::platform
