#pragma once
// One object of a package item as the description states it: its kind, its properties and its
// children, or the item it instantiates.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "uikit/point.h"
#include "uikit/text_format.h"
#include "uikit/ui_graph.h"
#include "uikit/ui_image.h"
#include "uikit/ui_loader.h"
#include "uikit/ui_text_field.h"

namespace hearth::uikit {

enum class ObjectKind { Component, Button, Text, Progress, Loader, Image, Graph, List };

struct ControllerDescription {
  std::string name;
  std::vector<std::string> pages;
};

struct TransitionDescription {
  std::string name;
  float duration = 0;
};

// How an object is drawn, beyond its text format; only what the description states is applied,
// so an object made from an item keeps the item's look where it states nothing.
struct LookDescription {
  std::optional<std::uint32_t> color;     // an image's tint
  std::optional<Scale9Grid> scale9_grid;  // image items
  std::optional<GraphShape> shape;
  std::optional<std::uint32_t> fill_color;
  std::optional<std::uint32_t> line_color;
  std::optional<float> line_width;
  std::optional<bool> clips;  // components: overflow hidden
  std::optional<std::uint32_t> up_color;
  std::optional<std::uint32_t> down_color;
  std::string up_image;  // buttons: ids of image items of the package
  std::string down_image;
  std::optional<std::uint32_t> title_color;
  std::optional<int> title_size;
  std::optional<std::uint32_t> bar_color;  // progress bars
  std::optional<std::uint32_t> back_color;
  std::optional<LoaderFill> fill;
  std::optional<bool> markup;  // text fields
  std::optional<TextAutoSize> auto_size;
};

struct ObjectDescription {
  ObjectKind kind = ObjectKind::Component;
  std::string name;
  std::string source;  // id of the package item this object instantiates, or empty
  Point position;
  std::optional<Point> size;
  Point pivot;
  bool pivot_as_anchor = false;
  Point scale{1, 1};
  float rotation = 0;
  float alpha = 1;
  bool visible = true;
  bool touchable = true;
  int sorting_order = 0;
  std::string text;   // text field text or button title
  TextFormat format;  // text fields
  LookDescription look;
  double value = 0;  // progress bars
  double max = 100;
  std::string url;           // loaders
  std::string default_item;  // lists
  std::vector<ControllerDescription> controllers;
  std::vector<TransitionDescription> transitions;
  std::vector<ObjectDescription> children;
};

}  // namespace hearth::uikit
