#pragma once
// The host's one door to the device's native platform SDK, on the scene object "SDK": sends
// method calls by name with text arguments, runs the start-up handshake, and takes the
// answers (named messages with one text) that the native side sends to its scene object,
// logging them and handing them on to script globals. Owns the handshake's continuations and
// the installed native SDK it calls; the SDK data and account bindings are class-level.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/framework_component.h"
#include "host/sdk/sdk_call_argument.h"

namespace hearth {

namespace native {
class NativeSdk;
}
class AnswerFields;

class SDKComponent final : public framework::FrameworkComponent {
 public:
  static constexpr int SDK_FAIL = 0;
  static constexpr int SDK_SUCCESS = 1;
  // Native methods and their answer methods.
  static constexpr const char* kAnswerObject = "SDK";
  static constexpr const char* kInitMethod = "gameSDKInit";
  static constexpr const char* kInitAnswer = "SDK_InitCallBack";
  static constexpr const char* kDataMethod = "getSdkData";
  static constexpr const char* kDataAnswer = "SDK_GetSdkData";
  static constexpr const char* kObbMethod = "HasObbFile";
  static constexpr const char* kObbAnswer = "SDK_HasObbFile";
  static constexpr const char* kRestartMethod = "gameSDKRestartApp";

  using Continuation = std::function<void()>;

  explicit SDKComponent(engine::SceneObject& owner);
  ~SDKComponent() override;
  std::string_view type_name() const override { return "SDKComponent"; }

  // Editor settings.
  bool m_IsOpenSDK = false;  // master switch: off, no call leaves the host
  bool m_IsObbMode = false;  // check the expansion file before initialising the SDK
  bool m_IsOpenPay = false;
  bool m_IsTestIP = false;
  std::string m_ChannelName;
  std::string m_WebEvnetUrl;
  std::string m_ObbCdnUrl;

  // SDK_FAIL, or SDK_SUCCESS after a login answer whose first field is "auth".
  int LoginState = SDK_FAIL;

  // SDK data, shared by every instance.
  static const std::string& Channel() { return data_.channel; }
  static const std::string& UniqueID() { return data_.unique_id; }
  static const std::string& DiskSpace() { return data_.disk_space; }  // free MiB, as text
  static const std::string& AppID() { return data_.app_id; }
  static const std::string& AppKey() { return data_.app_key; }
  static const std::string& PToken() { return data_.push_token; }
  static bool IsBindGoogle() { return data_.accounts[kGoogle].bound; }
  static bool IsBindFacebook() { return data_.accounts[kFacebook].bound; }
  static bool IsBindGameCenter() { return data_.accounts[kGameCenter].bound; }
  static const std::string& GoogleNick() { return data_.accounts[kGoogle].nick; }
  static const std::string& FacebookNick() { return data_.accounts[kFacebook].nick; }
  static const std::string& GameCenterNick() { return data_.accounts[kGameCenter].nick; }
  static int ShareCount() { return data_.share_count; }
  // Back to the values at process start.
  static void ResetStatics();

  // Outgoing calls: nothing at all with the SDK off; otherwise the arguments become texts (a
  // none argument throws SdkCallError) and, on Android, the native method is invoked. They
  // differ only in their log line.
  void CallFunction(const std::string& funname, const std::vector<SdkCallArgument>& args = {});
  void CallParams(const std::string& funname, const std::vector<SdkCallArgument>& args = {});
  // A picture file to the share dialog: "shareend" through SDK_ShareCallBack first, then the
  // native "gameShare" with the answer's name, sharetype, apptype, message, path and url.
  void SharePicture(int sharetype, int apptype, const std::string& url, const std::string& message,
                    const std::string& path);
  // The start-up handshake: `callback` once the SDK is initialised and its data stored,
  // `errorCallback` when it fails.
  void Initialized(Continuation callback, Continuation errorCallback);
  // Hands the empty advertising identifier to the script global "SDK_GetIdfa".
  void GetIdfaSdk();
  // Hands the address to connect to, the port and the address family to "SDK_GetIpType".
  void GetIpType(const std::string& serverIp, int serverPort);

  // Answers with a C++ caller besides the native side.
  void SDK_InitCallBack(const std::string& result);
  void SDK_GetSdkData(const std::string& result);
  void SDK_ShareCallBack(const std::string& result);
  void SDK_HasObbFile(const std::string& result);
  void DownLoadObbCallBack(const std::string& result);
  void UnZipObbCallBack(const std::string& result);
  void SetUnZipProgress(const std::string& progress);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  enum Account { kGoogle, kFacebook, kGameCenter, kAccountCount };
  struct Binding {
    bool bound = false;
    std::string nick;
  };
  struct SdkData {
    std::string channel;
    std::string unique_id;
    std::string disk_space = "0";
    std::string app_id = "-1";
    std::string app_key = "null";
    std::string push_token;
    Binding accounts[kAccountCount];
    int share_count = 0;
  };
  struct AnswerRow;
  using Then = void (SDKComponent::*)(const AnswerRow& row, const std::string& result);
  static const std::vector<AnswerRow>& AnswerRows();

  void RegisterAnswers();
  // The checks and the log line every table answer begins with; false stops the answer.
  bool Accept(const AnswerRow& row, const std::string& result);
  void ThenNothing(const AnswerRow& row, const std::string& result) {}
  void ThenLua(const AnswerRow& row, const std::string& result);
  void ThenLuaWithoutArguments(const AnswerRow& row, const std::string& result);
  void ThenLogin(const AnswerRow& row, const std::string& result);
  void ThenIsBind(const AnswerRow& row, const std::string& result);
  void ThenBind(const AnswerRow& row, const std::string& result);
  void ThenUnBind(const AnswerRow& row, const std::string& result);
  void ThenShareCount(const AnswerRow& row, const std::string& result);
  void ThenAndroidId(const AnswerRow& row, const std::string& result);
  // The decimal "ret" of a bind, unbind or share-count answer; none (with an error line) when
  // it is missing or malformed.
  std::optional<int> Ret(const AnswerRow& row, const AnswerFields& fields);

  std::vector<std::string> Texts(const std::vector<SdkCallArgument>& args) const;
  void Invoke(const std::string& funname, const std::vector<std::string>& texts);
  void StoreSdkData(const AnswerFields& fields);
  void InitFailed();
  std::string ProbeReply(const std::string& serverIp);

  static SdkData data_;
  std::shared_ptr<native::NativeSdk> activity_;
  Continuation initCallback;
  Continuation initerrorCallback;
};

}  // namespace hearth
