#pragma once
// A non-owning reference to a toolkit object. It turns null as soon as the object is disposed
// or released by its owner, so holders outside the tree never see a dangling object.
#include <memory>

namespace hearth::uikit {

template <class T>
class UiHandle {
 public:
  UiHandle() = default;
  UiHandle(const std::shared_ptr<T>& object) : object_(object) {}  // NOLINT: implicit on purpose
  template <class U>
  UiHandle(const std::shared_ptr<U>& object) : object_(object) {}  // NOLINT
  template <class U>
  UiHandle(const UiHandle<U>& other) : object_(other.weak()) {}  // NOLINT

  // The object, or nullptr once it is gone or disposed.
  std::shared_ptr<T> get() const {
    auto object = object_.lock();
    if (object && object->disposed()) return nullptr;
    return object;
  }
  bool alive() const { return get() != nullptr; }
  explicit operator bool() const { return alive(); }
  const std::weak_ptr<T>& weak() const { return object_; }

  template <class U>
  UiHandle<U> As() const {
    return UiHandle<U>(std::dynamic_pointer_cast<U>(get()));
  }

 private:
  std::weak_ptr<T> object_;
};

}  // namespace hearth::uikit
