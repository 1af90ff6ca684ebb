// The global button-click sound through the real host: UIPackageManager.SetButtonSound names a
// package sound, and a touch that clicks a button (or something inside one) plays it on the
// engine's audio (muted: the voice is what is checked); other clicks and damaged sounds play
// nothing.
#include "host/ui/button_sound.h"

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "host/ui/ui_package_manager.h"
#include "support/test_sounds.h"
#include "ui_test.h"
#include "uikit/stage.h"
#include "uikit/ui_button.h"

namespace hearth {
namespace {

using framework::AssetKind;
using framework::AssetPtr;

class ButtonSoundTest : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    engine::Audio::Of(*engine_).Configure({.muted = true});
    manager().AddPackage(
        engine::ToBytes(
            Package("p_bag", "Bag",
                    R"({"id": "s1", "name": "click", "type": "sound", "file": "click.wav"},
                                   {"id": "s2", "name": "broken", "type": "sound", "file": "broken.wav"})")),
        "Bag",
        [this](const std::string& name, const std::string&, AssetKind,
               uikit::DestroyMethod& destroy) -> AssetPtr {
          destroy = uikit::DestroyMethod::None;
          return name == "Bagclick" ? click_ : name == "Bagbroken" ? broken_ : nullptr;
        });
    uikit::UiRoot& root = uikit::Stage::Of(*engine_).root();
    button_ = std::make_shared<uikit::UiButton>();
    button_->set_size({100000, 100000});
    label_ = std::make_shared<uikit::UiObject>();
    label_->set_size({100000, 100000});
    button_->AddChild(label_);
    root.AddChild(button_);
  }
  void Click() {
    uikit::UiRoot& root = uikit::Stage::Of(*engine_).root();
    root.TouchBegin(1, {5, 5});
    root.TouchEnd(1, {5, 5});
  }
  int Voices() { return engine::Audio::Of(*engine_).voice_count(); }

  AssetPtr click_ = std::make_shared<framework::Asset>("click.wav", AssetKind::AudioClip,
                                                       hearth::testing::SquareWav(0.1));
  AssetPtr broken_ = std::make_shared<framework::Asset>("broken.wav", AssetKind::AudioClip,
                                                        engine::ToBytes("RIFF"));
  std::shared_ptr<uikit::UiButton> button_;
  std::shared_ptr<uikit::UiObject> label_;
};

TEST_F(ButtonSoundTest, AClickedButtonPlaysTheGlobalButtonSound) {
  Click();
  EXPECT_EQ(Voices(), 0) << "no button sound set yet";
  manager().SetButtonSound("ui://Bag/click");
  Click();  // the hit is the label inside the button
  EXPECT_EQ(Voices(), 1);
  Click();
  EXPECT_EQ(Voices(), 2);
  for (int i = 0; i < 10; ++i) engine_->RunFrame();  // 0.2 s: both clicks ended
  EXPECT_EQ(Voices(), 0);
  manager().SetButtonSound("ui://Bag/none");
  Click();
  EXPECT_EQ(Voices(), 0) << "cleared";
}

TEST_F(ButtonSoundTest, ADamagedSoundPlaysNothingAndIsLogged) {
  manager().SetButtonSound("ui://Bag/broken");
  Click();
  EXPECT_EQ(Voices(), 0);
  EXPECT_TRUE(Logged("broken.wav"));
}

}  // namespace
}  // namespace hearth
