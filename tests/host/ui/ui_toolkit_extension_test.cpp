// UIToolkitExtension through the real host, called by scripts as methods of the toolkit
// objects: child paths, transitions one level down, click handlers, move tweens, list items,
// native objects and images from files.
#include "host/ui/ui_toolkit_extension.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/files.h"
#include "framework/resource/resource_component.h"
#include "host/ui/ui_helpers_test.h"
#include "uikit/ui_object_holder.h"

namespace hearth {
namespace {

using testing::Snippet;

// Calls the extension mostly from Lua, on the global main and its children, and reads results back
// with Eval, often joined into one string so that several states are compared at once. Globals set
// by one Exec stay for the later snippets of the same test, so their order matters. Tweens, image
// loads and destruction need frames to pass, which is why Frames stands between such a call and
// its check. The native-object tests build holders in C++ or Lua and watch scene objects through
// handles, which turn null once the object is destroyed.
class UIToolkitExtensionTest : public testing::UiHelpersTest {};

TEST_F(UIToolkitExtensionTest, FindChildWalksDirectChildrenAndStopsAtANonComponent) {
  // A path is walked one dot at a time: 'bag.box.item' goes from main to bag, then box, then the
  // button. The last object may be a text field, as 'bag.label' shows, but one in the middle ends
  // the walk with nil. An empty path gives nil too, not main itself.
  const Snippet cases[] = {
      {"return tostring(main:FindChild('bag.box.item'))", "UiButton: item"},
      {"return tostring(main:FindChild('bag'))", "UiComponent: bag"},
      {"return tostring(main:FindChild('bag.label'))", "UiTextField: label"},
      // The middle object is a text field, which has no children.
      {"return tostring(main:FindChild('bag.label.item'))", "nil"},
      {"return tostring(main:FindChild('bag.nope.item'))", "nil"},
      {"return tostring(main:FindChild('item'))", "nil"},  // direct children only
      {"return tostring(main:FindChild(''))", "nil"},
      {"return tostring(UIToolkitExtension.FindChild(main, 'bag.box'))", "UiComponent: box"},
  };
  for (const Snippet& c : cases) EXPECT_EQ(Eval<std::string>(c.code), c.expected) << c.code;
}

TEST_F(UIToolkitExtensionTest, StopTransitionReachesTheDirectChildrenButNoDeeper) {
  // Three nested levels each play their own 't', while 'other' plays only 'u', so it shows that a
  // transition of another name is left running. playing() reports them in the order main, bag,
  // box, other.
  Exec(R"(
    bag = main:GetChild('bag'); box = bag:GetChild('box')
    function playAll()
      main:GetTransition('t'):Play(); bag:GetTransition('t'):Play(); box:GetTransition('t'):Play()
      main:GetChild('other'):GetTransition('u'):Play()
    end
    function playing()
      return tostring(main:GetTransition('t').playing) .. ' ' ..
             tostring(bag:GetTransition('t').playing) .. ' ' ..
             tostring(box:GetTransition('t').playing) .. ' ' ..
             tostring(main:GetChild('other'):GetTransition('u').playing)
    end
    playAll())");
  Exec("main:StopTransition('t', false)");
  EXPECT_EQ(Eval<std::string>("return playing()"), "false true true true");
  // playAll starts main again after the first stop, so both falses below come from this call. With
  // true the stop also reaches bag, a direct child, but not box, which is one level further down.
  Exec("playAll(); main:StopTransition('t', true)");
  EXPECT_EQ(Eval<std::string>("return playing()"), "false false true true");
  Exec("main:GetChild('ok'):StopTransition('t', true)");  // no component with it: nothing
}

TEST_F(UIToolkitExtensionTest, SetOnClickReplacesEveryOtherClickHandler) {
  Exec(R"(
    ok = main:GetChild('ok')
    clicks = {}
    ok:AddEventListener('click', function() clicks[#clicks + 1] = 'a' end)
    ok:AddEventListener('click', function() clicks[#clicks + 1] = 'b' end)
    ok:SetOnClick(function(e) clicks[#clicks + 1] = 'only ' .. e.type end))");
  Press(1, 150, 130);
  Release(1, 150, 130);
  // The handler joins 'only ' with the event's type, giving "only click"; a surviving earlier
  // handler would add 'a' or 'b' to the list.
  EXPECT_EQ(Eval<std::string>("return table.concat(clicks, ',')"), "only click");
}

TEST_F(UIToolkitExtensionTest, TweenMoveReachesTheEndValueAndCallsOnComplete) {
  // The callback records the position at the moment it runs, so the check on done proves that the
  // end value is already set by then. The second tween has no callback and must finish all the
  // same.
  Exec(R"(
    ok = main:GetChild('ok')
    tween = ok:TweenMove(Vector2(300, 200), 0.5, function() done = ok.x .. ',' .. ok.y end)
    plain = main:GetChild('bag'):TweenMove(Vector2(0, 0), 0.2))");
  EXPECT_EQ(Eval<std::string>("return tostring(tween.finished)"), "false");
  Frames(5);
  EXPECT_EQ(Eval<std::string>("return done"), "300.0,200.0");
  EXPECT_TRUE(Eval<bool>("return tween.finished and plain.finished"));
}

TEST_F(UIToolkitExtensionTest, AddItemFromPoolAtInsertsTheDefaultItem) {
  // Both calls insert at index 0, one as a method and one as a plain function. The second pushes
  // the first item along, so b is at 0 and a at 1.
  Exec(R"(
    cells = main:GetChild('cells')
    a = cells:AddItemFromPoolAt(0)
    b = UIToolkitExtension.AddItemFromPoolAt(cells, 0))");
  EXPECT_EQ(Eval<std::string>("return tostring(b) .. ' ' .. tostring(cells:GetChildAt(1) == a)"),
            "UiButton: Cell true");
}

TEST_F(UIToolkitExtensionTest, SetNativeObjectExDestroysAWrappedSceneObjectThatNoEntityOwns) {
  auto graph = std::dynamic_pointer_cast<uikit::UiGraph>(
      Eval<std::shared_ptr<uikit::UiObject>>("return main:GetChild('holder')"));
  ASSERT_NE(graph, nullptr);
  engine::SceneObject& model = engine_->CreateObject("Model");
  // The handle can be asked after the object is destroyed, when the reference model must no longer
  // be used.
  engine::Handle<engine::SceneObject> model_handle(&model);
  auto old_holder = std::make_shared<uikit::UiObjectHolder>(&model);
  graph->set_native_object(old_holder);
  auto new_holder = std::make_shared<uikit::UiObjectHolder>();
  UIToolkitExtension::SetNativeObjectEx(*graph, new_holder);
  // The handle is checked a frame later, so a destruction put off until the end of the frame
  // counts as well.
  Frames(1);
  EXPECT_TRUE(model_handle.IsNull());
  // The test's own shared pointer keeps the old holder alive after the graph drops it, so its
  // cleared target can still be read.
  EXPECT_EQ(old_holder->target(), nullptr);
  EXPECT_EQ(graph->native_object(), new_holder);

  // From a script, without a new object: the content goes, the holder stays.
  engine::SceneObject& effect = engine_->CreateObject("Effect");
  engine::Handle<engine::SceneObject> effect_handle(&effect);
  new_holder->SetTarget(&effect);
  Exec("main:GetChild('holder'):SetNativeObjectEx(nil)");
  Frames(1);
  EXPECT_TRUE(effect_handle.IsNull());
  EXPECT_EQ(graph->native_object(), new_holder);
}

TEST_F(UIToolkitExtensionTest, RemoveDisplayObjectTakesTheFirstNativeObjectOut) {
  engine::SceneObject& model = engine_->CreateObject("Model");
  engine::Handle<engine::SceneObject> model_handle(&model);
  Exec(R"(
    bag = main:GetChild('bag')
    first = UiObjectHolder(SceneObject.Find('Model'))
    second = UiObjectHolder()
    bag:AddNativeObject(first); bag:AddNativeObject(second)
    bag:SetDisplayObjectAnimation('idle'))");
  // The cases share one object and run in order: two native objects, then one, then none, where a
  // further removal gives nil.
  const Snippet cases[] = {
      {"return bag:RemoveDisplayObject() == first", "true"},
      {"return first.target", "nil"},  // released from the holder
      {"return bag.numNativeObjects", "1"},
      {"return bag:RemoveDisplayObject() == second", "true"},
      {"return bag:RemoveDisplayObject()", "nil"},
  };
  for (const Snippet& c : cases) {
    // Each snippet contains its own return, so it is wrapped in a function called on the spot;
    // tostring then turns booleans, numbers and nil into comparable text.
    EXPECT_EQ(Eval<std::string>("return tostring((function() " + std::string(c.code) + " end)())"),
              c.expected)
        << c.code;
  }
  Frames(1);
  EXPECT_FALSE(model_handle.IsNull());  // taking it out destroys nothing
}

// A 3 x 2 RGBA picture.
constexpr unsigned char kPngBytes[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x03\x00\x00\x00"
    "\x02\x08\x06\x00\x00\x00\x9d\x74\x66\x1a\x00\x00\x00\x1b\x49\x44\x41\x54\x78\x9c\x63\x60"
    "\x60\x68\xf8\xaf\x01\xc4\x01\x40\xcc\xc0\x60\x03\xe4\x00\x71\x00\x10\x03\x00\x7a\x59\x0a\x9f"
    "\xc9\x8f\x12\xf9\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";

TEST_F(UIToolkitExtensionTest, ImagesFromFilesShowWithTheirOwnSizeAndEmptyLoadsChangeNothing) {
  // The relative names given to SetImageUrl below are looked up under this folder.
  const auto read_only =
      std::filesystem::path(ClientApp::Component<framework::ResourceComponent>()->ReadOnlyPath());
  std::filesystem::create_directories(read_only / "pics");
  // The explicit length is needed because the picture contains zero bytes, and the minus one
  // leaves out the terminator that the string literal adds.
  engine::WriteFileAtomic(
      read_only / "pics" / "face.png",
      std::string(reinterpret_cast<const char*>(kPngBytes), sizeof(kPngBytes) - 1));
  engine::WriteFileAtomic(read_only / "pics" / "empty.png", std::string());
  engine::WriteFileAtomic(read_only / "pics" / "broken.png", std::string("not a picture"));
  Exec(R"(
    picture = main:GetChild('picture')
    picture:SetImageUrl('pics/face.png', 64, 64))");
  Frames(3);
  // The 64 and 64 passed above do not change the texture, which keeps the picture's own 3 x 2.
  EXPECT_EQ(Eval<std::string>("return picture.texture.width .. 'x' .. picture.texture.height"),
            "3x2");

  // shown keeps the texture object for an identity check. An empty file, one that is no picture, a
  // missing one and an empty one loaded by SetImageWebUrl must all leave it in place.
  Exec("shown = picture.texture; picture:SetImageUrl('pics/empty.png', 8, 8)");
  Exec("picture:SetImageUrl('pics/broken.png', 8, 8); picture:SetImageUrl('pics/none.png', 8, 8)");
  Exec("picture:SetImageWebUrl('" + (read_only / "pics" / "empty.png").string() + "', 8, 8)");
  Frames(3);
  EXPECT_TRUE(Eval<bool>("return picture.texture == shown"));

  // A new loader has no earlier texture that could hide a failed load. SetImageWebUrl takes the
  // plain file path, while GetImageByWebRequest below is given the result of GetRemotePath.
  Exec("other = UiLoader(); other:SetImageWebUrl('" + (read_only / "pics" / "face.png").string() +
       "', 1, 1)");
  Frames(3);
  EXPECT_EQ(Eval<std::string>("return other.texture.width .. 'x' .. other.texture.height"), "3x2");
  // The file services take a toolkit loader as an image loader too.
  Exec("third = UiLoader(); ClientApp.CustomResource:GetImageByWebRequest(third, '" +
       framework::ResourceComponent::GetRemotePath((read_only / "pics" / "face.png").string()) +
       "')");
  Frames(3);
  EXPECT_EQ(Eval<std::string>("return third.texture.width .. 'x' .. third.texture.height"), "3x2");
  // A loader gone before its picture arrives is simply not shown anything.
  Exec("gone = UiLoader(); gone:SetImageUrl('pics/face.png', 1, 1); gone:Dispose()");
  // There is nothing to compare here; the frames give the load time to finish after its loader was
  // disposed.
  Frames(3);
}

}  // namespace
}  // namespace hearth
