// The simulated SDK in a real engine: answers reach the scene object "SDK" by method name after
// their frames, receivers may call again while answers are delivered, and undeliverable or
// failing answers are logged without stopping the others.
#include "native/simulated_native_sdk.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "support/test_engine.h"

namespace hearth::native {
namespace {

struct Received {
  std::string method;
  std::string text;
  std::int64_t frame;
};

// Stands on the scene object "SDK" and records the answers it is listening for.
class Recorder final : public engine::Behaviour {
 public:
  explicit Recorder(engine::SceneObject& owner) : Behaviour(owner) {}
  void Listen(const std::string& method, std::function<void(const std::string&)> then = {}) {
    RegisterMessage(method, [this, method, then](const std::string& text) {
      got.push_back({method, text, engine().time().frameCount()});
      if (then) then(text);
    });
  }
  std::vector<Received> got;
};

class SimulatedNativeSdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = testing::MakeTestEngine(dir_.path());
    engine_->log().AddCallback([this](const std::string& m, const std::string&, engine::LogType t) {
      log_.push_back({m, t});
    });
    recorder_ = &engine_->CreateObject(NativeSdk::kAnswerObject).AddComponent<Recorder>();
    engine_->RunFrame();
  }

  void Use(const std::string& json) {
    sdk_ =
        std::make_unique<SimulatedNativeSdk>(*engine_, SimulatedSdkScript::Parse(json, "t.json"));
  }
  // One frame, with the SDK's delivery as the frame's last step.
  void Frame() {
    engine_->RunFrame();
    sdk_->DeliverAnswers();
  }
  std::int64_t now() const { return engine_->time().frameCount(); }
  bool Logged(const std::string& fragment, engine::LogType type) const {
    for (const auto& [message, t] : log_) {
      if (t == type && message.find(fragment) != std::string::npos) return true;
    }
    return false;
  }

  testing::TempDir dir_;
  std::unique_ptr<engine::Engine> engine_;
  std::vector<std::pair<std::string, engine::LogType>> log_;
  Recorder* recorder_ = nullptr;
  std::unique_ptr<SimulatedNativeSdk> sdk_;
};

TEST_F(SimulatedNativeSdkTest, AnswersArriveByNameWithTheirTextAfterTheirFrames) {
  Use(R"({"methods": {"bind": [
      {"method": "{0}", "text": "ret,1,nickname,{1}", "frames": 3},
      {"method": "Now", "text": "at once", "frames": 0},
      {"method": "Next", "text": "{2}", "frames": 1}]}})");
  for (const char* m : {"SDK_BindGoogleCallBack", "Now", "Next"}) recorder_->Listen(m);
  const std::int64_t called = now();
  sdk_->Invoke("bind", {"SDK_BindGoogleCallBack", "Ann", "third"});
  EXPECT_EQ(sdk_->pending(), 3u);

  sdk_->DeliverAnswers();  // later in the frame of the call
  for (int i = 0; i < 4; ++i) Frame();

  ASSERT_EQ(recorder_->got.size(), 3u);
  EXPECT_EQ(recorder_->got[0].method, "Now");
  EXPECT_EQ(recorder_->got[0].frame, called);
  EXPECT_EQ(recorder_->got[1].method, "Next");
  EXPECT_EQ(recorder_->got[1].text, "third");
  EXPECT_EQ(recorder_->got[1].frame, called + 1);
  EXPECT_EQ(recorder_->got[2].method, "SDK_BindGoogleCallBack");
  EXPECT_EQ(recorder_->got[2].text, "ret,1,nickname,Ann");
  EXPECT_EQ(recorder_->got[2].frame, called + 3);
  EXPECT_EQ(sdk_->pending(), 0u);
}

TEST_F(SimulatedNativeSdkTest, AReceiverMayCallAgainAndItsAnswerComesOnALaterDelivery) {
  Use(R"({"frames": 0, "methods": {
      "gameSDKInit": [{"method": "{1}", "text": "success"}],
      "getSdkData": [{"method": "{0}", "text": "ret,channel,dev"}]}})");
  recorder_->Listen("SDK_InitCallBack",
                    [this](const std::string&) { sdk_->Invoke("getSdkData", {"SDK_GetSdkData"}); });
  recorder_->Listen("SDK_GetSdkData");
  sdk_->Invoke("gameSDKInit", {"SDK", "SDK_InitCallBack"});
  Frame();
  ASSERT_EQ(recorder_->got.size(), 1u);
  Frame();
  ASSERT_EQ(recorder_->got.size(), 2u);
  EXPECT_EQ(recorder_->got[1].text, "ret,channel,dev");
}

TEST_F(SimulatedNativeSdkTest, UndeliverableAndFailingAnswersAreLoggedAndTheRestStillArrive) {
  Use(R"({"frames": 0, "methods": {"m": [
      {"method": "Nobody", "text": ""},
      {"method": "Throws", "text": ""},
      {"method": "{5}", "text": ""},
      {"method": "Fine", "text": "ok"}]}})");
  recorder_->Listen("Throws", [](const std::string&) { throw std::runtime_error("boom"); });
  recorder_->Listen("Fine");
  sdk_->Invoke("m", {});
  Frame();
  ASSERT_EQ(recorder_->got.size(), 2u);
  EXPECT_EQ(recorder_->got[1].method, "Fine");
  EXPECT_TRUE(Logged("nothing on \"SDK\" takes Nobody", engine::LogType::Warning));
  EXPECT_TRUE(Logged("the answer Throws failed: boom", engine::LogType::Exception));
  EXPECT_TRUE(Logged("an answer to m names no method", engine::LogType::Warning));
}

TEST_F(SimulatedNativeSdkTest, AnswersGoOnlyToAnActiveObjectNamedSdk) {
  Use(R"({"frames": 0, "methods": {"m": [{"method": "A", "text": ""}]}})");
  recorder_->Listen("A");
  recorder_->scene_object().SetActive(false);
  sdk_->Invoke("m", {});
  Frame();
  EXPECT_TRUE(recorder_->got.empty());
  EXPECT_TRUE(Logged("nothing on \"SDK\" takes A", engine::LogType::Warning));
}

TEST_F(SimulatedNativeSdkTest, CallsAreRecordedUpToALimitAndLoggedByNameOnly) {
  Use("{}");
  sdk_->Invoke("gameShare", {"SDK_ShareCallBack", "1", "2", "m", "/p", "u"});
  ASSERT_EQ(sdk_->calls().size(), 1u);
  EXPECT_EQ(sdk_->calls()[0].method, "gameShare");
  EXPECT_EQ(sdk_->calls()[0].args,
            (std::vector<std::string>{"SDK_ShareCallBack", "1", "2", "m", "/p", "u"}));
  EXPECT_TRUE(Logged("simulated SDK: gameShare", engine::LogType::Log));
  EXPECT_FALSE(Logged("/p", engine::LogType::Log));
  for (std::size_t i = 0; i < SimulatedNativeSdk::kRecordedCalls; ++i) {
    sdk_->Invoke("m" + std::to_string(i), {});
  }
  EXPECT_EQ(sdk_->calls().size(), SimulatedNativeSdk::kRecordedCalls);
  EXPECT_EQ(sdk_->calls().front().method, "m0");
}

TEST_F(SimulatedNativeSdkTest, TheQueueOfWaitingAnswersIsBounded) {
  Use(R"({"frames": 5, "methods": {"m": [{"method": "A", "text": ""}]}})");
  for (std::size_t i = 0; i <= SimulatedNativeSdk::kMaxPending; ++i) sdk_->Invoke("m", {});
  EXPECT_EQ(sdk_->pending(), SimulatedNativeSdk::kMaxPending);
  EXPECT_TRUE(Logged("too many answers waiting", engine::LogType::Warning));
}

}  // namespace
}  // namespace hearth::native
