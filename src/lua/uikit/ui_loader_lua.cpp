#include <memory>
#include <string>

#include "framework/resource/texture.h"
#include "lua/uikit/toolkit_class.h"
#include "lua/uikit/uikit_bindings.h"
#include "uikit/ui_loader.h"

namespace hearth::lua::uikit {

namespace {
using hearth::uikit::UiLoader;
using hearth::uikit::UiObject;
using TexturePtr = std::shared_ptr<framework::Texture>;
}  // namespace

void RegisterUiLoader(State& state, engine::Engine& engine) {
  // The file services may describe textures too; the first description stays.
  if (state.registry().FindByType(typeid(framework::Texture)) == nullptr) {
    Class<framework::Texture>(state, "Texture", "A decoded picture, RGBA 8 bits per channel")
        .Property("width", &framework::Texture::width, "in pixels")
        .Property("height", &framework::Texture::height, "in pixels");
  }
  auto cls =
      ToolkitClass<UiLoader, UiObject>(state, "UiLoader",
                                       "Shows content named by a URL, or a texture set directly")
          .Property(
              "url", &UiLoader::url, [](UiLoader& l, const std::string& url) { l.set_url(url); },
              "\"ui://package/item\" or a file name; setting it drops a texture set before")
          .Property(
              "texture",
              [](const UiLoader& l) {
                return std::const_pointer_cast<framework::Texture>(l.texture());
              },
              [](UiLoader& l, TexturePtr texture) { l.set_texture(std::move(texture)); },
              "a Texture shown instead of the URL's content, or nil")
          .Property(
              "renderTexture", &UiLoader::render_texture,
              [](UiLoader& l, std::shared_ptr<engine::RenderTexture> texture) {
                l.set_render_texture(std::move(texture));
              },
              "a RenderTexture (a video's pictures) shown while set, or nil");
  AddConstructor(cls, engine);
}

}  // namespace hearth::lua::uikit
