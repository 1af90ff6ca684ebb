#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "host/app/client_app_lua.h"
#include "host/sdk/sdk_component.h"
#include "host/sdk/sdk_lua.h"
#include "lua/class.h"
#include "lua/stack.h"

namespace hearth {

namespace {
using T = SDKComponent;
using CallMethod = void (SDKComponent::*)(const std::string&, const std::vector<SdkCallArgument>&);

constexpr const char* kNotText = "a string, number, boolean or nil";

// A value of the script as a call argument; tables, functions and objects have no text.
SdkCallArgument ArgumentAt(lua_State* L, int index) {
  switch (lua_type(L, index)) {
    case LUA_TNONE:
    case LUA_TNIL:
      return {};
    case LUA_TBOOLEAN:
      return SdkCallArgument(lua_toboolean(L, index) != 0);
    case LUA_TNUMBER:
      if (lua_isinteger(L, index)) return SdkCallArgument(lua_tointeger(L, index));
      return SdkCallArgument(lua_tonumber(L, index));
    case LUA_TSTRING: {
      std::size_t length = 0;
      const char* text = lua_tolstring(L, index, &length);
      return SdkCallArgument(std::string(text, length));
    }
    default:
      throw lua::ArgumentError(index, kNotText);
  }
}

// sdk:CallFunction(funname, ...) and sdk:CallParams(funname, ...), the values given one by one or
// as one sequence table (a table is never a value itself).
int CallWithValues(lua_State* L, CallMethod method) {
  SDKComponent& sdk = lua::Stack<SDKComponent>::Get(L, 1);
  const std::string funname = lua::Stack<std::string>::Get(L, 2);
  std::vector<SdkCallArgument> args;
  if (lua_gettop(L) == 3 && lua_istable(L, 3)) {
    const lua_Integer count = static_cast<lua_Integer>(lua_rawlen(L, 3));
    for (lua_Integer i = 1; i <= count; ++i) {
      lua_rawgeti(L, 3, i);
      const int type = lua_type(L, -1);
      if (type != LUA_TNIL && type != LUA_TBOOLEAN && type != LUA_TNUMBER && type != LUA_TSTRING) {
        throw lua::ArgumentError(3, "a table of strings, numbers, booleans or nils");
      }
      args.push_back(ArgumentAt(L, lua_gettop(L)));
      lua_pop(L, 1);
    }
  } else {
    for (int i = 3; i <= lua_gettop(L); ++i) args.push_back(ArgumentAt(L, i));
  }
  (sdk.*method)(funname, args);
  return 0;
}

// The binding layer's functions have fixed parameter lists: this one reads the trailing values
// itself.
lua::detail::BoundFunction ValuesCall(CallMethod method) {
  return lua::detail::MakeBound<lua::detail::StackFunction>(
      [method](lua_State* L) { return CallWithValues(L, method); }, 2, INT_MAX,
      std::vector<std::string>{"string", "..."}, std::string());
}

void RegisterSettings(lua::Class<T>& cls) {
  cls.Field("m_IsOpenSDK", &T::m_IsOpenSDK, "master switch: off, no call leaves the host")
      .Field("m_IsOpenPay", &T::m_IsOpenPay, "whether payment is open (read by the scripts)")
      .Field("m_IsTestIP", &T::m_IsTestIP, "use the test servers")
      .Field("m_ChannelName", &T::m_ChannelName, "the channel's name (read by the scripts)")
      .Field("m_WebEvnetUrl", &T::m_WebEvnetUrl, "the web-event address")
      .Field("m_ObbCdnUrl", &T::m_ObbCdnUrl, "the expansion file's address (read by the scripts)")
      .Field("LoginState", &T::LoginState,
             "SDK_FAIL (0), or SDK_SUCCESS (1) after a login answer whose first field is \"auth\"")
      .ReadOnlyStaticField("SDK_FAIL", &T::SDK_FAIL, "0")
      .ReadOnlyStaticField("SDK_SUCCESS", &T::SDK_SUCCESS, "1");
}

void RegisterSdkData(lua::Class<T>& cls) {
  cls.StaticProperty("Channel", &T::Channel, "the SDK data's channel")
      .StaticProperty("UniqueID", &T::UniqueID, "the SDK data's unique id of the device")
      .StaticProperty("DiskSpace", &T::DiskSpace, "free storage in MiB as text; \"0\" until known")
      .StaticProperty("AppID", &T::AppID, "the SDK data's app id; \"-1\" until known")
      .StaticProperty("AppKey", &T::AppKey, "the SDK data's app key; \"null\" until known")
      .StaticProperty("PToken", &T::PToken, "the push-notification token")
      .StaticProperty("IsBindGoogle", &T::IsBindGoogle, "whether a Google account is bound")
      .StaticProperty("IsBindFacebook", &T::IsBindFacebook, "whether a Facebook account is bound")
      .StaticProperty("IsBindGameCenter", &T::IsBindGameCenter,
                      "whether a Game Center account is bound")
      .StaticProperty("GoogleNick", &T::GoogleNick, "the bound Google account's nickname")
      .StaticProperty("FacebookNick", &T::FacebookNick, "the bound Facebook account's nickname")
      .StaticProperty("GameCenterNick", &T::GameCenterNick,
                      "the bound Game Center account's nickname")
      .StaticProperty("ShareCount", &T::ShareCount, "the share count last answered");
}

void RegisterCalls(lua::State& state, lua::Class<T>& cls) {
  state.registry().AddMethod(
      cls.info(), "CallFunction", ValuesCall(&T::CallFunction),
      "CallFunction(funname, ...): calls the native method with the values (given one by one or "
      "as one sequence table) as texts (integers in decimal; nil fails); an answer is expected "
      "when the first value names an answer method");
  state.registry().AddMethod(cls.info(), "CallParams", ValuesCall(&T::CallParams),
                             "CallParams(funname, ...): as CallFunction, with its own log line");
  cls.Method(
         "Initialized",
         [](T& sdk, std::function<void()> callback, std::function<void()> errorCallback) {
           sdk.Initialized(std::move(callback), std::move(errorCallback));
         },
         {"callback", "errorCallback"}, "the SDK start-up handshake")
      .Method("GetIdfaSdk", &T::GetIdfaSdk,
              "calls the global SDK_GetIdfa with the empty advertising identifier")
      .Method("GetIpType", &T::GetIpType, {"serverIp", "serverPort"},
              "calls the global SDK_GetIpType(address, port, AddressFamily) with the address to "
              "connect to; a name that does not resolve is logged and nothing is called")
      .Method(
          "SDK_ShareCallBack",
          [](T& sdk, const std::optional<std::string>& result) {
            sdk.SDK_ShareCallBack(result.value_or(""));
          },
          {"result"}, "logs the share answer and hands it to the global SDK_ShareCallBack");
}
}  // namespace

void RegisterSdkScriptApi(lua::State& state, engine::Engine&) {
  lua::Class<T> cls(
      state, "SDKComponent",
      "The door to the native platform SDK: calls, the handshake, its data and answers");
  cls.Base<framework::FrameworkComponent>();
  RegisterSettings(cls);
  RegisterSdkData(cls);
  RegisterCalls(state, cls);
  RegisterClientAppEntry<SDKComponent>(state, "SDK", "the platform SDK bridge (SDKComponent)");
}

}  // namespace hearth
