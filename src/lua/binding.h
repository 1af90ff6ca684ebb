#pragma once
// A C++ callable bound into Lua with its parameter list as Lua sees it: reads each argument
// with its Stack conversion (left to right), calls, and pushes the results.
#include <cstddef>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "lua/callable.h"
#include "lua/fwd.h"
#include "lua/lua_api.h"

namespace hearth::lua::detail {

template <class... T>
struct TypeList {};

template <class List>
struct ListSize;
template <class... T>
struct ListSize<TypeList<T...>> {
  static constexpr std::size_t value = sizeof...(T);
};

// The signature of a free callable: function, function pointer, lambda, functor.
template <class F>
struct CallableTraits : CallableTraits<decltype(&F::operator())> {};
template <class R, class... A>
struct CallableTraits<R(A...)> {
  using Result = R;
  using Args = TypeList<A...>;
};
template <class R, class... A>
struct CallableTraits<R(A...) noexcept> : CallableTraits<R(A...)> {};
template <class R, class... A>
struct CallableTraits<R (*)(A...)> : CallableTraits<R(A...)> {};
template <class R, class... A>
struct CallableTraits<R (*)(A...) noexcept> : CallableTraits<R(A...)> {};
// operator() of lambdas and functors: the object itself is not a parameter.
template <class R, class C, class... A>
struct CallableTraits<R (C::*)(A...)> : CallableTraits<R(A...)> {};
template <class R, class C, class... A>
struct CallableTraits<R (C::*)(A...) const> : CallableTraits<R(A...)> {};
template <class R, class C, class... A>
struct CallableTraits<R (C::*)(A...) noexcept> : CallableTraits<R(A...)> {};
template <class R, class C, class... A>
struct CallableTraits<R (C::*)(A...) const noexcept> : CallableTraits<R(A...)> {};

// The signature of a member function, without the object.
template <class M>
struct MemberTraits;
template <class R, class C, class... A>
struct MemberTraits<R (C::*)(A...)> {
  using Class = C;
  using Result = R;
  using Args = TypeList<A...>;
};
template <class R, class C, class... A>
struct MemberTraits<R (C::*)(A...) const> : MemberTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct MemberTraits<R (C::*)(A...) noexcept> : MemberTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct MemberTraits<R (C::*)(A...) const noexcept> : MemberTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct MemberTraits<R (C::*)(A...)&> : MemberTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct MemberTraits<R (C::*)(A...) const&> : MemberTraits<R (C::*)(A...)> {};

// The parameters a script passes to a free callable, and to a method (without the object, which
// a member function takes implicitly and any other callable as its first parameter).
template <class F>
constexpr std::size_t FunctionArity() {
  return ListSize<typename CallableTraits<F>::Args>::value;
}
template <class F>
constexpr std::size_t MethodArity() {
  if constexpr (std::is_member_function_pointer_v<F>) {
    return ListSize<typename MemberTraits<F>::Args>::value;
  } else {
    static_assert(FunctionArity<F>() > 0, "a method's callable takes the object first");
    return FunctionArity<F>() - 1;
  }
}

// The type whose Stack conversion serves a parameter or value of type T.
template <class T>
using Bare = std::conditional_t<std::is_array_v<std::remove_reference_t<T>>, std::decay_t<T>,
                                std::remove_cvref_t<T>>;

// What a parameter's argument is held as during the call.
template <class P>
using ArgumentOf = decltype(Stack<Bare<P>>::Get(std::declval<lua_State*>(), 0));

template <class T>
concept AcceptsNone = requires {
  Stack<Bare<T>>::kNilDefault;
};

// The number of parameters before the trailing ones that may be left out.
template <class... P>
constexpr int RequiredCount() {
  constexpr bool optional[] = {AcceptsNone<P>..., false};
  int count = static_cast<int>(sizeof...(P));
  while (count > 0 && optional[count - 1]) --count;
  return count;
}

template <class R>
int PushResults(lua_State* L, R&& result);
template <class R>
std::string ResultName(Registry& registry);
template <class P>
const char* ParameterName(Registry& registry);

template <class F, class... P>
class Binding final : public Callable {
 public:
  explicit Binding(F function) : function_(std::move(function)) {}

  int Invoke(lua_State* L) override { return Call(L, std::index_sequence_for<P...>{}); }

  int Score(lua_State* L) const override {
    if (!TakesCount(lua_gettop(L))) return 0;
    return ScoreAll(L, std::index_sequence_for<P...>{});
  }
  bool TakesCount(int count) const override {
    return count >= RequiredCount<P...>() && count <= static_cast<int>(sizeof...(P));
  }

  std::size_t Arity() const override { return sizeof...(P); }
  std::vector<std::string> Parameters(Registry& registry) const override {
    return {ParameterName<P>(registry)...};
  }
  std::string Results(Registry& registry) const override {
    return ResultName<std::invoke_result_t<F&, P...>>(registry);
  }

 private:
  template <std::size_t... I>
  int Call(lua_State* L, std::index_sequence<I...>) {
    // Braces read the arguments left to right, so the first bad one is reported.
    std::tuple<ArgumentOf<P>...> arguments{Stack<Bare<P>>::Get(L, static_cast<int>(I) + 1)...};
    using R = std::invoke_result_t<F&, P...>;
    if constexpr (std::is_void_v<R>) {
      std::invoke(function_, static_cast<ArgumentOf<P>&&>(std::get<I>(arguments))...);
      return 0;
    } else {
      return PushResults<R>(
          L, std::invoke(function_, static_cast<ArgumentOf<P>&&>(std::get<I>(arguments))...));
    }
  }

  template <std::size_t... I>
  static int ScoreAll([[maybe_unused]] lua_State* L, std::index_sequence<I...>) {
    int total = 1;
    bool fits = true;
    ((fits = fits && Add(total, Stack<Bare<P>>::Score(L, static_cast<int>(I) + 1))), ...);
    return fits ? total : 0;
  }
  static bool Add(int& total, int score) {
    total += score;
    return score > 0;
  }

  F function_;
};

template <class F, class List>
struct BindingFor;
template <class F, class... P>
struct BindingFor<F, TypeList<P...>> {
  using Type = Binding<F, P...>;
};

// A free callable with its own parameters (statics, constructors, extension methods whose
// first parameter is the object).
template <class F>
BoundFunction BindFunction(F function) {
  using Type = typename BindingFor<F, typename CallableTraits<F>::Args>::Type;
  return MakeBound<Type>(std::move(function));
}

template <class T, class List>
struct MemberBinding;
template <class T, class... A>
struct MemberBinding<T, TypeList<A...>> {
  template <class M>
  using Type = Binding<M, T&, A...>;
};

// A member function of T (or of a base of T); the object comes first, as T&.
template <class T, class M>
BoundFunction BindMember(M member) {
  using Traits = MemberTraits<M>;
  static_assert(std::is_base_of_v<typename Traits::Class, T>,
                "the member function belongs to an unrelated class");
  using Type = typename MemberBinding<T, typename Traits::Args>::template Type<M>;
  return MakeBound<Type>(member);
}

}  // namespace hearth::lua::detail
