#pragma once
// A named page switch of a component: a list of page names and the selected one. Listeners hear
// every change of the selection.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hearth::uikit {

class UiController : public std::enable_shared_from_this<UiController> {
 public:
  using ChangeListener = std::function<void(const UiController&)>;

  UiController(std::string name, std::vector<std::string> pages);

  const std::string& name() const { return name_; }
  const std::vector<std::string>& pages() const { return pages_; }
  // -1 when the controller has no pages.
  int selected_index() const { return selected_index_; }
  // Empty when the controller has no pages.
  std::string selected_page() const;
  // Out-of-range indexes and unknown page names leave the selection unchanged and return false.
  bool SetSelectedIndex(int index);
  bool SetSelectedPage(const std::string& page);
  void OnChanged(ChangeListener listener) { listeners_.push_back(std::move(listener)); }

 private:
  std::string name_;
  std::vector<std::string> pages_;
  int selected_index_;
  std::vector<ChangeListener> listeners_;
};

}  // namespace hearth::uikit
