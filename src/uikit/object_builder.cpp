/*
 * Builds a tree by recursion: Build makes an object from its own description, or goes through
 * Instantiate when the description names a source item, and AddParts calls Build again for the
 * children. Placement, content, look and parts are applied in that order. For an instance the item
 * is built first and the reference's description is laid over it, so later values win. The
 * recursion ends only because the parser rejects items that contain themselves.
 */
#include "uikit/object_builder.h"

#include "uikit/ui_button.h"
#include "uikit/ui_graph.h"
#include "uikit/ui_image.h"
#include "uikit/ui_list.h"
#include "uikit/ui_loader.h"
#include "uikit/ui_progress_bar.h"
#include "uikit/ui_text_field.h"

namespace hearth::uikit {

std::shared_ptr<UiObject> ObjectBuilder::BuildItem(const PackageItem& item) {
  auto object = MakeObject(item.object.kind);
  ApplyPlacement(item.object, *object);
  // The item's own id goes along, so an image item can fetch the texture the package holds for it.
  ApplyContent(item.object, item.id, *object);
  ApplyLook(item.object.look, *object);
  AddParts(item.object, *object);
  return object;
}

std::shared_ptr<UiObject> ObjectBuilder::MakeObject(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Button:
      return std::make_shared<UiButton>();
    case ObjectKind::Text:
      return std::make_shared<UiTextField>();
    case ObjectKind::Progress:
      return std::make_shared<UiProgressBar>();
    case ObjectKind::Loader:
      return std::make_shared<UiLoader>();
    case ObjectKind::Image:
      return std::make_shared<UiImage>();
    case ObjectKind::Graph:
      return std::make_shared<UiGraph>();
    case ObjectKind::List:
      return std::make_shared<UiList>();
    case ObjectKind::Component:
      break;
  }
  // Component leaves the switch and lands here, so the function returns an object even for a value
  // outside the enumeration.
  return std::make_shared<UiComponent>();
}

// A source takes precedence over the kind, which is not looked at for an instance. The parser
// counts on this when it accepts a src without a type.
std::shared_ptr<UiObject> ObjectBuilder::Build(const ObjectDescription& description) {
  if (!description.source.empty()) return Instantiate(description);
  auto object = MakeObject(description.kind);
  ApplyPlacement(description, *object);
  // There is no package item behind an inline object, so the empty id leaves an inline image
  // without a texture.
  ApplyContent(description, {}, *object);
  ApplyLook(description.look, *object);
  AddParts(description, *object);
  return object;
}

// The item's own tree, then the referencing object's name, placement and content on top.
std::shared_ptr<UiObject> ObjectBuilder::Instantiate(const ObjectDescription& description) {
  // The result is dereferenced directly, which relies on the parser having checked that src names
  // an object item of this package.
  const PackageItem* item = package_.FindItem(description.source);
  auto object = BuildItem(*item);
  // Kept because ApplyPlacement sets an unstated size to zero. An instance of a 100 by 40 item
  // whose reference gives no size would otherwise end up 0 by 0.
  Point item_size = object->size();
  ApplyPlacement(description, *object);
  if (!description.size) object->set_size(item_size);
  // An empty text means the reference states none; applying it would blank the title or text the
  // item brought.
  if (!description.text.empty()) ApplyContent(description, item->id, *object);
  ApplyLook(description.look, *object);
  // Adds to what the item already has: the reference's children come after the item's own, and
  // nothing is replaced.
  AddParts(description, *object);
  return object;
}

void ObjectBuilder::ApplyPlacement(const ObjectDescription& description, UiObject& object) {
  object.set_name(description.name);
  object.set_position(description.position);
  object.set_size(description.size.value_or(Point{}));
  object.set_pivot(description.pivot, description.pivot_as_anchor);
  object.set_scale(description.scale);
  object.set_rotation(description.rotation);
  object.set_alpha(description.alpha);
  object.set_visible(description.visible);
  object.set_touchable(description.touchable);
  object.set_sorting_order(description.sorting_order);
}

void ObjectBuilder::ApplyContent(const ObjectDescription& description, const std::string& file_item,
                                 UiObject& object) {
  if (auto* text = dynamic_cast<UiTextField*>(&object)) {
    text->set_text(description.text);
    text->set_format(description.format);
  } else if (auto* button = dynamic_cast<UiButton*>(&object)) {
    button->set_title(description.text);
  } else if (auto* bar = dynamic_cast<UiProgressBar*>(&object)) {
    bar->set_max(description.max);
    bar->set_value(description.value);
  } else if (auto* list = dynamic_cast<UiList*>(&object)) {
    list->set_default_item(description.default_item);
  } else if (auto* loader = dynamic_cast<UiLoader*>(&object)) {
    loader->set_url(description.url);
  } else if (auto* image = dynamic_cast<UiImage*>(&object)) {
    auto asset = file_item.empty() ? nullptr : package_.ItemAsset(file_item);
    if (asset && asset->texture() != nullptr) {
      // Shares the asset's ownership, so the texture lives as long as any image shows it.
      image->set_texture(std::shared_ptr<const framework::Texture>(asset, asset->texture()));
    }
  }
}

// Null for an empty id, an item without an asset and an asset without a texture alike. The
// returned pointer refers to the texture but owns the whole asset.
std::shared_ptr<const framework::Texture> ObjectBuilder::ImageOf(const std::string& item) {
  if (item.empty()) return nullptr;
  auto asset = package_.ItemAsset(item);
  if (!asset || asset->texture() == nullptr) return nullptr;
  return std::shared_ptr<const framework::Texture>(asset, asset->texture());
}

// The grid comes from the image item's description, not from its asset, so it is available even
// when the texture is not. An unknown item gives no grid.
std::optional<Scale9Grid> ObjectBuilder::GridOf(const std::string& item) const {
  const PackageItem* found = item.empty() ? nullptr : package_.FindItem(item);
  return found != nullptr ? found->object.look.scale9_grid : std::nullopt;
}

// Three independent groups of tests, so an object that is both a button and a component gets its
// button look and its clipping. Unstated values leave the object as it is, which is what preserves
// an item's look under a reference.
void ObjectBuilder::ApplyLook(const LookDescription& look, UiObject& object) {
  if (auto* image = dynamic_cast<UiImage*>(&object)) {
    if (look.color) image->set_color(*look.color);
    if (look.scale9_grid) image->set_scale9_grid(look.scale9_grid);
  } else if (auto* graph = dynamic_cast<UiGraph*>(&object)) {
    if (look.shape) graph->set_shape(*look.shape);
    if (look.fill_color) graph->set_fill_color(*look.fill_color);
    if (look.line_color) graph->set_line_color(*look.line_color);
    if (look.line_width) graph->set_line_width(*look.line_width);
  } else if (auto* loader = dynamic_cast<UiLoader*>(&object)) {
    if (look.fill) loader->set_fill(*look.fill);
  } else if (auto* text = dynamic_cast<UiTextField*>(&object)) {
    if (look.markup) text->set_markup(*look.markup);
    if (look.auto_size) text->set_auto_size(*look.auto_size);
  }
  if (auto* button = dynamic_cast<UiButton*>(&object)) {
    ButtonLook& button_look = button->look();
    if (look.up_color) button_look.up_color = *look.up_color;
    if (look.down_color) button_look.down_color = *look.down_color;
    // Image and grid are replaced together, so a new image is not sliced by the previous image's
    // grid. An empty id keeps both.
    if (!look.up_image.empty()) {
      button_look.up_image = ImageOf(look.up_image);
      button_look.up_grid = GridOf(look.up_image);
    }
    if (!look.down_image.empty()) {
      button_look.down_image = ImageOf(look.down_image);
      button_look.down_grid = GridOf(look.down_image);
    }
    if (look.title_color) button_look.title_color = *look.title_color;
    if (look.title_size) button_look.title_size = *look.title_size;
  } else if (auto* bar = dynamic_cast<UiProgressBar*>(&object)) {
    if (look.bar_color) bar->set_bar_color(*look.bar_color);
    if (look.back_color) bar->set_back_color(*look.back_color);
  }
  if (auto* component = dynamic_cast<UiComponent*>(&object)) {
    if (look.clips) component->set_clips(*look.clips);
  }
}

void ObjectBuilder::AddParts(const ObjectDescription& description, UiObject& object) {
  auto* component = dynamic_cast<UiComponent*>(&object);
  // Only components hold parts; for other objects the described controllers, transitions and
  // children are dropped.
  if (component == nullptr) return;
  for (const auto& controller : description.controllers) {
    component->AddController(controller.name, controller.pages);
  }
  for (const auto& transition : description.transitions) {
    component->AddTransition(transition.name, transition.duration);
  }
  for (const auto& child : description.children) component->AddChild(Build(child));
}

}  // namespace hearth::uikit
