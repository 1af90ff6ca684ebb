#pragma once
// Identity and liveness of engine-owned objects. The engine owns every Object; everyone else
// holds a Handle (slot index + generation) that reports IsNull once the object is gone.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/error.h"

namespace hearth::engine {

class Object;

struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 never names a live object
  bool operator==(const ObjectId&) const = default;
};

// Slot table shared by an engine and every handle into it, so handles outlive the engine safely.
class ObjectTable {
 public:
  ObjectId Add(Object* object);
  void Remove(ObjectId id);
  Object* Find(ObjectId id) const {
    if (id.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
  }
  std::size_t live_count() const { return slots_.size() - free_.size(); }

 private:
  struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

// Thrown when code uses an object through a handle after the object was destroyed.
class DestroyedObjectError : public Error {
 public:
  using Error::Error;
};

// Base of scene objects and components: a name, an identity, and the owning table.
class Object {
 public:
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  ObjectId id() const { return id_; }
  // A stable number for scripts and logs (the slot index and generation packed).
  std::int64_t instance_id() const {
    return (static_cast<std::int64_t>(id_.generation) << 32) | id_.index;
  }
  const std::shared_ptr<ObjectTable>& table() const { return table_; }
  // True once destruction was requested (it happens now or at the end of the frame).
  bool destroy_pending() const { return destroy_pending_; }

 protected:
  Object(std::shared_ptr<ObjectTable> table, std::string name);

 private:
  friend class Engine;
  friend class SceneObject;
  std::shared_ptr<ObjectTable> table_;
  ObjectId id_;
  std::string name_;
  bool destroy_pending_ = false;
};

// A weak, checked reference to an engine object of type T.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  explicit Handle(const T* object) {
    if (object != nullptr) {
      table_ = object->table();
      id_ = object->id();
    }
  }
  template <class U>
  requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
      : table_(other.table()), id_(other.id()) {}

  // None, or destroyed.
  bool IsNull() const { return Find() == nullptr; }
  explicit operator bool() const { return !IsNull(); }
  // The object, or nullptr when it is gone.
  T* Get() const { return static_cast<T*>(Find()); }
  // The object; throws DestroyedObjectError when it is gone.
  T& operator*() const { return Checked(); }
  T* operator->() const { return &Checked(); }

  ObjectId id() const { return id_; }
  const std::shared_ptr<ObjectTable>& table() const { return table_; }
  bool operator==(const Handle& other) const { return table_ == other.table_ && id_ == other.id_; }
  void Reset() {
    table_.reset();
    id_ = {};
  }

 private:
  Object* Find() const { return table_ ? table_->Find(id_) : nullptr; }
  T& Checked() const {
    T* object = Get();
    if (object == nullptr) throw DestroyedObjectError("the object has been destroyed");
    return *object;
  }
  std::shared_ptr<ObjectTable> table_;
  ObjectId id_;
};

template <class T>
Handle<T> MakeHandle(const T* object) {
  return Handle<T>(object);
}

}  // namespace hearth::engine

template <class T>
struct std::hash<hearth::engine::Handle<T>> {
  std::size_t operator()(const hearth::engine::Handle<T>& h) const noexcept {
    return std::hash<const void*>()(h.table().get()) ^
           (std::hash<std::uint64_t>()((std::uint64_t(h.id().generation) << 32) | h.id().index));
  }
};
