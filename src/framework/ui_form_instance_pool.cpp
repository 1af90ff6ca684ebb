/*
 * Holds closed form instances in one vector in the order they were put, so the front is the oldest
 * put and the back the newest. Reuse searches from the back, while trimming to capacity cuts from
 * the front. Nothing is destroyed here: each method that removes entries hands them to its caller,
 * who must release them.
 */
#include "framework/ui_form_instance_pool.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "framework/ui_form.h"

namespace hearth::framework {

namespace {
using Entries = std::vector<UIFormInstancePool::Entry>;

// Moves the entries that satisfy `leaves` out of `entries`, keeping the order of both.
template <class P>
Entries Extract(Entries& entries, P leaves) {
  Entries out;
  auto keep = std::stable_partition(entries.begin(), entries.end(),
                                    [&](const auto& e) { return !leaves(e); });
  std::move(keep, entries.end(), std::back_inserter(out));
  entries.erase(keep, entries.end());
  return out;
}
}  // namespace

void UIFormInstancePool::Put(Entry entry) {
  entries_.push_back(std::move(entry));
}

std::optional<UIFormInstancePool::Entry> UIFormInstancePool::Take(const std::string& assetName) {
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    if (it->asset_name != assetName || it->form.IsNull()) continue;
    Entry entry = std::move(*it);
    // A reverse iterator's base is one past its element, so the next one's base points at the
    // entry just moved from.
    entries_.erase(std::next(it).base());
    return entry;
  }
  return std::nullopt;
}

Entries UIFormInstancePool::TakeOverCapacity(int capacity) {
  const std::size_t keep = static_cast<std::size_t>(std::max(capacity, 0));
  if (entries_.size() <= keep) return {};
  // With 5 entries and capacity 3 this is begin + 2, so the two oldest leave; a negative capacity
  // counts as 0 and empties the pool.
  const auto first_kept = entries_.end() - static_cast<std::ptrdiff_t>(keep);
  Entries out(std::make_move_iterator(entries_.begin()), std::make_move_iterator(first_kept));
  entries_.erase(entries_.begin(), first_kept);
  return out;
}

Entries UIFormInstancePool::TakeExpired(double now, double expireTime) {
  // The bound is strict: at now 100 with expireTime 60, a last use of 40 stays and 39 leaves.
  return Extract(entries_, [&](const Entry& e) { return e.last_use < now - expireTime; });
}

Entries UIFormInstancePool::TakeAll() {
  return std::exchange(entries_, {});
}

Entries UIFormInstancePool::TakeDestroyed() {
  return Extract(entries_, [](const Entry& e) { return e.form.IsNull(); });
}

std::size_t UIFormInstancePool::Count(const std::string& assetName) const {
  return static_cast<std::size_t>(std::count_if(
      entries_.begin(), entries_.end(), [&](const Entry& e) { return e.asset_name == assetName; }));
}

}  // namespace hearth::framework
