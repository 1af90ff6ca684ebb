/*
 * Carries an opened form as a handle, not a pointer, so a queued event can outlive the form;
 * clearing drops the handle and the user data before reuse.
 */
#include "framework/ui_forms/open_ui_form_success_event_args.h"

#include <utility>

#include "framework/ui_forms/ui_form.h"

namespace hearth::framework {

OpenUIFormSuccessEventArgs& OpenUIFormSuccessEventArgs::Fill(const framework::UIForm& uiForm,
                                                             float duration, std::any userData) {
  UIForm = engine::Handle<framework::UIForm>(&uiForm);
  Duration = duration;
  UserData = std::move(userData);
  return *this;
}

void OpenUIFormSuccessEventArgs::Clear() {
  UIForm.Reset();
  Duration = 0;
  UserData = std::any();
}

}  // namespace hearth::framework
