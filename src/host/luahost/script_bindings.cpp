#include "host/luahost/script_bindings.h"

#include <vector>

#include "host/luahost/lua_component.h"

namespace hearth {

int ScriptBindings::Add(const std::string& script_key, Rebind rebind) {
  entries_.emplace(next_token_, Entry{script_key, std::move(rebind)});
  return next_token_++;
}

void ScriptBindings::Remove(int token) {
  entries_.erase(token);
}

int ScriptBindings::RebindAll(const std::string& script_key) {
  // A rebind may bind or drop objects (its script opens or closes a window): walk the tokens
  // present now and look each up again.
  std::vector<int> tokens;
  for (const auto& [token, entry] : entries_) {
    if (entry.key == script_key) tokens.push_back(token);
  }
  int rebound = 0;
  for (int token : tokens) {
    auto it = entries_.find(token);
    if (it == entries_.end()) continue;
    const Rebind rebind = it->second.rebind;  // the entry may go while it runs
    rebind();
    ++rebound;
  }
  return rebound;
}

std::size_t ScriptBindings::count(const std::string& script_key) const {
  std::size_t n = 0;
  for (const auto& [token, entry] : entries_) n += entry.key == script_key ? 1 : 0;
  return n;
}

void ScriptBinding::Bind(LuaComponent& host, const std::string& script_key,
                         ScriptBindings::Rebind rebind) {
  Reset();
  host_ = engine::Handle<LuaComponent>(&host);
  token_ = host.bindings().Add(script_key, std::move(rebind));
}

void ScriptBinding::Reset() {
  if (token_ == 0) return;
  if (LuaComponent* host = host_.Get()) host->bindings().Remove(token_);
  token_ = 0;
  host_.Reset();
}

}  // namespace hearth
