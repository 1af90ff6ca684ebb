// The UI packages and the loading screen as scripts use them, through the host's Lua state:
// ClientApp.UIPackage with a script loader, UIAssets found on a scene object, and the loading
// screen opened, driven and closed by a script.
#include <gtest/gtest.h>

#include "loading_test.h"

namespace hearth {
namespace {

using testing::LoadingTest;

// Runs Lua chunks against the package manager, the asset holders and the loading screen, and
// checks the results both from Lua and through the C++ fixture. Globals set by one chunk are read
// by later ones in the same test, so the chunks and the snippet tables depend on their order.
// Changes to the loading screen are followed by a frame where they take effect with the next
// update.
class UiLuaTest : public LoadingTest {
 protected:
  // A Lua long string holding text.
  static std::string Long(const std::string& text) { return "[==[" + text + "]==]"; }
};

TEST_F(UiLuaTest, AScriptRegistersAPackageTwiceAndRemovesItWithItsLastHolder) {
  // WithIcon has a child whose source is icon, so creating it makes the package ask the loader for
  // the image.
  const std::string bag =
      Package("p_bag", "Bag",
              R"({"id": "icon", "name": "icon", "type": "image", "file": "_icon.png"},
    {"id": "w", "name": "WithIcon", "type": "component", "children": [{"src": "icon", "name": "pic"}]})");
  // The second call offers another description under the name Bag. The name decides: the package
  // already there is returned, its count goes to 2, and neither the new description nor the new
  // loader is used, so the error in that loader is never raised.
  Exec("bag = " + Long(bag) + "\nother = " + Long(Package("p_other", "Other")) + R"(
    asked = {}
    local function loader(name, extension, type)
      asked[#asked + 1] = name .. extension .. ':' .. type
      return nil, DestroyMethod.None
    end
    local m = ClientApp.UIPackage
    first = m:AddPackage(bag, 'Bag', loader)
    second = m:AddPackage(other, 'Bag', function() error('never asked') end)
  )");
  EXPECT_EQ(Eval<std::string>("return first.id .. '/' .. first.name"), "p_bag/Bag");
  EXPECT_TRUE(Eval<bool>("return first == second"));
  EXPECT_EQ(Eval<int>("return ClientApp.UIPackage.PackagePool.Bag.refcount"), 2);
  EXPECT_EQ(Eval<std::string>("return ClientApp.UIPackage.PackagePool.Bag.package.id"), "p_bag");
  EXPECT_TRUE(Eval<bool>("return ClientApp.UIPackage:CreateObject('Bag', 'WithIcon') ~= nil"));
  // The package name and the item's file _icon.png join to Bag_icon.png. It was asked for once, by
  // the first loader.
  EXPECT_EQ(Eval<std::string>("return table.concat(asked, ',')"), "Bag_icon.png:Texture2D");
  EXPECT_TRUE(Eval<bool>("return ClientApp.UIPackage:CreateObject('Bag', 'None') == nil"));
  // Two adds need two removals: the count falls from 2 to 1 and the package stays.
  Exec("ClientApp.UIPackage:RemovePackage('Bag')");
  EXPECT_FALSE(Eval<bool>("return first:IsNull()"));
  // The first call brings the count to 0 and unloads the package; the second finds no such name
  // and must do nothing.
  Exec("ClientApp.UIPackage:RemovePackage('Bag'); ClientApp.UIPackage:RemovePackage('Bag')");
  // A script may hold the package longer than the pool does. The handle stays usable, reports
  // IsNull and has an empty name.
  EXPECT_TRUE(Eval<bool>("return first:IsNull() and first.name == ''"));
  EXPECT_TRUE(Eval<bool>("return next(ClientApp.UIPackage.PackagePool) == nil"));
  EXPECT_TRUE(Eval<bool>("return ClientApp.UIPackage:GetButtonSound('ui://Bag/icon') == nil"));
  // An entry of a script's own: a copy, counted by the script.
  Exec("third = ClientApp.UIPackage:AddPackage(bag, 'Bag', nil)");
  // A new entry starts at 1, so AddRef gives 2, and SubRef on another one gives 0. Neither touches
  // the pool, where Bag still counts 1.
  EXPECT_EQ(
      Eval<int>("local r = UIPackageManager.RefPackage(third); r:AddRef(); return r.refcount"), 2);
  EXPECT_EQ(Eval<int>("local r = RefPackage(third); r:SubRef(); return r.refcount"), 0);
  EXPECT_EQ(RefCount("Bag"), 1);
}

TEST_F(UiLuaTest, AnErrorInAScriptLoaderIsLoggedAndTheResourceIsMissing) {
  const std::string bag =
      Package("p_bag", "Bag",
              R"({"id": "icon", "name": "icon", "type": "image", "file": "_icon.png"},
    {"id": "w", "name": "WithIcon", "type": "component", "children": [{"src": "icon", "name": "pic"}]})");
  // The loader's error must not reach the code that creates the object: the object is still made,
  // lacking its image, and the error goes to the log.
  Exec("ClientApp.UIPackage:AddPackage(" + Long(bag) +
       ", 'Bag', function() error('no such file') end)");
  EXPECT_TRUE(Eval<bool>("return ClientApp.UIPackage:CreateObject('Bag', 'WithIcon') ~= nil"));
  EXPECT_TRUE(Logged("the script's resource loader raised"));
  EXPECT_TRUE(Logged("no such file"));
}

TEST_F(UiLuaTest, AScriptReadsAHoldersAssetsAndPackage) {
  framework::BuiltinResources::Of(*engine_).SetFolder(builtin_dir());
  // The file must be in the folder before the holder is instantiated, as the holder's AllBytes
  // names it.
  WriteBuiltin("Bag_fui.bytes", Package("p_bag", "Bag"));
  Instantiate(Holder("Bag", R"("PackageName": "Bag", "AllBytes": ["Bag_fui"])"));
  Exec("holder = SceneObject.Find('Bag'):GetComponent('UIAssets')");
  // The rows run in order on one holder, and the last two change it. Texture finds nothing until
  // AllTexture2D is filled and then gives the same asset as Texture2D; TextAsset finds nothing
  // once AllBytes is empty. The name Bag_fui matches the asset called Bag_fui.bytes.
  const testing::Snippet snippets[] = {
      {"return holder.PackageName", "Bag"},
      {"return holder.Package.id", "p_bag"},
      {"return holder.AllBytes[1].name", "Bag_fui.bytes"},
      {"return tostring(holder:GetAsset('TextAsset', 'Bag_fui') == holder.AllBytes[1])", "true"},
      {"return tostring(holder:GetAsset('Texture', 'Bag_fui'))", "nil"},
      {"return tostring(holder:GetAsset('Sprite', 'Bag_fui'))", "nil"},
      {"holder.AllTexture2D = holder.AllBytes; "
       "return tostring(holder:GetAsset('Texture', 'Bag_fui') == "
       "holder:GetAsset('Texture2D', 'Bag_fui'))",
       "true"},
      {"holder.AllBytes = {}; return tostring(holder:GetAsset('TextAsset', 'Bag_fui'))", "nil"},
  };
  for (const testing::Snippet& s : snippets)
    EXPECT_EQ(Eval<std::string>(s.code), s.expected) << s.code;
}

TEST_F(UiLuaTest, AScriptDrivesTheLoadingScreenAndSeesItGo) {
  // early is read in the same chunk as the open and is nil, because the screen's instance only
  // exists after the next frame.
  Exec(R"(
    ClientApp.UINative.uixml = nil
    id = ClientApp.UINative:OpenUIForm('UI/Prefabs/loading_1000')
    early = LoadingUILogic.Instance
  )");
  engine_->RunFrame();
  // Both boxes are opened before a click, so the second replaces the first along with its
  // callback, and the single OK below answers 'second' alone.
  Exec(R"(
    screen = LoadingUILogic.Instance
    screen:SetProgress('Files', 3, 10, true)
    screen:SetVer('ver.1.0.0_3')
    answers = {}
    screen:OKBox('first', function() answers[#answers + 1] = 'first' end)
    screen:OKBox('second', function() answers[#answers + 1] = 'second' end)
  )");
  EXPECT_TRUE(Eval<bool>("return early == nil and screen ~= nil"));
  EXPECT_EQ(Eval<int>("return id"), 1);
  EXPECT_EQ(Eval<int>("return screen.Id"), 1);
  EXPECT_EQ(Eval<std::string>("return ClientApp.UINative.UIGroup[id].name"), "loading_1000");
  EXPECT_EQ(Eval<std::string>("return screen.m_Assets.PackageName"), "Loading");
  EXPECT_TRUE(Eval<bool>("return screen.MainWin ~= nil and screen.go ~= nil"));
  EXPECT_TRUE(Eval<bool>("return screen.videoClip.name == 'MV.mp4'"));
  EXPECT_EQ(StatusText(), "Files(3/10)");
  EXPECT_EQ(Eval<std::string>("return screen.MainWin:GetChild('n10'):GetChild('n6').text"),
            "Files(3/10)");
  EXPECT_EQ(Text({"n10", "n32_Ver"}), "ver.1.0.0_3");
  ClickOk();
  EXPECT_EQ(Eval<std::string>("return table.concat(answers, ',')"), "second");

  // The fields are plain assignments from Lua. The speed text appears in the screen with the frame
  // after them, and allLen can be read from C++ at once.
  Exec(R"(
    screen:YesNOBox('sure?', function(yes) answers[#answers + 1] = tostring(yes) end)
    screen.IsShowSpeed = true
    screen.speedtxt = '1KB/2KB'
    screen.allLen, screen.state = 2048, 3
  )");
  EXPECT_EQ(BoxPage(), 0);
  ClickNo();
  engine_->RunFrame();
  // No calls the callback with false; closing the box without calling it would leave the list at
  // 'second'.
  EXPECT_EQ(Eval<std::string>("return table.concat(answers, ',')"), "second,false");
  EXPECT_EQ(Text({"n10", "n33_Download"}), "1KB/2KB");
  EXPECT_EQ(LoadingUILogic::Instance()->allLen, 2048);

  // An error in a button's callback ends in the log and not in the click, and the screen can still
  // be closed afterwards.
  Exec("screen:OKBox('boom', function() error('callback failed') end)");
  ClickOk();
  EXPECT_TRUE(Logged("callback failed"));
  EXPECT_EQ(ScreenPage(), 0);

  // 99 was never handed out. Closing it must be harmless, or the chunk would fail.
  Exec("ClientApp.UINative:CloseUIForm(id); ClientApp.UINative:CloseUIForm(99)");
  engine_->RunFrame();
  EXPECT_TRUE(Eval<bool>("return LoadingUILogic.Instance == nil"));
  EXPECT_TRUE(Eval<bool>("return next(ClientApp.UINative.UIGroup) == nil"));
  // Closing does not take the counter back, so the id 1 is not given out again.
  EXPECT_EQ(Eval<int>("return ClientApp.UINative.m_ID"), 1);
}

TEST_F(UiLuaTest, TheVideoPlayerAndTheLogicClassesAreThereForScripts) {
  OpenScreen();
  // The first row stores the screen's player in the global p, which the later rows use, so it has
  // to stay first. The texture text reads width x height x depth.
  const testing::Snippet snippets[] = {
      {"p = LoadingUILogic.Instance.go:GetComponent('VideoPlayer'); return tostring(p.isPlaying)",
       "true"},  // the demo's clip "MV"
      {"LoadingUILogic.Instance:onPrepareFinished(p); return tostring(p.isPlaying)", "true"},
      {"return tostring(p.isLooping) .. ' ' .. tostring(p.clip == "
       "LoadingUILogic.Instance.videoClip)"
       " .. ' ' .. p.targetTexture.width .. 'x' .. p.targetTexture.height .. 'x' .. "
       "p.targetTexture.depth",
       "true true 720x1280x24"},
      {"return LoadingUILogic.Instance.video.renderTexture.width", "720"},
      {"return tostring(p.source == VideoSource.VideoClip and "
       "p.audioOutputMode == VideoAudioOutputMode.AudioSource and p.controlledAudioTrackCount == "
       "1 and p:GetTargetAudioSource(0) == LoadingUILogic.Instance.go:GetComponent("
       "'AudioSource'))",
       "true"},
      {"return tostring(UIPackageLogic ~= nil and DebugUILogic ~= nil and UINativeLogic ~= nil)",
       "true"},
  };
  for (const testing::Snippet& s : snippets)
    EXPECT_EQ(Eval<std::string>(s.code), s.expected) << s.code;
}

// A script makes its own player for the screen's clip: events are script functions, the facts
// are readable, and a file that is not there ends in errorReceived naming it.
TEST_F(UiLuaTest, AScriptPlaysAClipAndHearsItsEvents) {
  OpenScreen();
  // playOnAwake is switched off and the handlers are set before Play, since preparing and starting
  // would otherwise go unheard. The target texture is 16x8, unlike the clip, so a reported size
  // shows which of the two it comes from.
  Exec(R"(
    heard = {}
    local go = SceneObject('ScriptVideo')
    player = go:AddComponent('VideoPlayer')
    player.playOnAwake = false
    player.clip = LoadingUILogic.Instance.videoClip
    player.targetTexture = RenderTexture(16, 8, 0)
    player.prepareCompleted = function(p) heard[#heard + 1] = 'prepared:' .. p.width .. 'x' .. p.height end
    player.started = function(p) heard[#heard + 1] = 'started:' .. p.frame end
    player.loopPointReached = function(p)
      heard[#heard + 1] = 'end:' .. p.frame .. '/' .. p.frameCount .. ':' .. p.length .. ':' .. tostring(p.isPlaying)
    end
    player:Play()
  )");
  // Preparing finishes within Play, with no frame run in between.
  EXPECT_TRUE(Eval<bool>("return player.prepareCompleted ~= nil and player.isPrepared"));
  // Enough frames to carry the clip of 30 frames past its end.
  for (int i = 0; i < 160; ++i) engine_->RunFrame();
  // The size is the clip's own. Frames count from 0, so the last of 30 is 29, and the player has
  // already stopped when the end handler runs.
  EXPECT_EQ(Eval<std::string>("return table.concat(heard, ',')"),
            "prepared:72x128,started:0,end:29/30:3.0:false");
  // The rows alter the player step by step. The message goes to the string key heard.error, apart
  // from the numbered entries checked above.
  const testing::Snippet snippets[] = {
      {"local t = player.targetTexture; return t.width .. 'x' .. t.height .. 'x' .. t.depth .. "
       "' ' .. tostring(t:IsCreated())",
       "16x8x0 true"},
      {"player.targetTexture:Release(); return tostring(player.targetTexture:IsCreated())",
       "false"},
      {"player.source = VideoSource.Url; player.url = 'nowhere/missing.mp4'; "
       "player.errorReceived = function(p, message) heard.error = message end; player:Play(); "
       "return tostring(player.isPlaying)",
       "false"},
      {"player.loopPointReached = nil; return tostring(player.loopPointReached)", "nil"},
  };
  for (const testing::Snippet& s : snippets)
    EXPECT_EQ(Eval<std::string>(s.code), s.expected) << s.code;
  // The error is read only after one more frame, although isPlaying is already false when Play
  // returns.
  engine_->RunFrame();
  EXPECT_NE(Eval<std::string>("return heard.error").find("nowhere/missing.mp4"), std::string::npos);
}

}  // namespace
}  // namespace hearth
