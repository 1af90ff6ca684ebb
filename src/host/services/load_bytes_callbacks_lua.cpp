#include "framework/resource/load_bytes_callbacks.h"
#include "host/services/services_lua.h"
#include "lua/class.h"

namespace hearth {

void RegisterLoadBytesCallbacksScript(lua::State& state, engine::Engine&) {
  using T = framework::LoadBytesCallbacks;
  lua::Class<T>(state, "LoadBytesCallbacks", "The callbacks of a load of raw bytes")
      .Constructor<framework::LoadBytesSuccessCallback>(
          {"success(fileUri, bytes, duration, userData)"})
      .Constructor<framework::LoadBytesSuccessCallback, framework::LoadBytesFailureCallback>(
          {"success", "failure(fileUri, errorMessage, userData)"})
      .Property("LoadBytesSuccessCallback", &T::LoadBytesSuccess, "the success function")
      .Property("LoadBytesFailureCallback", &T::LoadBytesFailure, "the failure function or nil");
}

}  // namespace hearth
