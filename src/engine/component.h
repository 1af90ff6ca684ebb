#pragma once
// Components live on a scene object, which owns them. Behaviours add the enabled flag and the
// life-cycle callbacks the engine drives (see docs/architecture.md for the frame order).
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/object.h"

namespace hearth::engine {

class Collider;
class RenderTexture;
class Engine;
class SceneObject;
class Transform;

class Component : public Object {
 public:
  SceneObject& scene_object() const { return *owner_; }
  Transform& transform() const;
  Engine& engine() const { return *engine_; }
  // A component is active when its scene object is active in the hierarchy.
  virtual bool is_active_and_enabled() const;

 protected:
  explicit Component(SceneObject& owner);

 private:
  friend class SceneObject;
  SceneObject* owner_;
  Engine* engine_;
};

class Behaviour : public Component {
 public:
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  bool is_active_and_enabled() const override;

  // Named message receivers: "send a message to the scene object named X" ends here.
  using MessageReceiver = std::function<void(const std::string&)>;
  void RegisterMessage(const std::string& method, MessageReceiver receiver);
  bool ReceiveMessage(const std::string& method, const std::string& argument);

  // Life cycle, in the order the engine calls them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool focus) {}
  virtual void OnApplicationPause(bool pause) {}
  virtual void OnApplicationQuit() {}
  // A pair with a trigger began or stopped touching; delivered once per physics step, after
  // FixedUpdate, to the enabled behaviours of both objects (engine/physics/physics.h).
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  // Camera callbacks of the renderer (engine/render/graphics.h), for behaviours on a camera's
  // object: after the camera has rendered, and the image-effect chain, in component order. An
  // effect draws `source` into `destination` (a null destination is the screen) with
  // engine().graphics()->Blit; it only joins the chain when HasRenderImage() says so.
  virtual void OnPostRender() {}
  virtual bool HasRenderImage() const { return false; }
  virtual void OnRenderImage(RenderTexture* source, RenderTexture* destination) {}

  bool awoken() const { return awoken_; }
  bool started() const { return started_; }

 protected:
  explicit Behaviour(SceneObject& owner);

 private:
  friend class Engine;
  friend class SceneObject;
  // Brings the behaviour in line with its object's activity: Awake once, then OnEnable/OnDisable.
  void SyncActivity();
  // Teardown steps, each at most once: OnDisable if enabled, then OnDestroy if awoken.
  void TearDownDisable();
  void TearDownDestroy();
  // Runs a life-cycle callback; an exception is logged so that the caller's walk goes on.
  void RunCallback(void (Behaviour::*callback)());
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;       // OnEnable has run and OnDisable has not
  bool destroyed_ = false;  // OnDestroy has run
  std::unordered_map<std::string, MessageReceiver> receivers_;
};

}  // namespace hearth::engine
