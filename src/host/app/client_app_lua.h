#pragma once
// How a subsystem gives scripts its `ClientApp.<Name>` registry entry, typed: the entry reads the
// registry by name and writes it back, as a field of ClientApp would. The app registers every
// entry first, in registry order, with the framework's base type; a subsystem's typed entry then
// takes its place.
#include <string>
#include <string_view>

#include "host/app/client_app.h"
#include "lua/class.h"

namespace hearth {

template <class T>
void RegisterClientAppEntry(lua::State& state, std::string_view name,
                            std::string_view description) {
  lua::Class<ClientApp>(state, "ClientApp")
      .StaticProperty(
          name,
          [key = std::string(name)] {
            return ClientApp::Entry<T>(dynamic_cast<T*>(ClientApp::EntryNamed(key).Get()));
          },
          [key = std::string(name)](ClientApp::Entry<T> value) {
            ClientApp::SetEntry(key, ClientApp::Other(value));
          },
          description);
}

}  // namespace hearth
