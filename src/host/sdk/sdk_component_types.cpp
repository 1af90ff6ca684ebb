#include "host/sdk/sdk_component_types.h"

#include "engine/component_factory.h"
#include "host/sdk/sdk_component.h"

namespace hearth {

void RegisterSdkComponentTypes(engine::ComponentFactory& factory) {
  using T = SDKComponent;
  factory.Register<T>("SDKComponent")
      .Field("m_IsOpenSDK", &T::m_IsOpenSDK)
      .Field("m_IsObbMode", &T::m_IsObbMode)
      .Field("m_IsOpenPay", &T::m_IsOpenPay)
      .Field("m_IsTestIP", &T::m_IsTestIP)
      .Field("m_ChannelName", &T::m_ChannelName)
      .Field("m_WebEvnetUrl", &T::m_WebEvnetUrl)
      .Field("m_ObbCdnUrl", &T::m_ObbCdnUrl);
}

}  // namespace hearth
