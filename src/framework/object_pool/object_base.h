#pragma once
// One pooled object: the target it stands for and what the pool keeps about it (name, lock,
// priority, last use, spawn count). A game derives from Object<TTarget> and overrides the hooks;
// the pool owns the object and calls Release once when it lets it go.
#include <any>
#include <string>
#include <utility>

namespace hearth::framework {

class ObjectBase {
 public:
  explicit ObjectBase(std::string name = {}) : name_(std::move(name)) {}
  virtual ~ObjectBase() = default;
  ObjectBase(const ObjectBase&) = delete;
  ObjectBase& operator=(const ObjectBase&) = delete;

  const std::string& Name() const { return name_; }
  // The target as a value scripts and lookups can use.
  virtual std::any Target() const = 0;
  // Whether `target` is this object's target.
  virtual bool IsTarget(const std::any& target) const = 0;

  bool Locked() const { return locked_; }
  void SetLocked(bool locked) { locked_ = locked; }
  // Among free objects a lower priority is released first.
  int Priority() const { return priority_; }
  void SetPriority(int priority) { priority_ = priority; }
  // Unscaled seconds on the pool manager's clock, set on register, spawn and unspawn.
  double LastUseTime() const { return last_use_time_; }
  int SpawnCount() const { return spawn_count_; }
  bool IsInUse() const { return spawn_count_ > 0; }

  virtual void OnSpawn() {}
  virtual void OnUnspawn() {}
  // The pool lets the object go: on expiry, over capacity, on request, or (isShutdown) when the
  // pool or its manager is destroyed.
  virtual void Release(bool /*isShutdown*/) {}

 private:
  friend class ObjectPoolBase;
  std::string name_;
  bool locked_ = false;
  int priority_ = 0;
  double last_use_time_ = 0;
  int spawn_count_ = 0;
};

// An object whose target is a value of type TTarget, compared with ==.
template <class TTarget>
class Object : public ObjectBase {
 public:
  explicit Object(TTarget target, std::string name = {})
      : ObjectBase(std::move(name)), target_(std::move(target)) {}
  const TTarget& Get() const { return target_; }
  std::any Target() const override { return target_; }
  bool IsTarget(const std::any& target) const override {
    const TTarget* held = std::any_cast<TTarget>(&target);
    return held != nullptr && *held == target_;
  }

 private:
  TTarget target_;
};

}  // namespace hearth::framework
