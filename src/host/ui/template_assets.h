#pragma once
// Resolves the asset names written on object templates, synchronously while the template is
// instantiated: names beginning with "Assets/" are content assets loaded through the resource
// manager, other names are the engine's built-in resources. Owns the references it took on
// content assets until Release gives them back.
#include <string>
#include <string_view>
#include <vector>

#include "engine/result.h"
#include "framework/resource/asset.h"

namespace hearth::engine {
class Engine;
}

namespace hearth {

class TemplateAssets {
 public:
  static constexpr std::string_view kContentPrefix = "Assets/";

  TemplateAssets() = default;
  TemplateAssets(const TemplateAssets&) = delete;
  TemplateAssets& operator=(const TemplateAssets&) = delete;

  // The asset named `name` if it loads and is of `kind`; otherwise nullptr and an error line
  // naming `field` and the asset.
  framework::AssetPtr Load(engine::Engine& engine, const std::string& name,
                           framework::AssetKind kind, std::string_view field);
  // The assets of `names` that load, in their order.
  std::vector<framework::AssetPtr> LoadAll(engine::Engine& engine,
                                           const std::vector<std::string>& names,
                                           framework::AssetKind kind, std::string_view field);
  // Gives every content asset back to the resource manager (when it is still there).
  void Release(engine::Engine& engine);

 private:
  Result<framework::AssetPtr> LoadContent(engine::Engine& engine, const std::string& name);
  std::vector<framework::AssetPtr> content_;
};

}  // namespace hearth
