/*
 * Adds a framework component to its engine's registry on construction and removes it on
 * destruction. The registry holds handles, not ownership, so lookups and counts pass over entries
 * whose component is gone.
 */
#include "framework/core/framework_component.h"

#include <algorithm>

namespace hearth::framework {

FrameworkComponent::FrameworkComponent(engine::SceneObject& owner) : Behaviour(owner) {
  Components(engine()).Add(*this);
}

FrameworkComponent::~FrameworkComponent() { Components(engine()).Remove(*this); }

void ComponentRegistry::Add(FrameworkComponent& component) { components_.emplace_back(&component); }

void ComponentRegistry::Remove(const FrameworkComponent& component) {
  const engine::Handle<FrameworkComponent> handle(&component);
  // Entries already null are dropped in the same pass, so dead handles do not pile up.
  std::erase_if(components_, [&](const auto& h) { return h == handle || h.IsNull(); });
}

// If two live components share a name, the one created first is returned.
FrameworkComponent* ComponentRegistry::GetByName(std::string_view type_name) const {
  for (const auto& h : components_) {
    if (FrameworkComponent* c = h.Get(); c != nullptr && c->type_name() == type_name) return c;
  }
  return nullptr;
}

std::size_t ComponentRegistry::count() const {
  return static_cast<std::size_t>(
      std::count_if(components_.begin(), components_.end(), [](const auto& h) { return !h.IsNull(); }));
}

}  // namespace hearth::framework
