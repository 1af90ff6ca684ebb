/*
 * Carries a native window's view through its life: Awake builds it, Start reveals it and OnDestroy
 * disposes it. They share main_win_, which stays empty when Awake fails, so the later two then
 * skip their work.
 */
#include "host/ui/ui_native_logic.h"

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "host/ui/ui_assets.h"
#include "uikit/stage.h"

namespace hearth {

void UINativeLogic::Awake() {
  UIAssets* assets = scene_object().GetComponent<UIAssets>();
  m_Assets = engine::Handle<UIAssets>(assets);
  uikit::Stage& stage = uikit::Stage::Of(engine());
  // A missing UIAssets and one without a package both end in the logged error below.
  uikit::UiPackage* package = assets != nullptr ? assets->Package() : nullptr;
  std::shared_ptr<uikit::UiObject> main =
      package != nullptr ? stage.packages().CreateObject(package->name(), kMainName) : nullptr;
  if (!main) {
    engine().log().Error("UINativeLogic: no \"Main\" object in the UI package of {}",
                         scene_object().name());
    return;
  }
  main->set_visible(false);
  main_win_ = stage.root().AddChild(std::move(main));
}

void UINativeLogic::Start() {
  if (auto main = main_win_.get()) main->set_visible(true);
}

void UINativeLogic::OnDestroy() {
  if (auto main = main_win_.get()) main->Dispose();
  main_win_ = {};
}

}  // namespace hearth
