/*
 * Works in both directions: scripts can call SetTexture on a C++ image loader, and a Lua table can
 * be passed where C++ expects one. In the second case ScriptImageLoader holds the table and
 * forwards each texture to the table's function.
 */
#include <memory>
#include <utility>

#include "framework/resource/image_loader.h"
#include "framework/resource/texture.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"
#include "lua/table_adapter.h"

namespace hearth::lua::platform {

namespace {
// A Lua table standing in for an image loader: its SetTexture(self, texture) is called.
class ScriptImageLoader final : public framework::ImageLoader {
 public:
  explicit ScriptImageLoader(lua::Table table) : lua_(std::move(table)) {}
  void SetTexture(std::shared_ptr<const framework::Texture> texture) override {
    // Texture is bound to Lua as a non-const type, so const is cast away for the crossing.
    // Ownership stays shared, and the script may keep the texture after the call.
    lua_.Call("SetTexture", std::const_pointer_cast<framework::Texture>(std::move(texture)));
  }

 private:
  lua::TableAdapter lua_;
};
}  // namespace

void RegisterImageLoader(lua::State& state, engine::Engine&) {
  // The resource manager's face may have described textures already; keep its description.
  if (state.registry().FindByType(typeid(framework::Texture)) == nullptr) {
    // Registered only when absent, so this function may run before or after other code that
    // describes Texture.
    lua::Class<framework::Texture>(state, "Texture", "A decoded picture, RGBA 8 bits per channel")
        .Property("width", &framework::Texture::width, "in pixels")
        .Property("height", &framework::Texture::height, "in pixels");
  }
  lua::Class<framework::ImageLoader>(
      state, "ImageLoader",
      "Shows a texture handed to it; a table with SetTexture(self, texture) can stand in for one")
      .Method(
          "SetTexture",
          [](framework::ImageLoader& loader, std::shared_ptr<framework::Texture> texture) {
            // The pointer converts back to one to const, as the interface demands.
            loader.SetTexture(std::move(texture));
          },
          {"texture"}, "shows the texture")
      .Adapter<ScriptImageLoader>();
}

}  // namespace hearth::lua::platform
