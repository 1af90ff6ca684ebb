/*
 * Keeps a stack of forms and works out from its order which are covered, paused and at what depth.
 * Changes to the stack only reorder handles; Refresh then walks it from the top and notifies each
 * form whose state differs from its stored flags. Since those notifications can change the stack
 * again, the walks use a copy and check membership before touching a form.
 */
#include "framework/ui_forms/ui_group.h"

#include <algorithm>
#include <utility>

#include "engine/engine.h"
#include "framework/ui_forms/ui_form.h"

namespace hearth::framework {

namespace {
// Notifications may open, close or refocus forms of the group, which asks for another pass; a
// logic that keeps doing so must not hold the frame forever.
constexpr int kMaxRefreshPasses = 8;
}  // namespace

UIGroup::UIGroup(std::string name, int depth) : name_(std::move(name)), depth_(depth) {}

void UIGroup::SetDepth(int depth) {
  if (depth_ == depth) return;
  depth_ = depth;
  Refresh();
}

void UIGroup::SetPause(bool pause) {
  if (pause_ == pause) return;
  pause_ = pause;
  Refresh();
}

int UIGroup::UIFormCount() const {
  // Destroyed forms keep their handle in the list until the next refresh, so size() could be too
  // high.
  return static_cast<int>(
      std::count_if(forms_.begin(), forms_.end(), [](const auto& h) { return !h.IsNull(); }));
}

UIForm* UIGroup::CurrentUIForm() const {
  for (const auto& h : forms_) {
    if (UIForm* form = h.Get(); form != nullptr) return form;
  }
  return nullptr;
}

bool UIGroup::HasUIForm(int serialId) const {
  return GetUIForm(serialId) != nullptr;
}

bool UIGroup::HasUIForm(const std::string& assetName) const {
  return GetUIForm(assetName) != nullptr;
}

UIForm* UIGroup::GetUIForm(int serialId) const {
  for (const auto& h : forms_) {
    if (UIForm* form = h.Get(); form != nullptr && form->SerialId() == serialId) return form;
  }
  return nullptr;
}

UIForm* UIGroup::GetUIForm(const std::string& assetName) const {
  for (const auto& h : forms_) {
    if (UIForm* form = h.Get(); form != nullptr && form->UIFormAssetName() == assetName) {
      return form;
    }
  }
  return nullptr;
}

bool UIGroup::Contains(const UIForm* form) const {
  const auto it = members_.find(form);
  // The address alone is not enough, because a new object may sit where a destroyed form was; the
  // handle must still find this very form. A null form has no entry and gives false.
  return it != members_.end() && it->second.Get() == form;
}

std::vector<UIForm*> UIGroup::GetUIForms(const std::string& assetName) const {
  std::vector<UIForm*> found;
  for (UIForm* form : GetAllUIForms()) {
    if (form->UIFormAssetName() == assetName) found.push_back(form);
  }
  return found;
}

std::vector<UIForm*> UIGroup::GetAllUIForms() const {
  std::vector<UIForm*> all;
  all.reserve(forms_.size());
  for (const auto& h : forms_) {
    if (UIForm* form = h.Get(); form != nullptr) all.push_back(form);
  }
  return all;
}

void UIGroup::AddUIForm(UIForm& form) {
  const engine::Handle<UIForm> handle(&form);
  forms_.insert(forms_.begin(), handle);
  // Overwrites an entry left by a destroyed form at the same address; a plain insert would keep
  // the dead handle and Contains would deny the new form.
  members_.insert_or_assign(&form, handle);
}

void UIGroup::RemoveUIForm(const UIForm& form) {
  const engine::Handle<UIForm> handle(&form);
  std::erase(forms_, handle);
  if (const auto it = members_.find(&form); it != members_.end() && it->second == handle) {
    members_.erase(it);
  }
}

bool UIGroup::RefocusUIForm(const UIForm& form) {
  const engine::Handle<UIForm> handle(&form);
  const auto it = std::find(forms_.begin(), forms_.end(), handle);
  if (it == forms_.end()) return false;
  // Only the forms above it shift down by one: refocusing C in A, B, C gives C, A, B.
  std::rotate(forms_.begin(), it, it + 1);
  return true;
}

void UIGroup::Refresh() {
  // A notification asked for this while a pass is running. Noting the wish instead of recursing
  // lets the current pass finish with consistent flags.
  if (refreshing_) {
    refresh_again_ = true;
    return;
  }
  refreshing_ = true;
  int passes = 0;
  do {
    refresh_again_ = false;
    RefreshOnce();
  } while (refresh_again_ && ++passes < kMaxRefreshPasses);
  refreshing_ = false;
  if (refresh_again_) {
    refresh_again_ = false;
    // The group logs through a form's engine, so an empty group gives no warning.
    if (UIForm* top = CurrentUIForm(); top != nullptr)
      top->engine().log().Warning("UI group did not settle after repeated refreshes: {}", name_);
  }
}

void UIGroup::RefreshOnce() {
  DropDestroyed();
  const std::vector<engine::Handle<UIForm>> stack = Snapshot();
  int depth = static_cast<int>(stack.size());
  bool pause = pause_;
  bool cover = false;
  for (const auto& handle : stack) {
    UIForm* form = handle.Get();
    // Counted down even for a form that is then skipped, so the others keep their places: three
    // forms get 3, 2, 1 from the top.
    const int depth_in_group = depth--;
    // A notification earlier in this pass may have taken the form out; the next pass sees it.
    if (!Contains(form)) continue;
    form->UpdateDepth(depth_, depth_in_group);
    // Reached by all forms of a paused group, or those below one with the pause rule. With A, B, C
    // and the rule on A, B and C are covered and paused; without it they are covered but keep
    // updating.
    if (pause) {
      if (!form->covered_) {
        // The flag is set before the call, so a further pass does not send the same notification
        // twice.
        form->covered_ = true;
        form->NotifyCover();
      }
      if (!form->paused_) {
        form->paused_ = true;
        form->NotifyPause();
      }
      continue;
    }
    if (form->paused_) {
      form->paused_ = false;
      form->NotifyResume();
    }
    // Set only after the form's own pause check, so the rule affects the forms below and not the
    // form itself.
    if (form->PauseCoveredUIForm()) pause = true;
    if (cover) {
      if (!form->covered_) {
        form->covered_ = true;
        form->NotifyCover();
      }
    } else {
      if (form->covered_) {
        form->covered_ = false;
        form->NotifyReveal();
      }
      cover = true;
    }
  }
}

void UIGroup::Update(float elapseSeconds, float realElapseSeconds) {
  for (const auto& handle : Snapshot()) {
    UIForm* form = handle.Get();
    // An earlier form's update may have closed, destroyed or paused this one. Contains comes
    // first, as it also turns away null before paused_ is read.
    if (!Contains(form) || form->paused_) continue;
    form->NotifyUpdate(elapseSeconds, realElapseSeconds);
  }
}

void UIGroup::DropDestroyed() {
  const auto destroyed = [](const engine::Handle<UIForm>& h) { return h.IsNull(); };
  if (std::erase_if(forms_, destroyed) == 0) return;
  std::erase_if(members_, [&](const auto& member) { return destroyed(member.second); });
}

std::vector<engine::Handle<UIForm>> UIGroup::Snapshot() const {
  return forms_;
}

}  // namespace hearth::framework
