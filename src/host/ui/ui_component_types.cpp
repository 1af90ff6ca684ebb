/*
 * Registers the UI component types with the factory under the names that templates and scenes use,
 * along with the fields those may set. Plain values go directly into members, while asset names go
 * through setters that load the assets as the field is applied. Awake of the package holder relies
 * on those fields being in place.
 */
#include "host/ui/ui_component_types.h"

#include "engine/component_factory.h"
#include "host/ui/debug_ui_logic.h"
#include "host/ui/loading_ui_logic.h"
#include "host/ui/ui_assets.h"
#include "host/ui/ui_native_component.h"
#include "host/ui/ui_native_logic.h"
#include "host/ui/ui_package_logic.h"
#include "host/ui/ui_package_manager.h"

namespace hearth {

namespace {
using Names = std::vector<std::string>;

// A native window's logic: the name slot is its only editor field.
template <class T>
void RegisterNativeLogic(engine::ComponentFactory& factory, const char* name) {
  // The template keyword is required because the type returned by Register depends on T; without
  // it the following angle bracket would parse as a comparison.
  factory.Register<T>(name).template Setter<std::string>(
      "UIName", [](T& logic, std::string value) { logic.UIName = std::move(value); });
}
}  // namespace

void RegisterUiComponentTypes(engine::ComponentFactory& factory) {
  // The asset lists are written as arrays of asset names (see docs/content-formats.md).
  factory.Register<UIAssets>("UIAssets")
      .Field("PackageName", &UIAssets::PackageName)
      .Setter<Names>("AllBytes", [](UIAssets& a, Names names) { a.SetAllBytesNames(names); })
      .Setter<Names>("AllTexture2D",
                     [](UIAssets& a, Names names) { a.SetAllTexture2DNames(names); })
      .Setter<Names>("AllAudioClip",
                     [](UIAssets& a, Names names) { a.SetAllAudioClipNames(names); });
  factory.Register<UIPackageManager>("UIPackageManager");
  factory.Register<UIPackageLogic>("UIPackageLogic");
  factory.Register<UINativeComponent>("UINativeComponent")
      .Setter<std::string>("uixml",
                           [](UINativeComponent& c, std::string name) { c.SetUixmlName(name); });
  // LoadingUILogic derives from UINativeLogic but still gets its own entry, since the factory
  // creates the exact type registered under a name. Its UIName is the inherited member.
  RegisterNativeLogic<UINativeLogic>(factory, "UINativeLogic");
  RegisterNativeLogic<LoadingUILogic>(factory, "LoadingUILogic");
  RegisterNativeLogic<DebugUILogic>(factory, "DebugUILogic");
}

}  // namespace hearth
