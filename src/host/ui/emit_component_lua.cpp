/*
 * Exposes the floating number to Lua on top of the UI component binding, so that a script can set
 * its lifetime, show it, finish it or dispose of it.
 */
#include <string>

#include "engine/transform.h"
#include "host/ui/emit_component.h"
#include "host/ui/ui_helpers_lua.h"
#include "lua/uikit/toolkit_class.h"

namespace hearth {

void RegisterEmitComponentScript(lua::State& state, engine::Engine&) {
  lua::uikit::ToolkitClass<EmitComponent, uikit::UiComponent>(
      state, "EmitComponent", "A floating number over a scene object; EmitManager recycles it")
      .Field("lifetimes", &EmitComponent::lifetimes, "seconds before it is recycled")
      .Method("SetHurt",
              [](EmitComponent& com, engine::Handle<engine::Transform> owner, int type,
                 const std::string& hurt, bool critical, int startpos, int endoffset) {
                // The script's owner arrives as a handle, so a scene object already gone gives
                // null here, and SetHurt then shows nothing.
                com.SetHurt(owner.Get(), type, hurt, critical, startpos, endoffset);
              },
              {"owner", "type", "text", "critical", "startpos", "endoffset"})
      .Method("OnCompleted", &EmitComponent::OnCompleted, "leaves the view for the pool")
      .Method("Dispose", &EmitComponent::Dispose, "ends its tweens, then disposes it");
}

}  // namespace hearth
