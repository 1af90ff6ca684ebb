#pragma once
// Forward declarations shared by the binding layer's headers.

namespace hearth::lua {

class State;
class Ref;
class ScriptErrors;
class Value;
class Table;
class Error;
class TableAdapter;
template <class Sig>
class Function;

// Conversion between a C++ type and the Lua stack; specialised in lua/stack.h.
template <class T>
struct Stack;

namespace detail {
struct Core;
struct Box;
struct ClassInfo;
class Registry;
class Callable;
}  // namespace detail

}  // namespace hearth::lua
