/*
 * Holds the selected page as an index into the page list and calls the listeners when it changes.
 */
#include "uikit/ui_controller.h"

#include <algorithm>

namespace hearth::uikit {

UiController::UiController(std::string name, std::vector<std::string> pages)
    : name_(std::move(name)), pages_(std::move(pages)), selected_index_(pages_.empty() ? -1 : 0) {}

std::string UiController::selected_page() const {
  return selected_index_ < 0 ? std::string() : pages_[static_cast<std::size_t>(selected_index_)];
}

bool UiController::SetSelectedIndex(int index) {
  if (index < 0 || index >= static_cast<int>(pages_.size())) return false;
  // Selecting the current page succeeds without calling listeners.
  if (index == selected_index_) return true;
  selected_index_ = index;
  // The copy lets a listener register another one without disturbing this loop; the newcomer first
  // hears the next change.
  auto listeners = listeners_;
  for (auto& listener : listeners) listener(*this);
  return true;
}

bool UiController::SetSelectedPage(const std::string& page) {
  auto it = std::find(pages_.begin(), pages_.end(), page);
  if (it == pages_.end()) return false;
  return SetSelectedIndex(static_cast<int>(it - pages_.begin()));
}

}  // namespace hearth::uikit
