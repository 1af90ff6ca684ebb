#pragma once
// Pools of reusable objects by type. A released object is cleared and kept for the next Acquire.
// Thread-safe, since network threads build packets while the main thread releases them.
#include <functional>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace hearth::framework {

class IReference {
 public:
  virtual ~IReference() = default;
  // Resets the object's fields for reuse.
  virtual void Clear() = 0;
};

class ReferencePool {
 public:
  template <class T>
  static std::unique_ptr<T> Acquire() {
    static_assert(std::is_base_of_v<IReference, T>);
    if (auto reused = Take(typeid(T))) {
      return std::unique_ptr<T>(static_cast<T*>(reused.release()));
    }
    Count(typeid(T), +0, +1);
    return std::make_unique<T>();
  }
  // Clears the object and keeps it for reuse.
  static void Release(std::unique_ptr<IReference> reference);

  struct Stats {
    std::size_t unused = 0;    // resting in the pool
    std::size_t acquired = 0;  // handed out in all
    std::size_t created = 0;   // made new because the pool was empty
    std::size_t released = 0;
  };
  template <class T>
  static Stats StatsOf() {
    return StatsOf(typeid(T));
  }
  static Stats StatsOf(std::type_index type);
  // Drops every pooled object (tests, shutdown).
  static void ClearAll();

 private:
  struct Bucket {
    std::vector<std::unique_ptr<IReference>> unused;
    Stats stats;
  };
  static std::unique_ptr<IReference> Take(std::type_index type);
  static void Count(std::type_index type, int acquired, int created);
  static std::mutex& Mutex();
  static std::unordered_map<std::type_index, Bucket>& Buckets();
};

}  // namespace hearth::framework
