#pragma once
// A UI form has opened (created from its template, or taken again from the instance pool).
// Pooled: the UI-form manager takes one from the reference pool, fills it and fires it queued.
#include <any>
#include <cstdint>

#include "engine/object.h"
#include "framework/core/game_event_args.h"

namespace hearth::framework {

class UIForm;

class OpenUIFormSuccessEventArgs final : public GameEventArgs {
 public:
  static std::int32_t EventId() { return EventIdOf<OpenUIFormSuccessEventArgs>(); }
  std::int32_t Id() const override { return EventId(); }

  // The form; null once it has been destroyed.
  engine::Handle<framework::UIForm> UIForm;
  // Seconds the template took to load (0 for an instance taken from the pool).
  float Duration = 0;
  std::any UserData;

  OpenUIFormSuccessEventArgs& Fill(const framework::UIForm& uiForm, float duration,
                                   std::any userData);
  void Clear() override;
};

}  // namespace hearth::framework
