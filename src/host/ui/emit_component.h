#pragma once
// A floating number, such as damage text, over a scene object: it shows the text at the
// object's place on screen, pops (scale up and down), rises and fades. EmitManager recycles it.
// It owns its text field, its only child, and refers to its scene object by handle.
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/transform.h"
#include "uikit/text_format.h"
#include "uikit/ui_component.h"
#include "uikit/ui_text_field.h"

namespace hearth {

class EmitComponent : public uikit::UiComponent {
 public:
  static constexpr float kDefaultLifetimes = 1.5f;
  static constexpr const char* kFontTypeError = "错误字体类型: ";

  explicit EmitComponent(engine::Engine& engine);

  // Seconds left before the manager recycles it.
  float lifetimes = kDefaultLifetimes;

  // Shows hurt over owner in the font of `type`, startpos units above the owner, and rises by
  // endoffset. Shows nothing without an owner or a usable main camera, or for a type without a
  // font. critical has no visible effect.
  void SetHurt(engine::Transform* owner, int type, const std::string& hurt, bool critical,
               int startpos, int endoffset);
  // Leaves the view and returns to the manager's pool.
  void OnCompleted();

  const std::shared_ptr<uikit::UiTextField>& numberText() const { return _numberText; }
  engine::Transform* owner() const { return _owner.Get(); }

 protected:
  // Its tweens end first, then it goes as a component does.
  void OnDispose() override;

 private:
  bool CanShow() const;
  bool ApplyType(uikit::TextFormat& format, int type);
  void Place(int startpos);
  void Animate(int endoffset);

  engine::Engine& engine_;
  std::shared_ptr<uikit::UiTextField> _numberText;
  engine::Handle<engine::Transform> _owner;
};

}  // namespace hearth
