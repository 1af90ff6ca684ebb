#include "uikit/package_registry.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/bytes.h"
#include "uikit/package_error.h"
#include "uikit/ui_button.h"
#include "uikit/ui_graph.h"
#include "uikit/ui_image.h"
#include "uikit/ui_list.h"
#include "uikit/ui_loader.h"
#include "uikit/ui_progress_bar.h"
#include "uikit/ui_text_field.h"

namespace hearth::uikit {
namespace {

engine::Bytes ReadFixture(const std::string& name) {
  std::ifstream in(std::string(HEARTH_TEST_DIR) + "/fixtures/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return engine::ToBytes(text.str());
}

// Writes the highest byte first, the order PNG uses for lengths, sizes and checksums. 0x11223344
// appends 11 22 33 44, which also puts a pixel's channels in R, G, B, A order.
void Put32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(value >> shift));
}

// A 1x1 RGBA PNG of the given pixel.
engine::Bytes OnePixelPng(std::uint32_t rgba) {
  // A PNG row starts with a filter type byte. Zero means no filter, so the four pixel bytes follow
  // unchanged.
  std::string row = std::string(1, '\0');
  Put32(row, rgba);
  // compressBound gives the worst-case length. compress overwrites size with the length it used,
  // and the string is cut to that so no leftover bytes reach the IDAT chunk.
  uLongf size = compressBound(static_cast<uLong>(row.size()));
  std::string packed(size, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &size,
           reinterpret_cast<const Bytef*>(row.data()), static_cast<uLong>(row.size()));
  packed.resize(size);
  // Appends one PNG chunk. The length counts the data alone, while the CRC covers type and data,
  // which is why the two are joined first.
  auto chunk = [](std::string& out, const char* type, const std::string& data) {
    Put32(out, static_cast<std::uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    Put32(out, static_cast<std::uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(body.data()),
                                                static_cast<uInt>(body.size()))));
  };
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  Put32(header, 1);
  Put32(header, 1);
  // Bit depth 8, colour type 6 (RGBA), standard compression and filter methods, no interlacing.
  // The brace list keeps the zero bytes, where a C string would end at the first.
  header += std::string{8, 6, 0, 0, 0};
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", packed);
  chunk(png, "IEND", "");
  return engine::ToBytes(png);
}

// A registry holding the Bag fixture, with a loader that records what it was asked for.
class PackageRegistryTest : public ::testing::Test {
 protected:
  // Runs before each test on a new fixture object, so the records start empty. The loader may hold
  // this because the registry is a member of the same fixture.
  void SetUp() override {
    registry.AddPackage(ReadFixture("bag_package.json"), "bag_fui", "UI/Bag_",
                        [this](const std::string& name, const std::string& extension,
                               framework::AssetKind kind, DestroyMethod&) {
                          // The name arrives with the package's path prefix joined on and the
                          // extension apart, so the icon is logged as UI/Bag_bag_icon|.png.
                          requests.push_back(name + "|" + extension);
                          kinds.push_back(kind);
                          if (kind == framework::AssetKind::AudioClip) {
                            auto ogg = engine::ToBytes("OggS-sound");
                            return std::make_shared<framework::Asset>(
                                name, kind, ogg, framework::AudioClip::Read(ogg, name));
                          }
                          // Four different channel bytes make a swapped channel visible when the
                          // pixels are compared.
                          auto png = OnePixelPng(0x11223344);
                          auto texture = framework::Texture::DecodePng(png, name);
                          return std::make_shared<framework::Asset>(
                              name, framework::AssetKind::Texture, png, texture);
                        });
  }

  PackageRegistry registry;
  std::vector<std::string> requests;
  std::vector<framework::AssetKind> kinds;
};

TEST_F(PackageRegistryTest, CreatesTheItemTreeWithItsProperties) {
  auto main = std::dynamic_pointer_cast<UiComponent>(registry.CreateObject("Bag", "Main"));
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->name(), "Main");
  EXPECT_EQ(main->size(), (Point{800, 600}));
  EXPECT_EQ(main->child_count(), 7);
  EXPECT_EQ(main->GetController("tabs")->selected_page(), "items");
  EXPECT_FLOAT_EQ(main->GetTransition("show")->duration(), 0.3f);

  auto title = main->GetChild("title").As<UiTextField>().get();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), "背包");
  EXPECT_EQ(title->format().font, "Main");
  EXPECT_EQ(title->format().size, 24);
  // Colours are packed as 0xRRGGBBAA: this is opaque orange, and the stroke below is black at
  // about half alpha.
  EXPECT_EQ(title->format().color, 0xFF8800FFu);
  EXPECT_EQ(title->format().stroke_width, 2);
  EXPECT_EQ(title->format().stroke_color, 0x00000080u);

  auto close = main->GetChild("close").As<UiButton>().get();
  ASSERT_NE(close, nullptr);  // instantiated from the CloseButton item, renamed and retitled
  EXPECT_EQ(close->title(), "X");
  EXPECT_EQ(close->size(), (Point{50, 50}));
  EXPECT_EQ(close->position(), (Point{740, 10}));

  auto weight = main->GetChild("weight").As<UiProgressBar>().get();
  ASSERT_NE(weight, nullptr);
  EXPECT_DOUBLE_EQ(weight->ratio(), 0.25);
  EXPECT_EQ(main->GetChild("avatar").As<UiLoader>().get()->url(), "ui://Bag/icon");
  auto icon = main->GetChild("icon").As<UiImage>().get();
  ASSERT_NE(icon, nullptr);
  EXPECT_FALSE(icon->touchable());
  ASSERT_NE(icon->texture(), nullptr);
  EXPECT_EQ(icon->texture()->pixels(), (std::vector<std::uint8_t>{0x11, 0x22, 0x33, 0x44}));
  auto cells = main->GetChild("cells").As<UiList>().get();
  ASSERT_NE(cells, nullptr);
  EXPECT_EQ(cells->default_item(), "ui://Bag/CloseButton");
  // The list knows only the item's URL, and the factory turns that into an object. Here the test
  // supplies its own.
  cells->set_item_factory(
      [this](const std::string& url) { return registry.CreateObjectFromUrl(url); });
  auto cell = cells->AddItemFromPool().As<UiButton>().get();
  ASSERT_NE(cell, nullptr);
  // Close is the item's own title. The X given to the child of Main belongs to that instance and
  // did not change the item.
  EXPECT_EQ(cell->title(), "Close");
  auto holder = main->GetChild("holder").As<UiGraph>().get();
  ASSERT_NE(holder, nullptr);
  EXPECT_TRUE(holder->pivot_as_anchor());
}

// The description is written inline so the expected values can be compared with the JSON. Items
// refer to each other by id: the button's upImage names frame, and the last child of Main is made
// from btn.
TEST_F(PackageRegistryTest, ObjectsTakeTheirLooksFromTheDescription) {
  registry.AddPackage(
      engine::ToBytes(R"({"id":"p_look","name":"Look","items":[
      {"id":"frame","name":"Frame","type":"image","file":"frame.png","scale9Grid":[4,4,8,8],
       "color":"#FFFFFF80"},
      {"id":"btn","name":"Btn","type":"button","width":200,"height":60,"upImage":"frame",
       "downColor":"#102030","titleColor":"#FFEE00","titleSize":28},
      {"id":"main","name":"Main","type":"component","width":720,"height":1280,
       "overflow":"hidden","children":[
         {"type":"graph","name":"dot","shape":"ellipse","fillColor":"#FF000080",
          "lineColor":"#00FF00","lineWidth":2},
         {"type":"text","name":"label","align":"center","verticalAlign":"bottom","bold":true,
          "italic":true,"lineSpacing":4,"letterSpacing":1.5,"markup":true,"autoSize":"height"},
         {"type":"progress","name":"bar","barColor":"#00FF00","backColor":"#000000"},
         {"type":"loader","name":"picture","fill":"fit"},
         {"src":"btn","name":"ok","title":"OK","titleColor":"#FFFFFF"}]}]})"),
      "look_fui", "UI/Look_",
      [](const std::string& name, const std::string&, framework::AssetKind kind, DestroyMethod&) {
        auto png = OnePixelPng(0xFFFFFFFF);
        return std::make_shared<framework::Asset>(name, kind, png,
                                                  framework::Texture::DecodePng(png, name));
      });
  auto main = std::dynamic_pointer_cast<UiComponent>(registry.CreateObject("Look", "Main"));
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->clips());
  auto dot = main->GetChild("dot").As<UiGraph>().get();
  EXPECT_EQ(dot->shape(), GraphShape::Ellipse);
  // #FF000080 carries its own alpha. #00FF00 for the line has none and gets FF, giving 0x00FF00FF.
  EXPECT_EQ(dot->fill_color(), 0xFF000080u);
  EXPECT_EQ(dot->line_color(), 0x00FF00FFu);
  EXPECT_FLOAT_EQ(dot->line_width(), 2);
  auto label = main->GetChild("label").As<UiTextField>().get();
  EXPECT_EQ(label->format().align, TextAlign::Center);
  EXPECT_EQ(label->format().vertical_align, TextVerticalAlign::Bottom);
  EXPECT_TRUE(label->format().bold);
  EXPECT_TRUE(label->format().italic);
  EXPECT_FLOAT_EQ(label->format().line_spacing, 4);
  EXPECT_FLOAT_EQ(label->format().letter_spacing, 1.5f);
  EXPECT_TRUE(label->markup());
  EXPECT_EQ(label->auto_size(), TextAutoSize::Height);
  auto bar = main->GetChild("bar").As<UiProgressBar>().get();
  EXPECT_EQ(bar->bar_color(), 0x00FF00FFu);
  EXPECT_EQ(bar->back_color(), 0x000000FFu);
  EXPECT_EQ(main->GetChild("picture").As<UiLoader>().get()->fill(), LoaderFill::Fit);
  // The button keeps its item's look and takes what the referencing object states on top.
  auto ok = main->GetChild("ok").As<UiButton>().get();
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->title(), "OK");
  ASSERT_NE(ok->look().up_image, nullptr);
  // The button states no grid. This one belongs to the frame item its upImage points at.
  EXPECT_EQ(ok->look().up_grid, (Scale9Grid{4, 4, 8, 8}));
  EXPECT_EQ(ok->look().down_color, 0x102030FFu);
  // The child's #FFFFFF replaces the item's #FFEE00, while the size of 28 is stated only by the
  // item and stays.
  EXPECT_EQ(ok->look().title_color, 0xFFFFFFFFu);
  EXPECT_EQ(ok->look().title_size, 28);
  auto frame = std::dynamic_pointer_cast<UiImage>(registry.CreateObject("Look", "Frame"));
  EXPECT_EQ(frame->scale9_grid(), (Scale9Grid{4, 4, 8, 8}));
  EXPECT_EQ(frame->color(), 0xFFFFFF80u);
}

// Two trees are built but the icon's file is requested once. A URL by name and one by ids then
// give the same asset pointer, still without a second request.
TEST_F(PackageRegistryTest, LoadsAnItemFileOnceThroughTheLoader) {
  registry.CreateObject("Bag", "Main");
  registry.CreateObject("Bag", "Main");
  EXPECT_EQ(requests, (std::vector<std::string>{"UI/Bag_bag_icon|.png"}));
  auto asset = registry.GetItemAssetByUrl("ui://Bag/icon");
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(asset->name(), "UI/Bag_bag_icon");
  EXPECT_EQ(registry.GetItemAssetByUrl("ui://p_bag/i_icon"), asset);  // ids work as well
  EXPECT_EQ(requests.size(), 1u);
}

// Also shows that loading waits until an item is wanted: after the sound is fetched its request is
// the only one, although the package holds an icon too.
TEST_F(PackageRegistryTest, SoundItemsLoadAsAudioClipsAndFontsAreShared) {
  auto sound = registry.GetItemAssetByUrl("ui://Bag/click");
  ASSERT_NE(sound, nullptr);
  ASSERT_NE(sound->audio_clip(), nullptr);
  EXPECT_EQ(sound->audio_clip()->format(), "ogg");
  EXPECT_EQ(requests, (std::vector<std::string>{"UI/Bag_click|.ogg"}));
  EXPECT_EQ(kinds, (std::vector<framework::AssetKind>{framework::AssetKind::AudioClip}));
  registry.GetItemAssetByUrl("ui://Bag/icon");
  EXPECT_EQ(kinds.back(), framework::AssetKind::Texture);
  EXPECT_EQ(registry.CreateObject("Bag", "click"), nullptr);  // a sound is no object

  auto font = registry.GetBitmapFont("ui://Bag/digits");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->size, 18);
  // The font is changed through one pointer and read through a second lookup, so 30 proves that
  // both reach one shared object.
  font->size = 30;
  EXPECT_EQ(registry.GetBitmapFont("ui://p_bag/i_digits")->size, 30);
  EXPECT_EQ(registry.GetBitmapFont("ui://Bag/icon"), nullptr);
  EXPECT_EQ(registry.GetBitmapFont("Arial"), nullptr);
}

// Unlike the first test, no item factory is set here. The list must already have one that reaches
// the registry, or its default item could not be made.
TEST_F(PackageRegistryTest, ListsOfCreatedObjectsMakeTheirItemsThroughTheRegistry) {
  auto main = std::dynamic_pointer_cast<UiComponent>(registry.CreateObject("Bag", "Main"));
  auto cells = main->GetChild("cells").As<UiList>().get();
  auto cell = cells->AddItemFromPoolAt(0).As<UiButton>().get();
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->title(), "Close");
  EXPECT_FALSE(cells->AddItemFromPool("ui://Bag/nope").alive());
}

TEST_F(PackageRegistryTest, UnknownNamesAndUrlsGiveNothing) {
  EXPECT_EQ(registry.CreateObject("Bag", "Nope"), nullptr);
  EXPECT_EQ(registry.CreateObject("Nope", "Main"), nullptr);
  // In turn: unknown item, unknown package, no item part, another scheme, and an empty string.
  // SCOPED_TRACE adds the URL to a failure message.
  for (const char* url : {"ui://Bag/nope", "ui://Nope/icon", "ui://Bag", "http://Bag/icon", ""}) {
    SCOPED_TRACE(url);
    EXPECT_EQ(registry.GetItemAssetByUrl(url), nullptr);
    EXPECT_EQ(registry.FindItemByUrl(url), nullptr);
  }
  EXPECT_EQ(registry.GetItemAssetByUrl("ui://Bag/Main"), nullptr);  // no file of its own
  EXPECT_NE(registry.CreateObjectFromUrl("ui://Bag/CloseButton"), nullptr);
}

// A created tree does not depend on its package: main keeps its seven children after the removal,
// though the registry can no longer make another.
TEST_F(PackageRegistryTest, RemoveDropsThePackageButKeepsCreatedObjects) {
  auto main = registry.CreateObject("Bag", "Main");
  EXPECT_FALSE(registry.RemovePackage("Bag"));  // by id, not name
  EXPECT_TRUE(registry.RemovePackage("p_bag"));
  EXPECT_EQ(registry.GetById("p_bag"), nullptr);
  EXPECT_EQ(registry.CreateObject("Bag", "Main"), nullptr);
  EXPECT_EQ(std::dynamic_pointer_cast<UiComponent>(main)->child_count(), 7);
  // The image still shows its texture: it shares the asset the package has let go.
  auto icon = std::dynamic_pointer_cast<UiComponent>(main)->GetChild("icon").As<UiImage>().get();
  ASSERT_NE(icon->texture(), nullptr);
  EXPECT_EQ(icon->texture()->width(), 1);
  EXPECT_FALSE(registry.RemovePackage("p_bag"));
}

// The id must be unique, whatever asset name comes with it. The error has to mention the package
// being added and the id, and the refused package must not appear in the list.
TEST_F(PackageRegistryTest, SameIdTwiceIsRejected) {
  try {
    registry.AddPackage(ReadFixture("bag_package.json"), "bag_again", "", {});
    FAIL() << "expected a PackageError";
  } catch (const PackageError& error) {
    EXPECT_NE(std::string(error.what()).find("bag_again: id"), std::string::npos) << error.what();
  }
  EXPECT_EQ(registry.packages().size(), 1u);
}

}  // namespace
}  // namespace hearth::uikit
