#pragma once
// Pools of reusable objects by type. A released object is cleared and kept for the next Acquire.
// Thread-safe, since network threads build packets while the main thread releases them. Each
// thread keeps a small cache per type and trades with the shared pool in batches, so a packet
// that a network thread builds and the main thread releases costs no lock of its own.
#include <cstddef>
#include <memory>
#include <typeindex>
#include <typeinfo>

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
    static const int bucket = BucketOf(typeid(T));
    if (IReference* reused = Take(bucket)) return std::unique_ptr<T>(static_cast<T*>(reused));
    CountCreated(bucket);
    return std::make_unique<T>();
  }
  // Clears the object and keeps it for reuse.
  static void Release(std::unique_ptr<IReference> reference);
  // Objects of one type a thread keeps before it hands a batch back to the shared pool: an
  // object released on another thread than the one that made it comes back for reuse after at
  // most this many.
  static constexpr std::size_t kThreadCacheObjects = 64;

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
  // Drops every pooled object and the counts (tests, shutdown). Objects resting in another
  // thread's cache are dropped when that thread next uses the pool.
  static void ClearAll();

 private:
  // A small index per type, fixed for the process.
  static int BucketOf(const std::type_info& type);
  // A cleared object of the bucket's type, or nullptr; counts the acquisition either way.
  static IReference* Take(int bucket);
  static void CountCreated(int bucket);
};

}  // namespace hearth::framework
