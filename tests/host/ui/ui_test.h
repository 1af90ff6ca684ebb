#pragma once
// UI package and native-window tests through the real host: the start scene booted (with the
// package registry and the native-window component), the resource manager reading a temporary
// source tree in editor mode, the built-in resources in another temporary folder, and helpers
// that write packages and templates there and instantiate them.
#include <filesystem>
#include <string>

#include "engine/files.h"
#include "engine/object_template.h"
#include "framework/resource/builtin_resources.h"
#include "framework/resource/resource_component.h"
#include "host/script_test.h"
#include "host/ui/ui_package_manager.h"
#include "uikit/stage.h"

namespace hearth::testing {

inline constexpr const char* kContentRoot = "Assets/Game/BuildResources/";

class UiTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    Boot();
    ReadContentFrom(content_dir());
    framework::BuiltinResources::Of(*engine_).SetFolder(builtin_dir());
  }

  std::filesystem::path content_dir() const { return dir_.path() / "tree"; }
  std::filesystem::path builtin_dir() const { return dir_.path() / "Resources"; }

  // A content asset below "Assets/Game/BuildResources/"; returns its full name.
  std::string WriteContent(const std::string& below, const std::string& bytes) {
    const std::string name = kContentRoot + below;
    engine::WriteFileAtomic(content_dir() / name, bytes);
    return name;
  }
  void WriteBuiltin(const std::string& file, const std::string& bytes) {
    engine::WriteFileAtomic(builtin_dir() / file, bytes);
  }

  // A package description whose "Main" holds a text "title", plus any extra items (JSON).
  static std::string Package(const std::string& id, const std::string& name,
                             const std::string& extra_items = "") {
    return R"({"id": ")" + id + R"(", "name": ")" + name + R"(", "items": [
      {"id": "main", "name": "Main", "type": "component", "width": 100, "height": 50,
       "children": [{"type": "text", "name": "title", "text": ")" +
           name + R"("}]})" + (extra_items.empty() ? "" : ", " + extra_items) + "]}";
  }

  // The template JSON of an object holding UIAssets (fields as JSON members) and more
  // components (JSON objects, comma-separated).
  static std::string Holder(const std::string& name, const std::string& asset_fields,
                            const std::string& more_components = "") {
    return R"({"name": ")" + name + R"(", "components": [{"type": "UIAssets", )" + asset_fields +
           "}" + (more_components.empty() ? "" : ", " + more_components) + "]}";
  }

  engine::SceneObject& Instantiate(const std::string& json) {
    auto parsed = engine::ObjectTemplate::Parse(json, "test.template", engine_->factories(),
                                                engine_->layers());
    return parsed->Instantiate(*engine_);
  }
  void DestroyNow(engine::SceneObject& object) { engine_->Destroy(object, true); }

  uikit::PackageRegistry& packages() { return uikit::Stage::Of(*engine_).packages(); }
  UIPackageManager& manager() { return *ClientApp::Component<UIPackageManager>(); }
  int RefCount(const std::string& name) {
    const auto it = manager().PackagePool.find(name);
    return it == manager().PackagePool.end() ? 0 : it->second.refcount;
  }
};

}  // namespace hearth::testing
