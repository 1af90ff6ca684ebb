/*
 * Drives the entity manager end to end and turns what it does into strings that tests can compare
 * in order. A test writes a template file, requests a show and settles; frames then run until the
 * loads are finished and the bus has dispatched the outcome. Logic callbacks go straight into one
 * global journal, while manager events reach the world's own lists only when the bus dispatches
 * them, so the two can be out of step by a frame. The journal is shared by all worlds and is
 * cleared when one is constructed, so only one world should be in use at a time.
 */
#pragma once
// A world for entity manager tests: a real engine with the event bus, the resource manager in
// editor mode over a temporary source tree and the entity manager; entity templates written as
// files into that tree; an entity logic that writes every slot into a journal; the manager's
// events as they are dispatched; frame loops bounded in wall-clock time.
#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/files.h"
#include "engine/transform.h"
#include "framework/core/component_types.h"
#include "framework/core/event_component.h"
#include "framework/entity/entity.h"
#include "framework/entity/entity_component.h"
#include "framework/entity/entity_events.h"
#include "framework/entity/entity_group.h"
#include "framework/entity/entity_logic.h"
#include "framework/framework_test_world.h"
#include "framework/resource/resource_component.h"

namespace hearth::framework::testing {

// Lines "<entity id>:<slot>(<arguments>)", in call order, for every JournalLogic.
inline std::vector<std::string>& EntityJournal() {
  // As a local static of an inline function this is a single vector for the whole program. It
  // outlives each world, so callbacks during engine teardown still have a place to write.
  static std::vector<std::string> lines;
  return lines;
}

// Each slot calls the base class first and writes its line afterwards, so a line means that the
// base slot returned. Updates are counted instead of journaled, because the number of frames a
// load takes varies.
class JournalLogic : public EntityLogic {
 public:
  explicit JournalLogic(engine::SceneObject& owner) : EntityLogic(owner) {}

  void OnInit(const std::any& userData) override {
    EntityLogic::OnInit(userData);
    Write("Init(" + TextOf(userData) + ")");
  }
  void OnRecycle() override {
    EntityLogic::OnRecycle();
    Write("Recycle");
  }
  void OnShow(const std::any& userData) override {
    EntityLogic::OnShow(userData);
    Write("Show(" + TextOf(userData) + ")");
  }
  void OnHide(bool isShutdown, const std::any& userData) override {
    EntityLogic::OnHide(isShutdown, userData);
    Write(std::string("Hide(") + (isShutdown ? "shutdown" : "normal") + "," + TextOf(userData) +
          ")");
  }
  void OnAttached(EntityLogic& child, engine::Transform& at, const std::any& userData) override {
    EntityLogic::OnAttached(child, at, userData);
    Write("Attached(" + std::to_string(child.entity().Id()) + "," + at.scene_object().name() + "," +
          TextOf(userData) + ")");
  }
  void OnDetached(EntityLogic& child, const std::any& userData) override {
    EntityLogic::OnDetached(child, userData);
    Write("Detached(" + std::to_string(child.entity().Id()) + "," + TextOf(userData) + ")");
  }
  void OnAttachTo(EntityLogic& parent, engine::Transform& at, const std::any& userData) override {
    EntityLogic::OnAttachTo(parent, at, userData);
    Write("AttachTo(" + std::to_string(parent.entity().Id()) + "," + at.scene_object().name() +
          "," + TextOf(userData) + ")");
  }
  void OnDetachFrom(EntityLogic& parent, const std::any& userData) override {
    EntityLogic::OnDetachFrom(parent, userData);
    Write("DetachFrom(" + std::to_string(parent.entity().Id()) + "," + TextOf(userData) + ")");
  }
  void OnUpdate(float elapseSeconds, float realElapseSeconds) override {
    EntityLogic::OnUpdate(elapseSeconds, realElapseSeconds);
    ++updates;
    last_elapse = elapseSeconds;
    last_real_elapse = realElapseSeconds;
    // Runs last, after the counters are set, so a hook that hides entities or throws does not lose
    // the update.
    if (on_update) on_update();
  }

  int updates = 0;
  float last_elapse = 0;
  float last_real_elapse = 0;
  std::function<void()> on_update;

 private:
  void Write(const std::string& call) {
    // The id is read at the time of the call. A pooled logic that served entity 1 therefore writes
    // "2:Show(...)" once it is shown as entity 2.
    EntityJournal().push_back(std::to_string(entity().Id()) + ":" + call);
  }
};

// Raises in OnInit or OnShow, to show that a failed show leaves nothing behind.
class InitThrowingLogic : public JournalLogic {
 public:
  using JournalLogic::JournalLogic;
  // Throws after the journaling base has run, so an "Init" line is written even though the show
  // fails.
  void OnInit(const std::any& userData) override {
    JournalLogic::OnInit(userData);
    throw std::runtime_error("the entity's init went wrong");
  }
};

class ShowThrowingLogic : public JournalLogic {
 public:
  using JournalLogic::JournalLogic;
  // OnInit has already succeeded here, so the manager has to undo an initialised logic.
  void OnShow(const std::any& userData) override {
    JournalLogic::OnShow(userData);
    throw std::runtime_error("the entity's show went wrong");
  }
};

class EntityTestWorld {
 public:
  EntityTestWorld() {
    EntityJournal().clear();
    RegisterComponentTypes(engine().factories());
    bus_ = &world_.Add<EventComponent>();
    resources_ = &world_.Add<ResourceComponent>();
    // The mode and the source folder are set before the first frame runs and before a load is
    // requested.
    resources_->m_ResourceMode = static_cast<int>(ResourceMode::Editor);
    resources_->m_EditorAssetRoot = tree().string();
    entities_ = &world_.Add<EntityComponent>();
    Listen();
  }

  TestWorld& world() { return world_; }
  engine::Engine& engine() { return world_.engine(); }
  EntityComponent& entities() { return *entities_; }
  ResourceComponent& resources() { return *resources_; }
  std::vector<std::string>& events() { return events_; }
  std::filesystem::path tree() const { return world_.root() / "tree"; }

  static std::string Asset(const std::string& name) {
    return "Assets/Entities/" + name + ".template";
  }
  // A root object named `name` with a child "Hand" holding "Grip", for attachment by path.
  std::string WriteEntity(const std::string& name) {
    const std::string asset = Asset(name);
    // For "Knight" this writes a root of that name with the child Hand, which holds Grip. The name
    // is pasted into the JSON unescaped, so it must not contain quotes or backslashes.
    engine::WriteFileAtomic(tree() / asset, R"({"name": ")" + name +
                                                R"(", "children": [{"name": "Hand", "children": )"
                                                R"([{"name": "Grip"}]}]})");
    return asset;
  }

  template <class TLogic = JournalLogic>
  void Show(int id, const std::string& name, const std::string& group,
            const std::string& userData = "ud") {
    // User data is passed on as a std::string, the one type that TextOf prints; other types would
    // appear as "-".
    entities_->ShowEntity<TLogic>(id, Asset(name), group, userData);
  }

  bool RunUntil(const std::function<bool()>& done) { return world_.RunUntil(done); }
  // Until no show is loading and the bus has dispatched the outcome.
  bool Settle() {
    // Both conditions are needed: a cancelled show leaves the list of loading ids at once, while
    // its load may still be under way. The result is false, with a test failure recorded, when the
    // time runs out.
    return RunUntil([&] {
      return resources_->pending_load_count() == 0 && entities_->GetAllLoadingEntityIds().empty();
    });
  }
  JournalLogic& LogicOf(int id) {
    // The id must be shown. A logic that is not a JournalLogic makes the reference cast throw
    // std::bad_cast.
    return dynamic_cast<JournalLogic&>(*entities_->GetEntity(id)->Logic());
  }
  // Objects under a group's root (shown and pooled instances not attached elsewhere).
  static int InstancesUnder(const EntityGroup& group) {
    // Counts direct children only, so an entity attached to another one is not included.
    return static_cast<int>(group.Helper().transform().children().size());
  }

 private:
  void Listen() {
    bus_->Subscribe(
        ShowEntitySuccessEventArgs::EventId(),
        EventHandler([this](engine::Object*, GameEventArgs& a) {
          auto& e = static_cast<ShowEntitySuccessEventArgs&>(a);
          // The event is dispatched after the show, and by then the entity may no longer exist.
          // The handle then yields null and the line reads "gone".
          Entity* entity = e.Entity.Get();
          events_.push_back("shown:" + (entity ? std::to_string(entity->Id()) : "gone") + ":" +
                            TextOf(e.UserData));
          logic_types.push_back(e.EntityLogicType);
        }));
    bus_->Subscribe(ShowEntityFailureEventArgs::EventId(),
                    EventHandler([this](engine::Object*, GameEventArgs& a) {
                      auto& e = static_cast<ShowEntityFailureEventArgs&>(a);
                      // A typical line is
                      // "failure:5:Assets/Entities/Missing.template:Actors:mine".
                      events_.push_back("failure:" + std::to_string(e.EntityId) + ":" +
                                        e.EntityAssetName + ":" + e.EntityGroupName + ":" +
                                        TextOf(e.UserData));
                      failure_messages.push_back(e.ErrorMessage);
                    }));
    bus_->Subscribe(HideEntityCompleteEventArgs::EventId(),
                    EventHandler([this](engine::Object*, GameEventArgs& a) {
                      auto& e = static_cast<HideEntityCompleteEventArgs&>(a);
                      events_.push_back("hidden:" + std::to_string(e.EntityId) + ":" +
                                        (e.EntityGroup ? e.EntityGroup->Name() : "-") + ":" +
                                        TextOf(e.UserData));
                    }));
  }

  TestWorld world_;
  EventComponent* bus_ = nullptr;
  ResourceComponent* resources_ = nullptr;
  EntityComponent* entities_ = nullptr;
  std::vector<std::string> events_;

 public:
  // Filled in dispatch order, one message for each "failure:" line in the events; the logic types
  // pair with the "shown:" lines in the same way.
  std::vector<std::string> failure_messages;
  std::vector<std::string> logic_types;
};

}  // namespace hearth::framework::testing
