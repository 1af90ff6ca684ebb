/*
 * Shows a number over a transform in the scene: it pops, settles, moves and fades. SetHurt drives
 * it all: it checks that the number can be shown, styles the text by type, attaches it to the
 * EmitManager's view, places it at the owner's screen position and starts the tweens. OnCompleted
 * takes it off its parent and gives it back to the manager, so one object can serve many numbers.
 */
#include "host/ui/emit_component.h"

#include "engine/camera.h"
#include "host/ui/emit_manager.h"
#include "host/util/color_utility.h"
#include "uikit/color_conversion.h"
#include "uikit/stage.h"
#include "uikit/stage_component.h"

namespace hearth {

namespace {
constexpr int kMainType = 0;
constexpr int kMainTypeSortingOrder = 17;
constexpr int kMainTypeStrokeWidth = 2;
constexpr const char* kMainTypeStrokeColor = "#0E0E7B";
constexpr float kFadeDelay = 0.5f;
constexpr float kFadeSeconds = 0.5f;
constexpr uikit::Point kPopScale{2, 2};
constexpr uikit::Point kRestScale{1, 1};
constexpr float kPopSeconds = 0.06f;
constexpr float kSettleSeconds = 0.1f;
constexpr float kRiseSeconds = 1.0f;
}  // namespace

EmitComponent::EmitComponent(engine::Engine& engine)
    : engine_(engine), _numberText(std::make_shared<uikit::UiTextField>()) {
  set_touchable(false);
  // A centred pivot makes the pop scale the number around its middle instead of a corner.
  set_pivot({0.5f, 0.5f}, true);
  _numberText->set_auto_size(uikit::TextAutoSize::Both);
  _numberText->format().align = uikit::TextAlign::Center;
  _numberText->format().vertical_align = uikit::TextVerticalAlign::Middle;
  _numberText->set_pivot({0.5f, 0.5f}, true);
  AddChild(_numberText);
}

void EmitComponent::SetHurt(engine::Transform* owner, int type, const std::string& hurt, bool,
                            int startpos, int endoffset) {
  _owner = engine::Handle<engine::Transform>(owner);
  if (!CanShow()) return;
  // Works on a copy, so a type without a font returns with the text and its format unchanged.
  uikit::TextFormat format = _numberText->format();
  if (!ApplyType(format, type)) return;
  _numberText->set_markup(true);
  _numberText->set_format(format);
  _numberText->set_text(hurt);
  set_alpha(1);
  if (EmitManager* manager = EmitManager::inst(engine_)) {
    manager->view()->AddChild(std::static_pointer_cast<UiObject>(shared_from_this()));
  }
  Place(startpos);
  Animate(endoffset);
}

bool EmitComponent::CanShow() const {
  // The main camera is the first enabled one: a disabled camera is none.
  engine::Camera* camera = engine::Camera::main(engine_);
  return _owner.Get() != nullptr && camera != nullptr;
}

bool EmitComponent::ApplyType(uikit::TextFormat& format, int type) {
  auto font = EmitManager::fontDic.find(type);
  if (font == EmitManager::fontDic.end()) {
    engine_.log().Error(kFontTypeError + std::to_string(type));
    return false;
  }
  format.font = font->second;
  if (type == kMainType) {
    set_sorting_order(kMainTypeSortingOrder);
    format.stroke_width = kMainTypeStrokeWidth;
    format.stroke_color = uikit::FromColor(ColorUtility::HexToColor(kMainTypeStrokeColor));
    return true;
  }
  // The format was copied from the text, which may still carry the stroke of an earlier main-type
  // number.
  format.stroke_width = 0;
  // A bitmap font is shared: its new size shows in every text that uses it.
  auto bitmap = uikit::Stage::Of(engine_).packages().GetBitmapFont(format.font);
  EmitManager* manager = EmitManager::inst(engine_);
  if (bitmap && manager != nullptr) bitmap->size = manager->FontSize;
  return true;
}

// Relies on CanShow having passed in the same call: neither the camera nor the owner is checked
// again here.
void EmitComponent::Place(int startpos) {
  engine::Camera* camera = engine::Camera::main(engine_);
  const engine::Vector3 screen = camera->WorldToScreenPoint(_owner->position());
  uikit::UiRoot& root = uikit::Stage::Of(engine_).root();
  uikit::Point point =
      root.ScreenToRoot(uikit::StageComponent::ToolkitScreenPoint(engine_, {screen.x, screen.y}));
  // startpos shifts the number along y from the owner's point: with the point at y 400 and
  // startpos 30 it starts at 370.
  set_position({point.x, point.y - static_cast<float>(startpos)});
}

// The fade runs beside a chain of pop, settle and move. By the constants, the pop ends at 0.06 s,
// the settle at 0.16 s and the move at about 1.16 s, while the fade starts at 0.5 s and ends at
// 1.0 s, so the number is invisible before it stops moving.
void EmitComponent::Animate(int endoffset) {
  uikit::UiRoot& root = uikit::Stage::Of(engine_).root();
  root.Tween(*this, uikit::TweenProperty::Alpha, {0, 0}, kFadeSeconds)->SetDelay(kFadeDelay);
  set_scale(kRestScale);
  // The callbacks hold a handle rather than `this`, since the number may be gone when a tween
  // completes; each one looks it up again and ends the chain if it is.
  uikit::UiHandle<UiObject> self = handle();
  const float rise = static_cast<float>(endoffset);
  root.Tween(*this, uikit::TweenProperty::Scale, kPopScale, kPopSeconds)
      ->OnComplete([&root, self, rise] {
        auto number = self.get();
        if (!number) return;
        root.Tween(*number, uikit::TweenProperty::Scale, kRestScale, kSettleSeconds)
            ->OnComplete([&root, self, rise] {
              auto settled = self.get();
              if (!settled) return;
              // The target is taken from the position at this moment, not from when the chain
              // began: at y 370 with an endoffset of 80 the number moves to 290.
              root.Tween(*settled, uikit::TweenProperty::Y, {0, settled->position().y - rise},
                         kRiseSeconds);
            });
      });
}

void EmitComponent::OnCompleted() {
  _owner.Reset();
  // Taken before leaving the parent, whose reference may be the last one; without it the object
  // could be destroyed before it reaches the manager.
  auto self = std::static_pointer_cast<EmitComponent>(shared_from_this());
  if (parent() != nullptr) parent()->RemoveChild(*this);
  if (EmitManager* manager = EmitManager::inst(engine_)) manager->ReturnComponent(self);
}

void EmitComponent::OnDispose() {
  // The tweens refer to this object, so they are stopped before the base class disposes of it.
  uikit::Stage::Of(engine_).root().KillTweens(*this);
  UiComponent::OnDispose();
}

}  // namespace hearth
