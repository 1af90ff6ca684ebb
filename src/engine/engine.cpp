/*
 * Owns the scenes and their objects, and drives them frame by frame. CreateObject puts an object
 * in a scene; its behaviours are then reached through a list of handles that the frame loop walks
 * for Start, FixedUpdate, Update and LateUpdate. Destroy normally just marks and queues, and the
 * end of the frame does the removal. Callbacks may create, destroy or unload almost anything, so
 * walks that run them hold handles, copies or indices rather than plain pointers or iterators.
 * Shutdown sends the quit message first and then tears down the scenes.
 */
#include "engine/engine.h"

#include <algorithm>

#include "engine/animation/animation_types.h"
#include "engine/audio/audio_source.h"
#include "engine/camera.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/collider.h"
#include "engine/render/graphics.h"
#include "engine/render/render_types.h"
#include "engine/replay/recording.h"
#include "engine/serial_number.h"
#include "engine/video/video_player.h"

namespace hearth::engine {

namespace {
// With a fixed step of 0.02 s, for example, a frame simulates at most 16 * 0.02 = 0.32 s, however
// long it took.
constexpr int kMaxFixedStepsPerFrame = 16;

// Roots as handles: destroying one root may destroy others from its callbacks.
std::vector<Handle<SceneObject>> RootHandles(const Scene& scene) {
  std::vector<Handle<SceneObject>> roots;
  for (SceneObject* root : scene.GetRootGameObjects()) roots.emplace_back(root);
  return roots;
}
}  // namespace

Engine::Engine(EngineConfig config, std::unique_ptr<Clock> clock)
    : table_(std::make_shared<ObjectTable>()),
      log_(std::make_unique<Logger>(config.log_file, config.log_console)),
      clock_(clock ? std::move(clock) : std::make_unique<RealClock>()),
      physics_(std::make_unique<Physics>(*this)),
      application_(config.application),
      screen_(config.application.screen_width, config.application.screen_height),
      routines_(time_, *log_) {
  // The fixed step, the current logger and a first scene are in place before types are registered
  // and project settings applied. That scene is the active one, so objects created without a
  // parent have somewhere to go from the start.
  time_.set_fixedDeltaTime(config.fixed_delta_time);
  SetCurrentLogger(log_.get());  // the logger leaves the current list by itself when destroyed
  active_scene_ = &CreateScene("Untitled");
  RegisterEngineTypes();
  ApplyProjectSettings(*this, config.project);
}

void Engine::RegisterEngineTypes() {
  factories_.Register<Camera>("Camera")
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("depth", &Camera::depth)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Setter<int>("clearFlags", [](Camera& c, int flags) {
        // The factory's own check for this field proves just that the value is an integer. A 7
        // passes it and is refused here, when the value is applied, before the cast could produce
        // a value outside the enum.
        if (flags < 1 || flags > 4) throw Error("clearFlags: expected 1 to 4");
        c.clearFlags = static_cast<CameraClearFlags>(flags);
      });
  factories_.Register<SerialNumber>("SerialNumber").Field("ID", &SerialNumber::ID);
  RegisterRenderTypes(factories_);
  RegisterAnimationTypes(factories_);
  RegisterColliderTypes();
  RegisterNavigationTypes(factories_);
  RegisterVideoTypes(factories_);
  RegisterAudioTypes(factories_);
}

Navigation& Engine::navigation() {
  if (!navigation_) {
    // Created on first use, so the tick is added once. If that first use happens during Update,
    // the tick already runs in the same frame, because RunFrameTicks counts its list afterwards.
    navigation_ = std::make_unique<Navigation>(*this);
    // Agents move on scaled time, after Update, like the other frame ticks.
    AddFrameTick([this] { navigation_->UpdateAgents(time_.deltaTime()); });
  }
  return *navigation_;
}

void Engine::RegisterColliderTypes() {
  // Each field under its script name and its serialized m_ name.
  auto common = [](auto builder) {
    for (const char* name : {"isTrigger", "m_IsTrigger"}) {
      builder.template Setter<bool>(name, [](auto& c, bool v) { c.set_isTrigger(v); });
    }
    for (const char* name : {"center", "m_Center"}) {
      builder.template Setter<Vector3>(name, [](auto& c, Vector3 v) { c.set_center(v); });
    }
    // The builder goes in and out by value, but its copies refer to the same registered type, so
    // fields added to the returned one join those set here.
    return builder;
  };
  auto box = common(factories_.Register<BoxCollider>("BoxCollider"));
  auto sphere = common(factories_.Register<SphereCollider>("SphereCollider"));
  auto capsule = common(factories_.Register<CapsuleCollider>("CapsuleCollider"));
  for (const char* name : {"size", "m_Size"}) {
    box.Setter<Vector3>(name, &BoxCollider::set_size);
  }
  for (const char* name : {"radius", "m_Radius"}) {
    sphere.Setter<float>(name, &SphereCollider::set_radius);
    capsule.Setter<float>(name, &CapsuleCollider::set_radius);
  }
  for (const char* name : {"height", "m_Height"}) {
    capsule.Setter<float>(name, &CapsuleCollider::set_height);
  }
  for (const char* name : {"direction", "m_Direction"}) {
    capsule.Setter<int>(name, &CapsuleCollider::set_direction);
  }
}

Engine::~Engine() {
  // Destroy without quit messages: a test or tool that never ran the loop to quit.
  running_ = false;
  // With running_ off, DestroyNow no longer asks physics to release what is destroyed. The scenes'
  // trees go first, with their callbacks; clear() then frees objects that were still left.
  // Graphics goes last, so it is still there during those callbacks.
  DestroyAllObjects();
  objects_.clear();
  behaviours_.clear();
  graphics_.reset();
}

void Engine::set_graphics(std::unique_ptr<Graphics> graphics) {
  graphics_ = std::move(graphics);
}

// Objects ---------------------------------------------------------------------------------

SceneObject& Engine::CreateObject(std::string name, Transform* parent) {
  // A parent decides the scene, so a tree does not span two. Without one, the creation scene is
  // used if set, then the active scene.
  Scene* scene = parent != nullptr            ? parent->scene_object().scene()
                 : creation_scene_ != nullptr ? creation_scene_
                                              : active_scene_;
  auto object = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name), scene));
  SceneObject& ref = *object;
  objects_.emplace(&ref, std::move(object));
  if (parent != nullptr) {
    ref.transform().SetParent(parent, false);
  } else if (scene != nullptr) {
    // Parentless objects alone are listed as roots; the others are reached through their parent.
    scene->AddRoot(ref);
  }
  return ref;
}

void Engine::Destroy(Object& object, bool immediate) {
  // An object's transform lives exactly as long as the object, so a request for the transform
  // alone is refused.
  if (dynamic_cast<Transform*>(&object) != nullptr) {
    log_->Warning("a transform cannot be destroyed on its own; destroy its scene object instead");
    return;
  }
  if (immediate) {
    DestroyNow(object);
    return;
  }
  // A second request in the same frame changes nothing, so the object is queued once. If it is
  // destroyed immediately in the meantime, its queued handle turns null and FlushDestroys skips
  // it.
  if (object.destroy_pending_) return;
  object.destroy_pending_ = true;
  pending_destroys_.emplace_back(&object);
  if (auto* so = dynamic_cast<SceneObject*>(&object); so != nullptr) {
    // Pending objects stop being "active" at once, so their behaviours get OnDisable now.
    so->SyncSubtreeActivity();
  } else if (auto* b = dynamic_cast<Behaviour*>(&object); b != nullptr) {
    b->SyncActivity();
  }
}

void Engine::DestroyNow(Object& object) {
  if (running_ && !shut_down_) physics_->ReleaseDestroyed(object);
  if (auto* so = dynamic_cast<SceneObject*>(&object); so != nullptr) {
    DestroyObjectTree(*so);
    return;
  }
  auto* component = dynamic_cast<Component*>(&object);
  if (component == nullptr || dynamic_cast<Transform*>(component) != nullptr) {
    return;  // a transform goes only with its scene object
  }
  // An immediate destroy arrives here without the mark. It has to be set before the callbacks,
  // because SyncActivity reads it: enabling the behaviour again from its own OnDisable then cannot
  // bring it back to life.
  component->destroy_pending_ = true;
  const Handle<Component> handle(component);
  if (auto* b = dynamic_cast<Behaviour*>(component); b != nullptr) {
    routines_.StopAll(*b);
    b->TearDownDisable();
    // OnDisable may already have deleted the component, so the handle is asked again before b is
    // used.
    if (handle) b->TearDownDestroy();
  }
  // A callback may have destroyed the whole object, this component with it.
  if (Component* c = handle.Get(); c != nullptr) c->scene_object().RemoveComponent(c);
}

void Engine::DestroyObjectTree(SceneObject& root) {
  // Collect the subtree first; callbacks below may change it.
  std::vector<Handle<SceneObject>> tree;
  auto collect = [&](auto& self, SceneObject& o) -> void {
    tree.emplace_back(&o);
    for (Transform* child : o.transform().children()) self(self, child->scene_object());
  };
  // Parents are collected before their children: A with child B and grandchild C gives A, B, C.
  // The deletion loop at the end relies on this when it walks the list backwards as C, B, A.
  collect(collect, root);
  for (const auto& h : tree) {
    // The whole tree is marked before the first callback, so no callback finds part of it still
    // active.
    if (SceneObject* o = h.Get(); o != nullptr) o->destroy_pending_ = true;
  }
  // Through handles: a callback may destroy siblings, or the tree itself, at once.
  std::vector<Handle<Behaviour>> behaviours;
  for (const auto& h : tree) {
    if (SceneObject* o = h.Get(); o != nullptr) {
      // Behaviours already queued by Destroy are included, since they have not had their OnDestroy
      // yet.
      for (Behaviour* b : o->GetComponentsIncludingPending<Behaviour>()) behaviours.emplace_back(b);
    }
  }
  // Two separate loops: the tree's behaviours are disabled before the first OnDestroy runs, so an
  // OnDestroy does not meet a sibling that is still live.
  for (const auto& h : behaviours) {
    if (Behaviour* b = h.Get(); b != nullptr) {
      routines_.StopAll(*b);
      b->TearDownDisable();
    }
  }
  for (const auto& h : behaviours) {
    if (Behaviour* b = h.Get(); b != nullptr) b->TearDownDestroy();
  }
  // Checked afresh because the callbacks may have deleted the root or given it a parent. A root
  // that has a parent is not in the scene's list.
  if (SceneObject* r = tree.front().Get();
      r != nullptr && r->scene_ != nullptr && r->transform().parent() == nullptr) {
    r->scene_->RemoveRoot(*r);
  }
  // Children before parents, so each detaches from a live parent.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    SceneObject* o = it->Get();
    if (o == nullptr) continue;
    if (auto owned = objects_.find(o); owned != objects_.end()) {
      // Taken out of the map before it is deleted. The object's destructor runs at the end of this
      // block, when the map no longer has an entry for it.
      std::unique_ptr<SceneObject> doomed = std::move(owned->second);
      objects_.erase(owned);
    }
  }
}

void Engine::FlushDestroys() {
  // Destroying may queue more destroys (OnDestroy of a behaviour); drain until empty.
  while (!pending_destroys_.empty()) {
    std::vector<Handle<Object>> batch;
    // The queue is emptied into a local batch because DestroyNow can lead to Destroy, which
    // appends to pending_destroys_ and could move the list being walked.
    batch.swap(pending_destroys_);
    for (const auto& handle : batch) {
      if (Object* o = handle.Get(); o != nullptr) DestroyNow(*o);
    }
  }
}

SceneObject* Engine::Find(std::string_view name) const {
  // A name with a slash is a path from a root, and a leading slash makes no difference to it. Both
  // "/ui/panel/ok" and "ui/panel/ok" give the root name "ui" and the rest "panel/ok". The leading
  // slash matters for a single name: "/ui" matches roots alone, while "ui" is searched for at
  // every depth.
  if (name.find('/') != std::string_view::npos) {
    const bool from_root = name.front() == '/';
    if (from_root) name.remove_prefix(1);
    const std::size_t slash = name.find('/');
    const bool root_itself = slash == std::string_view::npos;  // "/root"
    const std::string_view root_name = name.substr(0, slash);
    const std::string_view rest = root_itself ? std::string_view{} : name.substr(slash + 1);
    for (const Scene* scene : loaded_scenes()) {
      for (SceneObject* root : scene->GetRootGameObjects()) {
        // Several roots may share a name. When one is inactive or lacks the rest of the path, the
        // search goes on to the next.
        if (root->name() != root_name || !root->activeInHierarchy()) continue;
        if (root_itself) return root;
        if (Transform* t = root->transform().Find(rest);
            t != nullptr && t->scene_object().activeInHierarchy()) {
          return &t->scene_object();
        }
      }
    }
    return nullptr;
  }
  for (const Scene* scene : loaded_scenes()) {
    for (SceneObject* root : scene->GetRootGameObjects()) {
      SceneObject* found = nullptr;
      auto search = [&](auto& self, SceneObject& o) -> void {
        // An inactive object ends the descent, since nothing below it is active in the hierarchy.
        // Once something is found, the remaining calls return here at once.
        if (found != nullptr || !o.activeInHierarchy()) return;
        if (o.name() == name) {
          found = &o;
          return;
        }
        for (Transform* child : o.transform().children()) self(self, child->scene_object());
      };
      search(search, *root);
      if (found != nullptr) return found;
    }
  }
  return nullptr;
}

bool Engine::SendMessageTo(std::string_view object_name, const std::string& method,
                           const std::string& argument) {
  SceneObject* object = Find(object_name);
  // False means either that no active object has the name or that SendMessage reported failure.
  return object != nullptr && object->SendMessage(method, argument);
}

// Scenes ----------------------------------------------------------------------------------

Scene& Engine::CreateScene(std::string name, std::string path) {
  // Scenes are held by pointer, so a reference returned here stays valid when the list grows; it
  // ends when the scene is unloaded.
  scenes_.push_back(
      std::make_unique<Scene>(next_scene_handle_++, std::move(name), std::move(path)));
  return *scenes_.back();
}

Scene* Engine::GetSceneByHandle(int handle) const {
  for (const auto& s : scenes_) {
    // A scene that is being unloaded is still in the list but has loaded_ off, so lookups by
    // handle, name or path pass over it.
    if (s->loaded_ && s->handle() == handle) return s.get();
  }
  return nullptr;
}

Scene* Engine::GetSceneByName(std::string_view name) const {
  for (const auto& s : scenes_) {
    if (s->loaded_ && s->name() == name) return s.get();
  }
  return nullptr;
}

Scene* Engine::GetSceneByPath(std::string_view path) const {
  for (const auto& s : scenes_) {
    if (s->loaded_ && s->path() == path) return s.get();
  }
  return nullptr;
}

std::vector<Scene*> Engine::loaded_scenes() const {
  std::vector<Scene*> loaded;
  for (const auto& s : scenes_) {
    if (s->loaded_) loaded.push_back(s.get());
  }
  return loaded;
}

void Engine::SetActiveScene(Scene& scene) {
  // Comparing addresses as well as handles turns away a scene of another engine, whose handle may
  // equal one of this engine's.
  if (!scene.loaded_ || GetSceneByHandle(scene.handle()) != &scene) {
    log_->Warning("SetActiveScene: the scene '{}' is not loaded", scene.name());
    return;
  }
  if (active_scene_ == &scene) return;
  Scene* previous = active_scene_;
  active_scene_ = &scene;
  NotifyActiveSceneChanged(previous, scene);
}

bool Engine::UnloadScene(Scene& scene) {
  if (!scene.loaded_ || GetSceneByHandle(scene.handle()) != &scene) return false;
  const std::vector<Scene*> loaded = loaded_scenes();
  // The last loaded scene stays, so there is a scene left to become active.
  if (loaded.size() <= 1) return false;
  // Out of every lookup first: what its objects do while they go cannot find it or reach it.
  scene.loaded_ = false;
  if (creation_scene_ == &scene) creation_scene_ = nullptr;
  const bool was_active = active_scene_ == &scene;
  Scene* next = nullptr;
  if (was_active) {
    // The first other loaded scene, in creation order. One exists because at least two were
    // loaded, so the search result can be dereferenced.
    next = *std::find_if(loaded.begin(), loaded.end(), [&](Scene* s) { return s != &scene; });
    active_scene_ = next;  // objects made while this one goes land in the next one
  }
  DestroySceneRoots(scene);
  std::erase_if(scenes_, [&](const auto& s) { return s.get() == &scene; });
  if (was_active && GetSceneByHandle(next->handle()) == next && active_scene_ == next) {
    // The listeners get null as the former scene because it has already been deleted.
    NotifyActiveSceneChanged(nullptr, *next);
  }
  return true;
}

void Engine::DestroySceneRoots(Scene& scene) {
  // A behaviour's OnDestroy may make new objects under the dying tree; a few passes take those
  // too, and whatever still stands after them moves to the active scene rather than dangling.
  constexpr int kPasses = 8;
  // While it unloads the scene keeps its list of roots as it was (see Scene::RemoveRoot); one
  // moved elsewhere meanwhile is no longer its own.
  auto own = [&scene](const Handle<SceneObject>& h) {
    const SceneObject* r = h.Get();
    return r != nullptr && r->scene_ == &scene && r->transform().parent() == nullptr;
  };
  for (int pass = 0; pass < kPasses && !scene.roots_.empty(); ++pass) {
    for (const auto& root : RootHandles(scene)) {
      if (own(root)) DestroyNow(*root.Get());
    }
    // Drops the roots that were destroyed or moved away. What remains was made during this pass
    // and is handled by the next one.
    std::erase_if(scene.roots_, [&](const auto& h) { return !own(h); });
  }
  if (scene.roots_.empty() || active_scene_ == &scene) return;
  log_->Error(
      "UnloadScene: objects kept being made while the scene '{}' was unloaded; they move to the "
      "scene '{}'",
      scene.name(), active_scene_->name());
  for (const auto& root : RootHandles(scene)) {
    if (SceneObject* r = root.Get(); r != nullptr) MoveGameObjectToScene(*r, *active_scene_);
  }
}

void Engine::DestroyAllObjects() {
  // By handle: an object's OnDestroy may unload a scene, which removes it from the list.
  std::vector<int> handles;
  for (const auto& s : scenes_) handles.push_back(s->handle());
  for (int handle : handles) {
    // Searches the list itself rather than using GetSceneByHandle, which would skip a scene that
    // is still being unloaded.
    auto it = std::find_if(scenes_.begin(), scenes_.end(),
                           [handle](const auto& s) { return s->handle() == handle; });
    if (it == scenes_.end()) continue;
    for (const auto& root : RootHandles(**it)) {
      if (SceneObject* r = root.Get(); r != nullptr) DestroyNow(*r);
    }
  }
}

int Engine::AddActiveSceneChangedListener(ActiveSceneChangedListener listener) {
  const int id = next_scene_listener_++;
  scene_listeners_.emplace_back(id, std::move(listener));
  return id;
}

void Engine::RemoveActiveSceneChangedListener(int id) {
  // An id that is not registered removes nothing.
  std::erase_if(scene_listeners_, [id](const auto& entry) { return entry.first == id; });
}

void Engine::NotifyActiveSceneChanged(Scene* current, Scene& next) {
  // A copy: listeners may add or remove listeners; one removed meanwhile is not called.
  const auto listeners = scene_listeners_;
  for (const auto& [id, listener] : listeners) {
    // Looked up in the current list, not the copy, so that a listener removed by an earlier one in
    // this round is left out.
    const bool still_there =
        std::any_of(scene_listeners_.begin(), scene_listeners_.end(),
                    [id = id](const auto& entry) { return entry.first == id; });
    if (!still_there) continue;
    try {
      listener(current, next);
    } catch (const std::exception& e) {
      log_->Exception(e.what());
    }
  }
}

void Engine::MoveGameObjectToScene(SceneObject& root, Scene& scene) {
  if (root.transform().parent() != nullptr) {
    log_->Warning("MoveGameObjectToScene: '{}' has a parent; only root objects change scene",
                  root.name());
    return;
  }
  if (!scene.loaded_ || GetSceneByHandle(scene.handle()) != &scene) {
    log_->Warning("MoveGameObjectToScene: the scene '{}' is not loaded", scene.name());
    return;
  }
  if (root.scene_ == &scene) return;
  // Has to come before the walk below, which overwrites root.scene_ and with it the way to the old
  // scene's list.
  if (root.scene_ != nullptr) root.scene_->RemoveRoot(root);
  // Descendants carry the scene pointer too, and CreateObject reads it from the parent, so the
  // whole subtree is updated.
  auto move_to_scene = [&scene](auto& self, SceneObject& o) -> void {
    o.scene_ = &scene;
    for (Transform* child : o.transform().children()) self(self, child->scene_object());
  };
  move_to_scene(move_to_scene, root);
  scene.AddRoot(root);
}

std::vector<SceneObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<SceneObject*> found;
  auto collect = [&](auto& self, SceneObject& o) -> void {
    if (!o.activeInHierarchy()) return;
    if (o.CompareTag(tag)) found.push_back(&o);
    for (Transform* child : o.transform().children()) self(self, child->scene_object());
  };
  for (const Scene* scene : loaded_scenes()) {
    for (SceneObject* root : scene->GetRootGameObjects()) collect(collect, *root);
  }
  return found;
}

SceneObject* Engine::FindWithTag(std::string_view tag) const {
  SceneObject* found = nullptr;
  auto search = [&](auto& self, SceneObject& o) -> void {
    // Visits objects in the same order as FindGameObjectsWithTag, so this returns the first entry
    // of that list, or null where the list is empty.
    if (found != nullptr || !o.activeInHierarchy()) return;
    if (o.CompareTag(tag)) {
      found = &o;
      return;
    }
    for (Transform* child : o.transform().children()) self(self, child->scene_object());
  };
  for (const Scene* scene : loaded_scenes()) {
    for (SceneObject* root : scene->GetRootGameObjects()) {
      search(search, *root);
      if (found != nullptr) return found;
    }
  }
  return nullptr;
}

// Frame loop ------------------------------------------------------------------------------

void Engine::RegisterBehaviour(Behaviour& behaviour) {
  // Stored as a handle. A destroyed behaviour leaves a null entry until CompactBehaviours, so the
  // positions of the others hold still while a pass walks by index.
  behaviours_.emplace_back(&behaviour);
}

template <class F>
void Engine::ForEachLiveBehaviour(F&& f) {
  // Behaviours added during this pass join from the next frame on.
  const std::size_t count = behaviours_.size();
  // By index, because a callback may add a behaviour and make the vector reallocate, which would
  // invalidate iterators.
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = behaviours_[i].Get();
    if (b == nullptr || !b->live_ || !b->started_) continue;
    try {
      f(*b);
    } catch (const std::exception& e) {
      log_->Exception(e.what());
    }
  }
}

void Engine::StartPendingBehaviours() {
  const std::size_t count = behaviours_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = behaviours_[i].Get();
    if (b == nullptr || !b->live_ || b->started_) continue;
    // Set before the call, so a Start that throws is not repeated and the behaviour goes on to
    // receive updates. One that becomes live later in the frame waits for the next frame's Start,
    // and gets no Update until then.
    b->started_ = true;
    try {
      b->Start();
    } catch (const std::exception& e) {
      log_->Exception(e.what());
    }
  }
}

void Engine::RunFixedSteps() {
  const double step = time_.fixedDeltaTime();
  // Time that does not fill a step carries over. With a step of 0.25 and a deltaTime of 0.625, two
  // steps run and 0.125 is left; the same deltaTime next frame makes 0.75 and runs three.
  // deltaTime is read here, before in_fixed_step_ changes what it returns.
  fixed_accumulator_ += time_.deltaTime();
  int steps = 0;
  while (fixed_accumulator_ >= step && steps < kMaxFixedStepsPerFrame) {
    fixed_accumulator_ -= step;
    time_.fixed_time_ += step;
    time_.in_fixed_step_ = true;  // deltaTime reads as the fixed step inside FixedUpdate
    ForEachLiveBehaviour([](Behaviour& b) { b.FixedUpdate(); });
    // Physics follows FixedUpdate, so what behaviours changed there counts in the same step, and
    // routines waiting for the fixed update resume after both.
    physics_->Step();
    routines_.ResumeFixedUpdate();
    time_.in_fixed_step_ = false;
    ++steps;
  }
  if (steps == kMaxFixedStepsPerFrame) fixed_accumulator_ = 0;  // a stall is not made up for
}

void Engine::RunFrameTicks() {
  // A tick may add another, which runs from the next frame on; each runs from a copy, since
  // adding may move the list.
  const std::size_t count = frame_ticks_.size();
  for (std::size_t i = 0; i < count; ++i) {
    try {
      const std::function<void()> tick = frame_ticks_[i];
      tick();
    } catch (const std::exception& e) {
      log_->Exception(e.what());
    }
  }
}

void Engine::CompactBehaviours() {
  std::erase_if(behaviours_, [](const Handle<Behaviour>& h) { return h.IsNull(); });
}

bool Engine::RunFrame() {
  if (!running_) return false;
  profiler_.BeginFrame();
  {
    ProfileScope frame(profiler_, "Frame", "engine");
    double delta = clock_->NextFrameDelta();
    // A recording keeps the frame's delta; a replay runs on the recorded one.
    if (Recording* recording = Recording::Active()) delta = recording->BeginFrame(delta);
    time_.BeginFrame(delta);
    input_.BeginFrame();
    {
      ProfileScope scope(profiler_, "Start", "engine");
      // Comes before the other callbacks, so a behaviour that became live since the last pass can
      // take part in this frame's FixedUpdate and Update.
      StartPendingBehaviours();
    }
    {
      ProfileScope scope(profiler_, "FixedUpdate", "engine");
      RunFixedSteps();
    }
    {
      ProfileScope scope(profiler_, "Update", "engine");
      ForEachLiveBehaviour([](Behaviour& b) { b.Update(); });
    }
    {
      ProfileScope scope(profiler_, "FrameTicks", "engine");
      RunFrameTicks();
    }
    {
      ProfileScope scope(profiler_, "Routines", "engine");
      routines_.ResumeUpdate();
    }
    {
      ProfileScope scope(profiler_, "LateUpdate", "engine");
      ForEachLiveBehaviour([](Behaviour& b) { b.LateUpdate(); });
    }
    // An engine without graphics runs the same frame and just leaves out drawing.
    if (graphics_) {
      ProfileScope scope(profiler_, "Render", "engine");
      try {
        graphics_->Render();
      } catch (const std::exception& e) {
        log_->Exception(e.what());
      }
    }
    {
      ProfileScope scope(profiler_, "EndOfFrame", "engine");
      routines_.ResumeEndOfFrame();
    }
    {
      ProfileScope scope(profiler_, "Destroys", "engine");
      // Runs last, so objects queued during the frame stay in memory through rendering and the
      // end-of-frame routines. Compacting follows because the flush is what turns handles null.
      FlushDestroys();
      CompactBehaviours();
    }
  }
  // Outside the block above, so that the "Frame" scope has closed before the profiler ends the
  // frame.
  profiler_.EndFrame();
  // A quit request lets the current frame finish, destroys included, before shutdown begins.
  if (application_.quit_requested()) {
    Shutdown();
    return false;
  }
  return true;
}

std::int64_t Engine::Run(std::int64_t max_frames) {
  std::int64_t frames = 0;
  // Zero or a negative limit means no limit. The frame that shuts the engine down is counted too:
  // a quit requested in the third frame of Run(10) returns 3.
  while (running_ && (max_frames <= 0 || frames < max_frames)) {
    RunFrame();
    ++frames;
  }
  return frames;
}

void Engine::SetFocus(bool focus) {
  ForEachLiveBehaviour([focus](Behaviour& b) { b.OnApplicationFocus(focus); });
}

void Engine::SetPause(bool pause) {
  ForEachLiveBehaviour([pause](Behaviour& b) { b.OnApplicationPause(pause); });
}

void Engine::Shutdown() {
  if (shut_down_) return;
  // Set first, so a nested call from a quit or destroy callback returns at once, and so DestroyNow
  // stops asking physics to release objects.
  shut_down_ = true;
  // Every behaviour hears quit before any is destroyed.
  const std::size_t count = behaviours_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = behaviours_[i].Get();
    // Unlike the per-frame passes this does not ask for started_, so a behaviour that is live but
    // has not had its Start still hears the quit.
    if (b == nullptr || !b->live_) continue;
    try {
      b->OnApplicationQuit();
    } catch (const std::exception& e) {
      log_->Exception(e.what());
    }
  }
  DestroyAllObjects();
  // Takes what was queued with Destroy, including requests made by the callbacks just run, since
  // no later frame will flush them.
  FlushDestroys();
  CompactBehaviours();
  running_ = false;
}

}  // namespace hearth::engine
