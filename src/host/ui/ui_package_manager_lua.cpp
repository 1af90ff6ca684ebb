/*
 * Lets scripts add, hold and remove toolkit packages through UIPackageManager. A script's
 * AddPackage call runs through Add, which wraps the Lua loader as a toolkit loader, asks the
 * manager for the package and turns the raw pointer into a UIPackageHandle, so scripts hold an id
 * and not a pointer. Errors raised by a Lua loader are caught and logged at that boundary and do
 * not travel into the toolkit. The registration function at the end publishes the enum, the handle
 * and the entry type along with the manager.
 */
#include <fmt/format.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "engine/engine.h"
#include "host/app/client_app_lua.h"
#include "host/ui/ui_lua.h"
#include "host/ui/ui_package_handle.h"
#include "host/ui/ui_package_manager.h"
#include "lua/class.h"
#include "lua/error.h"
#include "lua/function.h"
#include "lua/script_errors.h"
#include "lua/table.h"
#include "lua/uikit/ui_object_stack.h"

namespace hearth {

namespace {
using M = UIPackageManager;
using framework::AssetPtr;

// function(name, extension, type) -> asset [, destroyMethod]
using ScriptLoader = lua::Function<std::tuple<AssetPtr, std::optional<uikit::DestroyMethod>>(
    std::string, std::string, std::string)>;

// A script loader for the toolkit; an error in it is logged and the asset is missing. Without
// one, the package's files are all missing.
uikit::ResourceLoader FromScript(std::optional<ScriptLoader> script, engine::Logger& log) {
  // An empty loader is a valid result: the package itself is still added, only its files cannot be
  // fetched.
  if (!script) return {};
  // The Lua function is moved into the closure and lives as long as the toolkit keeps the loader.
  // The logger is held by plain address, so it has to outlive the closure.
  return [loader = std::move(*script), log = &log](
             const std::string& name, const std::string& extension, framework::AssetKind kind,
             uikit::DestroyMethod& destroy) -> AssetPtr {
    // Set before the script runs, so that a script which raises, or returns an asset without a
    // method, leaves a defined value in the output parameter.
    destroy = uikit::DestroyMethod::None;
    try {
      // The script gets the kind as its name in text, and its second result is optional: returning
      // just the asset keeps None, returning an asset and Destroy passes Destroy on.
      auto [asset, method] = loader(name, extension, std::string(framework::AssetKindName(kind)));
      if (method) destroy = *method;
      return asset;
    } catch (const lua::Error& e) {
      // The loader's own reference goes into the report along with the error. The null returned
      // afterwards makes this one file missing and lets the rest of the package load.
      lua::ReportScriptError(loader.ref(), *log,
                             "UIPackageManager: the script's resource loader raised", e);
      return nullptr;
    }
  };
}

// Turns a null package into an empty optional, which scripts see as nil, because a handle can only
// be built from a package that exists.
std::optional<UIPackageHandle> HandleOf(engine::Engine& engine, const uikit::UiPackage* package) {
  if (package == nullptr) return std::nullopt;
  return UIPackageHandle(engine, *package);
}

std::optional<UIPackageHandle> Add(M& m, const engine::Bytes& dese, const std::string& name,
                                   const std::optional<ScriptLoader>& loader) {
  // The loader is wrapped even when the name is already registered; the manager then drops the
  // wrapper unused and returns the first package, whose own loader stays in force.
  return HandleOf(m.engine(), m.AddPackage(dese, name, FromScript(loader, m.engine().log())));
}

void RegisterDestroyMethod(lua::State& state) {
  // The type name "integer" means that no enum has been registered for DestroyMethod yet. Any
  // other name means one exists, and registering again is skipped.
  if (std::string(state.registry().EnumName(lua::detail::TypeIndex<uikit::DestroyMethod>())) !=
      "integer") {
    return;  // the toolkit's face has it already
  }
  lua::Enum<uikit::DestroyMethod>(state, "DestroyMethod",
                                  {{"None", uikit::DestroyMethod::None},
                                   {"Destroy", uikit::DestroyMethod::Destroy},
                                   {"Unload", uikit::DestroyMethod::Unload}},
                                  "What the toolkit does with a loaded asset when it lets it go");
}

void RegisterHandle(lua::State& state) {
  lua::ValueClass<UIPackageHandle>(state, "UIPackageHandle",
                                   "A toolkit package as scripts hold it; gone once removed")
      .Property("id", &UIPackageHandle::id, "the package's id")
      .Property("name", &UIPackageHandle::name, "the package's own name; empty once gone")
      .Method("IsNull", &UIPackageHandle::IsNull, "true once the toolkit no longer has it");
}

// A handle whose package is gone resolves to null here. The entry is still made, with a null
// package, an empty id and refcount 1.
std::shared_ptr<M::RefPackage> MakeRefPackage(const UIPackageHandle& package) {
  return std::make_shared<M::RefPackage>(package.get());
}

// The engine is needed because the package getter builds a handle, and a handle looks its package
// up through the engine. It is captured by reference and must outlive the script class.
void RegisterRefPackage(lua::State& state, engine::Engine& engine) {
  using R = M::RefPackage;
  lua::Class<R>(state, "RefPackage", "One registered package and the number of its holders")
      .Constructor(&MakeRefPackage, {"package"}, "refcount 1")
      .Property(
          "package", [&engine](const R& r) { return HandleOf(engine, r.package); },
          "the toolkit package added for the name")
      .Field("refcount", &R::refcount, "the number of holders")
      .Method("AddRef", &R::AddRef, "adds one holder")
      .Method("SubRef", &R::SubRef, "drops one holder");
}

lua::Table Pool(lua::State& state, const M& m) {
  lua::Table pool = lua::Table::New(state.get());
  // The entries are copied, so AddRef or SubRef on one taken from this table changes the copy's
  // count alone. Holders that the manager should know of go through AddPackage and RemovePackage.
  for (const auto& [name, entry] : m.PackagePool) pool.RawSet(name, entry);
  return pool;
}
}  // namespace

void RegisterUIPackageManagerScript(lua::State& state, engine::Engine& engine) {
  RegisterDestroyMethod(state);
  RegisterHandle(state);
  RegisterRefPackage(state, engine);
  lua::Class<M>(state, "UIPackageManager",
                "The UI package registry: one toolkit package per name, counted by holders")
      .Base<framework::FrameworkComponent>()
      .Static("RefPackage", &MakeRefPackage, {"package"}, "an entry with refcount 1")
      .Property(
          "PackagePool", [&state](const M& m) { return Pool(state, m); },
          "a table of copies of the entries by package name")
      .Method(
          "AddPackage", &Add, {"dese", "PackageName", "loadResource"},
          "UIPackageHandle or nil: a registered name gains a holder and keeps its package; "
          "loadResource(name, extension, type) returns the asset and optionally a DestroyMethod")
      .Method("AddPackage",
              [](M& m, const framework::Asset& dese, const std::string& name,
                 const std::optional<ScriptLoader>& loader) {
                // AddPackage has two forms, one taking raw bytes and this one taking a description
                // asset. Both meet in Add, so counting and loader handling are the same for
                // either.
                return Add(m, dese.bytes(), name, loader);
              },
              {"descriptionAsset", "PackageName", "loadResource"})
      .Method("RemovePackage", &M::RemovePackage, {"PackageName"},
              "drops one holder; the last removes the package")
      .Method(
          "SetButtonSound", &M::SetButtonSound, {"url"},
          "the audio clip at url plays on every button click; none when url names no audio clip")
      .Method("GetButtonSound", &M::GetButtonSound, {"url"}, "the audio clip asset at url, or nil")
      .Method("CreateObject", &M::CreateObject, {"pkgName", "resName"}, "a new object, or nil");
  // The entry name is the one UiSubsystem declares the manager under.
  RegisterClientAppEntry<UIPackageManager>(state, "UIPackage",
                                           "the UI package registry (UIPackageManager)");
}

}  // namespace hearth
