#include "framework/core/reference_pool.h"

namespace hearth::framework {

std::mutex& ReferencePool::Mutex() {
  static std::mutex mutex;
  return mutex;
}

std::unordered_map<std::type_index, ReferencePool::Bucket>& ReferencePool::Buckets() {
  static std::unordered_map<std::type_index, Bucket> buckets;
  return buckets;
}

std::unique_ptr<IReference> ReferencePool::Take(std::type_index type) {
  std::lock_guard lock(Mutex());
  Bucket& bucket = Buckets()[type];
  ++bucket.stats.acquired;
  if (bucket.unused.empty()) return nullptr;
  std::unique_ptr<IReference> reference = std::move(bucket.unused.back());
  bucket.unused.pop_back();
  bucket.stats.unused = bucket.unused.size();
  return reference;
}

void ReferencePool::Count(std::type_index type, int acquired, int created) {
  std::lock_guard lock(Mutex());
  Bucket& bucket = Buckets()[type];
  bucket.stats.acquired += static_cast<std::size_t>(acquired);
  bucket.stats.created += static_cast<std::size_t>(created);
}

void ReferencePool::Release(std::unique_ptr<IReference> reference) {
  if (!reference) return;
  reference->Clear();
  const std::type_index type = typeid(*reference);
  std::lock_guard lock(Mutex());
  Bucket& bucket = Buckets()[type];
  ++bucket.stats.released;
  bucket.unused.push_back(std::move(reference));
  bucket.stats.unused = bucket.unused.size();
}

ReferencePool::Stats ReferencePool::StatsOf(std::type_index type) {
  std::lock_guard lock(Mutex());
  auto it = Buckets().find(type);
  return it == Buckets().end() ? Stats{} : it->second.stats;
}

void ReferencePool::ClearAll() {
  std::lock_guard lock(Mutex());
  Buckets().clear();
}

}  // namespace hearth::framework
