#pragma once
// Script-bound entities through the real host: the start scene with the entity manager, entity
// templates read from this folder's fixtures (Entity/<name>.template), the groups "Monster",
// "Effect" and "Hero", and entity scripts put into the Lua host's store by the tests. Scripts
// record what happens with note(text); notes() returns the record joined by ",".
#include <chrono>
#include <iostream>
#include <string>
#include <thread>

#include "framework/entity/entity.h"
#include "framework/entity/entity_component.h"
#include "host/app/asset_utility.h"
#include "host/entities/entity_extension.h"
#include "host/entities/entity_logic.h"
#include "host/script_test.h"
#include "host/timers/timer_component.h"

namespace hearth::testing {

class EntityTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    Boot();
    ReadContentFrom(std::string(HEARTH_TEST_DIR) + "/fixtures");
    for (const char* group : {"Monster", "Effect", "Hero"}) {
      entities().AddEntityGroup(group, 60, 16, 60, 0);
    }
    Exec(R"(
      recorded = {}
      function note(text) recorded[#recorded + 1] = tostring(text) end)");
  }
  void TearDown() override {
    if (HasFailure() || getenv("HEARTH_TEST_LOG") != nullptr) {
      for (const LogLine& line : log_) {
        if (line.type != engine::LogType::Log) std::cerr << "log: " << line.message << "\n";
      }
    }
    ScriptTest::TearDown();
  }

  framework::EntityComponent& entities() {
    return *ClientApp::Component<framework::EntityComponent>();
  }

  void AddScript(const std::string& fn, const std::string& code) { AddGameScript(fn, code); }
  static std::string Asset(const std::string& name) {
    return "Assets/Game/BuildResources/Entity/" + name + ".template";
  }

  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine_->RunFrame();
  }
  // Runs frames until no entity is loading (templates are read on the resource manager's
  // thread), then one more so queued events reach their handlers.
  void Settle() {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!entities().GetAllLoadingEntityIds().empty() &&
           std::chrono::steady_clock::now() < give_up) {
      Frames();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Frames();
  }

  // Shows `asset` in `group` bound to the script `fn` through the scripts' front door; the id.
  int Show(const std::string& asset, const std::string& fn, const std::string& userData = "nil",
           const std::string& group = "Monster") {
    return Eval<int>("return ClientApp.Entity:ShowEntity('" + Asset(asset) + "', '" + group +
                     "', EntityLuaData('" + fn + "', " + userData + "))");
  }
  int ShowAndSettle(const std::string& asset, const std::string& fn,
                    const std::string& userData = "nil") {
    const int id = Show(asset, fn, userData);
    Settle();
    return id;
  }
  void Hide(int id) {
    entities().HideEntity(id);
    Frames();
  }

  template <class T = EntityLogic>
  T* Logic(int id) {
    framework::Entity* entity = entities().GetEntity(id);
    return entity != nullptr ? dynamic_cast<T*>(entity->Logic()) : nullptr;
  }
  // Runs `code` as the script of a shown entity (its environment, its self).
  template <class T = EntityLogic>
  void InEntity(int id, const std::string& code) {
    T* logic = Logic<T>(id);
    ASSERT_NE(logic, nullptr) << "entity " << id << " is not shown";
    L().Run<void>(code, "=entity", &logic->environment().table());
  }
  template <class R, class T = EntityLogic>
  R EvalInEntity(int id, const std::string& code) {
    T* logic = Logic<T>(id);
    if (logic == nullptr) throw std::runtime_error("entity not shown");
    return L().Run<R>(code, "=entity", &logic->environment().table());
  }

  std::string notes() { return Eval<std::string>("return table.concat(recorded, ',')"); }
  void ClearNotes() { Exec("recorded = {}"); }
};

}  // namespace hearth::testing
