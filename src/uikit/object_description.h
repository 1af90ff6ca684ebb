#pragma once
// One object of a package item as the description states it: its kind, its properties and its
// children, or the item it instantiates.
#include <optional>
#include <string>
#include <vector>

#include "uikit/point.h"
#include "uikit/text_format.h"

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
  double value = 0;   // progress bars
  double max = 100;
  std::string url;           // loaders
  std::string default_item;  // lists
  std::vector<ControllerDescription> controllers;
  std::vector<TransitionDescription> transitions;
  std::vector<ObjectDescription> children;
};

}  // namespace hearth::uikit
