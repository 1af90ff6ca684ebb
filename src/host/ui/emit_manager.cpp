#include "host/ui/emit_manager.h"

#include <algorithm>

#include "framework/core/framework_component.h"
#include "uikit/stage.h"

namespace hearth {

std::map<int, std::string> EmitManager::fontDic;

EmitManager* EmitManager::inst(engine::Engine& engine) {
  return framework::GetComponent<EmitManager>(engine);
}

EmitManager::EmitManager(engine::SceneObject& owner)
    : FrameworkComponent(owner), view_(std::make_shared<uikit::UiComponent>()) {
  uikit::Stage& stage = uikit::Stage::Of(engine());
  fontDic.try_emplace(0, stage.packages().default_font());
  view_->set_sorting_order(kViewSortingOrder);
  stage.root().AddChild(view_);
}

void EmitManager::SetFont(int type, const std::string& FontName) {
  fontDic[type] = FontName;
}

std::shared_ptr<EmitComponent> EmitManager::Take() {
  if (_componentPool.empty()) return std::make_shared<EmitComponent>(engine());
  auto com = std::move(_componentPool.back());
  _componentPool.pop_back();
  return com;
}

void EmitManager::Emit(engine::Transform* owner, int type, const std::string& hurt, bool,
                       int startpos, int endoffset) {
  if (owner == nullptr) return;
  auto com = Take();
  com->lifetimes = lifetimes;
  com->SetHurt(owner, type, hurt, false, startpos, endoffset);
  // A number that shows nothing goes back at once rather than being lost to the pool.
  if (com->parent() == nullptr) ReturnComponent(std::move(com));
}

void EmitManager::ReturnComponent(std::shared_ptr<EmitComponent> com) {
  if (!com || com->disposed()) return;
  // Pooled exactly once and never on screen, so that no two Emits share one number.
  if (std::find(_componentPool.begin(), _componentPool.end(), com) != _componentPool.end()) return;
  if (com->parent() != nullptr) com->parent()->RemoveChild(*com);
  // A recycled number must not carry on with its last animation.
  uikit::Stage::Of(engine()).root().KillTweens(*com);
  com->set_position(kParking);
  _componentPool.push_back(std::move(com));
}

void EmitManager::Update() {
  const float elapsed = engine().time().deltaTime();
  // Backwards: completing a number takes it out of the view.
  for (int i = view_->child_count() - 1; i >= 0; --i) {
    auto com = view_->GetChildAt(i).As<EmitComponent>().get();
    if (!com) continue;
    if (com->lifetimes <= 0) {
      com->OnCompleted();
    } else {
      com->lifetimes -= elapsed;
    }
  }
}

void EmitManager::OnDestroy() {
  for (auto& com : _componentPool) com->Dispose();
  _componentPool.clear();
}

}  // namespace hearth
