/*
 * Lets scripts build and drive state machines whose states are Lua tables. CreateFsm wraps each
 * table in a ScriptFsmState and hands the wrappers to the manager; from then on the machine calls
 * the C++ overrides, which look up the table's callback of the same name and run it with the table
 * and the machine. In the other direction, a table passed to Start or ChangeState is matched back
 * to its wrapper. Owner and data values cross the border as ScriptUserData.
 */
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "framework/fsm/fsm.h"
#include "framework/fsm/fsm_component.h"
#include "framework/fsm/fsm_state.h"
#include "lua/class.h"
#include "lua/error.h"
#include "lua/function.h"
#include "lua/platform/platform_bindings.h"
#include "lua/platform/ui_user_data_lua.h"
#include "lua/script_errors.h"
#include "lua/table.h"

namespace hearth::lua::platform {

namespace {
using framework::Fsm;
using framework::FsmComponent;
using framework::FsmState;
using FsmText = const std::string&;

// A state written in Lua: a table whose OnInit, OnEnter, OnUpdate, OnLeave and OnDestroy fields
// (each optional) are called as methods, state:OnEnter(fsm). Its type is its Name field, or the
// table's identity when it has none. An error a callback raises is reported with its traceback
// and goes no further, so the machine and the frame carry on.
class ScriptFsmState final : public FsmState {
 public:
  // The type is fixed here, once: a script that changes the table's Name later does not rename the
  // state. The read is raw, so a Name inherited through a metatable does not count.
  ScriptFsmState(Table table, engine::Logger& log) : table_(std::move(table)), log_(log) {
    if (auto name = table_.RawGet<std::optional<std::string>>("Name"); name && !name->empty()) {
      type_ = *name;
    } else {
      // A missing or empty Name leads here. The table is pushed only so that its address can be
      // read, and StackRestore removes it again.
      lua_State* L = table_.ref().Lock();
      StackRestore restore(L);
      table_.Push(L);
      // Room to spare: "table: " takes 7 characters and a 64-bit address such as
      // 0x00007f0012345678 takes 18, which makes 26 bytes with the terminator.
      char text[40];
      std::snprintf(text, sizeof text, "table: %p", lua_topointer(L, -1));
      type_ = text;
    }
  }

  std::string StateType() const override { return type_; }
  const Table& table() const { return table_; }

  void OnInit(Fsm& fsm) override { Run(fsm, "OnInit"); }
  void OnEnter(Fsm& fsm) override { Run(fsm, "OnEnter"); }
  // Both times go to the script after the machine, so a table writes OnUpdate(self, fsm, elapse,
  // realElapse).
  void OnUpdate(Fsm& fsm, float elapse, float realElapse) override {
    Run(fsm, "OnUpdate", elapse, realElapse);
  }
  void OnLeave(Fsm& fsm, bool isShutdown) override { Run(fsm, "OnLeave", isShutdown); }
  void OnDestroy(Fsm& fsm) override { Run(fsm, "OnDestroy"); }

 private:
  // Shared path of all five callbacks. The field is looked up anew at each call, so a script may
  // add, replace or remove a callback while the machine lives. Only lua Error is caught; other
  // exceptions pass through to the machine.
  template <class... A>
  void Run(Fsm& fsm, const char* slot, A... args) {
    using Callback = Function<void(Table, std::shared_ptr<Fsm>, A...)>;
    // The script world is gone (the engine ends after the Lua state): nothing left to tell.
    if (!table_.valid()) return;
    // Declared outside the try so that the handler can tell a failed lookup (still empty) from a
    // failed call (set).
    std::optional<Callback> callback;
    try {
      callback = table_.GetFunction<void(Table, std::shared_ptr<Fsm>, A...)>(slot);
      // An absent callback is normal and ends the step silently.
      if (!callback) return;
      (*callback)(table_, fsm.shared_from_this(), args...);
    } catch (const Error& error) {
      // Says where the error arose, for example: Fsm 'door' state 'Open' OnEnter.
      const std::string frame = "Fsm '" + fsm.Name() + "' state '" + type_ + "' " + slot;
      if (callback) {
        ReportScriptError(callback->ref(), log_, frame, error);
      } else {
        // The lookup itself failed, so there is no function to report against and the table's
        // reference is used.
        ReportScriptError(table_.ref(), log_, frame, error);
      }
    }
  }

  Table table_;
  // Held by reference: the engine's logger must outlive every state that uses it.
  engine::Logger& log_;
  std::string type_;
};

// The state of `fsm` that wraps the table; throws naming the machine when there is none.
FsmState& FsmStateOfTable(const Fsm& fsm, const Table& table) {
  // Linear search in the machine's order. The returned reference is not an owner and is good only
  // while the machine keeps the state.
  for (const auto& state : fsm.GetAllStates()) {
    // States written in C++ give null here and are skipped, so a machine may mix both kinds.
    const auto* script = dynamic_cast<const ScriptFsmState*>(state.get());
    if (script != nullptr && script->table() == table) return *state;
  }
  throw framework::FsmError("Fsm '" + fsm.Name() + "' has no state made from that table");
}

// One name for each possible state parameter. The count must match the 8 in RegisterFsm: raising
// that limit needs more names here, because FsmCreateNames indexes this array.
constexpr const char* kFsmStateNames[] = {"state1", "state2", "state3", "state4",
                                          "state5", "state6", "state7", "state8"};
// Builds the parameter names for one overload; indexes 0 and 1 give name, owner, state1, state2.
template <std::size_t... I>
struct FsmCreateNames {
  static constexpr const char* kValue[] = {"name", "owner", kFsmStateNames[I]...};
};
// Ignores its index. It exists so that expanding a pack of numbers yields that many Table
// parameters.
template <std::size_t I>
using FsmStateTable = Table;

// CreateFsm(name, owner, state1, ..., stateN) for one N.
template <std::size_t... I>
void AddFsmCreate(Class<FsmComponent>& c, std::index_sequence<I...>) {
  // Lua tables arrive as separate arguments, so each number of states is an overload of its own
  // under the same name.
  c.Method(
      "CreateFsm",
      [](FsmComponent& m, FsmText name, ScriptUserData owner, FsmStateTable<I>... tables) {
        // The fold over the comma operator runs left to right, which keeps the states in the order
        // the script gave them. No callback runs while the wrappers are made; OnInit comes with
        // CreateFsm.
        std::vector<std::shared_ptr<FsmState>> states;
        (states.push_back(std::make_shared<ScriptFsmState>(tables, m.engine().log())), ...);
        return m.CreateFsm(name, std::move(owner.value), std::move(states));
      },
      FsmCreateNames<I...>::kValue,
      sizeof...(I) == 1 ? "a new machine of the state tables (up to 8) given in order, their "
                          "OnInit called; an error for a name in use or two states of one type"
                        : "the same, with more states");
}

void RegisterFsmStateClass(State& state) {
  Class<FsmState>(state, "FsmState",
                  "One state of a machine; a script's state wraps its table, whose OnInit, "
                  "OnEnter, OnUpdate, OnLeave and OnDestroy are called as methods with the fsm")
      .Property("StateType", &FsmState::StateType,
                "the name the machine knows it by: the table's Name, or the table's identity")
      .Property(
          "Table",
          [](const FsmState& s) -> std::optional<Table> {
            // The cast tells script states from C++ ones. The table returned is the one the script
            // passed in, so its own fields can be reached through the state.
            if (const auto* script = dynamic_cast<const ScriptFsmState*>(&s))
              return script->table();
            return std::nullopt;
          },
          "the script table it wraps, or nil for a state written in C++");
}

// Start and ChangeState each have three overloads, chosen by the argument: a type name, a state
// object or a state's table. The table form resolves the state first, so a table that belongs to
// no state of this machine throws before the machine is asked to move.
void RegisterFsmMoves(Class<Fsm>& c) {
  c.Method(
       "Start", [](Fsm& f, FsmText type) { f.Start(type); }, {"stateType"},
       "enters the state of that type; an error when started already or the state is missing")
      .Method(
          "Start", [](Fsm& f, FsmState& s) { f.Start(s); }, {"state"}, "enters that state")
      .Method(
          "Start", [](Fsm& f, const Table& t) { f.Start(FsmStateOfTable(f, t)); }, {"stateTable"},
          "enters the state made from that table")
      .Method(
          "ChangeState", [](Fsm& f, FsmText type) { f.ChangeState(type); }, {"stateType"},
          "leaves the current state and enters that one; an error when not running or missing")
      .Method(
          "ChangeState", [](Fsm& f, FsmState& s) { f.ChangeState(s); }, {"state"},
          "the same, to that state")
      .Method(
          "ChangeState", [](Fsm& f, const Table& t) { f.ChangeState(FsmStateOfTable(f, t)); },
          {"stateTable"}, "the same, to the state made from that table");
}

void RegisterFsmClass(State& state) {
  Class<Fsm> c(state, "Fsm",
               "A state machine: its owner, states, the current state and its time, shared data");
  // CurrentState and GetState use the Shared variants of the getters, in keeping with the shared
  // pointer that Run passes to callbacks.
  c.Property("Name", &Fsm::Name, "the machine's name")
      .Property(
          "Owner", [](const Fsm& f) { return ScriptUserData{f.Owner()}; },
          "the owner given at creation")
      .Property("CurrentState", &Fsm::SharedCurrentState, "the current state, or nil")
      .Property("CurrentStateTime", &Fsm::CurrentStateTime,
                "scaled seconds since the current state was entered")
      .Property("IsRunning", &Fsm::IsRunning, "started and not destroyed")
      .Property("IsDestroyed", &Fsm::IsDestroyed, "destroyed by its manager")
      .Property("StateCount", &Fsm::StateCount, "the number of states (0 once destroyed)");
  RegisterFsmMoves(c);
  c.Method(
       "HasState", [](const Fsm& f, FsmText type) { return f.HasState(type); }, {"stateType"},
       "whether it has a state of that type")
      .Method("GetState", &Fsm::SharedState, {"stateType"}, "the state of that type, or nil")
      .Method("GetAllStates", &Fsm::GetAllStates, "the states in the order given")
      .Method(
          "SetData",
          [](Fsm& f, FsmText name, ScriptUserData value) {
            // The value is moved out of the by-value parameter into the machine; GetData wraps
            // what it finds in ScriptUserData again for the way back.
            f.SetData(name, std::move(value.value));
          },
          {"name", "value"}, "keeps a value under the name")
      .Method(
          "GetData", [](const Fsm& f, FsmText name) { return ScriptUserData{f.GetData(name)}; },
          {"name"}, "the value kept under the name, or nil")
      .Method("HasData", &Fsm::HasData, {"name"}, "whether a value is kept under the name")
      .Method("RemoveData", &Fsm::RemoveData, {"name"},
              "forgets the value under the name; false when there was none");
}
}  // namespace

// States and machines are registered before the manager whose methods take and return them.
void RegisterFsm(State& state, engine::Engine&) {
  RegisterFsmStateClass(state);
  RegisterFsmClass(state);
  Class<FsmComponent> c(state, "FsmComponent",
                        "The state-machine manager: machines by name, ticked every frame");
  c.Base<framework::FrameworkComponent>();
  // Expands N over 0 to 7 and registers CreateFsm for N + 1 tables, thus 1 to 8 states. There is
  // no overload for zero states or for nine. The one-table overload comes first and carries the
  // full description.
  [&c]<std::size_t... N>(std::index_sequence<N...>) {
    (AddFsmCreate(c, std::make_index_sequence<N + 1>()), ...);
  }
  (std::make_index_sequence<8>());
  c.Property("Count", &FsmComponent::Count, "the number of machines")
      .Method("HasFsm", &FsmComponent::HasFsm, {"name"}, "a machine of that name exists")
      .Method("GetFsm", &FsmComponent::SharedFsm, {"name"}, "the machine, or nil")
      .Method("GetAllFsms", &FsmComponent::GetAllFsms, "the machines in creation order")
      .Method(
          "DestroyFsm", [](FsmComponent& m, FsmText name) { return m.DestroyFsm(name); }, {"name"},
          "destroys the machine; false when there is none")
      .Method(
          "DestroyFsm", [](FsmComponent& m, Fsm& fsm) { return m.DestroyFsm(fsm); }, {"fsm"},
          "destroys that machine; false when the manager does not keep it");
}

}  // namespace hearth::lua::platform
