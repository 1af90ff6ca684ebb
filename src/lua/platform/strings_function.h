#pragma once
// A static that takes any number of strings, like LayerMask.GetMask("UI", "Water"). The binding
// layer's functions have fixed parameter lists, so this callable reads its arguments itself.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lua/class.h"
#include "lua/stack.h"

namespace hearth::lua::platform {

// F: R(const std::vector<std::string>&).
template <class F>
class StringsFunction final : public detail::Callable {
 public:
  using Result = std::invoke_result_t<F&, const std::vector<std::string>&>;
  explicit StringsFunction(F function) : function_(std::move(function)) {}

  int Invoke(lua_State* L) override {
    const int count = lua_gettop(L);
    std::vector<std::string> values;
    values.reserve(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i) values.push_back(Stack<std::string>::Get(L, i));
    return detail::PushResults(L, function_(values));
  }
  int Score(lua_State* L) const override {
    int total = 1;
    for (int i = 1; i <= lua_gettop(L); ++i) {
      const int score = Stack<std::string>::Score(L, i);
      if (score == kNoMatch) return kNoMatch;
      total += score;
    }
    return total;
  }
  bool TakesCount(int) const override { return true; }
  std::vector<std::string> Parameters(detail::Registry&) const override { return {"string..."}; }
  std::string Results(detail::Registry& registry) const override {
    return detail::ResultName<Result>(registry);
  }

 private:
  F function_;
};

// Registers `function` as `Name.<name>(...)` of the class.
template <class T, class F>
void StaticWithStrings(State& state, Class<T>& cls, std::string_view name, F function,
                       std::string_view description) {
  state.registry().AddStatic(
      cls.info(), name, detail::MakeBound<StringsFunction<F>>(std::move(function)), description);
}

}  // namespace hearth::lua::platform
