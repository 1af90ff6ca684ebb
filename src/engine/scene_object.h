#pragma once
// A node of the scene: name, tag, layer, activity, a transform and the components it owns.
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/component.h"
#include "engine/transform.h"

namespace hearth::engine {

class Scene;

class SceneObject final : public Object {
 public:
  ~SceneObject() override;

  Engine& engine() const { return *engine_; }
  Transform& transform() const { return *transform_; }
  // Renames the object and its components, which share its name.
  void set_name(std::string name);
  Scene* scene() const { return scene_; }

  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void set_layer(int layer) { layer_ = layer; }

  bool activeSelf() const { return active_self_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  // Adds a component; behaviours of an active object are woken at once (Awake, OnEnable).
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(*this, std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  Component& AddComponent(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroy_pending()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroy_pending())
        found.push_back(t);
    }
    return found;
  }
  // Depth-first over this object and its descendants.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const {
    std::vector<T*> found;
    CollectInChildren<T>(*this, include_inactive, found);
    return found;
  }
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const {
    auto all = GetComponentsInChildren<T>(include_inactive);
    return all.empty() ? nullptr : all.front();
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Like GetComponents, but also those whose destruction is pending (for the destroy pass).
  template <class T>
  std::vector<T*> GetComponentsIncludingPending() const {
    std::vector<T*> found;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr) found.push_back(t);
    }
    return found;
  }

  // Calls the receiver named `method` on every behaviour of this object; false when none has it.
  bool SendMessage(const std::string& method, const std::string& argument);

 private:
  friend class Engine;
  friend class Scene;
  friend class Transform;
  friend class ObjectTemplate;
  SceneObject(Engine& engine, std::string name, Scene* scene);
  void Attach(std::unique_ptr<Component> component);
  // Wakes, enables or disables behaviours after an activity change of this subtree.
  void SyncSubtreeActivity();
  void RemoveComponent(Component* component);
  template <class T>
  static void CollectInChildren(const SceneObject& object, bool include_inactive,
                                std::vector<T*>& found) {
    if (!include_inactive && !object.activeInHierarchy()) return;
    for (T* t : object.GetComponents<T>()) found.push_back(t);
    for (Transform* child : object.transform().children()) {
      CollectInChildren<T>(child->scene_object(), include_inactive, found);
    }
  }

  Engine* engine_;
  Scene* scene_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_self_ = true;
  bool listed_as_root_ = false;  // in its scene's list of roots
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace hearth::engine
