/*
 * Turns the JSON bytes of a package into a UiPackage, or throws a PackageError that names the
 * offending field. It works in two passes: the first reads the items one by one through Reader,
 * recursing into children; the second checks references between items, which needs the complete
 * set of ids. Paths such as "items[0].children[2].x" are passed down by the readers to serve as
 * field names in messages. The package is constructed only after the last check, so a failure
 * leaves nothing half built.
 */
#include "uikit/package_parser.h"

#include <fmt/format.h>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <set>
#include <utility>

#include "uikit/package_error.h"

namespace hearth::uikit {
namespace {

using Value = rapidjson::Value;

constexpr std::string_view kSoundType = "sound";
constexpr std::string_view kFontType = "font";
// Lower case and with the dot, because IsSoundFile compares them with a lower-cased extension that
// includes it.
constexpr std::array<std::string_view, 3> kSoundExtensions{".wav", ".ogg", ".mp3"};

// The position of a word in these lists is its meaning: Choice returns the index, and for
// alignment, shape, fill and auto-size it is cast straight to the enum. Reordering a list, or the
// enum behind it, silently changes what a package says.
constexpr std::array<std::string_view, 3> kAligns{"left", "center", "right"};
constexpr std::array<std::string_view, 3> kVerticalAligns{"top", "middle", "bottom"};
constexpr std::array<std::string_view, 3> kShapes{"empty", "rect", "ellipse"};
constexpr std::array<std::string_view, 2> kOverflows{"visible", "hidden"};
constexpr std::array<std::string_view, 3> kFills{"none", "scale", "fit"};
constexpr std::array<std::string_view, 3> kAutoSizes{"none", "both", "height"};

// Pairs words with values explicitly, so unlike the lists above its order does not matter.
constexpr std::array<std::pair<std::string_view, ObjectKind>, 8> kKinds{{
    {"component", ObjectKind::Component},
    {"button", ObjectKind::Button},
    {"text", ObjectKind::Text},
    {"progress", ObjectKind::Progress},
    {"loader", ObjectKind::Loader},
    {"image", ObjectKind::Image},
    {"graph", ObjectKind::Graph},
    {"list", ObjectKind::List},
}};

// Walks the document keeping the source name for messages.
class Reader {
 public:
  explicit Reader(std::string source) : source_(std::move(source)) {}

  // Does not return, which lets callers go on to use a value right after the test that rejects a
  // bad one, and lets Choice end without a return. For source "main" a message starts "UI package
  // main: items[2].x:".
  [[noreturn]] void Fail(const std::string& field, std::string_view problem) const {
    throw PackageError("UI package {}: {}: {}", source_, field, problem);
  }

  // The pointer refers into the document and is valid only as long as that lives. An explicit JSON
  // null is a present member, so it fails the type checks of the readers below instead of taking
  // the fallback. The value passed in must be an object.
  const Value* Member(const Value& object, const char* key) const {
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
  }

  // Absent and empty are told apart only for failures: an optional string that is missing comes
  // back as "", just like one stated as "". With required alone an empty string passes; non_empty
  // rejects it, and does so for optional members too if they are present.
  std::string String(const Value& object, const char* key, const std::string& path, bool required,
                     bool non_empty = false) const {
    const Value* value = Member(object, key);
    if (value == nullptr) {
      if (required)
        Fail(path + key, non_empty ? "expected a non-empty string" : "expected a string");
      return {};
    }
    if (!value->IsString()) Fail(path + key, "expected a string");
    // Built with the stored length, so a string containing a NUL character is not cut short.
    std::string text(value->GetString(), value->GetStringLength());
    if (non_empty && text.empty()) Fail(path + key, "expected a non-empty string");
    return text;
  }

  float Float(const Value& object, const char* key, const std::string& path, float fallback) const {
    const Value* value = Member(object, key);
    if (value == nullptr) return fallback;
    // IsNumber accepts integers as well as fractions, so both 2 and 2.5 are fine here.
    if (!value->IsNumber()) Fail(path + key, "expected a number");
    return static_cast<float>(value->GetDouble());
  }

  double Double(const Value& object, const char* key, const std::string& path,
                double fallback) const {
    const Value* value = Member(object, key);
    if (value == nullptr) return fallback;
    if (!value->IsNumber()) Fail(path + key, "expected a number");
    return value->GetDouble();
  }

  int Int(const Value& object, const char* key, const std::string& path, int fallback) const {
    const Value* value = Member(object, key);
    if (value == nullptr) return fallback;
    // Stricter than the float readers: 3.0 and numbers outside the 32-bit int range are refused,
    // not rounded or wrapped.
    if (!value->IsInt()) Fail(path + key, "expected an integer");
    return value->GetInt();
  }

  bool Bool(const Value& object, const char* key, const std::string& path, bool fallback) const {
    const Value* value = Member(object, key);
    if (value == nullptr) return fallback;
    if (!value->IsBool()) Fail(path + key, "expected true or false");
    return value->GetBool();
  }

  std::uint32_t Color(const Value& object, const char* key, const std::string& path,
                      std::uint32_t fallback) const {
    // Absence has to be settled before String is called, since its "" for a missing member would
    // fail the length test below.
    if (Member(object, key) == nullptr) return fallback;
    std::string text = String(object, key, path, false);
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
      Fail(path + key, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    // Gathers the hex digits from left to right, four bits at a time. Eight digits are the most
    // the length test lets through, and they fill the 32 bits exactly.
    std::uint32_t color = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
      char c = text[i];
      int digit = c >= '0' && c <= '9'   ? c - '0'
                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                         : -1;
      if (digit < 0) Fail(path + key, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
      color = color * 16 + static_cast<std::uint32_t>(digit);
    }
    // Six digits carry no alpha, so they move up one byte and become opaque: "#FF8000" gives
    // 0xFF8000, then 0xFF8000FF. Eight digits already have the packed layout.
    return text.size() == 7 ? (color << 8) | 0xFF : color;
  }

  // Null for an absent member leaves the decision to the caller: Parse treats missing items as an
  // error, while the other callers read it as an empty list.
  const Value* Array(const Value& object, const char* key, const std::string& path) const {
    const Value* value = Member(object, key);
    if (value != nullptr && !value->IsArray()) Fail(path + key, "expected an array");
    return value;
  }

  // The two members fall back separately, so stating only "x" keeps the fallback for y.
  Point Pair(const Value& object, const char* x_key, const char* y_key, const std::string& path,
             Point fallback) const {
    return {Float(object, x_key, path, fallback.x), Float(object, y_key, path, fallback.y)};
  }

  // One of a set of words, as its index; the fallback when absent.
  template <std::size_t N>
  int Choice(const Value& object, const char* key, const std::string& path,
             const std::array<std::string_view, N>& words, int fallback) const {
    if (Member(object, key) == nullptr) return fallback;
    std::string text = String(object, key, path, false);
    for (std::size_t i = 0; i < N; ++i) {
      if (words[i] == text) return static_cast<int>(i);
    }
    // Lists the accepted words for the message: three words read "left", "center" or "right", and
    // two are joined by "or" alone.
    std::string expected;
    for (std::size_t i = 0; i < N; ++i) {
      expected += fmt::format("{}\"{}\"", i == 0 ? "" : i + 1 == N ? " or " : ", ", words[i]);
    }
    Fail(path + key, "expected " + expected);
  }

  std::optional<std::uint32_t> OptionalColor(const Value& object, const char* key,
                                             const std::string& path) const {
    // Presence is tested here because Color returns a plain number and could not report absence;
    // the fallback of 0 passed below is therefore not used.
    if (Member(object, key) == nullptr) return std::nullopt;
    return Color(object, key, path, 0);
  }

  std::optional<float> OptionalFloat(const Value& object, const char* key,
                                     const std::string& path) const {
    if (Member(object, key) == nullptr) return std::nullopt;
    return Float(object, key, path, 0);
  }

  // [x, y, width, height] of whole non-negative pixels.
  std::optional<Scale9Grid> Grid(const Value& object, const char* key,
                                 const std::string& path) const {
    const Value* value = Member(object, key);
    if (value == nullptr) return std::nullopt;
    constexpr std::string_view kProblem = "expected [x, y, width, height] of whole pixels >= 0";
    // The array test comes first, since Size may only be asked of an array. A bad element is
    // reported under the name of the whole grid, not by its index.
    if (!value->IsArray() || value->Size() != 4) Fail(path + key, kProblem);
    std::array<int, 4> numbers{};
    for (rapidjson::SizeType i = 0; i < 4; ++i) {
      if (!(*value)[i].IsInt() || (*value)[i].GetInt() < 0) Fail(path + key, kProblem);
      numbers[i] = (*value)[i].GetInt();
    }
    return Scale9Grid{numbers[0], numbers[1], numbers[2], numbers[3]};
  }

 private:
  std::string source_;
};

// The path already ends in a dot or is empty: "items[0]." with "children" and 2 gives
// "items[0].children[2]", and an empty path gives "items[2]".
std::string Indexed(const std::string& path, const char* key, rapidjson::SizeType index) {
  return path + key + "[" + std::to_string(index) + "]";
}

// Has to run before members are looked up, because RapidJSON's member functions require an object.
void RequireObject(const Reader& reader, const Value& value, const std::string& field) {
  if (!value.IsObject()) reader.Fail(field, "expected an object");
}

// Expects object.source to be read already, as that decides whether a missing type is allowed. An
// instance may leave the type out: its kind then stays at the default, and the builder takes the
// kind from the item instead. A type that is stated must be a known word even beside a src.
void ReadKind(const Reader& reader, const Value& json, const std::string& path,
              ObjectDescription& object) {
  std::string type = reader.String(json, "type", path, false);
  if (type.empty()) {
    if (object.source.empty()) reader.Fail(path + "type", "needs a type or a src");
    return;
  }
  for (const auto& [name, kind] : kKinds) {
    if (name == type) {
      object.kind = kind;
      return;
    }
  }
  reader.Fail(path + "type", "unknown object type");
}

void ReadPlacement(const Reader& reader, const Value& json, const std::string& path,
                   ObjectDescription& object) {
  object.position = reader.Pair(json, "x", "y", path, {});
  // The size stays unset when neither member is there, which tells the builder to keep an item's
  // own size for an instance. One member is enough to set both: a width of 50 alone gives 50 by 0.
  if (json.HasMember("width") || json.HasMember("height")) {
    object.size = reader.Pair(json, "width", "height", path, {});
  }
  object.pivot = reader.Pair(json, "pivotX", "pivotY", path, {});
  object.pivot_as_anchor = reader.Bool(json, "pivotAsAnchor", path, false);
  object.scale = reader.Pair(json, "scaleX", "scaleY", path, {1, 1});
  object.rotation = reader.Float(json, "rotation", path, 0);
  object.alpha = reader.Float(json, "alpha", path, 1);
  object.visible = reader.Bool(json, "visible", path, true);
  object.touchable = reader.Bool(json, "touchable", path, true);
  object.sorting_order = reader.Int(json, "sortingOrder", path, 0);
}

// Reads the content members whatever the object's kind; the builder later picks those that suit
// the object it made. If both "title" and "text" are present, the title wins. Most format members
// pass the current value as fallback, so TextFormat's defaults hold where the description is
// silent.
void ReadContent(const Reader& reader, const Value& json, const std::string& path,
                 ObjectDescription& object) {
  // A button's text is its title; an object made from an item may not state its own type.
  object.text = reader.String(json, json.HasMember("title") ? "title" : "text", path, false);
  object.format.font = reader.String(json, "font", path, false);
  object.format.size = reader.Int(json, "fontSize", path, object.format.size);
  // The same member is read again in ReadLook as an image's tint. Here an absent colour becomes
  // the format's default, there it stays unset.
  object.format.color = reader.Color(json, "color", path, object.format.color);
  object.format.stroke_width = reader.Int(json, "strokeWidth", path, 0);
  object.format.stroke_color = reader.Color(json, "strokeColor", path, object.format.stroke_color);
  TextFormat& format = object.format;
  format.align = static_cast<TextAlign>(
      reader.Choice(json, "align", path, kAligns, static_cast<int>(format.align)));
  format.vertical_align = static_cast<TextVerticalAlign>(reader.Choice(
      json, "verticalAlign", path, kVerticalAligns, static_cast<int>(format.vertical_align)));
  format.bold = reader.Bool(json, "bold", path, format.bold);
  format.italic = reader.Bool(json, "italic", path, format.italic);
  format.line_spacing = reader.Float(json, "lineSpacing", path, format.line_spacing);
  format.letter_spacing = reader.Float(json, "letterSpacing", path, format.letter_spacing);
  object.value = reader.Double(json, "value", path, 0);
  object.max = reader.Double(json, "max", path, 100);
  object.url = reader.String(json, "url", path, false);
  object.default_item = reader.String(json, "defaultItem", path, false);
}

// Leaves unset what the description does not state, since the builder applies only set values and
// so keeps the look of an instantiated item. Members whose reader needs a fallback are guarded by
// HasMember for that reason; without the guard the fallback would count as stated.
void ReadLook(const Reader& reader, const Value& json, const std::string& path,
              ObjectDescription& object) {
  LookDescription& look = object.look;
  look.color = reader.OptionalColor(json, "color", path);
  look.scale9_grid = reader.Grid(json, "scale9Grid", path);
  if (json.HasMember("shape"))
    look.shape = static_cast<GraphShape>(reader.Choice(json, "shape", path, kShapes, 0));
  look.fill_color = reader.OptionalColor(json, "fillColor", path);
  look.line_color = reader.OptionalColor(json, "lineColor", path);
  look.line_width = reader.OptionalFloat(json, "lineWidth", path);
  // Zero is a valid line width; only negative ones are refused.
  if (look.line_width && *look.line_width < 0) reader.Fail(path + "lineWidth", "expected >= 0");
  // Index 1 is "hidden" in kOverflows. A stated "visible" gives false, not unset, so a reference
  // can turn off the clipping its item has.
  if (json.HasMember("overflow"))
    look.clips = reader.Choice(json, "overflow", path, kOverflows, 0) == 1;
  look.up_color = reader.OptionalColor(json, "upColor", path);
  look.down_color = reader.OptionalColor(json, "downColor", path);
  look.up_image = reader.String(json, "upImage", path, false);
  look.down_image = reader.String(json, "downImage", path, false);
  look.title_color = reader.OptionalColor(json, "titleColor", path);
  if (json.HasMember("titleSize")) {
    look.title_size = reader.Int(json, "titleSize", path, 0);
    // Zero fails as well, which also means the fallback of 0 above could not slip through as a
    // size.
    if (*look.title_size <= 0) reader.Fail(path + "titleSize", "expected an integer > 0");
  }
  look.bar_color = reader.OptionalColor(json, "barColor", path);
  look.back_color = reader.OptionalColor(json, "backColor", path);
  if (json.HasMember("fill"))
    look.fill = static_cast<LoaderFill>(reader.Choice(json, "fill", path, kFills, 0));
  if (json.HasMember("markup")) look.markup = reader.Bool(json, "markup", path, false);
  if (json.HasMember("autoSize"))
    look.auto_size =
        static_cast<TextAutoSize>(reader.Choice(json, "autoSize", path, kAutoSizes, 0));
}

void ReadControllers(const Reader& reader, const Value& json, const std::string& path,
                     ObjectDescription& object) {
  const Value* list = reader.Array(json, "controllers", path);
  if (list == nullptr) return;
  for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
    std::string field = Indexed(path, "controllers", i);
    RequireObject(reader, (*list)[i], field);
    ControllerDescription controller;
    controller.name = reader.String((*list)[i], "name", field + ".", true, true);
    const Value* pages = reader.Array((*list)[i], "pages", field + ".");
    // A controller without "pages" is accepted and has none; the null test in the loop condition
    // covers that case.
    for (rapidjson::SizeType p = 0; pages != nullptr && p < pages->Size(); ++p) {
      if (!(*pages)[p].IsString())
        reader.Fail(Indexed(field + ".", "pages", p), "expected a string");
      controller.pages.emplace_back((*pages)[p].GetString());
    }
    object.controllers.push_back(std::move(controller));
  }
}

void ReadTransitions(const Reader& reader, const Value& json, const std::string& path,
                     ObjectDescription& object) {
  const Value* list = reader.Array(json, "transitions", path);
  if (list == nullptr) return;
  for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
    std::string field = Indexed(path, "transitions", i);
    RequireObject(reader, (*list)[i], field);
    TransitionDescription transition;
    // The name is mandatory and may not be empty, whereas a missing duration simply counts as 0.
    transition.name = reader.String((*list)[i], "name", field + ".", true, true);
    transition.duration = reader.Float((*list)[i], "duration", field + ".", 0);
    object.transitions.push_back(std::move(transition));
  }
}

// Declared ahead because ReadObject and ReadChildren call each other.
void ReadObject(const Reader& reader, const Value& json, const std::string& field, int depth,
                ObjectDescription& object);

void ReadChildren(const Reader& reader, const Value& json, const std::string& path, int depth,
                  ObjectDescription& object) {
  const Value* list = reader.Array(json, "children", path);
  if (list == nullptr) return;
  for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
    ObjectDescription child;
    // The child is one level deeper than its parent, and its path carries the index, so a message
    // deep in the tree leads to the exact element.
    ReadObject(reader, (*list)[i], Indexed(path, "children", i), depth + 1, child);
    object.children.push_back(std::move(child));
  }
}

void ReadObject(const Reader& reader, const Value& json, const std::string& field, int depth,
                ObjectDescription& object) {
  // Bounds the recursion through ReadChildren. An item starts at depth 0, so an object at depth
  // kMaxDepth is still read and one below it is refused.
  if (depth > PackageParser::kMaxDepth) reader.Fail(field, "nests objects too deeply");
  RequireObject(reader, json, field);
  std::string path = field + ".";
  object.name = reader.String(json, "name", path, false);
  // Must come before ReadKind, which looks at the source when no type is given.
  object.source = reader.String(json, "src", path, false);
  ReadKind(reader, json, path, object);
  ReadPlacement(reader, json, path, object);
  ReadContent(reader, json, path, object);
  ReadLook(reader, json, path, object);
  ReadControllers(reader, json, path, object);
  ReadTransitions(reader, json, path, object);
  ReadChildren(reader, json, path, depth, object);
}

// Compares the last four characters without regard to case, so "Icon.PNG" passes. The length test
// keeps substr from starting at a wrapped-around position for shorter names, the empty one
// included.
bool IsPngFile(const std::string& file) {
  if (file.size() < 4) return false;
  std::string extension = file.substr(file.size() - 4);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // non-ASCII bytes may be as plain char.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".png";
}

bool IsSoundFile(const std::string& file) {
  // Takes the last dot, so "step.01.OGG" is judged by ".ogg". A name without a dot is no sound
  // file, nor is an empty one.
  auto dot = file.rfind('.');
  if (dot == std::string::npos) return false;
  std::string extension = file.substr(dot);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return std::find(kSoundExtensions.begin(), kSoundExtensions.end(), extension) !=
         kSoundExtensions.end();
}

// Sound and font items return early, because their types are not in kKinds and ReadObject would
// refuse them. Their object description keeps its defaults, with no source and no children, so the
// later checks pass over them. Other types are read as an object tree.
PackageItem ReadItem(const Reader& reader, const Value& json, const std::string& field) {
  RequireObject(reader, json, field);
  std::string path = field + ".";
  PackageItem item;
  item.id = reader.String(json, "id", path, true, true);
  item.name = reader.String(json, "name", path, true, true);
  std::string type = reader.String(json, "type", path, true, true);
  item.file = reader.String(json, "file", path, false);
  if (type == kSoundType) {
    if (!IsSoundFile(item.file))
      reader.Fail(path + "file", "a sound item needs a .wav, .ogg or .mp3 file");
    item.type = ItemType::Sound;
    return item;
  }
  if (type == kFontType) {
    item.type = ItemType::Font;
    item.bitmap_font = std::make_shared<BitmapFont>();
    item.bitmap_font->size = reader.Int(json, "fontSize", path, 0);
    return item;
  }
  ReadObject(reader, json, field, 0, item.object);
  // An item describes itself; it does not instantiate another.
  item.object.source.clear();
  item.object.name = item.name;
  // Applies to image items only; an image among an item's children has no file of its own to
  // check.
  if (item.object.kind == ObjectKind::Image && !IsPngFile(item.file))
    reader.Fail(path + "file", "an image item needs a .png file");
  return item;
}

// Walks the object and its children. ids holds the items of the package and objects the subset
// that can be instantiated; two sets are used so that an unknown src and one naming a sound or
// font get different messages. The builder dereferences the item it looks up and depends on this
// check.
void CheckSources(const Reader& reader, const ObjectDescription& object, const std::string& field,
                  const std::set<std::string>& ids, const std::set<std::string>& objects) {
  if (!object.source.empty() && ids.count(object.source) == 0) {
    reader.Fail(field + ".src", "names no item of this package");
  }
  if (!object.source.empty() && objects.count(object.source) == 0) {
    reader.Fail(field + ".src", "names a sound or font item, which is no object");
  }
  for (std::size_t i = 0; i < object.children.size(); ++i) {
    CheckSources(reader, object.children[i], field + ".children[" + std::to_string(i) + "]", ids,
                 objects);
  }
}

// A button's state images name image items of the same package.
void CheckButtonImages(const Reader& reader, const ObjectDescription& object,
                       const std::string& field, const std::set<std::string>& images) {
  // The pairs hold references to the strings in the description, so both images go through one
  // test without being copied.
  for (const auto& [key, image] :
       {std::pair<const char*, const std::string&>{"upImage", object.look.up_image},
        {"downImage", object.look.down_image}}) {
    if (!image.empty() && images.count(image) == 0)
      reader.Fail(field + "." + key, "names no image item of this package");
  }
  for (std::size_t i = 0; i < object.children.size(); ++i) {
    CheckButtonImages(reader, object.children[i], field + ".children[" + std::to_string(i) + "]",
                      images);
  }
}

// Gathers the sources of the whole tree, not just of the top object, since a reference at whatever
// depth makes the builder instantiate that item. Repeated sources stay in the list and cost only
// another lookup.
void CollectSources(const ObjectDescription& object, std::vector<std::string>& out) {
  if (!object.source.empty()) out.push_back(object.source);
  for (const auto& child : object.children) CollectSources(child, out);
}

// Depth-first over the src references; an item met again on the current path is a cycle,
// which would otherwise make object creation recurse without end.
void CheckNoCycle(const Reader& reader, const std::vector<PackageItem>& items, std::size_t index,
                  std::vector<int>& state) {
  // State 0 is not visited, 1 is on the current path and 2 is finished. If A holds an object with
  // src B and B one with src A, the walk marks A and B as 1, then meets A at 1 and fails with A's
  // index.
  state[index] = 1;
  std::vector<std::string> sources;
  CollectSources(items[index].object, sources);
  for (const auto& source : sources) {
    // Ids have been checked to be unique by now, so at most one item matches a source.
    for (std::size_t j = 0; j < items.size(); ++j) {
      if (items[j].id != source) continue;
      if (state[j] == 1)
        reader.Fail("items[" + std::to_string(j) + "]", "contains its own item through src");
      if (state[j] == 0) CheckNoCycle(reader, items, j, state);
    }
  }
  // Finished items must leave state 1, or an item used twice side by side would be taken for a
  // cycle. State 2 also spares walking it again.
  state[index] = 2;
}

}  // namespace

// The span needs no terminating NUL, as its length is given to the parser. The source is used only
// to name the package in messages.
std::unique_ptr<UiPackage> PackageParser::Parse(std::span<const std::uint8_t> bytes,
                                                const std::string& source) {
  Reader reader(source);
  rapidjson::Document document;
  document.Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (document.HasParseError()) {
    // No field can be named when the text itself does not parse, so the message gives the offset
    // RapidJSON stopped at.
    reader.Fail("offset " + std::to_string(document.GetErrorOffset()),
                fmt::format("is not valid JSON ({})",
                            rapidjson::GetParseError_En(document.GetParseError())));
  }
  RequireObject(reader, document, "(top level)");
  std::string id = reader.String(document, "id", "", true, true);
  std::string name = reader.String(document, "name", "", true, true);
  const Value* list = reader.Array(document, "items", "");
  // An empty array is accepted and gives a package without items; a missing one is refused.
  if (list == nullptr) reader.Fail("items", "expected an array");
  std::vector<PackageItem> items;
  std::set<std::string> ids;
  std::set<std::string> objects;
  for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
    std::string field = Indexed("", "items", i);
    items.push_back(ReadItem(reader, (*list)[i], field));
    // insert reports whether the id was new, so the second item with an id is the one blamed.
    if (!ids.insert(items.back().id).second) reader.Fail(field + ".id", "repeats an item id");
    if (items.back().type == ItemType::Object) objects.insert(items.back().id);
  }
  // Runs after the reading loop because a src may name an item that comes later in the list.
  for (std::size_t i = 0; i < items.size(); ++i) {
    CheckSources(reader, items[i].object, "items[" + std::to_string(i) + "]", ids, objects);
  }
  std::set<std::string> images;
  for (const auto& item : items) {
    if (item.type == ItemType::Object && item.object.kind == ObjectKind::Image) {
      // Both the id and the name are entered, so a button may refer to an image item by either,
      // while src is matched against ids alone.
      images.insert(item.id);
      images.insert(item.name);
    }
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    CheckButtonImages(reader, items[i].object, "items[" + std::to_string(i) + "]", images);
  }
  std::vector<int> state(items.size(), 0);
  // A walk reaches only what its first item refers to, so one is started from each item not
  // visited yet. That covers cycles among items nothing else uses.
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (state[i] == 0) CheckNoCycle(reader, items, i, state);
  }
  return std::make_unique<UiPackage>(std::move(id), std::move(name), std::move(items));
}

}  // namespace hearth::uikit
