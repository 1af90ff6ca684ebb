/*
 * Gives Lua the manager of floating numbers: the shared fonts, the layer of visible numbers, the
 * default lifetime and font size, and the calls that show a number or park it. The static inst
 * looks the manager up through the engine captured at registration, so that engine has to outlive
 * the script class.
 */
#include <memory>
#include <string>

#include "engine/transform.h"
#include "host/ui/emit_manager.h"
#include "host/ui/ui_helpers_lua.h"
#include "lua/class.h"
#include "lua/table.h"
#include "lua/uikit/ui_object_stack.h"

namespace hearth {

void RegisterEmitManagerScript(lua::State& state, engine::Engine& engine) {
  lua::Class<EmitManager>(state, "EmitManager",
                          "Floating numbers over scene objects, recycled from a pool")
      .Base<framework::FrameworkComponent>()
      .StaticProperty(
          "inst", [&engine] { return EmitManager::inst(engine); }, "the game's manager, or nil")
      .StaticProperty(
          "fontDic",
          [&state] {
            // Filled afresh for each read, so a script that writes to the table leaves the C++ map
            // as it was. The number type is the key and the font name the value.
            lua::Table fonts = state.NewTable();
            for (const auto& [type, font] : EmitManager::fontDic) fonts.RawSet(type, font);
            return fonts;
          },
          "a copy of the font per number type; SetFont changes it")
      .Static("SetFont", &EmitManager::SetFont, {"type", "fontName"}, "sets or replaces it")
      .Property(
          "view",
          [](const EmitManager& m) { return uikit::UiHandle<uikit::UiComponent>(m.view()); },
          "the layer of the visible numbers")
      .Field("lifetimes", &EmitManager::lifetimes, "seconds each number stays")
      .Field("FontSize", &EmitManager::FontSize, "given to bitmap fonts of types other than 0")
      .Method(
          "Emit",
          [](EmitManager& m, engine::Handle<engine::Transform> owner, int type,
             const std::string& hurt, bool critical, int startpos,
             int endoffset) { m.Emit(owner.Get(), type, hurt, critical, startpos, endoffset); },
          {"owner", "type", "text", "critical", "startpos", "endoffset"},
          "nothing without an owner")
      .Method(
          "ReturnComponent",
          [](EmitManager& m, std::shared_ptr<EmitComponent> com) {
            // The manager ignores a null, disposed or already pooled number, so a script that
            // returns the same one twice leaves a single entry in the pool.
            m.ReturnComponent(std::move(com));
          },
          {"com"}, "parks it off-screen in the pool");
}

}  // namespace hearth
