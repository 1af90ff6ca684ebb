#pragma once
// A C++ function bound into Lua, and the boundary that runs it: any C++ exception is caught,
// every C++ object of the call is destroyed, and only then is the Lua error raised, so a Lua
// longjmp never crosses a live destructor.
#include <climits>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lua/fwd.h"
#include "lua/lua_api.h"

namespace hearth::lua::detail {

class Callable {
 public:
  virtual ~Callable() = default;
  // Reads the arguments from stack index 1 up, calls, pushes the results; returns their count.
  virtual int Invoke(lua_State* L) = 0;
  // How well the arguments on the stack fit (0: they do not), for choosing among overloads.
  virtual int Score(lua_State* L) const = 0;
  // Whether it can be called with `count` arguments.
  virtual bool TakesCount(int count) const = 0;
  // The number of parameters (the object of a method included).
  virtual std::size_t Arity() const = 0;
  // Lua type names of the parameters and of the results, for the documentation.
  virtual std::vector<std::string> Parameters(Registry& registry) const = 0;
  virtual std::string Results(Registry& registry) const = 0;
};

// A function that reads its arguments off the stack itself, for the few bindings the fixed
// parameter lists cannot express: trailing values of any number, or a result whose type follows
// the value given. It takes `min_count` to `max_count` arguments; the texts are its documentation.
class StackFunction final : public Callable {
 public:
  StackFunction(std::function<int(lua_State*)> body, int min_count, int max_count,
                std::vector<std::string> parameters, std::string results)
      : body_(std::move(body)),
        min_count_(min_count),
        max_count_(max_count),
        parameters_(std::move(parameters)),
        results_(std::move(results)) {}

  int Invoke(lua_State* L) override { return body_(L); }
  int Score(lua_State* L) const override { return TakesCount(lua_gettop(L)) ? 1 : 0; }
  bool TakesCount(int count) const override { return count >= min_count_ && count <= max_count_; }
  std::size_t Arity() const override { return parameters_.size(); }
  std::vector<std::string> Parameters(Registry&) const override { return parameters_; }
  std::string Results(Registry&) const override { return results_; }

 private:
  std::function<int(lua_State*)> body_;
  int min_count_;
  int max_count_;
  std::vector<std::string> parameters_;
  std::string results_;
};

// Several C++ functions under one Lua name, chosen by argument count and types.
class OverloadSet final : public Callable {
 public:
  explicit OverloadSet(std::string name) : name_(std::move(name)) {}
  void Add(Callable* option) { options_.push_back(option); }
  const std::vector<Callable*>& options() const { return options_; }

  int Invoke(lua_State* L) override;
  int Score(lua_State* L) const override;
  bool TakesCount(int count) const override;
  std::size_t Arity() const override { return 0; }
  std::vector<std::string> Parameters(Registry&) const override { return {}; }
  std::string Results(Registry&) const override { return {}; }

 private:
  std::string name_;
  std::vector<Callable*> options_;
};

enum class FailureKind { kNone, kTypeError, kArgumentError, kRaw, kPositioned };

// What an exception left behind, in a form that needs no destructor.
struct Failure {
  FailureKind kind = FailureKind::kNone;
  int argument = 0;
  const char* text = nullptr;
};

// Classifies the exception being handled; call only inside a catch block.
Failure CaptureException() noexcept;
// Raises the captured failure as a Lua error (does not return).
int RaiseFailure(lua_State* L, const Failure& failure);

template <class Body>
inline int Protect(lua_State* L, Body&& body) {
  Failure failure;
  int results = 0;
  try {
    results = body();
  } catch (...) {
    failure = CaptureException();
  }
  if (failure.kind != FailureKind::kNone) return RaiseFailure(L, failure);
  return results;
}

// The lua_CFunction of a closure whose upvalue 1 is a C (light userdata); calls C::Invoke
// without a virtual dispatch.
template <class C>
int Thunk(lua_State* L) {
  C* callable = static_cast<C*>(lua_touserdata(L, lua_upvalueindex(1)));
  return Protect(L, [callable, L] { return callable->C::Invoke(L); });
}

// A callable and the thunk that calls it, ready to be owned by a registry or a closure.
struct BoundFunction {
  std::unique_ptr<Callable> callable;
  lua_CFunction thunk = nullptr;
};

template <class C>
BoundFunction Bind(std::unique_ptr<C> callable) {
  return {std::move(callable), &Thunk<C>};
}

// Bind(std::make_unique<C>(args...)) without a std::unique_ptr<C> of its own: every binding is
// its own C, and at -O0 each unique_ptr<C> emits a dozen functions (make_unique, the tuple behind
// it, the deleter, the conversion), which made up a third of the binding code generated.
template <class C, class... A>
BoundFunction MakeBound(A&&... args) {
  return {std::unique_ptr<Callable>(new C(std::forward<A>(args)...)), &Thunk<C>};
}

// Pushes a closure that owns its callable: the callable is deleted with the closure.
void PushOwnedClosure(lua_State* L, std::unique_ptr<Callable> callable);

}  // namespace hearth::lua::detail
