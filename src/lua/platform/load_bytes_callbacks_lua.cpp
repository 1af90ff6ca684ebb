/*
 * Lets scripts build the object that carries the handlers of a raw byte load, and read those
 * handlers back. The binding offers no setters, so a script chooses its functions when it
 * constructs the object.
 */
#include "framework/resource/load_bytes_callbacks.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

void RegisterLoadBytesCallbacks(lua::State& state, engine::Engine&) {
  using T = framework::LoadBytesCallbacks;
  // The two constructors differ in argument count: one function selects the first, two select the
  // second.
  lua::Class<T>(state, "LoadBytesCallbacks", "The callbacks of a load of raw bytes")
      .Constructor<framework::LoadBytesSuccessCallback>(
          {"success(fileUri, bytes, duration, userData)"}, "callbacks with a success function only")
      .Constructor<framework::LoadBytesSuccessCallback, framework::LoadBytesFailureCallback>(
          {"success", "failure(fileUri, errorMessage, userData)"},
          "callbacks with a success and a failure function")
      .Property("LoadBytesSuccessCallback", &T::LoadBytesSuccess, "the success function")
      .Property("LoadBytesFailureCallback", &T::LoadBytesFailure, "the failure function or nil");
}

}  // namespace hearth::lua::platform
