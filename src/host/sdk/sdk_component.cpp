#include "host/sdk/sdk_component.h"

#include <asio/ip/address.hpp>
#include <exception>
#include <utility>

#include "engine/engine.h"
#include "framework/net/network_types.h"
#include "framework/resource/crypt_utility.h"
#include "host/app/client_app.h"
#include "host/luahost/lua_component.h"
#include "host/luahost/script_contract.h"
#include "host/sdk/address_family_probe.h"
#include "host/sdk/answer_fields.h"
#include "host/sdk/expansion_file_repair.h"
#include "lua/lua_bridge.h"
#include "native/native_sdk.h"

namespace hearth {

namespace {
// Log lines, answer fields and script globals of the SDK handshake: part of the script interface
// and of the native SDK's protocol, quoted word for word.
constexpr const char* kCallFunctionLog = "调用有回调的sdk方法：";
constexpr const char* kCallParamsLog = "调用sdk方法：";
constexpr const char* kIdfaLog = "调用有回调的sdk方法idfa：";

constexpr const char* kInitError = "SDK_InitCallBack Error!!";
constexpr const char* kInitPrefix = "初始化回调：";
constexpr const char* kInitSuccess = "success";
constexpr const char* kInitFailed = "初始化失败，重新开始初始化";
constexpr const char* kDataFirstField = "ret";
constexpr const char* kLoginFirstField = "auth";
constexpr const char* kRetKey = "ret";
constexpr const char* kNicknameKey = "nickname";
constexpr const char* kValueKey = "value";
constexpr const char* kAndroidIdFound = "GetAndroidID回调2：";

constexpr const char* kObbPresent = "true";
constexpr const char* kObbUnrepairable = "false,";
constexpr const char* kObbDownloadError = "DownLoadObbCallBack Error!!";
constexpr const char* kObbDownloadPrefix = "解压完成回调：";
constexpr const char* kObbDownloadSuccess = "success";
constexpr const char* kObbDownloadFailed = "下载obb失败，重新需要下载";
constexpr const char* kUnzipDone = "UnZipObbCallBack ok!!";

constexpr const char* kIdfaGlobal = "SDK_GetIdfa";
constexpr const char* kIpTypeGlobal = "SDK_GetIpType";
constexpr const char* kIpv6Log = "ipv6";

lua::State* Scripts() {
  LuaComponent* lua = ClientApp::Get<LuaComponent>();
  return lua != nullptr ? lua->Env() : nullptr;
}

// An error of the game's answer handler is reported as the game's ("global SDK_..."), and the
// SDK's own work after the call goes on.
template <class... A>
void CallLua(std::string_view global, A&&... args) {
  if (LuaComponent* lua = ClientApp::Get<LuaComponent>()) {
    lua->CallGlobalReported(global, std::forward<A>(args)...);
  }
}

// The Windows and Linux players and editors are development builds without a native SDK.
bool IsDesktopBuild(engine::RuntimePlatform platform) {
  using P = engine::RuntimePlatform;
  return platform == P::WindowsPlayer || platform == P::WindowsEditor ||
         platform == P::LinuxPlayer || platform == P::LinuxEditor;
}

// Runs a copy: the continuation may start the handshake again and replace the stored one.
void Run(const SDKComponent::Continuation& continuation) {
  if (SDKComponent::Continuation copy = continuation) copy();
}

std::vector<std::string> SplitAt(const std::string& text, std::string_view separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at - start));
    if (at == std::string::npos) return parts;
    start = at + separator.size();
  }
}
}  // namespace

// One answer method of the table: its checks, its log line and what it does then.
struct SDKComponent::AnswerRow {
  const char* method;
  const char* error;   // logged (and nothing more done) for an empty answer; nullptr: no check
  const char* prefix;  // logged before the answer at warning level
  Then then;
  const char* global;  // the script global it calls, if any
  Account account = kGoogle;
  // The answer carries the player's credentials (a session token, a payment receipt): only its
  // first field, the outcome, is logged.
  bool credentials = false;
};

SDKComponent::SdkData SDKComponent::data_;

const std::vector<SDKComponent::AnswerRow>& SDKComponent::AnswerRows() {
  using S = SDKComponent;
  static const std::vector<AnswerRow> rows = {
      {"SDK_LoginCallBack", "SDK_LoginCallBack Error!!", "登陆回调：", &S::ThenLogin,
       "SDK_LoginCallBack", kGoogle, true},
      {"SDK_LoginOutCallBack", "SDK_LoginOutCallBack Error!!", "注销回调：", &S::ThenLua,
       "SDK_LoginOutCallBack"},
      {"SDK_ChangeLoginOutCallBack", "SDK_ChangeLoginOutCallBack Error!!",
       "切换账号之前的注销回调：", &S::ThenLua, "SDK_ChangeLoginOutCallBack"},
      {"SDK_ChangeUserCallBack", "SDK_ChangeUserCallBack Error!!", "切换账号回调：",
       &S::ThenLuaWithoutArguments, "SDK_ChangeUserCallBack"},
      {"SDK_StartNewGameCallBack", "SDK_StartNewGameCallBack Error!!", "开始新的游戏回调：",
       &S::ThenLuaWithoutArguments, "SDK_StartNewGameCallBack"},
      {"SDK_GetCountryCodeCallBack", "SDK_GetCountryCodeCallBack Error!!", "获取国家码回调：",
       &S::ThenLua, "SDK_GetCountryCodeCallBack"},
      {"SDK_GetDeviceInfoCallback", "SDK_GetDeviceInfoCallback Error!!", "获取设备信息回调：",
       &S::ThenLua, "SDK_GetDeviceInfoCallback"},
      {"SDK_GetPayTypeCallback", "SDK_GetPayTypeCallback Error!!", "获取支付渠道回调：",
       &S::ThenLua, "SDK_GetPayTypeCallback"},
      {"SDK_GetSdkDataCallBack", "SDK_GetSdkDataCallBack Error!!", "是否绑定手机检测回调：",
       &S::ThenLuaWithoutArguments, "SDK_GetSdkDataCallBack"},
      {"SDK_IsBindGoogleCallBack", "SDK_IsBindGoogleCallBack Error!!", "是否绑定google检测回调：",
       &S::ThenIsBind, nullptr, kGoogle},
      {"SDK_IsBindFacebookCallBack", "SDK_IsBindFacebookCallBack Error!!",
       "是否绑定facebook检测回调：", &S::ThenIsBind, nullptr, kFacebook},
      {"SDK_IsBindGameCenterCallBack", "SDK_IsBindGameCenterCallBack Error!!",
       "是否绑定gamecenter检测回调：", &S::ThenIsBind, nullptr, kGameCenter},
      {"SDK_BindGoogleCallBack", "SDK_BindGoogleCallBack Error!!", "绑定google检测回调：",
       &S::ThenBind, "SDK_OperateAcctionCallBack", kGoogle},
      {"SDK_BindFcaebookCallBack", "SDK_BindFacebookCallBack Error!!", "绑定facebook检测回调：",
       &S::ThenBind, "SDK_OperateAcctionCallBack", kFacebook},
      {"SDK_BindGameCenterCallBack", "SDK_BindGamecenterCallBack Error!!",
       "绑定Gamecenter检测回调：", &S::ThenBind, "SDK_OperateAcctionCallBack", kGameCenter},
      {"SDK_UnBindGoogleCallBack", "SDK_UnBindGoogleCallBack Error!!", "解绑google检测回调：",
       &S::ThenUnBind, "SDK_OperateAcctionCallBack", kGoogle},
      {"SDK_UnBindFacebookCallBack", "SDK_UnBindFacebookCallBack Error!!", "解绑Facebook检测回调：",
       &S::ThenUnBind, "SDK_OperateAcctionCallBack", kFacebook},
      {"SDK_UnBindGameCenterCallBack", "SDK_UnBindGamecenterCallBack Error!!",
       "解绑Gamecenter检测回调：", &S::ThenUnBind, "SDK_OperateAcctionCallBack", kGameCenter},
      {"SDK_ShareCountCallBack", "SDK_ShareCountCallBack Error!!", "分享次数查询回调：",
       &S::ThenShareCount, nullptr},
      {"SDK_ShareCallBack", "SDK_ShareCallBack Error!!", "分享回调：", &S::ThenLua,
       "SDK_ShareCallBack"},
      {"SDK_CommentCallBack", "SDK_CommentCallBack Error!!", "评论回调：", &S::ThenNothing,
       nullptr},
      {"SDK_PayCallBack", nullptr, "支付回调：", &S::ThenLua, "SDK_PayCallBack", kGoogle, true},
      {"SDK_ExitCallBack", nullptr, "退出游戏的回调：", &S::ThenLua, "SDK_ExitCallBack"},
      {"SDK_PlatformCallback", "SDK_PlatformCallback Error!!", "通用方法回调：", &S::ThenLua,
       "SDK_PlatformCallback"},
      {"SDK_StopCallback", "SDK_StopCallback Error!!", "通用方法回调：", &S::ThenLua,
       "SDK_StopCallback"},
      {"SDK_RestartCallback", "SDK_RestartCallback Error!!", "通用方法回调：", &S::ThenLua,
       "SDK_RestartCallback"},
      {"SDK_GetAndroidIDCallback", "SDK_GetAndroidIDCallback Error!!", "GetAndroidID回调1：",
       &S::ThenAndroidId, "SDK_GetAndroidIDCallback"},
      {"SDKToHostMessage", nullptr, "sdk日志：", &S::ThenNothing, nullptr},
  };
  return rows;
}

SDKComponent::SDKComponent(engine::SceneObject& owner) : FrameworkComponent(owner) {
  LoginState = SDK_FAIL;
  RegisterAnswers();
}

SDKComponent::~SDKComponent() = default;

void SDKComponent::ResetStatics() {
  data_ = SdkData{};
}

void SDKComponent::RegisterAnswers() {
  for (const AnswerRow& row : AnswerRows()) {
    RegisterMessage(row.method, [this, &row](const std::string& result) {
      if (Accept(row, result)) (this->*row.then)(row, result);
    });
  }
  const std::pair<const char*, void (SDKComponent::*)(const std::string&)> own[] = {
      {kInitAnswer, &SDKComponent::SDK_InitCallBack},
      {kDataAnswer, &SDKComponent::SDK_GetSdkData},
      {kObbAnswer, &SDKComponent::SDK_HasObbFile},
      {"DownLoadObbCallBack", &SDKComponent::DownLoadObbCallBack},
      {"UnZipObbCallBack", &SDKComponent::UnZipObbCallBack},
      {"SetUnZipProgress", &SDKComponent::SetUnZipProgress},
  };
  for (const auto& [method, answer] : own) {
    RegisterMessage(
        method, [this, answer = answer](const std::string& result) { (this->*answer)(result); });
  }
}

void SDKComponent::Awake() {
  if (!m_IsOpenSDK || engine().application().platform() != engine::RuntimePlatform::Android) {
    return;
  }
  activity_ = native::InstalledNativeSdk(engine());
  if (!activity_)
    engine().log().Warning(
        "SDKComponent: no native SDK is installed on Android; SDK calls go nowhere");
}

void SDKComponent::Update() {
  if (activity_) activity_->DeliverAnswers();
}

void SDKComponent::OnDestroy() {
  LoginState = SDK_FAIL;
}

// Outgoing calls ---------------------------------------------------------------------------

std::vector<std::string> SDKComponent::Texts(const std::vector<SdkCallArgument>& args) const {
  std::vector<std::string> texts;
  texts.reserve(args.size());
  for (const SdkCallArgument& arg : args) texts.push_back(arg.Text());
  return texts;
}

void SDKComponent::Invoke(const std::string& funname, const std::vector<std::string>& texts) {
  if (engine().application().platform() != engine::RuntimePlatform::Android) return;
  if (activity_) activity_->Invoke(funname, texts);
}

void SDKComponent::CallFunction(const std::string& funname,
                                const std::vector<SdkCallArgument>& args) {
  if (!m_IsOpenSDK) return;
  const std::vector<std::string> texts = Texts(args);
  engine().log().Warning(kCallFunctionLog + funname);
  Invoke(funname, texts);
}

void SDKComponent::CallParams(const std::string& funname,
                              const std::vector<SdkCallArgument>& args) {
  if (!m_IsOpenSDK) return;
  engine().log().Warning(kCallParamsLog + funname);
  Invoke(funname, Texts(args));
}

void SDKComponent::SharePicture(int sharetype, int apptype, const std::string& url,
                                const std::string& message, const std::string& path) {
  SDK_ShareCallBack("shareend");
  CallFunction("gameShare", {"SDK_ShareCallBack", std::to_string(sharetype),
                             std::to_string(apptype), message, path, url});
}

void SDKComponent::GetIdfaSdk() {
  engine().log().Warning(kIdfaLog);
  CallLua(kIdfaGlobal, std::string());
}

// The handshake ----------------------------------------------------------------------------

void SDKComponent::Initialized(Continuation callback, Continuation errorCallback) {
  initCallback = std::move(callback);
  initerrorCallback = std::move(errorCallback);
  const engine::RuntimePlatform platform = engine().application().platform();
  if (!m_IsOpenSDK || IsDesktopBuild(platform)) {
    Run(initCallback);
    return;
  }
  if (platform != engine::RuntimePlatform::Android) {
    engine().log().Warning(
        "SDKComponent: there is no native SDK on {}; the handshake will not be answered",
        engine().application().platform_name());
  }
  if (m_IsObbMode) {
    CallFunction(kObbMethod, {kObbAnswer});
    return;
  }
  CallFunction(kInitMethod, {kAnswerObject, kInitAnswer});
}

void SDKComponent::InitFailed() {
  Run(initerrorCallback);
}

void SDKComponent::SDK_InitCallBack(const std::string& result) {
  if (result.empty()) {
    engine().log().Error(kInitError);
    InitFailed();
    return;
  }
  engine().log().Warning(kInitPrefix + result);
  if (result == kInitSuccess) {
    CallFunction(kDataMethod, {kDataAnswer});
    return;
  }
  engine().log().Info(kInitFailed);
  InitFailed();
}

// Carries the script container's keys: neither the answer nor any value is ever logged.
void SDKComponent::SDK_GetSdkData(const std::string& result) {
  const AnswerFields fields(result);
  if (fields.First() == kDataFirstField) StoreSdkData(fields);
  Run(initCallback);
}

void SDKComponent::StoreSdkData(const AnswerFields& fields) {
  const std::pair<const char*, std::function<void(std::string)>> keys[] = {
      {"channel", [](std::string v) { data_.channel = std::move(v); }},
      {"uniqueid", [](std::string v) { data_.unique_id = std::move(v); }},
      {"diskspace", [](std::string v) { data_.disk_space = std::move(v); }},
      {"appid", [](std::string v) { data_.app_id = std::move(v); }},
      {"appkey", [](std::string v) { data_.app_key = std::move(v); }},
      {"netmsgpw", &CryptUtility::SetNetMsgPassWord},
      {"abpw", &CryptUtility::SetABPassWord},
      {"luahead", &CryptUtility::SetLuaHeadName},
      {"pushtoken", [](std::string v) { data_.push_token = std::move(v); }},
  };
  for (const auto& [key, store] : keys) {
    std::optional<std::string> value = fields.Value(key);
    if (value && !value->empty()) store(std::move(*value));
  }
}

// Table answers ----------------------------------------------------------------------------

bool SDKComponent::Accept(const AnswerRow& row, const std::string& result) {
  if (row.error != nullptr && result.empty()) {
    engine().log().Error(row.error);
    return false;
  }
  const std::size_t comma = result.find(',');
  if (row.credentials && comma != std::string::npos) {
    engine().log().Warning("{}{},… ({} more bytes not logged)", row.prefix, result.substr(0, comma),
                           result.size() - comma);
  } else {
    engine().log().Warning(row.prefix + result);
  }
  return true;
}

void SDKComponent::SDK_ShareCallBack(const std::string& result) {
  for (const AnswerRow& row : AnswerRows()) {
    if (std::string_view(row.method) == "SDK_ShareCallBack") {
      if (Accept(row, result)) (this->*row.then)(row, result);
      return;
    }
  }
}

void SDKComponent::ThenLua(const AnswerRow& row, const std::string& result) {
  CallLua(row.global, result);
}

void SDKComponent::ThenLuaWithoutArguments(const AnswerRow& row, const std::string& result) {
  CallLua(row.global);
}

void SDKComponent::ThenLogin(const AnswerRow& row, const std::string& result) {
  if (AnswerFields(result).First() == kLoginFirstField) LoginState = SDK_SUCCESS;
  CallLua(row.global, result);
}

std::optional<int> SDKComponent::Ret(const AnswerRow& row, const AnswerFields& fields) {
  std::optional<int> ret;
  if (std::optional<std::string> text = fields.Value(kRetKey)) ret = AnswerFields::ParseInt(*text);
  if (!ret) engine().log().Error("{}: \"ret\" is missing or not a decimal integer", row.method);
  return ret;
}

void SDKComponent::ThenIsBind(const AnswerRow& row, const std::string& result) {
  const AnswerFields fields(result);
  const std::optional<int> ret = Ret(row, fields);
  if (!ret) return;
  Binding& binding = data_.accounts[row.account];
  binding.bound = *ret == 1;
  binding.nick = fields.Value(kNicknameKey).value_or("");
}

void SDKComponent::ThenBind(const AnswerRow& row, const std::string& result) {
  const AnswerFields fields(result);
  Binding& binding = data_.accounts[row.account];
  binding.nick = fields.Value(kNicknameKey).value_or("");
  const std::optional<int> ret = Ret(row, fields);
  if (!ret) return;
  binding.bound = *ret == 1;
  CallLua(row.global);
}

void SDKComponent::ThenUnBind(const AnswerRow& row, const std::string& result) {
  const std::optional<int> ret = Ret(row, AnswerFields(result));
  if (!ret) return;
  if (*ret == 1) data_.accounts[row.account] = Binding{};
  CallLua(row.global);
}

void SDKComponent::ThenShareCount(const AnswerRow& row, const std::string& result) {
  const AnswerFields fields(result);
  const std::optional<int> ret = Ret(row, fields);
  if (!ret || *ret != 1) return;
  std::optional<int> count;
  if (std::optional<std::string> text = fields.Value(kValueKey)) {
    count = AnswerFields::ParseInt(*text);
  }
  if (!count) {
    engine().log().Error("{}: \"value\" is missing or not a decimal integer", row.method);
    return;
  }
  data_.share_count = *count;
}

void SDKComponent::ThenAndroidId(const AnswerRow& row, const std::string& result) {
  auto global = ScriptContract::GetFunction<void(std::string)>(Scripts(), row.global);
  if (!global) return;
  engine().log().Warning(kAndroidIdFound + result);
  CallLua(row.global, result);
}

// Expansion file ---------------------------------------------------------------------------

void SDKComponent::SDK_HasObbFile(const std::string& result) {
  if (result == kObbPresent) {
    CallFunction(kInitMethod, {kAnswerObject, kInitAnswer});
    return;
  }
  // Without a loading screen to ask on, the handshake fails instead of waiting for ever.
  const bool asked =
      result.find(kObbUnrepairable) != std::string::npos
          ? ExpansionFileRepair::ShowUnrepairable(AnswerFields(result).Field(1).value_or(""))
          : ExpansionFileRepair::Offer(*this, result);
  if (!asked) InitFailed();
}

void SDKComponent::DownLoadObbCallBack(const std::string& result) {
  if (result.empty()) {
    engine().log().Error(kObbDownloadError);
    InitFailed();
    return;
  }
  engine().log().Warning(kObbDownloadPrefix + result);
  if (result == kObbDownloadSuccess) {
    CallFunction(kInitMethod, {kAnswerObject, kInitAnswer});
    return;
  }
  engine().log().Info(kObbDownloadFailed);
  InitFailed();
}

void SDKComponent::UnZipObbCallBack(const std::string& result) {
  engine().log().Error(kUnzipDone);
}

void SDKComponent::SetUnZipProgress(const std::string& progress) {
  const std::optional<int> percent = AnswerFields::ParseInt(progress);
  if (!percent) {
    engine().log().Error("SetUnZipProgress: not a whole-number percentage");
    return;
  }
  ExpansionFileRepair::ShowUnzipProgress(*percent);
}

// Address family ---------------------------------------------------------------------------

std::string SDKComponent::ProbeReply(const std::string& serverIp) {
  try {
    return AddressFamilyProbe::Probe(serverIp);
  } catch (const std::exception& e) {
    engine().log().Error(e.what());
    return {};
  }
}

void SDKComponent::GetIpType(const std::string& serverIp, int serverPort) {
  framework::AddressFamily family = framework::AddressFamily::InterNetwork;
  const std::vector<std::string> parts =
      SplitAt(ProbeReply(serverIp), AddressFamilyProbe::kSeparator);
  asio::error_code error;
  const asio::ip::address address =
      parts.size() < 2 ? asio::ip::address() : asio::ip::make_address(parts[0], error);
  if (parts.size() < 2 || error) {
    engine().log().Error("GetIpType: no address for {}", serverIp);
    return;
  }
  if (parts[1] == AddressFamilyProbe::kIpv6) {
    engine().log().Warning(kIpv6Log);
    family = framework::AddressFamily::InterNetworkV6;
  }
  CallLua(kIpTypeGlobal, address.to_string(), serverPort, family);
}

}  // namespace hearth
