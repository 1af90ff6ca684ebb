#pragma once
// The procedure state machine: owns the procedures, knows the current one, changes between them.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/procedure_base.h"

namespace hearth::engine {
class Engine;
}

namespace hearth::framework {

class ProcedureOwner {
 public:
  explicit ProcedureOwner(engine::Engine& engine) : engine_(engine) {}
  ~ProcedureOwner();

  engine::Engine& engine() const { return engine_; }
  // Takes the procedures and calls OnInit on each.
  void Initialize(std::vector<std::unique_ptr<ProcedureBase>> procedures);
  // Enters the named procedure; false when no such procedure is owned.
  bool Start(std::string_view type_name);

  template <class T>
  T* GetProcedure() const {
    for (const auto& p : procedures_) {
      if (auto* t = dynamic_cast<T*>(p.get()); t != nullptr) return t;
    }
    return nullptr;
  }
  ProcedureBase* GetProcedure(std::string_view type_name) const;
  template <class T>
  bool HasProcedure() const {
    return GetProcedure<T>() != nullptr;
  }

  // Leaves the current procedure and enters T; false (and nothing changes) when T is not owned
  // or no procedure is running (before the entrance, during shutdown).
  template <class T>
  bool ChangeState() {
    return ChangeTo(GetProcedure<T>());
  }
  bool ChangeState(std::string_view type_name) { return ChangeTo(GetProcedure(type_name)); }

  ProcedureBase* CurrentProcedure() const { return current_; }
  float CurrentProcedureTime() const { return current_time_; }
  void Update(float elapse_seconds, float real_elapse_seconds);
  // Leaves the current procedure (isShutdown) and destroys all of them.
  void Shutdown();

 private:
  bool ChangeTo(ProcedureBase* next);
  engine::Engine& engine_;
  std::vector<std::unique_ptr<ProcedureBase>> procedures_;
  ProcedureBase* current_ = nullptr;
  float current_time_ = 0;
};

template <class T>
void ProcedureBase::ChangeState(ProcedureOwner& owner) {
  owner.ChangeState<T>();
}

// Procedure classes by type name, so configuration can list them.
class ProcedureTypes {
 public:
  using Factory = std::function<std::unique_ptr<ProcedureBase>()>;
  template <class T>
  void Register(const std::string& name) {
    factories_[name] = [] { return std::make_unique<T>(); };
  }
  std::unique_ptr<ProcedureBase> Create(const std::string& name) const;
  bool Has(const std::string& name) const { return factories_.contains(name); }

 private:
  std::map<std::string, Factory> factories_;
};

}  // namespace hearth::framework
