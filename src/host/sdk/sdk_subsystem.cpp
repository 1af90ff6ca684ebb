#include "host/sdk/sdk_subsystem.h"

#include "engine/component_factory.h"
#include "host/app/client_app.h"
#include "host/app/subsystem.h"
#include "host/sdk/sdk_component.h"
#include "host/sdk/sdk_lua.h"
#include "host/services/custom_resource_component.h"

namespace hearth {

namespace {
void RegisterSdkComponents(engine::ComponentFactory& factory) {
  using T = SDKComponent;
  factory.Register<T>("SDKComponent")
      .Field("m_IsOpenSDK", &T::m_IsOpenSDK)
      .Field("m_IsObbMode", &T::m_IsObbMode)
      .Field("m_IsOpenPay", &T::m_IsOpenPay)
      .Field("m_IsTestIP", &T::m_IsTestIP)
      .Field("m_ChannelName", &T::m_ChannelName)
      .Field("m_WebEvnetUrl", &T::m_WebEvnetUrl)
      .Field("m_ObbCdnUrl", &T::m_ObbCdnUrl);
  ClientApp::Declare<SDKComponent>("SDK");
}

void RegisterSdkScripts(lua::State& state, engine::Engine& engine) {
  RegisterSdkScriptApi(state, engine);
}

// The file services share pictures through the SDK, which sits above them.
void OnSdkStart(engine::Engine&) {
  auto* files = ClientApp::Get<CustomResourceComponent>();
  if (files == nullptr) return;
  files->set_share_handler([](int sharetype, int apptype, const std::string& url,
                              const std::string& message, const std::string& path) {
    if (SDKComponent* sdk = ClientApp::Get<SDKComponent>(); sdk != nullptr) {
      sdk->SharePicture(sharetype, apptype, url, message, path);
    }
  });
}

}  // namespace

const Subsystem& SdkSubsystem() {
  static const Subsystem subsystem{.register_components = &RegisterSdkComponents,
                                   .register_script_api = &RegisterSdkScripts,
                                   .on_start = &OnSdkStart,
                                   .reset_statics = &SDKComponent::ResetStatics};
  return subsystem;
}

}  // namespace hearth
