/*
 * Registers the skeleton classes with a Lua state by running a fixed table of registration
 * functions.
 */
#include "lua/skeleton/skeleton_lua.h"

#include "lua/skeleton/skeleton_bindings.h"

namespace hearth::lua::skeleton {

namespace {
using Registration = void (*)(State&, engine::Engine&);

// Run from top to bottom, so a registration must follow those whose classes it uses.
constexpr Registration kSkeletonRegistrations[] = {
    &RegisterSkeleton,
    &RegisterAnimationState,
    &RegisterSkeletonAnimation,
};
}  // namespace

void Register(State& state, engine::Engine& engine) {
  for (Registration registration : kSkeletonRegistrations) registration(state, engine);
}

}  // namespace hearth::lua::skeleton
