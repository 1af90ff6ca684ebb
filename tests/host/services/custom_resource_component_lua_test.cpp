// The content services as scripts use them, through the host's Lua state: DownLoadFile with
// DownloadUnit and two Lua callbacks, LoadBytes with LoadBytesCallbacks, web images for a table
// standing in for a loader, and the download manager's script face.
#include <gtest/gtest.h>

#include "host/services/custom_resource_component.h"
#include "services_test.h"

namespace hearth {
namespace {

using testing::ServicesTest;

class CustomResourceLuaTest : public ServicesTest {};

TEST_F(CustomResourceLuaTest, AScriptDownloadsAFileWithProgressAndCompletion) {
  const std::string bytes = Publish("main.obb", 64 * 1024);
  Exec(R"(
    seen = {}
    local unit = DownloadUnit(')" +
       Url("main.obb") + R"(', 'folder/main.obb')
    ClientApp.CustomResource:DownLoadFile(unit,
      function(current, total) seen[#seen + 1] = current .. '/' .. total end,
      function(isDone, err) finished = true; done = isDone; problem = err end)
  )");
  EXPECT_FALSE(Eval<bool>("return ClientApp.CustomResource.isDone"));
  ASSERT_TRUE(RunUntilLua("finished == true"));
  EXPECT_TRUE(Eval<bool>("return done"));
  EXPECT_TRUE(Eval<bool>("return problem == nil"));
  EXPECT_EQ(Eval<std::string>("return seen[#seen]"), "65536/65536");
  EXPECT_EQ(Eval<int>("return ClientApp.CustomResource.progress"), 100);
  EXPECT_TRUE(Eval<bool>("return ClientApp.CustomResource.isDone"));
  EXPECT_EQ(Read(persistent() / "folder" / "main.obb"), bytes);
}

TEST_F(CustomResourceLuaTest, AScriptSeesRefusalsAndMissingLengthsAsFalseWithAnError) {
  Publish("main.obb", 100);
  server().SetOptions(testing::Faults().OmitContentLength());
  Exec(R"(
    results = {}
    local function record(isDone, err) results[#results + 1] = tostring(isDone) .. ':' .. err end
    local c = ClientApp.CustomResource
    c:DownLoadFile(CustomResourceComponent.DownloadUnit(')" +
       Url("main.obb") +
       R"(', '../../outside.obb'), nil, record)
    c:DownLoadFile(DownloadUnit(')" +
       Url("main.obb") + R"(', 'inside.obb'), nil, record)
  )");
  ASSERT_TRUE(RunUntilLua("#results == 2"));
  const std::string all = Eval<std::string>("return table.concat(results, '|')");
  EXPECT_NE(all.find("false:refused"), std::string::npos) << all;
  EXPECT_NE(all.find("false:no usable Content-Length"), std::string::npos) << all;
}

TEST_F(CustomResourceLuaTest, StopIsAScriptWritableSwitch) {
  Exec("ClientApp.CustomResource.Stop = true");
  EXPECT_TRUE(ClientApp::Component<CustomResourceComponent>()->Stop());
  Exec("ClientApp.CustomResource.Stop = false");
  EXPECT_FALSE(Eval<bool>("return ClientApp.CustomResource.Stop"));
}

TEST_F(CustomResourceLuaTest, LoadBytesCallsTheScriptsSuccessFunctionWithTheErrorAsUserData) {
  Publish("notes.txt", std::string("hello"));
  Exec(R"(
    got = {}
    local callbacks = LoadBytesCallbacks(function(uri, bytes, duration, err)
      got[#got + 1] = {uri = uri, bytes = bytes, duration = duration, err = err}
    end)
    ClientApp.CustomResource:LoadBytes(')" +
       Url("notes.txt") + R"(', callbacks)
  )");
  ASSERT_TRUE(RunUntilLua("#got == 1"));
  EXPECT_EQ(Eval<std::string>("return got[1].bytes"), "hello");
  EXPECT_EQ(Eval<double>("return got[1].duration"), 0.0);
  EXPECT_TRUE(Eval<bool>("return got[1].err == nil"));
  Exec("ClientApp.CustomResource:LoadBytes('" + Url("missing.txt") +
       "', LoadBytesCallbacks(function(uri, bytes, d, err) failed = err end))");
  ASSERT_TRUE(RunUntilLua("failed ~= nil"));
  EXPECT_NE(Eval<std::string>("return failed").find("404"), std::string::npos);
}

TEST_F(CustomResourceLuaTest, ATableWithSetTextureCanReceiveAWebImage) {
  constexpr unsigned char kPng[] =
      "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x03\x00\x00"
      "\x00\x02\x08\x06\x00\x00\x00\x9d\x74\x66\x1a\x00\x00\x00\x1b\x49\x44\x41\x54\x78\x9c\x63"
      "\x60\x60\x68\xf8\xaf\x01\xc4\x01\x40\xcc\xc0\x60\x03\xe4\x00\x71\x00\x10\x03\x00\x7a\x59"
      "\x0a\x9f\xc9\x8f\x12\xf9\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
  Publish("face.png", std::string(reinterpret_cast<const char*>(kPng), sizeof(kPng) - 1));
  Exec(R"(
    loader = {SetTexture = function(self, texture) size = texture.width .. 'x' .. texture.height end}
    ClientApp.CustomResource:GetImageByWebRequest(loader, ')" +
       Url("face.png") + R"(')
  )");
  ASSERT_TRUE(RunUntilLua("size ~= nil"));
  EXPECT_EQ(Eval<std::string>("return size"), "3x2");
}

TEST_F(CustomResourceLuaTest, TheDownloadManagerTakesScriptPathsOnlyInsideTheWritableFolders) {
  const std::string bytes = Publish("pack.bin", 2048);
  Exec(R"(
    ClientApp.Event:Subscribe(DownloadSuccessEventArgs.EventId, function(sender, args)
      landed = args.DownloadPath; tag = args.UserData
    end)
    ClientApp.Download:AddDownload('packs/pack.bin', ')" +
       Url("pack.bin") + R"(', 'mine')
  )");
  ASSERT_TRUE(RunUntilLua("landed ~= nil"));
  EXPECT_EQ(Eval<std::string>("return tag"), "mine");
  EXPECT_EQ(Read(Eval<std::string>("return landed")), bytes);
  EXPECT_TRUE(Eval<bool>("return type(ClientApp.Download.CurrentSpeed) == 'number'"));
  const std::string error =
      ErrorOf("ClientApp.Download:AddDownload('../../x.bin', '" + Url("pack.bin") + "')");
  EXPECT_NE(error.find("refused"), std::string::npos) << error;
}

}  // namespace
}  // namespace hearth
