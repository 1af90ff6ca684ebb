#include "framework/core/reference_pool.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace hearth::framework {
namespace {

using Objects = std::vector<std::unique_ptr<IReference>>;

// A thread moves this many objects at a time between its cache and the shared pool, and keeps
// at most twice as many.
constexpr std::size_t kRefPoolBatch = ReferencePool::kThreadCacheObjects / 2;

// Counts one thread keeps for one type. Only the owning thread writes them (plain load and
// store, no read-modify-write), other threads read them to sum the statistics.
struct RefPoolCounts {
  std::atomic<std::size_t> acquired{0};
  std::atomic<std::size_t> created{0};
  std::atomic<std::size_t> released{0};
  std::atomic<std::size_t> unused{0};
};

void RefPoolBump(std::atomic<std::size_t>& counter, std::ptrdiff_t by) {
  counter.store(counter.load(std::memory_order_relaxed) + static_cast<std::size_t>(by),
                std::memory_order_relaxed);
}

struct RefPoolShared {
  Objects unused;
  ReferencePool::Stats stats;  // what threads that left (or the shared pool) account for
};

struct RefPoolThreadCache;

// Everything behind one mutex: buckets by type, the shared objects, the live thread caches.
// Leaked on purpose so threads that outlive static destruction can still hand objects back.
struct RefPoolRegistry {
  std::mutex mutex;
  std::unordered_map<std::type_index, int> index;
  std::vector<std::type_index> types;
  std::deque<RefPoolShared> shared;
  std::vector<RefPoolThreadCache*> caches;
  std::atomic<std::uint64_t> epoch{0};

  static RefPoolRegistry& Get() {
    static RefPoolRegistry* registry = new RefPoolRegistry;
    return *registry;
  }
};

struct RefPoolThreadCache {
  struct Slot {
    Objects objects;
    RefPoolCounts counts;
  };
  std::deque<Slot> slots;
  std::uint64_t epoch = 0;
  // The last types released on this thread, to find their bucket without hashing a name.
  const std::type_info* recent_type[4] = {};
  int recent_bucket[4] = {};
  int recent_next = 0;

  RefPoolThreadCache() {
    RefPoolRegistry& registry = RefPoolRegistry::Get();
    std::lock_guard lock(registry.mutex);
    epoch = registry.epoch.load();
    registry.caches.push_back(this);
  }
  ~RefPoolThreadCache() {
    RefPoolRegistry& registry = RefPoolRegistry::Get();
    std::lock_guard lock(registry.mutex);
    std::erase(registry.caches, this);
    if (epoch != registry.epoch.load()) return;  // cleared meanwhile: the objects just go
    for (std::size_t b = 0; b < slots.size() && b < registry.shared.size(); ++b) {
      RefPoolShared& shared = registry.shared[b];
      Slot& slot = slots[b];
      shared.stats.acquired += slot.counts.acquired.load();
      shared.stats.created += slot.counts.created.load();
      shared.stats.released += slot.counts.released.load();
      for (auto& object : slot.objects) shared.unused.push_back(std::move(object));
    }
  }

  // The slot of `bucket`, after dropping what a ClearAll on another thread made stale. The
  // slots change shape only under the registry's mutex, since StatsOf reads them.
  Slot& SlotOf(int bucket) {
    RefPoolRegistry& registry = RefPoolRegistry::Get();
    const auto index = static_cast<std::size_t>(bucket);
    if (epoch == registry.epoch.load(std::memory_order_acquire) && index < slots.size()) {
      return slots[index];
    }
    std::deque<Slot> stale;
    {
      std::lock_guard lock(registry.mutex);
      if (epoch != registry.epoch.load()) {
        stale.swap(slots);
        epoch = registry.epoch.load();
      }
      while (slots.size() <= index) slots.emplace_back();
    }
    // `stale` is destroyed after the lock: a destructor may release references of its own.
    return slots[index];
  }

  static RefPoolThreadCache& Mine() {
    thread_local RefPoolThreadCache cache;
    return cache;
  }
};

}  // namespace

int ReferencePool::BucketOf(const std::type_info& type) {
  RefPoolRegistry& registry = RefPoolRegistry::Get();
  std::lock_guard lock(registry.mutex);
  auto [it, added] =
      registry.index.try_emplace(std::type_index(type), static_cast<int>(registry.types.size()));
  if (added) {
    registry.types.emplace_back(type);
    registry.shared.emplace_back();
  }
  return it->second;
}

IReference* ReferencePool::Take(int bucket) {
  RefPoolThreadCache::Slot& slot = RefPoolThreadCache::Mine().SlotOf(bucket);
  RefPoolBump(slot.counts.acquired, 1);
  if (slot.objects.empty()) {
    RefPoolRegistry& registry = RefPoolRegistry::Get();
    std::lock_guard lock(registry.mutex);
    Objects& shared = registry.shared[static_cast<std::size_t>(bucket)].unused;
    const std::size_t take = std::min(kRefPoolBatch, shared.size());
    for (std::size_t i = 0; i < take; ++i) {
      slot.objects.push_back(std::move(shared.back()));
      shared.pop_back();
    }
    RefPoolBump(slot.counts.unused, static_cast<std::ptrdiff_t>(take));
  }
  if (slot.objects.empty()) return nullptr;
  IReference* reference = slot.objects.back().release();
  slot.objects.pop_back();
  RefPoolBump(slot.counts.unused, -1);
  return reference;
}

void ReferencePool::CountCreated(int bucket) {
  RefPoolBump(RefPoolThreadCache::Mine().SlotOf(bucket).counts.created, 1);
}

void ReferencePool::Release(std::unique_ptr<IReference> reference) {
  if (!reference) return;
  reference->Clear();
  RefPoolThreadCache& cache = RefPoolThreadCache::Mine();
  const std::type_info& type = typeid(*reference);
  int bucket = -1;
  for (int i = 0; i < 4; ++i) {
    if (cache.recent_type[i] == &type) bucket = cache.recent_bucket[i];
  }
  if (bucket < 0) {
    bucket = BucketOf(type);
    cache.recent_type[cache.recent_next] = &type;
    cache.recent_bucket[cache.recent_next] = bucket;
    cache.recent_next = (cache.recent_next + 1) % 4;
  }
  RefPoolThreadCache::Slot& slot = cache.SlotOf(bucket);
  RefPoolBump(slot.counts.released, 1);
  slot.objects.push_back(std::move(reference));
  RefPoolBump(slot.counts.unused, 1);
  if (slot.objects.size() > 2 * kRefPoolBatch) {
    RefPoolRegistry& registry = RefPoolRegistry::Get();
    std::lock_guard lock(registry.mutex);
    Objects& shared = registry.shared[static_cast<std::size_t>(bucket)].unused;
    for (std::size_t i = 0; i < kRefPoolBatch; ++i) {
      shared.push_back(std::move(slot.objects.back()));
      slot.objects.pop_back();
    }
    RefPoolBump(slot.counts.unused, -static_cast<std::ptrdiff_t>(kRefPoolBatch));
  }
}

ReferencePool::Stats ReferencePool::StatsOf(std::type_index type) {
  RefPoolRegistry& registry = RefPoolRegistry::Get();
  std::lock_guard lock(registry.mutex);
  auto it = registry.index.find(type);
  if (it == registry.index.end()) return {};
  const auto bucket = static_cast<std::size_t>(it->second);
  Stats stats = registry.shared[bucket].stats;
  stats.unused = registry.shared[bucket].unused.size();
  const std::uint64_t epoch = registry.epoch.load();
  for (RefPoolThreadCache* cache : registry.caches) {
    // A cache that has not seen the last ClearAll holds nothing that counts any more.
    if (cache->epoch != epoch || cache->slots.size() <= bucket) continue;
    const RefPoolCounts& counts = cache->slots[bucket].counts;
    stats.acquired += counts.acquired.load(std::memory_order_relaxed);
    stats.created += counts.created.load(std::memory_order_relaxed);
    stats.released += counts.released.load(std::memory_order_relaxed);
    stats.unused += counts.unused.load(std::memory_order_relaxed);
  }
  return stats;
}

void ReferencePool::ClearAll() {
  RefPoolThreadCache& mine = RefPoolThreadCache::Mine();
  Objects dropped;
  {
    RefPoolRegistry& registry = RefPoolRegistry::Get();
    std::lock_guard lock(registry.mutex);
    for (RefPoolShared& shared : registry.shared) {
      for (auto& object : shared.unused) dropped.push_back(std::move(object));
      shared = RefPoolShared{};
    }
    registry.epoch.fetch_add(1, std::memory_order_release);
    mine.epoch = registry.epoch.load();
    for (auto& slot : mine.slots) {
      for (auto& object : slot.objects) dropped.push_back(std::move(object));
    }
    mine.slots.clear();
  }
  // Destroyed outside the lock: a destructor may release references of its own.
}

}  // namespace hearth::framework
