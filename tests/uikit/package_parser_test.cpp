/*
 * Feeds small JSON descriptions to PackageParser::Parse and checks either the items of the package
 * it returns or the text of the PackageError it throws. The rejected descriptions sit in one
 * table, each with the place its message must name; the accepted one covers sounds and fonts, and
 * a generated one covers nesting depth. Parse gets only the description's bytes and a name for
 * messages, so the image, sound and font files mentioned in the JSON play no part.
 */
#include "uikit/package_parser.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/bytes.h"
#include "uikit/package_error.h"

namespace hearth::uikit {
namespace {

// Runs each description through the parser and looks for both the package's name and the field in
// the message. To cover a new rule, add a row that breaks that rule alone, since another fault in
// the same row could be reported first.
TEST(PackageParserTest, MalformedDescriptionsNameTheField) {
  struct Case {
    const char* json;
    // Where the message must point, as a path with indexes from zero: items[0].children[1].color
    // is the second child of the first item. Two rows have no field to name: broken JSON gives an
    // offset, and a root that is no object gives "(top level)".
    const char* field;
  };
  // Some rows depend on more than one item. A repeated id is reported at the second item that uses
  // it, here items[1].id. Components that contain each other, a holding b and b holding a, are
  // reported at the item, items[0], and not at a child. A src or image reference fails at the
  // referring field, both when the id is unknown and when it names an item of the wrong type, such
  // as a sound used as a child.
  const Case cases[] = {
      {"{", "offset"},
      {"[]", "(top level)"},
      {R"({"name":"B","items":[]})", "id"},
      {R"({"id":"","name":"B","items":[]})", "id"},
      {R"({"id":"p","name":"B"})", "items"},
      {R"({"id":"p","name":"B","items":{}})", "items"},
      {R"({"id":"p","name":"B","items":[7]})", "items[0]"},
      {R"({"id":"p","name":"B","items":[{"id":"a","type":"component"}]})", "items[0].name"},
      {R"({"id":"p","name":"B","items":[{"id":"a","name":"A"}]})", "items[0].type"},
      {R"({"id":"p","name":"B","items":[{"id":"a","name":"A","type":"window"}]})", "items[0].type"},
      {R"({"id":"p","name":"B","items":[{"id":"a","name":"A","type":"component","width":"x"}]})",
       "items[0].width"},
      {R"({"id":"p","name":"B","items":[{"id":"a","name":"A","type":"image"}]})", "items[0].file"},
      {R"({"id":"p","name":"B","items":[{"id":"a","name":"A","type":"component"},
                                        {"id":"a","name":"B","type":"component"}]})",
       "items[1].id"},
      {R"({"id":"p","name":"B","items":[{"id":"a","name":"A","type":"component",
           "children":[{"type":"text"},{"type":"text","color":"red"}]}]})",
       "items[0].children[1].color"},
      {R"({"id":"p","name":"B","items":[{"id":"a","name":"A","type":"component",
           "children":[{"name":"x"}]}]})",
       "items[0].children[0].type"},
      {R"({"id":"p","name":"B","items":[{"id":"a","name":"A","type":"component",
           "children":[{"src":"zz"}]}]})",
       "items[0].children[0].src"},
      {R"({"id":"p","name":"B","items":[{"id":"a","name":"A","type":"component",
           "children":[{"src":"b"}]},{"id":"b","name":"B","type":"component",
           "children":[{"src":"a"}]}]})",
       "items[0]"},
      {R"({"id":"p","name":"B","items":[{"id":"a","name":"A","type":"component",
           "controllers":[{"name":"c","pages":["x",1]}]}]})",
       "items[0].controllers[0].pages[1]"},
      {R"({"id":"p","name":"B","items":[{"id":"a","name":"A","type":"component",
           "transitions":[{"duration":1}]}]})",
       "items[0].transitions[0].name"},
      {R"({"id":"p","name":"B","items":[{"id":"a","name":"A","type":"component",
           "sortingOrder":1.5}]})",
       "items[0].sortingOrder"},
      {R"({"id":"p","name":"B","items":[{"id":"a","name":"A","type":"sound"}]})", "items[0].file"},
      {R"({"id":"p","name":"B","items":[{"id":"a","name":"A","type":"sound","file":"a.png"}]})",
       "items[0].file"},
      {R"({"id":"p","name":"B","items":[{"id":"a","name":"A","type":"font","fontSize":"big"}]})",
       "items[0].fontSize"},
      {R"({"id":"p","name":"B","items":[{"id":"s","name":"S","type":"sound","file":"s.mp3"},
           {"id":"a","name":"A","type":"component","children":[{"src":"s"}]}]})",
       "items[1].children[0].src"},
      // The drawing's fields.
      {R"({"id":"p","name":"B","items":[{"id":"a","name":"A","type":"image","file":"a.jpg"}]})",
       "items[0].file"},
      {R"({"id":"p","name":"B","items":[{"id":"a","name":"A","type":"image","file":"a.png",
           "scale9Grid":[1,2,3]}]})",
       "items[0].scale9Grid"},
      {R"({"id":"p","name":"B","items":[{"id":"a","name":"A","type":"image","file":"a.png",
           "scale9Grid":[1,2,-3,4]}]})",
       "items[0].scale9Grid"},
      {R"({"id":"p","name":"B","items":[{"id":"a","name":"A","type":"component",
           "children":[{"type":"text","align":"middle"}]}]})",
       "items[0].children[0].align"},
      {R"({"id":"p","name":"B","items":[{"id":"a","name":"A","type":"text",
           "verticalAlign":"center"}]})",
       "items[0].verticalAlign"},
      {R"({"id":"p","name":"B","items":[{"id":"a","name":"A","type":"text","autoSize":1}]})",
       "items[0].autoSize"},
      {R"({"id":"p","name":"B","items":[{"id":"a","name":"A","type":"text","markup":"yes"}]})",
       "items[0].markup"},
      {R"({"id":"p","name":"B","items":[{"id":"a","name":"A","type":"graph","shape":"star"}]})",
       "items[0].shape"},
      {R"({"id":"p","name":"B","items":[{"id":"a","name":"A","type":"graph","lineWidth":-1}]})",
       "items[0].lineWidth"},
      {R"({"id":"p","name":"B","items":[{"id":"a","name":"A","type":"graph",
           "fillColor":"#12345"}]})",
       "items[0].fillColor"},
      {R"({"id":"p","name":"B","items":[{"id":"a","name":"A","type":"component",
           "overflow":"scroll"}]})",
       "items[0].overflow"},
      {R"({"id":"p","name":"B","items":[{"id":"a","name":"A","type":"loader","fill":"cover"}]})",
       "items[0].fill"},
      {R"({"id":"p","name":"B","items":[{"id":"a","name":"A","type":"button","titleSize":0}]})",
       "items[0].titleSize"},
      {R"({"id":"p","name":"B","items":[{"id":"a","name":"A","type":"component",
           "children":[{"type":"button","upImage":"a"}]}]})",
       "items[0].children[0].upImage"},
      {R"({"id":"p","name":"B","items":[{"id":"a","name":"A","type":"button","downImage":"zz"}]})",
       "items[0].downImage"},
  };
  for (const auto& c : cases) {
    // Adds the JSON to any failure below, as the rows share the same checks.
    SCOPED_TRACE(c.json);
    try {
      PackageParser::Parse(engine::ToBytes(c.json), "broken_fui");
      // Reached only when Parse accepts the description. The failure is not fatal, so the
      // remaining rows still run.
      ADD_FAILURE() << "accepted";
    } catch (const PackageError& error) {
      std::string message = error.what();
      EXPECT_NE(message.find("broken_fui"), std::string::npos) << message;
      // The ": " in front ties the match to the start of the path, so "id" is not satisfied by
      // items[1].id. The end is open: a row that expects items[0] also matches a longer path that
      // begins with it.
      EXPECT_NE(message.find(std::string(": ") + c.field), std::string::npos) << message;
    }
  }
}

// Sounds and fonts parse into items of their own types, in the order of the description. The
// upper-case .WAV checks that the case of the extension does not matter.
TEST(PackageParserTest, SoundsAndFontsAreItemsWithoutObjects) {
  auto package = PackageParser::Parse(engine::ToBytes(R"({"id":"p","name":"B","items":[
      {"id":"s1","name":"click","type":"sound","file":"click.WAV"},
      {"id":"s2","name":"hit","type":"sound","file":"hit.ogg"},
      {"id":"f","name":"digits","type":"font","file":"digits.fnt","fontSize":18}]})"),
                                      "sounds_fui");
  // Fatal on purpose: the lines below index the items and would read past the end of a shorter
  // list.
  ASSERT_EQ(package->items().size(), 3u);
  EXPECT_EQ(package->items()[0].type, ItemType::Sound);
  EXPECT_EQ(package->items()[1].type, ItemType::Sound);
  EXPECT_EQ(package->items()[2].type, ItemType::Font);
  // Also fatal, because the next line dereferences the pointer.
  ASSERT_NE(package->items()[2].bitmap_font, nullptr);
  // The size comes from fontSize in the description.
  EXPECT_EQ(package->items()[2].bitmap_font->size, 18);
}

// Nests 200 components inside one item and expects a PackageError about the depth, so a limit
// raised to 200 levels or more fails here.
TEST(PackageParserTest, DeepNestingIsRejectedNotFollowed) {
  std::string json = R"({"id":"p","name":"B","items":[{"id":"a","name":"A","type":"component")";
  std::string tail;
  // Each pass opens one more child and puts its closing "}]" into the tail. All closings are
  // alike, so appending them keeps them in a valid order.
  for (int i = 0; i < 200; ++i) {
    json += R"(,"children":[{"type":"component")";
    tail += "}]";
  }
  // The tail closes the 200 children, then "}]}" closes the item, the items array and the package.
  // The JSON is therefore well formed, and only its depth can be refused.
  json += tail + "}]}";
  try {
    PackageParser::Parse(engine::ToBytes(json), "deep_fui");
    ADD_FAILURE() << "accepted";
  } catch (const PackageError& error) {
    // Checks the wording, so that an error for another reason does not pass as the depth limit.
    EXPECT_NE(std::string(error.what()).find("too deeply"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace hearth::uikit
