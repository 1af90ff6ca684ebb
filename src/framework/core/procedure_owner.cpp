/*
 * Runs one procedure at a time out of the list it owns. Initialize must come first, then Start
 * enters the entrance; after that ChangeTo switches and Update drives the current one until
 * Shutdown.
 */
#include "framework/core/procedure_owner.h"

#include "engine/engine.h"

namespace hearth::framework {

ProcedureOwner::~ProcedureOwner() {
  Shutdown();
}

void ProcedureOwner::Initialize(std::vector<std::unique_ptr<ProcedureBase>> procedures) {
  procedures_ = std::move(procedures);
  // OnInit runs once the whole list is stored, so a procedure can already look up the others.
  for (auto& p : procedures_) p->OnInit(*this);
}

ProcedureBase* ProcedureOwner::GetProcedure(std::string_view type_name) const {
  for (const auto& p : procedures_) {
    if (p->type_name() == type_name) return p.get();
  }
  return nullptr;
}

bool ProcedureOwner::Start(std::string_view type_name) {
  ProcedureBase* entrance = GetProcedure(type_name);
  if (entrance == nullptr) return false;
  current_ = entrance;
  current_time_ = 0;
  current_->OnEnter(*this);
  return true;
}

bool ProcedureOwner::ChangeTo(ProcedureBase* next) {
  if (current_ == nullptr) {
    // Before the entrance or while shutting down there is no state to leave; a procedure entered
    // then would never be left, and would outlive the procedures once they are destroyed.
    engine_.log().Error("procedure change refused: no procedure is running");
    return false;
  }
  if (next == nullptr) {
    engine_.log().Error("procedure change to a procedure that is not in the procedure list");
    return false;
  }
  // During OnLeave the old procedure is still current; OnEnter already sees the new one with its
  // time at 0.
  current_->OnLeave(*this, false);
  current_ = next;
  current_time_ = 0;
  current_->OnEnter(*this);
  return true;
}

void ProcedureOwner::Update(float elapse_seconds, float real_elapse_seconds) {
  if (current_ == nullptr) return;
  current_time_ += elapse_seconds;
  current_->OnUpdate(*this, elapse_seconds, real_elapse_seconds);
}

// A second call, as from the destructor, finds nothing left to do.
void ProcedureOwner::Shutdown() {
  if (current_ != nullptr) {
    ProcedureBase* leaving = current_;
    // Cleared before OnLeave, so a procedure change asked for there is refused by ChangeTo.
    current_ = nullptr;
    leaving->OnLeave(*this, true);
  }
  for (auto& p : procedures_) p->OnDestroy(*this);
  procedures_.clear();
}

std::unique_ptr<ProcedureBase> ProcedureTypes::Create(const std::string& name) const {
  auto it = factories_.find(name);
  return it == factories_.end() ? nullptr : it->second();
}

}  // namespace hearth::framework
