#pragma once
// The toolkit's state for one engine: the root every window hangs from and the loaded packages.
// Reached through Stage::Of(engine); it lives as long as the engine. It also keeps the loose
// objects that scripts hold: an object outside every container is owned here until it joins
// one or is disposed, since scripts only hold handles.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "text/text_system.h"
#include "uikit/package_registry.h"
#include "uikit/ui_draw_builder.h"
#include "uikit/ui_root.h"

namespace hearth::uikit {

class Stage {
 public:
  static Stage& Of(engine::Engine& engine) { return engine.Context<Stage>(); }

  UiRoot& root() { return *root_; }
  PackageRegistry& packages() { return packages_; }
  // The fonts, glyph atlas and cached layouts of the toolkit's text (fonts load on first use).
  text::TextSystem& text() { return text_; }
  // The root's frame for the renderer; see DrawListBuilder::text_error() when text is missing.
  void BuildDrawList(UiDrawList& list) { draw_builder_.Build(*root_, list); }
  const DrawListBuilder& draw_builder() const { return draw_builder_; }

  // Owns object while it has no parent and is not disposed; the root needs no keeping.
  void KeepLoose(std::shared_ptr<UiObject> object);
  // Lets go of every kept object that has joined a container or was disposed.
  void PruneLoose();
  std::size_t loose_count() const { return loose_.size(); }

 private:
  std::shared_ptr<UiRoot> root_ = std::make_shared<UiRoot>();
  PackageRegistry packages_;
  text::TextSystem text_;
  DrawListBuilder draw_builder_{text_, &packages_};
  std::vector<std::shared_ptr<UiObject>> loose_;
  std::size_t prune_at_ = kFirstPrune;
  static constexpr std::size_t kFirstPrune = 64;
};

}  // namespace hearth::uikit
