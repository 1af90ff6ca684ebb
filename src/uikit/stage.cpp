#include "uikit/stage.h"

#include <algorithm>

namespace hearth::uikit {

void Stage::KeepLoose(std::shared_ptr<UiObject> object) {
  if (!object || object->disposed() || object->parent() != nullptr || object == root_) return;
  if (std::find(loose_.begin(), loose_.end(), object) != loose_.end()) return;
  loose_.push_back(std::move(object));
  // Pruned when the list has doubled, so keeping stays cheap however many objects pass.
  if (loose_.size() >= prune_at_) {
    PruneLoose();
    prune_at_ = std::max(kFirstPrune, loose_.size() * 2);
  }
}

void Stage::PruneLoose() {
  std::erase_if(
      loose_, [](const auto& object) { return object->disposed() || object->parent() != nullptr; });
}

}  // namespace hearth::uikit
