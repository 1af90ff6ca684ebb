#pragma once
// One Lua state with the standard libraries and the binding layer's registry. Runs chunks
// (optionally inside an environment table, under a chunk name), installs module loaders that
// `require` consults before the file searchers (which it can remove), and documents what was
// registered. Its stack starts with one value, the message handler that calls from the top level
// use in place (lua/call.h).
#include <chrono>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bytes.h"
#include "engine/result.h"
#include "lua/api_markdown.h"
#include "lua/binding.h"
#include "lua/call.h"
#include "lua/fwd.h"
#include "lua/lua_api.h"
#include "lua/registry.h"
#include "lua/table.h"
#include "lua/value.h"

namespace hearth::lua {

class State {
 public:
  // A module's plain source and the chunk name it compiles under ("@" + a name shows it bare).
  struct ModuleSource {
    engine::Bytes code;
    std::string chunk_name;
  };
  // Returns the source of a module, or lets `require` search on with the places it looked at,
  // one "no ..." line each, joined by "\n\t", for the missing module's error.
  using Loader = std::function<Result<ModuleSource>(const std::string& module)>;

  // Throws Error when Lua cannot create a state.
  State();
  ~State();
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  lua_State* get() const { return L_; }
  detail::Registry& registry() { return *registry_; }

  Table Globals() const;
  Table NewTable() const { return Table::New(L_); }
  template <class T = Value>
  T GetGlobal(std::string_view name) const {
    return Globals().Get<T>(name);
  }
  template <class V>
  void SetGlobal(std::string_view name, V&& value) const {
    Globals().Set(name, std::forward<V>(value));
  }
  // A C++ callable as a global function.
  template <class F>
  void SetFunction(std::string_view name, F function, std::string_view description = {}) {
    registry_->AddGlobalFunction(name, detail::BindFunction(std::move(function)), description);
  }
  // The same, naming its parameters for the reference: {"text", "count"}.
  template <class F, std::size_t N>
  void SetFunction(std::string_view name, F function, const char* const (&names)[N],
                   std::string_view description = {}) {
    static_assert(N == detail::FunctionArity<F>(), "one name per parameter");
    registry_->AddGlobalFunction(name, detail::BindFunction(std::move(function)), description,
                                 {std::begin(names), std::end(names)});
  }

  // Compiles `code` (source text only; a leading byte-order mark and a first line starting
  // with "#" are skipped, as the stand-alone interpreter does) under `chunk_name`, exactly as
  // given to Lua (prefix it with "@" or "=" to show it bare in messages), runs it with `env` as its
  // _ENV when given, and returns its results as R (by default all of them as Values).
  template <class R = std::vector<Value>>
  R Run(std::string_view code, const std::string& chunk_name, const Table* env = nullptr) {
    StackRestore restore(L_);
    const detail::CallSlots slots = detail::PrepareCall(L_, 0, restore.top());
    Load(code, chunk_name, env);
    detail::ProtectedCall(L_, 0, detail::kResultCount<R>, slots.handler);
    return detail::TakeResults<R>(L_, slots.function);
  }
  template <class R = std::vector<Value>>
  R Run(const engine::Bytes& code, const std::string& chunk_name, const Table* env = nullptr) {
    return Run<R>(std::string_view(reinterpret_cast<const char*>(code.data()), code.size()),
                  chunk_name, env);
  }

  // Adds a loader to `require`: loaders run after package.preload and before the file
  // searchers, in the order they were added, inside the first searcher, so a missing module's
  // error names the loaders' places first, then package.preload's, then the files'.
  void AddLoader(Loader loader);
  // Leaves `require` only package.preload and the loaders: the searchers for Lua files on
  // package.path and for native libraries go, and so does package.loadlib.
  void RemoveFileSearchers();

  // Compiles `code` as Run would, without running it: the compiler's message ("name:line: ...")
  // when it does not compile.
  Result<> Compile(std::string_view code, const std::string& chunk_name);

  // Where errors of this state's scripts are reported (not owned; null: nowhere).
  void set_errors(ScriptErrors* errors) { core_->errors = errors; }
  ScriptErrors* errors() const { return core_->errors; }

  // Compiles as the stand-alone interpreter would, leaving the chunk or the message on the stack
  // and adding the time taken to compile_time().
  int LoadSource(std::string_view code, const std::string& chunk_name);

  // Time spent compiling chunks (Run, Compile and `require`'s loaders), on a steady clock.
  std::chrono::steady_clock::duration compile_time() const { return compile_time_; }

  // A full garbage collection.
  void CollectGarbage();
  std::size_t MemoryInUse() const;

  // Markdown list of every registered class, enumeration, module and global function.
  std::string Describe() { return ApiMarkdown(*registry_); }

 private:
  void Load(std::string_view code, const std::string& chunk_name, const Table* env);
  void InstallLoaderSearcher();
  friend int StateSearchPreloadThenLoaders(lua_State* L);

  std::shared_ptr<detail::Core> core_;
  lua_State* L_ = nullptr;
  std::unique_ptr<detail::Registry> registry_;
  std::vector<std::unique_ptr<Loader>> loaders_;
  std::chrono::steady_clock::duration compile_time_{};
};

}  // namespace hearth::lua

#include "lua/stack.h"
