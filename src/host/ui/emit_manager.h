#pragma once
// Floating numbers over scene objects, as a framework component: a layer (`view`) in the UI
// root that holds the visible numbers, a pool of finished ones parked off-screen, and the font
// of each number type (shared by every manager). Every frame it recycles the numbers whose
// time is up.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/transform.h"
#include "framework/core/framework_component.h"
#include "host/ui/emit_component.h"
#include "uikit/point.h"
#include "uikit/ui_component.h"

namespace hearth {

class EmitManager final : public framework::FrameworkComponent {
 public:
  static constexpr std::string_view kTypeName = "EmitManager";
  static constexpr int kViewSortingOrder = 16;
  static constexpr uikit::Point kParking{-100, -100};

  // The engine's manager, or nullptr.
  static EmitManager* inst(engine::Engine& engine);

  explicit EmitManager(engine::SceneObject& owner);
  std::string_view type_name() const override { return kTypeName; }

  float lifetimes = EmitComponent::kDefaultLifetimes;
  int FontSize = 20;  // given to the bitmap fonts of types other than 0
  static std::map<int, std::string> fontDic;

  static void SetFont(int type, const std::string& FontName);
  // Empties fontDic (between runs; the application never does).
  static void ResetStatics() { fontDic.clear(); }

  const std::shared_ptr<uikit::UiComponent>& view() const { return view_; }
  std::size_t pooled_count() const { return _componentPool.size(); }

  // A number from the pool (or a new one) shows hurt over owner; nothing without an owner.
  void Emit(engine::Transform* owner, int type, const std::string& hurt, bool critical,
            int startpos, int endoffset);
  // Parks com off-screen in the pool.
  void ReturnComponent(std::shared_ptr<EmitComponent> com);

  void Update() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<EmitComponent> Take();

  std::shared_ptr<uikit::UiComponent> view_;
  std::vector<std::shared_ptr<EmitComponent>> _componentPool;
};

}  // namespace hearth
