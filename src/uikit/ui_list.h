#pragma once
// A component whose children are items made from URLs. Removed items go to a pool by URL and
// are reused before new ones are made; the factory (set by whoever owns the packages) makes them.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "uikit/ui_component.h"

namespace hearth::uikit {

class UiList : public UiComponent {
 public:
  using ItemFactory = std::function<std::shared_ptr<UiObject>(const std::string& url)>;

  const std::string& default_item() const { return default_item_; }
  void set_default_item(std::string url) { default_item_ = std::move(url); }
  void set_item_factory(ItemFactory factory) { factory_ = std::move(factory); }

  // A pooled item of url (the default item when empty), or a new one; null when none can be made.
  std::shared_ptr<UiObject> GetFromPool(const std::string& url = {});
  // Takes an item from the pool and inserts it at index (clamped); returns a handle to it.
  UiHandle<UiObject> AddItemFromPool(const std::string& url = {});
  UiHandle<UiObject> AddItemFromPoolAt(int index, const std::string& url = {});
  // Moves the child back into the pool; false for an index out of range.
  bool RemoveChildToPoolAt(int index);
  void RemoveChildrenToPool();
  std::size_t pooled_count() const;

 protected:
  void OnDispose() override;

 private:
  std::string ResolveUrl(const std::string& url) const;

  std::string default_item_;
  ItemFactory factory_;
  std::map<std::string, std::vector<std::shared_ptr<UiObject>>> pool_;
  // The URL each live item was made from, so it returns to the right pool.
  // Keyed by address but checked through the weak pointer, so a freed item's entry never
  // applies to a later object at the same address.
  struct ItemUrl {
    std::weak_ptr<UiObject> item;
    std::string url;
  };
  std::map<const UiObject*, ItemUrl> item_urls_;
};

}  // namespace hearth::uikit
