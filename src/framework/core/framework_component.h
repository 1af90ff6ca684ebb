#pragma once
// Base of the framework's components. Each one joins its engine's component registry when it is
// created, so it can be looked up by type, and leaves it when destroyed.
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/engine.h"

namespace hearth::framework {

class FrameworkComponent : public engine::Behaviour {
 public:
  ~FrameworkComponent() override;
  // The registry name of this kind of component ("EventComponent", ...).
  virtual std::string_view type_name() const = 0;

 protected:
  explicit FrameworkComponent(engine::SceneObject& owner);
};

// The per-engine list of framework components, in creation order.
class ComponentRegistry {
 public:
  void Add(FrameworkComponent& component);
  void Remove(const FrameworkComponent& component);

  // The first live component of dynamic type T, or nullptr.
  template <class T>
  T* Get() const {
    for (const auto& h : components_) {
      if (auto* t = dynamic_cast<T*>(h.Get()); t != nullptr) return t;
    }
    return nullptr;
  }
  FrameworkComponent* GetByName(std::string_view type_name) const;
  std::size_t count() const;

 private:
  std::vector<engine::Handle<FrameworkComponent>> components_;
};

inline ComponentRegistry& Components(engine::Engine& engine) {
  return engine.Context<ComponentRegistry>();
}

template <class T>
T* GetComponent(engine::Engine& engine) {
  return Components(engine).Get<T>();
}

}  // namespace hearth::framework
