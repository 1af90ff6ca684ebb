#pragma once
// Script bindings by script name: every host object bound to a script of the store (a window, an
// entity, later a scene) registers here under the script's store key with a rebind callback, so a
// reload of that script reaches each of them without the Lua host knowing their types. Owned by
// the LuaComponent; objects hold a ScriptBinding, which gives its entry back when it goes.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/object.h"

namespace hearth {

class LuaComponent;

// The script callback a rebound object calls with its old environment, when the new version
// defines it, to carry state over.
inline constexpr std::string_view kOnReloadCallback = "OnReload";

class ScriptBindings {
 public:
  // Runs the object's script again in a fresh environment, keeping the object; called at a safe
  // point of the frame, after the store holds the new version.
  using Rebind = std::function<void()>;

  int Add(const std::string& script_key, Rebind rebind);
  void Remove(int token);
  // Rebinds every object bound to that script; objects bound meanwhile already run the new
  // version and are skipped. The number rebound.
  int RebindAll(const std::string& script_key);
  std::size_t count(const std::string& script_key) const;

 private:
  struct Entry {
    std::string key;
    Rebind rebind;
  };
  std::map<int, Entry> entries_;
  int next_token_ = 1;
};

// One object's entry in the Lua host's bindings; moving keeps it, dropping removes it.
class ScriptBinding {
 public:
  ScriptBinding() = default;
  ~ScriptBinding() { Reset(); }
  ScriptBinding(const ScriptBinding&) = delete;
  ScriptBinding& operator=(const ScriptBinding&) = delete;

  // Registers `rebind` under `script_key` with the Lua host, replacing any earlier entry.
  void Bind(LuaComponent& host, const std::string& script_key, ScriptBindings::Rebind rebind);
  void Reset();
  bool bound() const { return token_ != 0; }

 private:
  engine::Handle<LuaComponent> host_;
  int token_ = 0;
};

}  // namespace hearth
