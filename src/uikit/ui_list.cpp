/*
 * Recycles list items by URL. Each item handed out is recorded under its address with the URL it
 * was made from, and removal looks that record up to choose the pool the item goes back to.
 */
#include "uikit/ui_list.h"

namespace hearth::uikit {

std::string UiList::ResolveUrl(const std::string& url) const {
  return url.empty() ? default_item_ : url;
}

std::shared_ptr<UiObject> UiList::GetFromPool(const std::string& url) {
  std::string key = ResolveUrl(url);
  auto& pooled = pool_[key];
  std::shared_ptr<UiObject> item;
  if (!pooled.empty()) {
    // Last in, first out: the item returned most recently is reused first, in the state it was
    // left in.
    item = std::move(pooled.back());
    pooled.pop_back();
  } else if (factory_ && !key.empty()) {
    item = factory_(key);
  }
  // Written again for reused items too, so the entry and its weak pointer always match the item
  // just handed out.
  if (item) item_urls_[item.get()] = ItemUrl{item, key};
  return item;
}

UiHandle<UiObject> UiList::AddItemFromPool(const std::string& url) {
  return AddItemFromPoolAt(child_count(), url);
}

UiHandle<UiObject> UiList::AddItemFromPoolAt(int index, const std::string& url) {
  auto item = GetFromPool(url);
  if (!item) return {};
  return AddChildAt(std::move(item), index);
}

bool UiList::RemoveChildToPoolAt(int index) {
  auto item = RemoveChildAt(index, false);
  if (!item) return false;
  auto it = item_urls_.find(item.get());
  // An item added by hand has no URL to be reused for; it is disposed.
  if (it == item_urls_.end() || it->second.item.lock() != item) {
    // The address matched but the weak pointer did not, so this entry belonged to an earlier
    // object and is dropped.
    if (it != item_urls_.end()) item_urls_.erase(it);
    item->Dispose();
    return true;
  }
  pool_[it->second.url].push_back(std::move(item));
  return true;
}

void UiList::RemoveChildrenToPool() {
  while (child_count() > 0) RemoveChildToPoolAt(child_count() - 1);
}

std::size_t UiList::pooled_count() const {
  std::size_t count = 0;
  for (const auto& [url, items] : pool_) count += items.size();
  return count;
}

void UiList::OnDispose() {
  // Pooled items have left the child list, so the list disposes them itself before the base class
  // runs.
  for (auto& [url, items] : pool_) {
    for (auto& item : items) item->Dispose();
  }
  pool_.clear();
  item_urls_.clear();
  UiComponent::OnDispose();
}

}  // namespace hearth::uikit
