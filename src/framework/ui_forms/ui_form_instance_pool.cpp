/*
 * Keeps closed form instances in one list ordered by age, with an index per asset name that points
 * into the same list. Opens take the newest live instance of an asset, while trimming and expiry
 * take out old entries. List and index must change together, since an index position left behind
 * would point at a node that is gone or belongs to another list.
 */
#include "framework/ui_forms/ui_form_instance_pool.h"

#include <algorithm>
#include <utility>

#include "framework/ui_forms/ui_form.h"

namespace hearth::framework {

void UIFormInstancePool::Put(Entries& from, Entries::iterator at) {
  std::vector<Position>& positions = by_asset_[at->asset_name];
  // Appending keeps the list oldest first, and the push below keeps the asset's index in the same
  // order.
  entries_.splice(entries_.end(), from, at);
  positions.push_back(at);  // a spliced node keeps its iterator
}

bool UIFormInstancePool::TakeInto(const std::string& assetName, Entries& into) {
  // The index lets go of the entry first, because after the splice the node belongs to the
  // caller's list.
  const std::optional<Position> at = Unindex(assetName);
  if (!at) return false;
  into.splice(into.end(), entries_, *at);
  return true;
}

std::optional<UIFormInstancePool::Position> UIFormInstancePool::Unindex(
    const std::string& assetName) {
  const auto found = by_asset_.find(assetName);
  if (found == by_asset_.end()) return std::nullopt;
  // Destroyed instances stay for TakeDestroyed, which gives their assets back.
  std::vector<Position>& positions = found->second;
  for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
    if ((*it)->form.IsNull()) continue;
    const Position at = *it;
    // A reverse iterator's base is one past its element, so stepping on once gives the element
    // itself: with A, B, C and it at B, it.base() is C and std::next(it).base() is B.
    positions.erase(std::next(it).base());
    return at;
  }
  return std::nullopt;
}

UIFormInstancePool::Entry UIFormInstancePool::Remove(Position at) {
  // The lookup cannot miss, since Put indexes each entry and emptied index lists stay in the map.
  return Remove(at, by_asset_.find(at->asset_name)->second);
}

UIFormInstancePool::Entry UIFormInstancePool::Remove(Position at,
                                                     std::vector<Position>& positions) {
  // Takes remove the newest of an asset, trims and expiry the oldest; look there first.
  if (positions.back() == at) {
    positions.pop_back();
  } else {
    positions.erase(std::find(positions.begin(), positions.end(), at));
  }
  // The entry is moved out first because erasing destroys its node.
  Entry entry = std::move(*at);
  entries_.erase(at);
  return entry;
}

template <class P>
std::vector<UIFormInstancePool::Entry> UIFormInstancePool::RemoveIf(P leaves) {
  std::vector<Entry> out;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // Steps on before Remove erases the node; other list iterators stay valid.
    const Position at = it++;
    if (leaves(*at)) out.push_back(Remove(at));
  }
  return out;
}

std::vector<UIFormInstancePool::Entry> UIFormInstancePool::TakeOverCapacity(int capacity) {
  // Clamped before the cast, as -1 would turn into a huge size and nothing would leave. With 5
  // entries and a capacity of 3, the two oldest go.
  const std::size_t keep = static_cast<std::size_t>(std::max(capacity, 0));
  std::vector<Entry> out;
  while (entries_.size() > keep) out.push_back(Remove(entries_.begin()));
  return out;
}

std::vector<UIFormInstancePool::Entry> UIFormInstancePool::TakeExpired(double now,
                                                                       double expireTime) {
  // The limit itself stays: at now 100 and expireTime 60, a last_use of 39 leaves and 40 remains.
  return RemoveIf([&](const Entry& e) { return e.last_use < now - expireTime; });
}

std::vector<UIFormInstancePool::Entry> UIFormInstancePool::TakeAll() {
  std::vector<Entry> out(std::make_move_iterator(entries_.begin()),
                         std::make_move_iterator(entries_.end()));
  entries_.clear();
  by_asset_.clear();
  return out;
}

std::vector<UIFormInstancePool::Entry> UIFormInstancePool::TakeDestroyed() {
  return RemoveIf([](const Entry& e) { return e.form.IsNull(); });
}

std::size_t UIFormInstancePool::Count(const std::string& assetName) const {
  const auto found = by_asset_.find(assetName);
  // Includes destroyed instances until TakeDestroyed removes them, so a count above 0 does not
  // promise that TakeInto succeeds.
  return found != by_asset_.end() ? found->second.size() : 0;
}

}  // namespace hearth::framework
