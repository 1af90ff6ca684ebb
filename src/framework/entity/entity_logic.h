#pragma once
// The logic of an entity: a behaviour on the root object of an entity instance, next to its
// Entity, that the entity manager drives through the virtual slots below. Derive from it for each
// kind of entity; an override calls the base first. Owns nothing; knows its entity by handle.
#include <any>
#include <string>

#include "engine/component.h"
#include "engine/object.h"

namespace hearth::engine {
class Transform;
}

namespace hearth::framework {

class Entity;

class EntityLogic : public engine::Behaviour {
 public:
  explicit EntityLogic(engine::SceneObject& owner);

  // The entity this logic belongs to; throws DestroyedObjectError before the manager made it.
  Entity& entity() const;
  // True between OnShow and OnHide.
  bool Available() const { return available_; }
  // Shown and its object active.
  bool Visible() const { return available_ && visible_; }
  // Activates or deactivates the entity's object; ignored (with a warning) while not shown.
  void SetVisible(bool visible);
  // The scene object's name.
  const std::string& Name() const;
  engine::Transform& CachedTransform() const;
  // The layer the object had when the logic was created; OnHide puts it back.
  int OriginalLayer() const { return original_layer_; }

  // Slots, in order. Each base behaviour is what the comment says; overrides call it first.
  virtual void OnInit(const std::any& userData);                   // remembers the layer
  virtual void OnRecycle();                                        // nothing
  virtual void OnShow(const std::any& userData);                   // Available, Visible true
  virtual void OnHide(bool isShutdown, const std::any& userData);  // layer back; both false
  virtual void OnAttached(EntityLogic& childEntity, engine::Transform& parentTransform,
                          const std::any& userData);                            // nothing
  virtual void OnDetached(EntityLogic& childEntity, const std::any& userData);  // nothing
  virtual void OnAttachTo(EntityLogic& parentEntity, engine::Transform& parentTransform,
                          const std::any& userData);                               // nothing
  virtual void OnDetachFrom(EntityLogic& parentEntity, const std::any& userData);  // nothing
  virtual void OnUpdate(float elapseSeconds, float realElapseSeconds);             // nothing
  // Memory this logic's OnUpdate reads first (a script logic: its callback's reference), or
  // null. The manager's walk prefetches it a few entities ahead, since thousands of shown
  // logics do not stay in cache between frames. Read at each show; must stay valid while shown.
  virtual const void* UpdateData() const { return nullptr; }

 private:
  friend class EntityComponent;

  engine::Handle<Entity> entity_;
  bool available_ = false;
  bool visible_ = false;
  int original_layer_ = 0;
};

}  // namespace hearth::framework
