// The .skel.json reader: a complete file read field by field, and broken files refused with the
// file name and the JSON path of the field at fault.
#include "skeleton/skeleton_json.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace hearth::skeleton {
namespace {

// The tests hand JSON text straight to the reader, so this path is never opened and serves as the
// label that error messages start with. One test reads a complete skeleton through
// ParseSkeletonData and checks how names became indices and how left-out fields were filled in.
// The others go through ReadSkeletonData, which returns a Result, and check the error text of
// broken input. That text is part of the contract: label, path of the field, then the reason.
constexpr const char* kFile = "Assets/Game/BuildResources/Skeletons/test.skel.json";

// The input uses each section at least once and leaves out some optional fields on purpose, so
// that defaults are tested along with the values given.
TEST(SkeletonJsonTest, ReadsEveryPart) {
  const auto data = ParseSkeletonData(R"({
    "skeleton": {"name": "test"},
    "bones": [{"name": "root"},
              {"name": "arm", "parent": "root", "length": 10, "x": 1, "y": 2, "rotation": 30,
               "scaleX": 2, "scaleY": 0.5}],
    "slots": [{"name": "body", "bone": "root", "color": [1, 0.5, 0, 1], "attachment": "box"},
              {"name": "hand", "bone": "arm"}],
    "skins": {"default": {"body": {"box": {"width": 4, "height": 2, "uv": [0, 0, 0.5, 0.5]}},
                          "hand": {"blob": {"type": "mesh", "uvs": [[0, 0], [1, 0], [0, 1]],
                                   "triangles": [0, 1, 2],
                                   "vertices": [[{"bone": "arm", "x": 0, "y": 0}],
                                                [{"bone": "arm", "x": 1, "y": 0, "weight": 0.5},
                                                 {"bone": "root", "x": 1, "y": 0, "weight": 0.5}],
                                                [{"bone": "arm", "x": 0, "y": 1}]]}}},
              "red": {"body": {"box": {"width": 4, "height": 2}}}},
    "events": {"step": {"int": 3, "float": 1.5, "string": "left"}},
    "animations": {"walk": {
      "bones": {"arm": {"rotate": [{"time": 0, "angle": 0, "curve": "stepped"},
                                   {"time": 0.5, "angle": 45, "curve": [0.25, 0, 0.75, 1]},
                                   {"time": 1, "angle": 0}],
                        "translate": [{"time": 0, "x": 1}], "scale": [{"time": 0.25, "y": 2}]}},
      "slots": {"hand": {"attachment": [{"time": 0.5, "name": "blob"}, {"time": 1.25, "name": null}],
                         "color": [{"time": 0, "color": [1, 1, 1, 0]}]}},
      "drawOrder": [{"time": 0.5, "order": ["hand", "body"]}],
      "events": [{"time": 0.75, "name": "step", "string": "right"}]}}
  })",
                                      kFile);
  // An ASSERT rather than an EXPECT, because the lines below index into the vector and must not
  // run on a shorter one.
  ASSERT_EQ(data->bones.size(), 2u);
  // Names are resolved to positions in the file's own order: "root" is bone 0, so the arm's parent
  // is 0.
  EXPECT_EQ(data->bones[1].parent, 0);
  EXPECT_FLOAT_EQ(data->bones[1].rotation, 30);
  EXPECT_FLOAT_EQ(data->bones[1].scaleY, 0.5f);
  EXPECT_EQ(data->slots[0].color, (engine::Color{1, 0.5f, 0, 1}));
  // The slot "hand" names "arm", the second bone, hence index 1.
  EXPECT_EQ(data->slots[1].bone, 1);
  ASSERT_EQ(data->skins.size(), 2u);
  // Attachments are looked up by slot index and name: 1 is "hand", the slot that "blob" is listed
  // under.
  const Attachment* blob = data->defaultSkin()->Find(1, "blob");
  ASSERT_NE(blob, nullptr);
  // std::get throws if the shape holds another alternative, so this line also checks that "type":
  // "mesh" was honoured.
  const auto& mesh = std::get<MeshAttachment>(blob->shape);
  // The middle vertex is shared by "arm" and "root" at weight 0.5 each; its neighbours hang on one
  // bone and give no weight.
  EXPECT_EQ(mesh.vertices[1].size(), 2u);
  EXPECT_EQ(mesh.triangles, (std::vector<int>{0, 1, 2}));
  const Animation& walk = *data->FindAnimation("walk");
  // The other timelines end earlier: rotate at 1, the event at 0.75, the draw order at 0.5 and
  // scale at 0.25. A duration taken from the bones alone would be 1 and cut off the attachment
  // key.
  EXPECT_FLOAT_EQ(walk.duration, 1.25f);  // its last key, the attachment's
  // One animated bone gives three entries, as rotate, translate and scale each become a timeline
  // of their own. The indices below rely on that order: 0 is rotate, 2 is scale.
  ASSERT_EQ(walk.bones.size(), 3u);
  EXPECT_EQ(walk.bones[0].keys[0].curve.kind, Curve::Kind::Stepped);
  // Four numbers in "curve" select Bezier, while a string selects by name.
  EXPECT_EQ(walk.bones[0].keys[1].curve.kind, Curve::Kind::Bezier);
  // The key gives y alone, and a is its x. Filling in 0 as for a translation would flatten the
  // bone.
  EXPECT_FLOAT_EQ(walk.bones[2].keys[0].a, 1);  // scale x defaults to 1, not 0
  // A null name in the JSON is stored as an empty string, so code that reads the keys needs no
  // separate null case.
  EXPECT_EQ(walk.attachments[0].keys[1].name, "");
  // Draw order is kept as slot indices: "hand" is slot 1 and "body" slot 0, so the list reads 1,
  // 0.
  EXPECT_EQ(walk.drawOrder[0].order, (std::vector<int>{1, 0}));
  ASSERT_EQ(walk.events.size(), 1u);
  // The key at 0.75 gives no "int", so it takes the 3 declared under "events"; its own "string"
  // replaces the declared "left".
  EXPECT_EQ(walk.events[0].intValue, 3);  // the event's default
  EXPECT_EQ(walk.events[0].stringValue, "right");
}

// One row of the table below: a label for the trace, the input, and a part of the message it must
// produce.
struct BrokenFile {
  const char* name;
  const char* json;
  const char* error;  // after "<file>: "
};

// Goes through the checks by section, from syntax over bones, slots, skins and meshes to
// animations and events. When a rule is added to the reader, add a row with just that one mistake,
// so that the expected message can't be hidden by another error.
TEST(SkeletonJsonTest, RefusesBrokenFilesNamingTheField) {
  // Some rows also fix the order of checks. A parent listed later in the file gets a different
  // message from one that doesn't exist, so all bone names must be known before parents are
  // judged. The draw order ["a", "a"] has two entries for one slot, yet the repeat at order[1] is
  // expected rather than a wrong count, so the repeat must be found first.
  static constexpr BrokenFile kCases[] = {
      {"not JSON", R"({"bones": [)", "not valid JSON at offset"},
      {"not an object", R"([1])", "expected an object"},
      {"no bones", R"({})", "bones: missing"},
      {"empty bones", R"({"bones": []})", "bones: a skeleton needs at least one bone"},
      {"misspelt field", R"({"bones": [{"name": "root", "rotaton": 5}]})",
       "bones[0].rotaton: unknown field"},
      {"bone without name", R"({"bones": [{"x": 1}]})", "bones[0].name: missing"},
      {"number as text", R"({"bones": [{"name": "root", "x": "1"}]})",
       "bones[0].x: expected a number"},
      {"unknown parent", R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "leg"}]})",
       "bones[1].parent: no bone named 'leg'"},
      {"parent after child", R"({"bones": [{"name": "root"}, {"name": "a", "parent": "b"},
                                           {"name": "b", "parent": "root"}]})",
       "bones[1].parent: bone 'b' must come before its children"},
      {"second root", R"({"bones": [{"name": "root"}, {"name": "other"}]})",
       "bones[1]: only the first bone may be without a parent"},
      {"same bone twice", R"({"bones": [{"name": "root"}, {"name": "root", "parent": "root"}]})",
       "bones[1].name: a second bone named 'root'"},
      {"slot on unknown bone",
       R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "x"}]})",
       "slots[0].bone: no bone named 'x'"},
      {"colour out of range",
       R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "color": [1, 2, 0, 1]}]})",
       "slots[0].color[1]: expected a number from 0 to 1"},
      {"unknown setup attachment",
       R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachment": "a"}]})",
       "slots[0].attachment: no skin has an attachment 'a' for slot 's'"},
      {"skin of unknown slot",
       R"({"bones": [{"name": "root"}], "skins": {"default": {"ghost": {}}}})",
       "skins.default.ghost: no slot named 'ghost'"},
      {"region without size",
       R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
           "skins": {"default": {"s": {"a": {"width": 1}}}}})",
       "skins.default.s.a.height: missing"},
      {"unknown attachment type",
       R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
           "skins": {"default": {"s": {"a": {"type": "path"}}}}})",
       "skins.default.s.a.type: expected \"region\" or \"mesh\", not \"path\""},
      {"mesh triangle past its vertices",
       R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
           "skins": {"default": {"s": {"m": {"type": "mesh", "uvs": [[0, 0], [1, 0], [0, 1]],
             "vertices": [[{"bone": "root"}], [{"bone": "root"}], [{"bone": "root"}]],
             "triangles": [0, 1, 3]}}}}})",
       "skins.default.s.m.triangles[2]: expected a vertex index below 3"},
      {"mesh vertex on unknown bone",
       R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
           "skins": {"default": {"s": {"m": {"type": "mesh", "uvs": [[0, 0]],
             "vertices": [[{"bone": "tail"}]], "triangles": []}}}}})",
       "skins.default.s.m.vertices[0][0].bone: no bone named 'tail'"},
      {"mesh with fewer vertices than uvs",
       R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
           "skins": {"default": {"s": {"m": {"type": "mesh", "uvs": [[0, 0], [1, 1]],
             "vertices": [[{"bone": "root"}]], "triangles": []}}}}})",
       "skins.default.s.m.vertices: 1 vertices for 2 uvs"},
      {"key time as text",
       R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "root"}],
           "animations": {"walk": {"bones": {"arm": {"rotate": [{"time": 0}, {"time": 0.5},
                                                                {"time": "1"}]}}}}})",
       "animations.walk.bones.arm.rotate[2].time: expected a number"},
      {"key without time",
       R"({"bones": [{"name": "root"}], "animations": {"a": {"bones": {"root": {"scale": [{"x": 2}]}}}}})",
       "animations.a.bones.root.scale[0].time: missing"},
      {"keys back in time",
       R"({"bones": [{"name": "root"}],
           "animations": {"a": {"bones": {"root": {"rotate": [{"time": 1}, {"time": 0.5}]}}}}})",
       "animations.a.bones.root.rotate[1].time: keys must not go back in time"},
      {"animated unknown bone",
       R"({"bones": [{"name": "root"}], "animations": {"a": {"bones": {"leg": {}}}}})",
       "animations.a.bones.leg: no bone named 'leg'"},
      {"bad curve name",
       R"({"bones": [{"name": "root"}],
           "animations": {"a": {"bones": {"root": {"rotate": [{"time": 0, "curve": "smooth"}]}}}}})",
       "animations.a.bones.root.rotate[0].curve: expected \"linear\", \"stepped\" or four numbers"},
      {"bezier running backwards",
       R"({"bones": [{"name": "root"}],
           "animations": {"a": {"bones": {"root": {"rotate": [{"time": 0, "curve": [1.5, 0, 1, 1]}]}}}}})",
       "animations.a.bones.root.rotate[0].curve[0]: expected a number from 0 to 1"},
      {"animated unknown slot",
       R"({"bones": [{"name": "root"}], "animations": {"a": {"slots": {"eye": {}}}}})",
       "animations.a.slots.eye: no slot named 'eye'"},
      {"attachment key of unknown attachment",
       R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
           "animations": {"a": {"slots": {"s": {"attachment": [{"time": 0, "name": "hat"}]}}}}})",
       "animations.a.slots.s.attachment[0].name: no skin has an attachment 'hat' for slot 's'"},
      {"draw order missing a slot",
       R"({"bones": [{"name": "root"}], "slots": [{"name": "a", "bone": "root"}, {"name": "b", "bone": "root"}],
           "animations": {"x": {"drawOrder": [{"time": 0, "order": ["b"]}]}}})",
       "animations.x.drawOrder[0].order: expected all 2 slots, got 1"},
      {"draw order with a slot twice",
       R"({"bones": [{"name": "root"}], "slots": [{"name": "a", "bone": "root"}],
           "animations": {"x": {"drawOrder": [{"time": 0, "order": ["a", "a"]}]}}})",
       "animations.x.drawOrder[0].order[1]: a slot listed twice"},
      {"unknown event",
       R"({"bones": [{"name": "root"}], "animations": {"x": {"events": [{"time": 0, "name": "boom"}]}}})",
       "animations.x.events[0].name: no event named 'boom'"},
      {"event default of the wrong type",
       R"({"bones": [{"name": "root"}], "events": {"hit": {"int": 1.5}}})",
       "events.hit.int: expected a 32-bit integer"},
  };
  for (const BrokenFile& c : kCases) {
    // Puts the row's label into any failure message, as the assertions below are the same for all
    // rows.
    SCOPED_TRACE(c.name);
    Result<std::shared_ptr<const SkeletonData>> data = ReadSkeletonData(c.json, kFile);
    // Leaves the whole test, not just this row, so rows after a wrongly accepted file are not
    // tried. Going on would read an error that isn't there.
    ASSERT_FALSE(data);
    // The label has to come first and be followed by ": ", so a log line points at the asset
    // before the field.
    EXPECT_THAT(data.error(), ::testing::StartsWith(std::string(kFile) + ": "));
    // A substring is enough because some rows give only part of the message, such as "not valid
    // JSON at offset", which leaves the number open.
    EXPECT_THAT(data.error(), ::testing::HasSubstr(c.error));
  }
}

// A reader that called itself once per level would need 200000 nested calls here and could exhaust
// the stack, which would end the whole test program instead of failing one test.
TEST(SkeletonJsonTest, DeepNestingIsRefusedNotOverflowed) {
  // The brackets balance, so the text is well-formed JSON and the refusal can't come from a syntax
  // error.
  const std::string deep =
      R"({"bones": )" + std::string(200000, '[') + std::string(200000, ']') + "}";
  Result<std::shared_ptr<const SkeletonData>> data = ReadSkeletonData(deep, kFile);
  ASSERT_FALSE(data);
  // "bones" is an array whose first element is again an array, so the complaint is about the first
  // level inside it, in the same form as for a shallow file.
  EXPECT_THAT(data.error(), ::testing::HasSubstr("bones[0]: expected an object"));
}

}  // namespace
}  // namespace hearth::skeleton
