#pragma once
// The UI-form manager's pool of closed form instances, by asset name: what an open can take
// again instead of loading, and which entries leave the pool (over capacity, or unused for too
// long). Holds the entries only; the manager destroys what leaves and gives back the asset.
#include <cstddef>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/object.h"
#include "framework/resource/asset.h"

namespace hearth::framework {

class UIForm;

class UIFormInstancePool {
 public:
  struct Entry {
    engine::Handle<UIForm> form;
    AssetPtr asset;  // the template's asset; one resource reference per instance
    std::string asset_name;
    double last_use = 0;  // when the instance was put back
  };

  using Entries = std::list<Entry>;

  // Puts a closed instance back, moving its node out of `from` (the manager's list of open
  // forms) without a copy; it becomes the newest.
  void Put(Entries& from, Entries::iterator at);
  // Moves the most recently put instance of that asset that still exists to the end of `into`,
  // without a copy; false when there is none.
  bool TakeInto(const std::string& assetName, Entries& into);
  // The oldest entries beyond `capacity` (capacity below 0 counts as 0).
  std::vector<Entry> TakeOverCapacity(int capacity);
  // The entries put back before `now - expireTime`.
  std::vector<Entry> TakeExpired(double now, double expireTime);
  std::vector<Entry> TakeAll();
  // Entries whose instance was destroyed by someone else.
  std::vector<Entry> TakeDestroyed();

  std::size_t size() const { return entries_.size(); }
  std::size_t Count(const std::string& assetName) const;

 private:
  using Position = Entries::iterator;

  // Takes the entry out of the pool and out of its asset's index.
  Entry Remove(Position at);
  Entry Remove(Position at, std::vector<Position>& positions);  // the asset's index
  // The newest live entry of the asset, out of the asset's index (still in entries_).
  std::optional<Position> Unindex(const std::string& assetName);
  template <class P>
  std::vector<Entry> RemoveIf(P leaves);

  Entries entries_;  // oldest first
  // Each asset's entries, oldest first: a take is the last one, a capacity trim the first.
  // Emptied lists stay, so a put after a take allocates nothing.
  std::unordered_map<std::string, std::vector<Position>> by_asset_;
};

}  // namespace hearth::framework
