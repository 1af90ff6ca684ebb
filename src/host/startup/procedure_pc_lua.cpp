/*
 * Fills the Lua component with plain script files from a folder on disk, following a list file
 * that is read line by line. OnEnter does all the reading in one go and sets isDone only once that
 * succeeded; OnUpdate waits for the flag before handing over. After a failure the flag stays
 * false, so the procedure does not move on, and in batch mode the application quits with an exit
 * code.
 */
#include "host/startup/procedure_pc_lua.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/files.h"
#include "framework/core/procedure_owner.h"
#include "host/app/client_app.h"
#include "host/luahost/lua_component.h"
#include "host/luahost/script_watcher.h"
#include "host/startup/procedure_lua.h"

namespace hearth {

namespace {
constexpr const char* kFolder = "Lua";
constexpr const char* kListFile = "prefileList.bytes";
constexpr const char* kScriptPrefix = "Assets/Game/BuildResources/Lua/";

// Makes a line's invisible trouble readable in the error message: a name that ends in a carriage
// return is shown with a written-out \r.
std::string Describe(const std::string& line) {
  if (line.empty()) return "an empty line";
  if (line.back() == '\r')
    return "'" + line.substr(0, line.size() - 1) + "\\r' (a carriage return)";
  return "'" + line + "'";
}
}  // namespace

Result<> ProcedurePCLua::ReadScripts(const std::filesystem::path& folder, LuaComponent& lua) {
  std::error_code ec;
  // A missing folder or an unreadable list is no error: nothing is stored and start-up goes on.
  if (!std::filesystem::is_directory(folder, ec)) return Ok();
  const auto list = engine::ReadFileText(folder / kListFile);
  if (!list) return Ok();
  std::size_t start = 0;
  // A line feed ends the last line rather than starting an empty one.
  const std::size_t text_end =
      !list->empty() && list->back() == '\n' ? list->size() - 1 : list->size();
  for (int line_number = 1; start <= text_end; ++line_number) {
    const std::size_t end = std::min(list->find('\n', start), text_end);
    const std::string line = list->substr(start, end - start);
    start = end + 1;
    // Lists written on either kind of system separate folders with "/" or "\\".
    std::string relative = line;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    const auto bytes = line.empty() ? Fail("empty line") : engine::ReadFileBytes(folder / relative);
    if (!bytes) {
      return Fail("{}/{} line {}: no readable script file for {}", kFolder, kListFile, line_number,
                  Describe(line));
    }
    // Scripts are stored as they are read, so those listed before a bad line are already in the
    // store when the read fails.
    lua.AddScripts(kScriptPrefix + relative, *bytes);
  }
  return Ok();
}

void ProcedurePCLua::OnEnter(framework::ProcedureOwner& owner) {
  engine::Engine& engine = owner.engine();
  LuaComponent* lua = ClientApp::Get<LuaComponent>();
  if (lua == nullptr) {
    engine.log().Error("ProcedurePCLua: there is no Lua component");
    return;
  }
  const std::filesystem::path folder = std::filesystem::current_path() / kFolder;
  if (Result<> read = ReadScripts(folder, *lua); !read) {
    engine.log().Error(read.error());
    if (engine.application().isBatchMode()) QuitApplication(engine, kStartupFailedExitCode);
    return;
  }
  // Only this entrance reads plain scripts from the disk, so only it reloads them.
  if (engine.Context<ScriptReloadSettings>().watch) lua->WatchScripts(folder, kScriptPrefix);
  isDone = true;
}

void ProcedurePCLua::OnUpdate(framework::ProcedureOwner& owner, float elapseSeconds,
                              float realElapseSeconds) {
  if (isDone) owner.ChangeState<ProcedureLua>();
}

}  // namespace hearth
